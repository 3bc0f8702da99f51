/*
 * Checks the wire format of push messages by turning them into bytes and back through in-memory
 * streams. A frame begins with one byte holding the message type plus 128. Authentication then
 * carries a one-byte length, a payload carries a two-byte length with the low byte first, and a
 * handshake has a fixed seven bytes and no length. The helpers make a new stream and transcoder
 * for each call, so nothing carries over from one frame to the next.
 */
#include <gmock/gmock.h>

#include "clans/push/Message.h"

namespace Kavro {
namespace {

using namespace testing;
using Bytes = std::vector<std::uint8_t>;

Bytes Encode(const Message& message) {
    MemoryStream stream;
    MessageTranscoder().Encode(stream, &message);
    return stream.Bytes();
}

// The cast yields null for any other kind of object, so a caller that reads a field relies on the
// frame holding a real Message.
std::shared_ptr<Message> Decode(Bytes bytes) {
    MemoryStream stream(std::move(bytes));
    return std::dynamic_pointer_cast<Message>(MessageTranscoder().Decode(stream));
}

// InvalidDataError alone becomes text; another exception leaves the helper and fails the test. A
// decode that succeeds gives "no error", which matches none of the expected reasons.
std::string DecodeError(Bytes bytes) {
    try {
        Decode(std::move(bytes));
    } catch (const InvalidDataError& error) {
        return error.what();
    }
    return "no error";
}

TEST(PushFrames, EachTypeHasItsFrameAndComesBackWhole) {
    Bytes payload(300, 0x41);
    const std::pair<std::shared_ptr<Message>, Bytes> cases[] = {
        {Message::Ping(), {0x81}},
        {Message::Pong(), {0x82}},
        {Message::Auth("abc"), {0x80, 0x03, 0x61, 0x62, 0x63}},
        {std::make_shared<Message>(MessageType::Payload), {0x83, 0x00, 0x00}},
    };
    for (const auto& [message, frame] : cases) {
        EXPECT_EQ(Encode(*message), frame) << message->ToString();
        const auto decoded = Decode(frame);
        EXPECT_EQ(decoded->Type, message->Type);
        EXPECT_EQ(decoded->Payload, message->Payload) << "a length of 0 or none gives no payload";
    }

    // Three header bytes and 300 payload bytes make 303. 300 is 0x012C, so the length goes out as
    // 0x2C and then 0x01.
    const Bytes big = Encode(Message(MessageType::Payload, payload));
    ASSERT_EQ(big.size(), 303u);
    EXPECT_THAT(Bytes(big.begin(), big.begin() + 3), ElementsAre(0x83, 0x2C, 0x01));
    EXPECT_EQ(Decode(big)->Payload, payload);
    EXPECT_EQ(Message(MessageType::Payload, payload).ToString(), "Message(type:Payload payload:300)");
}

TEST(PushFrames, AHandshakeIsEightBytesThatThePeerCanCheck) {
    const Bytes frame = Encode(*Message::Handshake(123456789));
    ASSERT_EQ(frame.size(), 8u);
    EXPECT_EQ(frame[0], 0xFF);
    EXPECT_TRUE(Message::IsValidHandshake(Bytes(frame.begin() + 1, frame.end())));

    for (std::uint32_t random : {0u, 17u, 255u}) {
        Bytes bytes = Message::HandshakeBytes(-5, random);
        EXPECT_TRUE(Message::IsValidHandshake(bytes));
        // One flipped bit must be enough to fail the check.
        bytes[4] ^= 1;
        EXPECT_FALSE(Message::IsValidHandshake(bytes));
    }

    // Whatever the seven bytes are, a handshake frame reads exactly seven.
    const auto decoded = Decode({0xFF, 1, 2, 3, 4, 5, 6, 7, 0x81});
    // The trailing 0x81 would be a ping of its own, so it must not end up in the payload.
    EXPECT_EQ(decoded->Type, MessageType::Handshake);
    EXPECT_EQ(decoded->Payload, (Bytes{1, 2, 3, 4, 5, 6, 7}));
}

TEST(PushFrames, BytesThatAreNoFrameFailWithTheirReason) {
    // The type is the first byte minus 128: 0x84 gives 4 and 0x00 gives -128. An empty stream
    // reads as -1 and so gives -129. 0x7F gives -1, which is reported without a number.
    EXPECT_EQ(DecodeError({0x7F}), "Decode: unknown message type");
    EXPECT_EQ(DecodeError({0x84}), "Decode: unknown message type 4");
    EXPECT_EQ(DecodeError({0x00}), "Decode: unknown message type -128");
    EXPECT_EQ(DecodeError({}), "Decode: unknown message type -129");
    // The high byte of the length is missing here, and the end of the stream reads as -1, which
    // makes the whole length negative. The lone 0x80 below lacks its single length byte in the
    // same way.
    EXPECT_EQ(DecodeError({0x83, 0x05}), "Decode: negative payload length");
    EXPECT_EQ(DecodeError({0x80}), "Decode: negative payload length");
    EXPECT_THAT(DecodeError({0x83, 0x05, 0x00, 'a', 'b'}), HasSubstr("ended inside a frame"));
    EXPECT_THAT(DecodeError({0xFF, 1, 2}), HasSubstr("ended inside a frame"));
}

TEST(PushFrames, MessagesWithoutAFrameAreRefusedBeforeAnyLengthIsWritten) {
    const std::pair<Message, std::string> cases[] = {
        {Message(MessageType::Unknown), "message type not defined"},
        {Message(static_cast<MessageType>(5)), "unknown message type 5"},
        {Message(MessageType::Auth, Bytes(256, 'x')), "Auth payload longer than 255 bytes"},
        {Message(MessageType::Payload, Bytes(65536, 'x')), "Payload longer than 65535 bytes"},
    };
    for (const auto& [message, error] : cases) {
        MemoryStream stream;
        EXPECT_THAT([&] { MessageTranscoder().Encode(stream, &message); },
                    Throws<std::invalid_argument>(Property(&std::exception::what, StrEq(error))));
    }
    MemoryStream stream;
    EXPECT_THROW(MessageTranscoder().Encode(stream, nullptr), std::invalid_argument);

    // The longest payload that two length bytes can describe still passes: 65535 + 3 = 65538.
    EXPECT_EQ(Encode(Message(MessageType::Payload, Bytes(65535, 'x'))).size(), 65538u);
}

// A socket hands over a frame in pieces.
class Trickle final : public IByteStream {
public:
    explicit Trickle(Bytes bytes) : _bytes(std::move(bytes)) {}
    int ReadByte() override { return _at < _bytes.size() ? _bytes[_at++] : -1; }
    std::size_t Read(std::uint8_t* buffer, std::size_t count) override {
        // Gives at most two bytes a call and 0 at the end, so the five letters of "hello" need at
        // least three reads. A decoder that trusted a single Read to fill its buffer would lose
        // the rest.
        const std::size_t n = std::min<std::size_t>({count, 2, _bytes.size() - _at});
        std::copy_n(_bytes.begin() + static_cast<std::ptrdiff_t>(_at), n, buffer);
        _at += n;
        return n;
    }
    void Write(const std::uint8_t*, std::size_t) override {}

private:
    Bytes _bytes;
    std::size_t _at = 0;
};

TEST(PushFrames, APayloadArrivingInPiecesIsReadWhole) {
    Trickle stream(Encode(Message(MessageType::Payload, Bytes{'h', 'e', 'l', 'l', 'o'})));
    const auto message = std::dynamic_pointer_cast<Message>(MessageTranscoder().Decode(stream));
    EXPECT_EQ(message->Payload, (Bytes{'h', 'e', 'l', 'l', 'o'}));
}

}  // namespace
}  // namespace Kavro
