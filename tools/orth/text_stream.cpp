#include "text_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "orth_chars.h"
#include "output.h"

namespace orthtool {
namespace {

size_t BlockBytesFromEnvironment() {
    const char* set = std::getenv("ORTH_TEST_BLOCK_BYTES");
    if (set == nullptr) return kBlockBytes;
    char* end = nullptr;
    unsigned long long bytes = std::strtoull(set, &end, 10);
    if (end == set || *end != '\0' || bytes == 0 || bytes > kBlockBytes) return kBlockBytes;
    return static_cast<size_t>(bytes);
}

bool IsHighSurrogateAt(std::string_view bytes, size_t pos, bool bigEndian) {
    auto lead = static_cast<unsigned char>(bytes[pos + (bigEndian ? 0 : 1)]);
    return lead >= 0xD8 && lead < 0xDC;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// White space to the engine's word rules.
bool IsEngineSpace(char c) {
    return (orthchars::kClasses[static_cast<unsigned char>(c)] & orthchars::kSpace) != 0;
}

bool IsUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

size_t BlockBytes() {
    static const size_t bytes = BlockBytesFromEnvironment();
    return bytes;
}

std::unique_ptr<TextStream> TextStream::Open(const std::string& name, std::string* error) {
    std::unique_ptr<TextStream> stream;
    if (name == "-") {
        stream.reset(new TextStream(stdin, true, name));
    } else {
        std::error_code ignored;
        if (std::filesystem::is_directory(name, ignored)) {
            *error = name + ": is a folder, not a text";
            return nullptr;
        }
        errno = 0;
        std::FILE* file = std::fopen(name.c_str(), "rb");
        if (file == nullptr) {
            *error = name + ": cannot read: " + std::strerror(errno != 0 ? errno : EIO);
            return nullptr;
        }
        stream.reset(new TextStream(file, false, name));
    }
    if (!stream->Start()) {
        *error = stream->error();
        return nullptr;
    }
    return stream;
}

TextStream::TextStream(std::FILE* file, bool standardInput, std::string name)
    : file_(file), standardInput_(standardInput), name_(std::move(name)) {}

TextStream::~TextStream() {
    if (!standardInput_) std::fclose(file_);
}

bool TextStream::ReadBytes(std::string* bytes, size_t most) {
    size_t had = bytes->size();
    bytes->resize(had + most);
    errno = 0;
    size_t got = std::fread(bytes->data() + had, 1, most, file_);
    bytes->resize(had + got);
    sourceSize_ += got;
    if (got == most) return true;
    if (std::ferror(file_) != 0) {
        if (standardInput_) {
            error_ = StandardInputError().value_or("cannot read standard input");
        } else {
            error_ = name_ + ": cannot read: " + std::strerror(errno != 0 ? errno : EIO);
        }
    }
    return false;
}

// The layout is told from the first kSniffBytes, however small the blocks.
bool TextStream::Start() {
    while (head_.size() < kSniffBytes) {
        if (!ReadBytes(&head_, kSniffBytes - head_.size())) break;
    }
    if (!error_.empty()) return false;
    layout_ = SniffLayout(head_);
    if (IsUtf16(layout_) && head_.size() >= 2) {
        bool bigEndian = layout_ == TextLayout::kUtf16Be;
        auto first = static_cast<unsigned char>(head_[bigEndian ? 0 : 1]);
        auto second = static_cast<unsigned char>(head_[bigEndian ? 1 : 0]);
        byteOrderMark_ = first == 0xFE && second == 0xFF;
        if (byteOrderMark_) head_.erase(0, 2);
    }
    return true;
}

bool TextStream::Next(std::string* piece) {
    piece->clear();
    if (ended_) return false;
    size_t block = BlockBytes();
    std::string bytes;
    bool atEnd = false;
    if (!head_.empty()) {
        size_t take = std::min(block, head_.size());
        bytes = head_.substr(0, take);
        head_.erase(0, take);
        // Whether the head held all there is shows only on the next read.
        if (head_.empty()) atEnd = !ReadBytes(&head_, block) && head_.empty();
    } else {
        atEnd = !ReadBytes(&bytes, block);
    }
    if (!error_.empty()) {
        ended_ = true;
        return false;
    }
    if (atEnd) ended_ = true;
    Decode(std::move(bytes), atEnd, piece);
    return !piece->empty() || !ended_;
}

// UTF-16 is converted whole characters at a time: an odd byte, or a high
// surrogate last, waits for the bytes after it.
void TextStream::Decode(std::string bytes, bool atEnd, std::string* piece) {
    if (!IsUtf16(layout_)) {
        *piece = std::move(bytes);
        return;
    }
    carry_ += bytes;
    size_t whole = carry_.size();
    if (!atEnd) {
        whole -= whole % 2;
        if (whole >= 2 && IsHighSurrogateAt(carry_, whole - 2, layout_ == TextLayout::kUtf16Be)) {
            whole -= 2;
        }
    }
    exact_ = AppendUtf16AsUtf8(std::string_view(carry_).substr(0, whole), layout_, piece) && exact_;
    carry_.erase(0, whole);
}

LineChunker::LineChunker(size_t chunkBytes, bool html) : chunkBytes_(chunkBytes), html_(html) {}

// The end of the last line in pending_ that ends outside an HTML tag; 0
// when there is none.
size_t LineChunker::SafeCut() const {
    if (!html_) {
        size_t end = pending_.rfind('\n');
        return end == std::string::npos ? 0 : end + 1;
    }
    return lastSafeCut_;
}

// Where a line too long for one chunk is cut: after its last blank, else
// at the start of a character, in the first kMostChunkBlocks chunks.
size_t LineChunker::CutInsideLine() const {
    size_t most = std::min(pending_.size(), kMostChunkBlocks * chunkBytes_);
    for (size_t at = most; at > 0; --at) {
        if (IsBlank(pending_[at - 1])) return at;
    }
    size_t at = most;
    while (at > 1 && IsUtf8Continuation(pending_[at])) --at;
    return at;
}

bool LineChunker::Take(std::string* chunk, bool atEnd) {
    chunk->clear();
    if (pending_.empty()) return false;
    if (html_) {
        // The tag state runs along the text once: a scan from any cursor of
        // the engine's walk starts outside every tag.
        for (; scanned_ < pending_.size(); ++scanned_) {
            char c = pending_[scanned_];
            if (inTag_) {
                inTag_ = c != '>';
            } else if (c == '<') {
                inTag_ = true;
            } else if (c == '\n') {
                lastSafeCut_ = scanned_ + 1;
            }
        }
    }
    size_t cut;
    if (atEnd) {
        cut = pending_.size();
    } else {
        if (pending_.size() < chunkBytes_) return false;
        cut = SafeCut();
        if (cut == 0) {
            if (pending_.size() < kMostChunkBlocks * chunkBytes_) return false;
            cut = CutInsideLine();
        }
    }
    *chunk = pending_.substr(0, cut);
    pending_.erase(0, cut);
    scanned_ -= std::min(scanned_, cut);
    lastSafeCut_ = lastSafeCut_ > cut ? lastSafeCut_ - cut : 0;
    return true;
}

bool ReadChunks(TextStream& stream, bool html, size_t chunkBytes,
                const std::function<bool(const std::string& chunk)>& onChunk) {
    LineChunker chunker(chunkBytes, html);
    std::string piece;
    std::string chunk;
    for (bool more = true; more;) {
        more = stream.Next(&piece);
        chunker.Add(piece);
        // Every line of the text reaches the commands here and only here,
        // whole: the place for a filter that works line by line.
        while (chunker.Take(&chunk, !more)) {
            if (!onChunk(chunk)) return true;
        }
    }
    return stream.error().empty();
}

void DoubledWordContext::After(std::string_view engineChunk) {
    size_t last = engineChunk.size();
    while (last > 0 && IsEngineSpace(engineChunk[last - 1])) {
        --last;
    }
    if (last == 0) {
        // Only blanks: the word before stays the one before this chunk, now
        // with a blank after it for certain.
        if (!engineChunk.empty() && !text_.empty() && !IsEngineSpace(text_.back())) {
            text_.push_back('\n');
        }
        return;
    }
    size_t first = last;
    while (first > 0 && last - first < kMostContext && !IsEngineSpace(engineChunk[first - 1])) {
        --first;
    }
    text_.assign(engineChunk.substr(first, last - first));
    // The blank after it: a chunk cut inside a run of letters ends without
    // one, and then the next chunk continues the run.
    if (last < engineChunk.size()) text_.push_back('\n');
}

}  // namespace orthtool
