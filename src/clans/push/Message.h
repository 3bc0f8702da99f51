// The framed messages of the clan push channel and the transcoder that writes and reads them. A frame is a type byte
// (the type plus 128), a little-endian length of 1 byte for Auth and 2 for Payload, and the payload; a Handshake
// carries exactly 7 bytes and no length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Enum.h"

namespace Kavro {

KAVRO_ENUM(MessageType, Unknown = -1, Auth = 0, Ping = 1, Pong = 2, Payload = 3, Handshake = 127)

/// Bytes that do not form a frame.
class InvalidDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What the connection queues and hands around.
class IMessage {
public:
    virtual ~IMessage() = default;
};

class Message final : public IMessage {
public:
    using Bytes = std::vector<std::uint8_t>;

    Message(MessageType type, std::optional<Bytes> payload = std::nullopt) : Type(type), Payload(std::move(payload)) {}

    static std::shared_ptr<Message> Auth(std::string_view id);
    static std::shared_ptr<Message> Ping();
    static std::shared_ptr<Message> Pong();
    /// Three seed bytes from the time stamp and a random value, then four bytes of their SHA-1 digest.
    static std::shared_ptr<Message> Handshake(std::int32_t timestamp);
    /// The same with a given random value, which the push server needs no knowledge of.
    static Bytes HandshakeBytes(std::int32_t timestamp, std::uint32_t random);
    /// Whether seven bytes are a handshake that this side could have made.
    static bool IsValidHandshake(const Bytes& bytes);

    std::size_t PayloadLength() const { return Payload ? Payload->size() : 0; }
    /// "Message(type:Payload payload:12)".
    std::string ToString() const;

    const MessageType Type;
    const std::optional<Bytes> Payload;
};

/// A blocking byte stream: a socket, or memory in tests.
class IByteStream {
public:
    virtual ~IByteStream() = default;
    /// The next byte, or -1 at the end of the stream.
    virtual int ReadByte() = 0;
    /// Up to `count` bytes; 0 only at the end of the stream.
    virtual std::size_t Read(std::uint8_t* buffer, std::size_t count) = 0;
    virtual void Write(const std::uint8_t* bytes, std::size_t count) = 0;
};

class MemoryStream final : public IByteStream {
public:
    MemoryStream() { _bytes.reserve(32); }
    explicit MemoryStream(std::vector<std::uint8_t> bytes) : _bytes(std::move(bytes)) {}

    int ReadByte() override { return _position < _bytes.size() ? _bytes[_position++] : -1; }
    std::size_t Read(std::uint8_t* buffer, std::size_t count) override;
    void Write(const std::uint8_t* bytes, std::size_t count) override {
        _bytes.insert(_bytes.end(), bytes, bytes + count);
    }

    const std::vector<std::uint8_t>& Bytes() const { return _bytes; }

private:
    std::vector<std::uint8_t> _bytes;
    std::size_t _position = 0;
};

class IMessageEncoder {
public:
    virtual ~IMessageEncoder() = default;
    /// Throws std::invalid_argument for a message that has no frame.
    virtual void Encode(IByteStream& stream, const IMessage* baseMessage) = 0;
};

class IMessageDecoder {
public:
    virtual ~IMessageDecoder() = default;
    /// Reads exactly one frame, blocking until it is whole. Throws InvalidDataError for bytes that are not one.
    virtual std::shared_ptr<IMessage> Decode(IByteStream& stream) = 0;
};

class MessageTranscoder final : public IMessageEncoder, public IMessageDecoder {
public:
    static constexpr int TypeOffset = -128;
    static constexpr int HandshakeLength = 7;

    void Encode(IByteStream& stream, const IMessage* baseMessage) override;
    std::shared_ptr<IMessage> Decode(IByteStream& stream) override;

    static void WriteLengthWithPayload(IByteStream& stream, int lengthOctets,
                                       const std::optional<Message::Bytes>& payload);
    static std::optional<Message::Bytes> ReadLengthWithPayload(IByteStream& stream, int lengthOctets);
    static std::optional<Message::Bytes> ReadPayload(IByteStream& stream, int payloadLength);
};

}  // namespace Kavro
