/*
 * Converts between the bytes of an INI file and ProfileContents. ParseIni checks the header, then
 * walks the chain of applications and, within each, its chain of keys, with IniReader checking
 * each range before it is used; one bad node rejects the whole file. SerializeIni computes the
 * full size first, then appends nodes, names and values in order through IniWriter, filling in
 * each link when the position of its target is known. Both directions work on memory only.
 */
#include "platform/prf/IniFormat.h"

#include <cstdint>
#include <limits>
#include <string_view>
#include <unordered_set>

namespace prf {
namespace {

constexpr std::uint32_t kSignature = 0xFFFFFFFF;
constexpr std::size_t kHeaderSize = 20;
constexpr std::size_t kApplicationNodeSize = 20;
constexpr std::size_t kKeyNodeSize = 24;

// Reads fields of a file whose nodes may lie anywhere in it. Every node, name and value is
// claimed from a budget of the bytes after the header, so a file cannot describe more than it
// holds; a claim outside the file or beyond the budget fails.
class IniReader {
  public:
    // The file must hold at least the header, or the subtraction would wrap to a huge budget;
    // ParseIni checks this first.
    explicit IniReader(std::span<const std::byte> file)
        : file_(file), budget_(file.size() - kHeaderSize) {}

    std::uint32_t U32(std::size_t offset) const {
        return static_cast<std::uint32_t>(U16(offset)) | static_cast<std::uint32_t>(U16(offset + 2))
                                                             << 16;
    }
    // Does no range check of its own: callers read only inside the header or a node already
    // claimed.
    std::uint16_t U16(std::size_t offset) const {
        return static_cast<std::uint16_t>(std::to_integer<unsigned>(file_[offset]) |
                                          std::to_integer<unsigned>(file_[offset + 1]) << 8);
    }

    // A node must lie after the header.
    bool ClaimNode(std::uint32_t offset, std::size_t size) {
        return offset >= kHeaderSize && Claim(offset, size);
    }

    // A name: both lengths agree, and it ends in its zero and holds no other zero. An empty name
    // is its zero alone, or no bytes at all (length 0) as some writers store it.
    std::optional<std::string_view> Name(std::size_t lengthField, std::size_t offsetField) {
        const std::size_t length = U16(lengthField);
        const std::uint32_t offset = U32(offsetField);
        if (length != U16(lengthField + 2) || !Claim(offset, length)) {
            return std::nullopt;
        }
        if (length == 0) {
            return std::string_view();
        }
        const std::string_view name(reinterpret_cast<const char*>(file_.data()) + offset, length);
        // For the bytes 'A' 'B' 0 with length 3, the last byte is zero and the first zero is at 2,
        // which is 3 - 1, so the name is "AB". A zero further forward would give a smaller index
        // and fail.
        if (name.back() != '\0' || name.find('\0') != length - 1) {
            return std::nullopt;
        }
        return name.substr(0, length - 1);
    }

    std::optional<std::span<const std::byte>> Value(std::size_t lengthField,
                                                    std::size_t offsetField) {
        const std::size_t length = U16(lengthField);
        const std::uint32_t offset = U32(offsetField);
        if (length != U16(lengthField + 2) || !Claim(offset, length)) {
            return std::nullopt;
        }
        // With length 0 the offset is unchecked and may lie past the end, where subspan would be
        // undefined, so it is not used.
        return length == 0 ? std::span<const std::byte>() : file_.subspan(offset, length);
    }

  private:
    // Nothing is read for zero bytes, so an empty name or value may point anywhere.
    bool Claim(std::size_t offset, std::size_t size) {
        if (size == 0) {
            return true;
        }
        // Subtracting instead of adding keeps the test free of overflow. In a file of 100 bytes,
        // 24 bytes at offset 90 fail because only 10 are left; the first test makes sure the
        // subtraction cannot wrap.
        if (offset > file_.size() || size > file_.size() - offset || size > budget_) {
            return false;
        }
        // Bytes are charged at each claim, even when ranges overlap. With 100 left, a first claim
        // of some 60 bytes leaves 40, and a second claim of the same 60 fails. This keeps many
        // keys that share one large value from multiplying the memory used.
        budget_ -= size;
        return true;
    }

    std::span<const std::byte> file_;
    std::size_t budget_;
};

std::optional<ProfileKey> ParseKey(IniReader& reader, std::uint32_t node) {
    if (!reader.ClaimNode(node, kKeyNodeSize)) {
        return std::nullopt;
    }
    // The claim above covers all 24 bytes of the node, so these field reads stay inside the file.
    // Name and value are then claimed separately, since they may lie elsewhere.
    const auto name = reader.Name(node + 8, node + 12);
    const auto value = reader.Value(node + 16, node + 20);
    if (!name || !value) {
        return std::nullopt;
    }
    return ProfileKey{std::string(*name), Bytes(value->begin(), value->end())};
}

std::optional<ProfileApplication> ParseApplication(IniReader& reader, std::uint32_t node) {
    if (!reader.ClaimNode(node, kApplicationNodeSize)) {
        return std::nullopt;
    }
    const auto name = reader.Name(node + 12, node + 16);
    if (!name) {
        return std::nullopt;
    }
    ProfileApplication application{std::string(*name), {}};
    std::unordered_set<std::string> keyNames;
    // The step to the next key reads the link at the start of the current node, which is in range
    // because ParseKey has claimed that node; a failed claim returns before the step. An offset of
    // 0 ends the chain.
    for (std::uint32_t key = reader.U32(node + 4); key != 0; key = reader.U32(key)) {
        auto parsed = ParseKey(reader, key);
        if (!parsed || !keyNames.insert(parsed->name).second) {
            return std::nullopt;
        }
        application.keys.push_back(std::move(*parsed));
    }
    return application;
}

// Appends little-endian fields; node fields are filled in once the offsets they name are known.
class IniWriter {
  public:
    explicit IniWriter(std::size_t size) { file_.reserve(size); }

    std::uint32_t Position() const { return static_cast<std::uint32_t>(file_.size()); }
    std::uint32_t Reserve(std::size_t size) {
        const std::uint32_t at = Position();
        // The added bytes are zero, so node and header words that are never put stay zero as the
        // format wants.
        file_.resize(file_.size() + size);
        return at;
    }
    std::uint32_t Append(std::span<const std::byte> bytes) {
        const std::uint32_t at = Position();
        file_.insert(file_.end(), bytes.begin(), bytes.end());
        return at;
    }
    std::uint32_t AppendName(const std::string& name) {
        // The span covers the characters only; the ending zero is added separately and must be
        // counted in the stored length.
        const std::uint32_t at = Append(std::as_bytes(std::span(name)));
        file_.push_back(std::byte{0});
        return at;
    }
    void Put16(std::size_t at, std::size_t value) {
        file_[at] = static_cast<std::byte>(value & 0xFF);
        file_[at + 1] = static_cast<std::byte>(value >> 8 & 0xFF);
    }
    void Put32(std::size_t at, std::size_t value) {
        Put16(at, value & 0xFFFF);
        Put16(at + 2, value >> 16 & 0xFFFF);
    }
    Bytes Take() { return std::move(file_); }

  private:
    Bytes file_;
};

// Must count exactly what SerializeIni appends, because the result becomes the file length in the
// header, which ParseIni compares with the real size. One application "A" with a key "K" of two
// value bytes gives 20 + (20 + 2) + (24 + 2 + 2) = 70.
std::size_t SerializedSize(const ProfileContents& contents) {
    std::size_t size = kHeaderSize;
    for (const ProfileApplication& application : contents.applications) {
        size += kApplicationNodeSize + application.name.size() + 1;
        for (const ProfileKey& key : application.keys) {
            size += kKeyNodeSize + key.name.size() + 1 + key.value.size();
        }
    }
    return size;
}

}  // namespace

std::optional<ProfileContents> ParseIni(std::span<const std::byte> file) {
    if (file.size() < kHeaderSize || file.size() > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    IniReader reader(file);
    if (reader.U32(0) != kSignature || reader.U32(8) != file.size()) {
        return std::nullopt;
    }
    ProfileContents contents;
    std::unordered_set<std::string> applicationNames;
    for (std::uint32_t node = reader.U32(4); node != 0; node = reader.U32(node)) {
        auto application = ParseApplication(reader, node);
        // The name is recorded before the check for keys below, so two applications of one name
        // reject the file even if one of them is empty.
        if (!application || !applicationNames.insert(application->name).second) {
            return std::nullopt;
        }
        // An application without keys holds nothing; it is not kept.
        if (!application->keys.empty()) {
            contents.applications.push_back(std::move(*application));
        }
    }
    return contents;
}

std::optional<Bytes> SerializeIni(const ProfileContents& contents) {
    const std::size_t size = SerializedSize(contents);
    // Checked before anything is written, so every position taken later fits the 32 bits that
    // Position returns.
    if (size > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    IniWriter writer(size);
    const std::uint32_t header = writer.Reserve(kHeaderSize);
    writer.Put32(header, kSignature);
    writer.Put32(header + 4, contents.applications.empty() ? 0 : kHeaderSize);
    writer.Put32(header + 8, size);
    for (std::size_t a = 0; a < contents.applications.size(); ++a) {
        const ProfileApplication& application = contents.applications[a];
        const std::uint32_t node = writer.Reserve(kApplicationNodeSize);
        // Put16 keeps the low 16 bits only, so the contents must hold names of at most 65534
        // bytes, which leaves room for the zero, and values of at most 65535.
        writer.Put16(node + 12, application.name.size() + 1);
        writer.Put16(node + 14, application.name.size() + 1);
        writer.Put32(node + 16, writer.AppendName(application.name));
        // Right after the name, the current position is where the first key node will be reserved.
        // With the application "A" at 20, its name takes 40 and 41 and the first key starts at 42.
        // Nothing may be appended between this line and the loop.
        writer.Put32(node + 4, application.keys.empty() ? 0 : writer.Position());
        for (std::size_t k = 0; k < application.keys.size(); ++k) {
            const ProfileKey& key = application.keys[k];
            const std::uint32_t keyNode = writer.Reserve(kKeyNodeSize);
            writer.Put16(keyNode + 8, key.name.size() + 1);
            writer.Put16(keyNode + 10, key.name.size() + 1);
            writer.Put32(keyNode + 12, writer.AppendName(key.name));
            writer.Put16(keyNode + 16, key.value.size());
            writer.Put16(keyNode + 18, key.value.size());
            writer.Put32(keyNode + 20, writer.Append(key.value));
            // Taken after the value, the position is that of the next key node. A key at 42 named
            // "K" with two value bytes has its name at 66 and its value at 68, so the next one
            // starts at 70. The last key gets 0.
            writer.Put32(keyNode, k + 1 < application.keys.size() ? writer.Position() : 0);
        }
        // Has to wait until all keys are written, since the next application starts behind the
        // last value of this one.
        writer.Put32(node, a + 1 < contents.applications.size() ? writer.Position() : 0);
    }
    return writer.Take();
}

}  // namespace prf
