#include "engine/i18n/MoReader.h"

#include <new>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::uint32_t MAGIC = 0x950412DE;
constexpr std::size_t HEADER_SIZE = 28;  // magic, revision, count, two table offsets, hash size and offset

// Unwinds the parser to Read, which turns it into the one log line; it never leaves this file.
struct FileFault {
    std::string what;
    std::size_t offset;
};

class Parser {
public:
    Parser(std::span<const std::uint8_t> bytes, const MoLimits& limits) : m_bytes(bytes), m_limits(limits) {}

    std::unique_ptr<Catalogue> Run() {
        if (m_bytes.size() > m_limits.maxBytes)
            Fail("file of " + std::to_string(m_bytes.size()) + " bytes exceeds the limit", 0);
        if (m_bytes.size() < HEADER_SIZE) Fail("file ends early (a header needs " + std::to_string(HEADER_SIZE) + " bytes)", m_bytes.size());
        ReadByteOrder();
        const std::uint32_t revision = Word(4);
        // Major revisions other than 0 and 1 may lay the tables out differently; minor ones only add.
        if ((revision >> 16) > 1) Fail("unknown revision " + std::to_string(revision >> 16) + "." + std::to_string(revision & 0xFFFF), 4);
        const std::uint32_t count = Word(8);
        if (count > m_limits.maxEntries) Fail(std::to_string(count) + " entries exceed the limit", 8);
        const std::size_t originals = Table(12, count, "message id table");
        const std::size_t translations = Table(16, count, "translation table");

        auto catalogue = std::make_unique<Catalogue>();
        for (std::uint32_t i = 0; i < count; ++i) {
            std::string msgid = String(originals + 8u * i);
            std::string msgstr = String(translations + 8u * i);
            // A plural entry holds its forms one after another, each ended by a zero byte; the
            // id keeps its singular, the translation its first form.
            if (const std::size_t nul = msgid.find('\0'); nul != std::string::npos) msgid.resize(nul);
            if (const std::size_t nul = msgstr.find('\0'); nul != std::string::npos) msgstr.resize(nul);
            catalogue->Add(std::move(msgid), std::move(msgstr));
        }
        return catalogue;
    }

private:
    [[noreturn]] void Fail(std::string what, std::size_t offset) const { throw FileFault{std::move(what), offset}; }

    void ReadByteOrder() {
        const std::uint32_t little = static_cast<std::uint32_t>(m_bytes[0]) | static_cast<std::uint32_t>(m_bytes[1]) << 8 |
                                     static_cast<std::uint32_t>(m_bytes[2]) << 16 | static_cast<std::uint32_t>(m_bytes[3]) << 24;
        if (little == MAGIC) {
            m_bigEndian = false;
        } else if (__builtin_bswap32(little) == MAGIC) {
            m_bigEndian = true;
        } else {
            Fail("not a message catalogue (bad magic number)", 0);
        }
    }

    // A 32-bit word at `at`, which the caller has checked lies inside the file.
    std::uint32_t Word(std::size_t at) const {
        if (at > m_bytes.size() || m_bytes.size() - at < 4) Fail("file ends early (a word needs 4 bytes)", at);
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint32_t b = m_bytes[at + (m_bigEndian ? i : 3 - i)];
            v = v << 8 | b;
        }
        return v;
    }

    // The offset of a table of `count` (length, offset) pairs named by the header word at `at`.
    std::size_t Table(std::size_t at, std::uint32_t count, const char* what) const {
        const std::uint64_t offset = Word(at);
        const std::uint64_t size = 8ull * count;
        if (offset > m_bytes.size() || size > m_bytes.size() - offset)
            Fail(std::string(what) + " of " + std::to_string(count) + " entries at " + std::to_string(offset) + " runs past the end",
                 at);
        return static_cast<std::size_t>(offset);
    }

    // The string described by the (length, offset) pair at `at`; the zero byte after it must be
    // there, as readers that use the file in place rely on it.
    std::string String(std::size_t at) const {
        const std::uint64_t length = Word(at);
        const std::uint64_t offset = Word(at + 4);
        if (length > m_limits.maxStringLength) Fail("string of " + std::to_string(length) + " bytes exceeds the limit", at);
        if (offset > m_bytes.size() || length >= m_bytes.size() - offset)
            Fail("string of " + std::to_string(length) + " bytes at " + std::to_string(offset) + " runs past the end", at);
        if (m_bytes[offset + length] != 0) Fail("string is not ended by a zero byte", static_cast<std::size_t>(offset + length));
        return std::string(reinterpret_cast<const char*>(m_bytes.data() + offset), static_cast<std::size_t>(length));
    }

    std::span<const std::uint8_t> m_bytes;
    const MoLimits& m_limits;
    bool m_bigEndian = false;
};

}  // namespace

std::unique_ptr<Catalogue> MoReader::Read(std::span<const std::uint8_t> bytes) const {
    try {
        return Parser(bytes, m_limits).Run();
    } catch (const FileFault& fault) {
        Log::Error("MoReader: " + fault.what + " at byte " + std::to_string(fault.offset));
    } catch (const std::bad_alloc&) {
        Log::Error("MoReader: out of memory");
    }
    return nullptr;
}

}  // namespace engine
