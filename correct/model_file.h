// The binary model files of the correction layer: made at build time, and
// mapped at run time with nothing to parse, so that opening the layer costs
// a few pages of the file.
//
// Layout, every integer little-endian:
//   0   magic "orthmodl" (8 bytes)
//   8   u32 format version (kModelVersion)
//   12  u32 kind of model (a tag, as the section tags)
//   16  u32 size of the whole file
//   20  u32 number of sections (at most kMostSections)
//   24  u32 checksum (FNV-1a) of the header and the directory, taken with
//       this field zero
//   28  u32 zero
//   32  the directory: per section u32 tag, u32 offset, u32 size
// Sections start at multiples of 8 and lie within the file. A file that
// breaks any of this is refused when opened; the readers of the sections
// check every index they follow, so a damaged section gives wrong answers
// at worst, never a read outside the file.
#ifndef ORTH_CORRECT_MODEL_FILE_H
#define ORTH_CORRECT_MODEL_FILE_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace orthcorrect {

inline constexpr uint32_t kModelVersion = 1;
inline constexpr size_t kMostSections = 32;

// A four-letter tag as a number: ModelTag("TRIE").
constexpr uint32_t ModelTag(const char (&name)[5]) {
    return static_cast<uint32_t>(static_cast<unsigned char>(name[0])) |
           static_cast<uint32_t>(static_cast<unsigned char>(name[1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(name[2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(name[3])) << 24;
}

inline uint16_t LoadU16(const char* p) {
    auto b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}
inline uint32_t LoadU32(const char* p) {
    auto b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
           static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
}
inline uint64_t LoadU64(const char* p) {
    return static_cast<uint64_t>(LoadU32(p)) | static_cast<uint64_t>(LoadU32(p + 4)) << 32;
}
void AppendU16(std::string& out, uint16_t value);
void AppendU32(std::string& out, uint32_t value);
void AppendU64(std::string& out, uint64_t value);

enum class ModelStatus { kOk, kCannotRead, kBadFormat };

// An open model file, mapped into memory (read whole where mapping is not
// available). Move-only.
class ModelFile {
  public:
    ModelFile() = default;
    ModelFile(ModelFile&& other) noexcept;
    ModelFile& operator=(ModelFile&& other) noexcept;
    ModelFile(const ModelFile&) = delete;
    ModelFile& operator=(const ModelFile&) = delete;
    ~ModelFile();

    // Opens a file of the given kind; on failure the file stays closed.
    ModelStatus Open(const std::string& path, uint32_t kind);
    // The bytes of a section, empty when the file has none of that tag.
    std::string_view Section(uint32_t tag) const;

  private:
    struct Entry {
        uint32_t tag, offset, size;
    };
    ModelStatus Check(uint32_t kind);
    void Close();

    const char* data_ = nullptr;
    size_t size_ = 0;
    bool mapped_ = false;
    std::string copy_;  // the file's bytes where they are not mapped
    std::vector<Entry> sections_;
};

// Writes a model file from its sections.
class ModelWriter {
  public:
    explicit ModelWriter(uint32_t kind) : kind_(kind) {}
    void Add(uint32_t tag, std::string bytes) { sections_.push_back({tag, std::move(bytes)}); }
    std::string Bytes() const;

  private:
    struct Pending {
        uint32_t tag;
        std::string bytes;
    };
    uint32_t kind_;
    std::vector<Pending> sections_;
};

// A sorted table of byte-string keys with a 32-bit value each, in three
// sections: the keys' bytes one after another, n + 1 u32 offsets of the keys
// in them, and n u32 values.
class KeyTable {
  public:
    struct Tags {
        uint32_t keys, offsets, values;
    };
    // Takes the table's sections from a file; false when their sizes do not
    // agree.
    bool Open(const ModelFile& file, Tags tags);
    // The value of a key, 0 when the table does not hold it.
    uint32_t Find(std::string_view key) const;
    size_t size() const { return count_; }

    // The three sections of a table of sorted, unique keys.
    static void Write(const std::vector<std::pair<std::string, uint32_t>>& sorted, Tags tags,
                      ModelWriter& writer);

  private:
    std::string_view Key(size_t index) const;
    std::string_view keys_, offsets_, values_;
    size_t count_ = 0;
};

}  // namespace orthcorrect

#endif
