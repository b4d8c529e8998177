// The framing of the language server's messages on its byte streams: each
// message is a header block of "Name: value" lines, each ended by CR LF, an
// empty line, then a body of exactly Content-Length bytes (JSON in UTF-8):
//
//   Content-Length: 52\r\n
//   \r\n
//   {"jsonrpc":"2.0","id":1,"method":"shutdown"}
//
// The reader takes bytes as they come, in pieces of any size, and hands out
// whole bodies. A header block that cannot be read (no Content-Length, a
// length that is no number or larger than kMostBodyBytes, a block longer
// than kMostHeaderBytes) is handed out as a framing error, and reading goes
// on after it: a body announced too large is passed over without being
// kept, so that no input holds more than about kMostBodyBytes of memory. A
// Content-Length header after stray bytes on its line (what a body of a
// wrong length leaves) is still read, so that one such message spoils no
// other.
#ifndef ORTH_TOOLS_LSP_TRANSPORT_H
#define ORTH_TOOLS_LSP_TRANSPORT_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orthtool {

// The largest body taken: a 10 MB document with its JSON escapes fits.
inline constexpr size_t kMostBodyBytes = size_t{64} << 20;
// The largest header block taken, its empty line included.
inline constexpr size_t kMostHeaderBytes = 8192;

struct Frame {
    std::string body;   // the message, when `error` is empty
    std::string error;  // why the frame was refused
};

class MessageReader {
  public:
    void Feed(std::string_view bytes);
    // The next whole frame, or nothing until more bytes come.
    std::optional<Frame> Next();
    // Bytes of an unfinished frame are held: the input ended in the middle
    // of a message.
    bool Partial() const { return pos_ < buffer_.size() || state_ != State::kHeader; }

  private:
    enum class State { kHeader, kBody, kSkipHeader, kSkipBody };
    std::optional<Frame> ReadHeader();
    std::optional<Frame> ReadBody();
    void Compact();

    std::string buffer_;
    size_t pos_ = 0;  // bytes of buffer_ before it are consumed
    State state_ = State::kHeader;
    // Of the body being read or passed over: counted in 64 bits, so that no
    // announced length wraps where size_t is smaller.
    uint64_t bodyBytes_ = 0;
};

// A message body with its header block, as it goes on the wire.
std::string FrameMessage(std::string_view body);

}  // namespace orthtool

#endif
