/*
 * Writes and reads the binary container of a correction model, and a sorted key table kept inside
 * one. ModelWriter gathers sections and lays them out; ModelFile::Open maps such a file, or reads
 * it whole on Windows, and has Check test the header and directory before a section can be looked
 * up by tag. KeyTable::Write adds three sections to a writer, and KeyTable::Open takes views of
 * them from an open file. The views copy nothing, so the ModelFile must stay open while a KeyTable
 * uses it.
 */
#include "correct/model_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orthcorrect {
namespace {

constexpr std::string_view kMagic = "orthmodl";
constexpr size_t kHeaderSize = 32;
constexpr size_t kEntrySize = 12;
constexpr size_t kChecksumAt = 24;
constexpr size_t kSectionAlignment = 8;

// Taking the hash so far as an argument lets HeaderChecksum work in pieces. The cast keeps a byte
// such as 0xE9 from being sign-extended where char is signed.
uint32_t Fnv1a(std::string_view bytes, uint32_t hash = 2166136261u) {
    for (char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

// The checksum of a header and directory, its own field taken as zero.
uint32_t HeaderChecksum(std::string_view header) {
    uint32_t hash = Fnv1a(header.substr(0, kChecksumAt));
    // The length is given because a string_view made from the literal alone would end at its first
    // zero byte and add nothing.
    hash = Fnv1a(std::string_view("\0\0\0\0", 4), hash);
    return Fnv1a(header.substr(kChecksumAt + 4), hash);
}

}  // namespace

void AppendU16(std::string& out, uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void AppendU32(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(value >> shift));
}

void AppendU64(std::string& out, uint64_t value) {
    AppendU32(out, static_cast<uint32_t>(value));
    AppendU32(out, static_cast<uint32_t>(value >> 32));
}

ModelFile::ModelFile(ModelFile&& other) noexcept {
    *this = std::move(other);
}

ModelFile& ModelFile::operator=(ModelFile&& other) noexcept {
    if (this != &other) {
        Close();
        mapped_ = other.mapped_;
        copy_ = std::move(other.copy_);
        // A mapping keeps its address when it changes owner, but a string may hold short contents
        // inside the object itself, so the pointer is taken anew from the copy.
        data_ = mapped_ ? other.data_ : copy_.data();
        size_ = other.size_;
        sections_ = std::move(other.sections_);
        // The source must forget the mapping, or its destructor would unmap memory that this
        // object now owns.
        other.data_ = nullptr;
        other.size_ = 0;
        other.mapped_ = false;
        other.sections_.clear();
    }
    return *this;
}

ModelFile::~ModelFile() {
    Close();
}

void ModelFile::Close() {
#if !defined(_WIN32)
    if (mapped_) munmap(const_cast<char*>(data_), size_);
#endif
    mapped_ = false;
    data_ = nullptr;
    size_ = 0;
    copy_.clear();
    sections_.clear();
}

ModelStatus ModelFile::Open(const std::string& path, uint32_t kind) {
    Close();
#if !defined(_WIN32)
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return ModelStatus::kCannotRead;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return ModelStatus::kCannotRead;
    }
    if (info.st_size < static_cast<off_t>(kHeaderSize)) {
        ::close(fd);
        return ModelStatus::kBadFormat;
    }
    size_t size = static_cast<size_t>(info.st_size);
    void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (map == MAP_FAILED) return ModelStatus::kCannotRead;
    data_ = static_cast<const char*>(map);
    size_ = size;
    mapped_ = true;
#else
    std::ifstream in(path, std::ios::binary);
    if (!in) return ModelStatus::kCannotRead;
    copy_.assign(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) return ModelStatus::kCannotRead;
    data_ = copy_.data();
    size_ = copy_.size();
#endif
    ModelStatus status = Check(kind);
    // Check may have filled part of sections_ before it failed; Close drops those entries along
    // with the bytes.
    if (status != ModelStatus::kOk) Close();
    return status;
}

ModelStatus ModelFile::Check(uint32_t kind) {
    if (size_ < kHeaderSize || std::string_view(data_, kMagic.size()) != kMagic ||
        LoadU32(data_ + 8) != kModelVersion || LoadU32(data_ + 12) != kind ||
        LoadU32(data_ + 16) != size_) {
        return ModelStatus::kBadFormat;
    }
    size_t count = LoadU32(data_ + 20);
    size_t directoryEnd = kHeaderSize + count * kEntrySize;
    // The order matters: the count and the directory's end are tested before the checksum reads
    // that far. With 3 sections the directory ends at 32 + 3 * 12 = 68.
    if (count > kMostSections || directoryEnd > size_ ||
        HeaderChecksum(std::string_view(data_, directoryEnd)) != LoadU32(data_ + kChecksumAt)) {
        return ModelStatus::kBadFormat;
    }
    for (size_t k = 0; k < count; ++k) {
        const char* entry = data_ + kHeaderSize + k * kEntrySize;
        Entry e{LoadU32(entry), LoadU32(entry + 4), LoadU32(entry + 8)};
        // The size is compared with what remains after the offset, because the sum of two 32-bit
        // numbers could wrap. The test before it keeps the subtraction from going below zero.
        if (e.offset < directoryEnd || e.offset % kSectionAlignment != 0 || e.offset > size_ ||
            e.size > size_ - e.offset) {
            return ModelStatus::kBadFormat;
        }
        sections_.push_back(e);
    }
    return ModelStatus::kOk;
}

std::string_view ModelFile::Section(uint32_t tag) const {
    for (const Entry& e : sections_) {
        if (e.tag == tag) return std::string_view(data_ + e.offset, e.size);
    }
    return {};
}

std::string ModelWriter::Bytes() const {
    std::string header(kMagic);
    AppendU32(header, kModelVersion);
    AppendU32(header, kind_);
    AppendU32(header, 0);  // the size, set below
    AppendU32(header, static_cast<uint32_t>(sections_.size()));
    AppendU32(header, 0);  // the checksum, set below
    AppendU32(header, 0);
    // Offsets count from the start of the file, so the directory's length must be known first.
    // Three sections give 32 + 36 = 68; four zero bytes follow, and the first section starts at
    // 72.
    size_t offset = kHeaderSize + sections_.size() * kEntrySize;
    std::string body;
    auto pad = [](size_t n) {
        return (kSectionAlignment - n % kSectionAlignment) % kSectionAlignment;
    };
    size_t start = offset + pad(offset);
    body.append(start - offset, '\0');
    for (const Pending& s : sections_) {
        AppendU32(header, s.tag);
        AppendU32(header, static_cast<uint32_t>(offset + body.size()));
        AppendU32(header, static_cast<uint32_t>(s.bytes.size()));
        body += s.bytes;
        body.append(pad(body.size() + offset), '\0');
    }
    std::string file = header + body;
    std::string size;
    AppendU32(size, static_cast<uint32_t>(file.size()));
    // The size lies in the range that the checksum covers, so it has to be set before the checksum
    // is taken.
    file.replace(16, 4, size);
    std::string checksum;
    AppendU32(checksum, HeaderChecksum(std::string_view(file).substr(0, header.size())));
    file.replace(kChecksumAt, 4, checksum);
    return file;
}

bool KeyTable::Open(const ModelFile& file, Tags tags) {
    keys_ = file.Section(tags.keys);
    offsets_ = file.Section(tags.offsets);
    values_ = file.Section(tags.values);
    count_ = values_.size() / 4;
    // A table of n keys has n + 1 offsets, so even an empty table has one. A file without these
    // sections fails here, as no offsets at all do not match a count of 0.
    bool ok = values_.size() % 4 == 0 && offsets_.size() == 4 * (count_ + 1);
    if (!ok) {
        keys_ = offsets_ = values_ = {};
        count_ = 0;
    }
    return ok;
}

// A key whose offsets are out of order or beyond the keys' bytes reads as
// empty.
std::string_view KeyTable::Key(size_t index) const {
    uint32_t begin = LoadU32(offsets_.data() + 4 * index);
    uint32_t end = LoadU32(offsets_.data() + 4 * (index + 1));
    if (begin > end || end > keys_.size()) return {};
    return keys_.substr(begin, end - begin);
}

uint32_t KeyTable::Find(std::string_view key) const {
    size_t lo = 0, hi = count_;
    // Finds the first key not less than the one sought, in unsigned byte order. Among a, c, e the
    // search for c narrows 0..3 to 0..1, then to 1..1, and the key at 1 matches.
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        if (Key(mid) < key) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo < count_ && Key(lo) == key ? LoadU32(values_.data() + 4 * lo) : 0;
}

void KeyTable::Write(const std::vector<std::pair<std::string, uint32_t>>& sorted, Tags tags,
                     ModelWriter& writer) {
    std::string keys, offsets, values;
    AppendU32(offsets, 0);
    for (const auto& [key, value] : sorted) {
        keys += key;
        AppendU32(offsets, static_cast<uint32_t>(keys.size()));
        AppendU32(values, value);
    }
    writer.Add(tags.keys, std::move(keys));
    writer.Add(tags.offsets, std::move(offsets));
    writer.Add(tags.values, std::move(values));
}

}  // namespace orthcorrect
