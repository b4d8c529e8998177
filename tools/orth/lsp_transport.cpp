#include "lsp_transport.h"

#include <algorithm>
#include <cctype>

namespace orthtool {
namespace {

constexpr std::string_view kLengthName = "content-length";

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// Where a header line names Content-Length, in any case: at its start, or
// after stray bytes that a message of a wrong length left before it.
size_t LengthNameAt(std::string_view line) {
    for (size_t at = 0; at + kLengthName.size() <= line.size(); ++at) {
        if (SameName(line.substr(at, kLengthName.size()), kLengthName)) return at;
    }
    return std::string_view::npos;
}

// The body length a header block announces, or the reason it announces
// none that can be read. `block` holds the header lines without the empty
// one that ends them.
std::optional<uint64_t> AnnouncedLength(std::string_view block, std::string* error) {
    std::optional<uint64_t> length;
    while (!block.empty()) {
        size_t end = block.find('\n');
        std::string_view line = block.substr(0, end);
        block.remove_prefix(end == std::string_view::npos ? block.size() : end + 1);
        size_t name = LengthNameAt(line);
        if (name != std::string_view::npos) line.remove_prefix(name);
        size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            *error = "a header line without a colon";
            return std::nullopt;
        }
        if (name == std::string_view::npos || !SameName(Trim(line.substr(0, colon)), kLengthName)) {
            continue;
        }
        std::string_view value = Trim(line.substr(colon + 1));
        if (value.empty() || value.size() > 12 ||
            !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            *error = "Content-Length is not a number";
            return std::nullopt;
        }
        length = std::stoull(std::string(value));
    }
    if (!length) *error = "a header block without Content-Length";
    return length;
}

}  // namespace

void MessageReader::Feed(std::string_view bytes) {
    Compact();
    buffer_.append(bytes);
}

void MessageReader::Compact() {
    if (pos_ == 0) return;
    buffer_.erase(0, pos_);
    pos_ = 0;
}

std::optional<Frame> MessageReader::Next() {
    while (pos_ < buffer_.size()) {
        std::optional<Frame> frame;
        size_t before = pos_;
        State stateBefore = state_;
        if (state_ == State::kHeader || state_ == State::kSkipHeader) {
            frame = ReadHeader();
        } else {
            frame = ReadBody();
        }
        if (frame) return frame;
        if (pos_ == before && state_ == stateBefore) return std::nullopt;  // needs more bytes
    }
    return std::nullopt;
}

std::optional<Frame> MessageReader::ReadHeader() {
    std::string_view rest(buffer_.data() + pos_, buffer_.size() - pos_);
    // Line ends between messages are passed over.
    if (state_ == State::kHeader && (rest[0] == '\n' || rest.substr(0, 2) == "\r\n")) {
        pos_ += rest[0] == '\n' ? 1 : 2;
        return std::nullopt;
    }
    // The block ends at its empty line; lines end in CR LF, a bare LF is
    // taken too.
    size_t end = std::string_view::npos;
    size_t after = 0;
    for (size_t at = rest.find('\n'); at != std::string_view::npos; at = rest.find('\n', at + 1)) {
        size_t next = rest.find('\n', at + 1);
        if (next == std::string_view::npos) break;
        std::string_view between = rest.substr(at + 1, next - at - 1);
        if (between.empty() || between == "\r") {
            end = at + 1;
            after = next + 1;
            break;
        }
    }
    if (end == std::string_view::npos) {
        if (rest.size() <= kMostHeaderBytes) return std::nullopt;
        // Too long: passed over up to the end of its block, wherever that
        // is. The last bytes are kept: the empty line may begin in them.
        bool reported = state_ == State::kSkipHeader;
        state_ = State::kSkipHeader;
        pos_ += rest.size() - 3;
        if (reported) return std::nullopt;
        return Frame{"",
                     "a header block longer than " + std::to_string(kMostHeaderBytes) + " bytes"};
    }
    pos_ += after;
    if (state_ == State::kSkipHeader) {
        state_ = State::kHeader;
        return std::nullopt;
    }
    if (after > kMostHeaderBytes) {
        return Frame{"",
                     "a header block longer than " + std::to_string(kMostHeaderBytes) + " bytes"};
    }
    std::string error;
    std::optional<uint64_t> length = AnnouncedLength(rest.substr(0, end), &error);
    if (!length) return Frame{"", error};
    bodyBytes_ = *length;
    if (*length == 0) return Frame{"", ""};  // refused by the JSON reader after it
    if (*length > kMostBodyBytes) {
        state_ = State::kSkipBody;
        return Frame{"", "a body of more than the " + std::to_string(kMostBodyBytes) +
                             " bytes taken; passed over"};
    }
    state_ = State::kBody;
    return std::nullopt;
}

std::optional<Frame> MessageReader::ReadBody() {
    size_t available = buffer_.size() - pos_;
    if (state_ == State::kSkipBody) {
        auto skipped = static_cast<size_t>(std::min<uint64_t>(available, bodyBytes_));
        pos_ += skipped;
        bodyBytes_ -= skipped;
        if (bodyBytes_ == 0) state_ = State::kHeader;
        return std::nullopt;
    }
    if (available < bodyBytes_) return std::nullopt;
    auto bytes = static_cast<size_t>(bodyBytes_);  // at most kMostBodyBytes here
    Frame frame{buffer_.substr(pos_, bytes), ""};
    pos_ += bytes;
    state_ = State::kHeader;
    return frame;
}

std::string FrameMessage(std::string_view body) {
    std::string framed = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    framed.append(body);
    return framed;
}

}  // namespace orthtool
