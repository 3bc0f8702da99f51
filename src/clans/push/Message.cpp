/*
 * Builds the push channel's messages and converts them to and from frames. A frame is a type byte,
 * then for some kinds a length field, then the payload; Encode and Decode each spell out this
 * layout and must change together. The handshake carries three seed bytes and four bytes of their
 * SHA-1 digest, taken from a place that the third seed selects.
 */
#include "clans/push/Message.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "core/random/Random.h"
#include "platform/storage/Digest.h"

namespace Kavro {
namespace {

// Shared with the push server, which checks the four digest bytes against the three seed bytes.
constexpr int FirstSeedShift = 3;
constexpr int SecondSeedShift = 11;
constexpr std::uint32_t FirstAddend = 0x5A;
constexpr std::uint32_t SecondAddend = 0x33;
constexpr std::uint32_t ThirdAddend = 0x17;
constexpr int DigestLength = 20;
constexpr int CheckLength = 4;

// The digest is read as hex text, two digits a byte: byte 1 comes from characters 2 and 3, and
// "ff" there gives 255. The seed must hold at least three bytes.
Message::Bytes Digest3(const std::uint8_t* seed) {
    const std::string hex = Digest::Sha1(std::string_view(reinterpret_cast<const char*>(seed), 3));
    Message::Bytes digest(DigestLength);
    for (int i = 0; i < DigestLength; ++i)
        digest[i] = static_cast<std::uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
    return digest;
}

// Gives 0 to 16, so four bytes from the offset fit within the twenty: seed 200 gives 13 and
// selects bytes 13 to 16.
int CheckOffset(std::uint8_t randomSeed) {
    return randomSeed % (DigestLength - CheckLength + 1);
}

}  // namespace

std::shared_ptr<Message> Message::Auth(std::string_view id) {
    return std::make_shared<Message>(MessageType::Auth, Bytes(id.begin(), id.end()));
}

std::shared_ptr<Message> Message::Ping() {
    return std::make_shared<Message>(MessageType::Ping);
}

std::shared_ptr<Message> Message::Pong() {
    return std::make_shared<Message>(MessageType::Pong);
}

// Each seed keeps the low 8 bits of its sum. Time 0 and random 0 give 0x5A, 0x33 and 0x17; 0x17 is
// 23, and 23 % 17 is 6, so digest bytes 6 to 9 follow.
Message::Bytes Message::HandshakeBytes(std::int32_t timestamp, std::uint32_t random) {
    // Unsigned, so that a negative timestamp shifts in zeros and the sums wrap.
    const auto stamp = static_cast<std::uint32_t>(timestamp);
    Bytes bytes{static_cast<std::uint8_t>((stamp >> FirstSeedShift) + FirstAddend),
                static_cast<std::uint8_t>((stamp >> SecondSeedShift) + SecondAddend),
                static_cast<std::uint8_t>(random + ThirdAddend)};
    const Bytes digest = Digest3(bytes.data());
    const int offset = CheckOffset(bytes[2]);
    bytes.insert(bytes.end(), digest.begin() + offset, digest.begin() + offset + CheckLength);
    return bytes;
}

bool Message::IsValidHandshake(const Bytes& bytes) {
    // Must come first: the digest reads three bytes and the offset needs the third.
    if (bytes.size() != MessageTranscoder::HandshakeLength) return false;
    const Bytes digest = Digest3(bytes.data());
    return std::equal(bytes.begin() + 3, bytes.end(), digest.begin() + CheckOffset(bytes[2]));
}

std::shared_ptr<Message> Message::Handshake(std::int32_t timestamp) {
    return std::make_shared<Message>(
        MessageType::Handshake,
        HandshakeBytes(timestamp, static_cast<std::uint32_t>(GlobalRandom().NextRange(0, 256))));
}

std::string Message::ToString() const {
    return fmt::format("Message(type:{} payload:{})", EnumName(Type), PayloadLength());
}

std::size_t MemoryStream::Read(std::uint8_t* buffer, std::size_t count) {
    // Near the end fewer bytes than asked are given, and at the end 0, which ReadPayload takes as
    // a broken-off frame.
    const std::size_t taken = std::min(count, _bytes.size() - _position);
    std::memcpy(buffer, _bytes.data() + _position, taken);
    _position += taken;
    return taken;
}

void MessageTranscoder::Encode(IByteStream& stream, const IMessage* baseMessage) {
    // A null pointer fails the cast too, and throws before anything is written.
    const auto* message = dynamic_cast<const Message*>(baseMessage);
    if (!message) throw std::invalid_argument("Encode: baseMessage not a Message type");

    const auto type = static_cast<int>(message->Type);
    const auto typeByte = static_cast<std::uint8_t>(type - TypeOffset);
    stream.Write(&typeByte, 1);

    switch (message->Type) {
        case MessageType::Auth:
            // A longer payload than its length field can give would make a frame that lies about itself.
            if (message->PayloadLength() > 0xFF) throw std::invalid_argument("Auth payload longer than 255 bytes");
            WriteLengthWithPayload(stream, 1, message->Payload);
            break;
        case MessageType::Ping:
        // These frames are the type byte alone; a payload set on such a message is not sent.
        case MessageType::Pong: break;
        case MessageType::Payload:
            if (message->PayloadLength() > 0xFFFF) throw std::invalid_argument("Payload longer than 65535 bytes");
            WriteLengthWithPayload(stream, 2, message->Payload);
            break;
        case MessageType::Handshake:
            if (message->PayloadLength() != HandshakeLength)
                throw std::invalid_argument("Handshake payload is not 7 bytes");
            // The length is fixed, so no length field is written; Decode relies on the same
            // constant.
            WriteLengthWithPayload(stream, 0, message->Payload);
            break;
        case MessageType::Unknown: throw std::invalid_argument("message type not defined");
        default: throw std::invalid_argument(fmt::format("unknown message type {}", type));
    }
}

// The lowest byte goes first: a length of 300 in two octets is written as 0x2C, 0x01. Higher bits
// that do not fit are dropped, hence the limits checked in Encode. A missing payload counts as
// length 0.
void MessageTranscoder::WriteLengthWithPayload(IByteStream& stream, int lengthOctets,
                                               const std::optional<Message::Bytes>& payload) {
    const std::size_t length = payload ? payload->size() : 0;
    for (int i = 0; i < lengthOctets; ++i) {
        const auto octet = static_cast<std::uint8_t>(length >> (8 * i));
        stream.Write(&octet, 1);
    }
    if (length > 0) stream.Write(payload->data(), length);
}

std::shared_ptr<IMessage> MessageTranscoder::Decode(IByteStream& stream) {
    // A negative result matches no case below and throws like an unknown type.
    const int typeByte = stream.ReadByte();
    std::optional<Message::Bytes> payload;
    switch (typeByte) {
        case 0x7F: throw InvalidDataError("Decode: unknown message type");
        case 0x80: payload = ReadLengthWithPayload(stream, 1); break;
        case 0x81:
        case 0x82: break;
        case 0x83: payload = ReadLengthWithPayload(stream, 2); break;
        case 0xFF: payload = ReadPayload(stream, HandshakeLength); break;
        default: throw InvalidDataError(fmt::format("{}: unknown message type {}", "Decode", typeByte + TypeOffset));
    }
    return std::make_shared<Message>(static_cast<MessageType>(typeByte + TypeOffset), std::move(payload));
}

// The bytes 0x2C, 0x01 give 0x2C + 256 = 300. Two octets limit the length, and so the buffer
// allocated for it, to 65535.
std::optional<Message::Bytes> MessageTranscoder::ReadLengthWithPayload(IByteStream& stream, int lengthOctets) {
    int length = 0;
    for (int i = 0; i < lengthOctets; ++i) {
        const int octet = stream.ReadByte();
        if (octet < 0) throw InvalidDataError("Decode: negative payload length");
        length |= octet << (8 * i);
    }
    return ReadPayload(stream, length);
}

std::optional<Message::Bytes> MessageTranscoder::ReadPayload(IByteStream& stream, int payloadLength) {
    // An empty payload comes back as none, so the two cannot be told apart after decoding.
    if (payloadLength == 0) return std::nullopt;

    Message::Bytes payload(payloadLength);
    // A stream may give less than asked: seven bytes arriving as three and four take two rounds. A
    // read of 0 has to throw, or the loop would never end.
    for (std::size_t read = 0; read < payload.size();) {
        const std::size_t got = stream.Read(payload.data() + read, payload.size() - read);
        if (got == 0) throw InvalidDataError("Decode: the stream ended inside a frame");
        read += got;
    }
    return payload;
}

}  // namespace Kavro
