// The language server's framing: whole bodies out of bytes that come in
// pieces of any size, and refusals that leave the stream readable after
// them.
#include "lsp_transport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orthtool {
namespace {

// Every frame the reader makes of `bytes` fed `piece` bytes at a time: a
// body as itself, a refusal as "!" and its reason.
std::vector<std::string> Frames(const std::string& bytes, size_t piece) {
    MessageReader reader;
    std::vector<std::string> frames;
    for (size_t at = 0; at < bytes.size(); at += piece) {
        reader.Feed(std::string_view(bytes).substr(at, piece));
        while (std::optional<Frame> frame = reader.Next()) {
            frames.push_back(frame->error.empty() ? frame->body : "!" + frame->error);
        }
    }
    return frames;
}

TEST(LspTransport, BodiesComeWholeWhateverThePieces) {
    std::string bytes = FrameMessage("{\"a\":1}") + FrameMessage("{}") +
                        "content-length:  3 \nContent-Type: x\n\n[1]" +
                        FrameMessage("\xC3\xA9\r\n\r\n") +
                        // What a body announced too short leaves before the next header.
                        "ue}Content-Length: 2\r\n\r\n[]";
    std::vector<std::string> expected = {"{\"a\":1}", "{}", "[1]", "\xC3\xA9\r\n\r\n", "[]"};
    for (size_t piece : {size_t{1}, size_t{2}, size_t{7}, bytes.size()}) {
        EXPECT_EQ(Frames(bytes, piece), expected) << "pieces of " << piece;
    }
}

TEST(LspTransport, RefusedHeadersLeaveTheNextMessageReadable) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string refusal;
    };
    const std::string next = FrameMessage("{}");
    const std::string tooLarge = std::to_string(kMostBodyBytes + 1);
    const Case cases[] = {
        {"no length", "Content-Type: x\r\n\r\n", "!a header block without Content-Length"},
        {"no number", "Content-Length: ten\r\n\r\n", "!Content-Length is not a number"},
        {"negative", "Content-Length: -4\r\n\r\n", "!Content-Length is not a number"},
        {"no colon", "Content-Length 4\r\n\r\n", "!a header line without a colon"},
        {"too long a block", "X: " + std::string(kMostHeaderBytes, 'x') + "\r\n\r\n",
         "!a header block longer than 8192 bytes"},
    };
    for (const Case& c : cases) {
        for (size_t piece : {size_t{1}, size_t{4096}}) {
            std::vector<std::string> frames = Frames(c.bytes + next, piece);
            ASSERT_EQ(frames.size(), 2u) << c.name << ", pieces of " << piece;
            EXPECT_EQ(frames[0], c.refusal) << c.name;
            EXPECT_EQ(frames[1], "{}") << c.name;
        }
    }
}

TEST(LspTransport, ABodyTooLargeIsPassedOverWithoutBeingKept) {
    MessageReader reader;
    reader.Feed("Content-Length: " + std::to_string(kMostBodyBytes + 10) + "\r\n\r\n");
    std::optional<Frame> frame = reader.Next();
    ASSERT_TRUE(frame);
    EXPECT_NE(frame->error.find("passed over"), std::string::npos);
    // The body comes in pieces; none of it is handed out or held.
    std::string piece(1 << 20, 'x');
    for (size_t sent = 0; sent < kMostBodyBytes; sent += piece.size()) {
        reader.Feed(piece);
        EXPECT_FALSE(reader.Next());
    }
    reader.Feed(std::string(10, 'x') + FrameMessage("{}"));
    frame = reader.Next();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->body, "{}");
    EXPECT_FALSE(reader.Partial());
}

TEST(LspTransport, ALengthPast32BitsDoesNotWrap) {
    // 2^32 + 2: a 32-bit count would take the next two bytes for the body.
    EXPECT_EQ(
        Frames("Content-Length: 4294967298\r\n\r\n{}", 64),
        std::vector<std::string>{"!a body of more than the 67108864 bytes taken; passed over"});
}

TEST(LspTransport, AnUnfinishedMessageIsPartial) {
    MessageReader reader;
    EXPECT_FALSE(reader.Partial());
    std::string whole = FrameMessage("{\"id\":1}");
    reader.Feed(whole.substr(0, whole.size() - 1));
    EXPECT_FALSE(reader.Next());
    EXPECT_TRUE(reader.Partial());
    reader.Feed(whole.substr(whole.size() - 1));
    ASSERT_TRUE(reader.Next());
    EXPECT_FALSE(reader.Partial());
}

TEST(LspTransport, AnEmptyBodyIsHandedOutAtOnce) {
    EXPECT_EQ(Frames("Content-Length: 0\r\n\r\n", 64), std::vector<std::string>{""});
}

}  // namespace
}  // namespace orthtool
