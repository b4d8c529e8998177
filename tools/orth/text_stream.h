// Reading a text a block at a time, so that what the commands hold stays
// the same whatever the size of the text:
// - TextStream reads a file or standard input in blocks, tells what it holds
//   from its first kSniffBytes (input_text.h), and hands out its text as
//   InputText's `text` would hold it (UTF-16 converted to UTF-8), a piece at
//   a time; a character or surrogate pair cut by a block waits for the next.
// - LineChunker gathers those pieces and cuts them into chunks of whole
//   lines, each at least as long as its reader asks where the text allows:
//   a word, an HTML tag or entity never straddles two chunks. A line longer
//   than kMostChunkBlocks chunks is cut at its last blank (or, without one,
//   at a character), so that an endless line still costs bounded memory.
// - DoubledWordContext carries the word before a chunk into the next one, so
//   that the engine's walk sees the previous word across the cut.
// The block size is kBlockBytes; the tests lower it with the environment
// variable ORTH_TEST_BLOCK_BYTES (read once, nothing else reads it), so
// that small texts straddle many blocks.
#ifndef ORTH_TOOLS_TEXT_STREAM_H
#define ORTH_TOOLS_TEXT_STREAM_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "input_text.h"

namespace orthtool {

inline constexpr size_t kBlockBytes = size_t{64} << 10;
// How many chunks' worth a line may hold before it is cut inside.
inline constexpr size_t kMostChunkBlocks = 4;

// kBlockBytes, or the size ORTH_TEST_BLOCK_BYTES sets (at least 1).
size_t BlockBytes();

class TextStream {
  public:
    // Opens a file ("-": standard input): nothing, with the reason in
    // *error, when it cannot be read or is a folder. Reads the first block
    // and tells the layout from it.
    static std::unique_ptr<TextStream> Open(const std::string& name, std::string* error);
    ~TextStream();
    TextStream(const TextStream&) = delete;
    TextStream& operator=(const TextStream&) = delete;

    TextLayout layout() const { return layout_; }
    bool byteOrderMark() const { return byteOrderMark_; }
    // Whether the text handed out so far writes back to the bytes read.
    bool exact() const { return exact_; }
    // How many bytes have been read.
    uint64_t sourceSize() const { return sourceSize_; }

    // The next piece of the text (raw bytes for binary data); false at the
    // end, or on a read error (error() says which).
    bool Next(std::string* piece);
    // Why reading failed, or the empty text.
    const std::string& error() const { return error_; }

  private:
    TextStream(std::FILE* file, bool standardInput, std::string name);
    // Up to `most` more bytes read; false at the end or on an error.
    bool ReadBytes(std::string* bytes, size_t most);
    bool Start();
    void Decode(std::string bytes, bool atEnd, std::string* piece);

    std::FILE* file_;
    bool standardInput_;
    std::string name_;
    TextLayout layout_ = TextLayout::kEightBit;
    bool byteOrderMark_ = false;
    bool exact_ = true;
    bool ended_ = false;
    uint64_t sourceSize_ = 0;
    std::string head_;   // read while telling the layout, not handed out yet
    std::string carry_;  // UTF-16 bytes that wait for the rest of their character
    std::string error_;
};

// Text pieces in, chunks of whole lines out.
class LineChunker {
  public:
    // `chunkBytes`: how much makes a chunk; `html`: a line end inside an
    // HTML tag is no place to cut.
    LineChunker(size_t chunkBytes, bool html);

    void Add(std::string_view piece) { pending_.append(piece); }
    // The next chunk, once at least a chunk's worth is waiting (`atEnd`: whatever
    // is left); false when there is none yet. The chunk ends just after a
    // line end, but for a text's last line and a line cut for its length.
    bool Take(std::string* chunk, bool atEnd);

  private:
    size_t SafeCut() const;
    size_t CutInsideLine() const;

    size_t chunkBytes_;
    bool html_;
    bool inTag_ = false;      // at scanned_ in pending_
    size_t scanned_ = 0;      // how much of pending_ the tag scan has seen
    size_t lastSafeCut_ = 0;  // the last place found, 0 when none
    std::string pending_;
};

// The end of the text before a chunk, as much of it as the engine's walk
// reads to find the word before its cursor: the last run of non-blank
// characters (at most kMostContext of them) and one line end after it.
class DoubledWordContext {
  public:
    static constexpr size_t kMostContext = 256;
    const std::string& text() const { return text_; }
    // Takes in the engine text of a chunk just walked.
    void After(std::string_view engineChunk);

  private:
    std::string text_;
};

// Reads a stream to its end and hands each chunk of whole lines, in order,
// to onChunk, until it answers false: false when reading failed
// (stream.error() says why), after the chunks read before the failure. `html`: the text is read as
// HTML (no cut inside a tag).
// Chunks are at least `chunkBytes` long where the text allows.
bool ReadChunks(TextStream& stream, bool html, size_t chunkBytes,
                const std::function<bool(const std::string& chunk)>& onChunk);

}  // namespace orthtool

#endif
