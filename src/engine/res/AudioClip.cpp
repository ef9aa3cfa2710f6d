/*
 * Reads the layout and length of a sound from its container headers and keeps the encoded bytes
 * beside them. LoadFile fetches the bytes and passes them to Parse, which picks ParseWav or
 * ParseOgg by the leading tag. The parser fills a Header or an error text, and Parse turns that
 * into a clip, or into a warning and null. The parsers must check bounds themselves before they
 * call the integer readers.
 */
#include "engine/res/AudioClip.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/res/Resources.h"

namespace engine {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Little-endian, as both containers store their numbers: bytes 44 AC read as 0xAC44, which is
// 44100. These three readers do no bounds check, so the caller must know that the bytes are there.
std::uint32_t U16(const Bytes& b, size_t at) { return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8; }
std::uint32_t U32(const Bytes& b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }
std::uint64_t U64(const Bytes& b, size_t at) { return std::uint64_t(U32(b, at)) | std::uint64_t(U32(b, at + 4)) << 32; }
// Checks the bounds itself, so it may be asked about any offset near the end, and about empty
// data.
bool Tag(const Bytes& b, size_t at, const char* tag) {
    const size_t n = std::strlen(tag);
    return at + n <= b.size() && std::memcmp(b.data() + at, tag, n) == 0;
}

struct Header {
    int channels = 0, frequency = 0, bits = 0;
    std::int64_t samples = 0;
};

// RIFF chunks after "WAVE": "fmt " gives the layout, "data" the sample bytes; others are skipped.
bool ParseWav(const Bytes& b, Header& out, std::string& error) {
    if (!Tag(b, 0, "RIFF") || !Tag(b, 8, "WAVE")) return error = "not a RIFF WAVE file", false;
    int blockAlign = 0;
    bool haveFormat = false;
    size_t at = 12;
    // A chunk starts with a four-byte tag and a four-byte size, so fewer than eight bytes left
    // ends the search.
    while (at + 8 <= b.size()) {
        const std::uint32_t size = U32(b, at + 4);
        const size_t body = at + 8;
        if (Tag(b, at, "fmt ")) {
            // The fields read below lie in the first 16 bytes of the chunk; anything beyond them
            // is skipped.
            if (size < 16 || body + 16 > b.size()) return error = "short format chunk", false;
            const std::uint32_t code = U16(b, body);
            // 1 = PCM, 3 = float, 0xFFFE = extensible (its sub-format says which of the two).
            if (code != 1 && code != 3 && code != 0xFFFE)
                return error = "unsupported WAV encoding " + std::to_string(code), false;
            out.channels = int(U16(b, body + 2));
            out.frequency = int(U32(b, body + 4));
            blockAlign = int(U16(b, body + 12));
            out.bits = int(U16(b, body + 14));
            haveFormat = true;
        } else if (Tag(b, at, "data")) {
            if (!haveFormat) return error = "data chunk before the format chunk", false;
            // Besides refusing useless clips, this keeps the division by blockAlign below from
            // dividing by zero.
            if (out.channels <= 0 || out.frequency <= 0 || blockAlign <= 0)
                return error = "invalid format chunk", false;
            // A file cut short still plays what it has.
            const size_t available = std::min<size_t>(size, b.size() - body);
            // blockAlign is the size of one sample frame over all channels. A chunk that claims
            // 1000 bytes with 400 present and a blockAlign of 4 gives 100 frames; a partial frame
            // at the end is dropped.
            out.samples = std::int64_t(available / size_t(blockAlign));
            return true;
        }
        // With size 5 the next chunk starts 6 bytes after the body, as the size field does not
        // count the padding byte.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return error = haveFormat ? "no data chunk" : "no format chunk", false;
}

// Ogg pages: "OggS", version, flags, granule position (8), serial (4), sequence (4), checksum (4),
// segment count, segment table, then the segments. The first packet of a Vorbis stream is its
// identification header; the last page's granule position is the stream's length in samples.
bool ParseOgg(const Bytes& b, Header& out, std::string& error) {
    size_t at = 0;
    bool first = true;
    std::uint32_t serial = 0;
    std::uint64_t lastGranule = 0;
    // 27 bytes is the fixed part of a page header, up to and including the segment count.
    while (at + 27 <= b.size() && Tag(b, at, "OggS")) {
        const size_t segments = b[at + 26];
        if (at + 27 + segments > b.size()) break;
        size_t bodySize = 0;
        // Each table entry is the length of one segment, so their sum is the length of the page
        // body.
        for (size_t i = 0; i < segments; ++i) bodySize += b[at + 27 + i];
        const size_t body = at + 27 + segments;
        if (body + bodySize > b.size()) break;  // a torn last page: keep what came before it
        const std::uint64_t granule = U64(b, at + 6);
        const std::uint32_t pageSerial = U32(b, at + 14);
        if (first) {
            // A Vorbis identification header is 30 bytes long and starts with packet type 1. The
            // length check also covers the channel and frequency reads below.
            if (bodySize < 30 || b[body] != 1 || !Tag(b, body + 1, "vorbis"))
                return error = "not an Ogg Vorbis stream (the first packet is no Vorbis header)", false;
            serial = pageSerial;
            out.channels = b[body + 11];
            out.frequency = int(U32(b, body + 12));
            first = false;
        } else if (pageSerial == serial && granule != ~std::uint64_t(0)) {
            // A granule position of all ones means that no packet ends on the page, so it must not
            // replace the last real one. Pages with another serial belong to another stream and do
            // not count.
            lastGranule = granule;
        }
        at = body + bodySize;
    }
    // Still set when not even one whole page could be read.
    if (first) return error = "not an Ogg stream", false;
    if (out.channels <= 0 || out.frequency <= 0) return error = "invalid Vorbis identification header", false;
    // The first page's own position is not taken, so a stream with no usable page after it has
    // length 0.
    out.samples = std::int64_t(lastGranule);
    return true;
}

}  // namespace

const std::vector<std::string>& AudioClip::Extensions() {
    static const std::vector<std::string> extensions{".ogg", ".wav"};
    return extensions;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(Resources& store, const std::string& path, const std::filesystem::path& file) {
    std::optional<Bytes> bytes = store.ReadFile(file);
    if (!bytes) {
        Log::Warning("AudioClip " + path + ": cannot read " + file.string());
        return nullptr;
    }
    return Parse(path, std::move(*bytes));
}

std::shared_ptr<AudioClip> AudioClip::Parse(std::string path, std::vector<std::uint8_t> bytes) {
    Header header;
    std::string error;
    Format format;
    bool ok = false;
    if (Tag(bytes, 0, "RIFF")) {
        format = Format::Wav;
        ok = ParseWav(bytes, header, error);
    } else if (Tag(bytes, 0, "OggS")) {
        format = Format::OggVorbis;
        ok = ParseOgg(bytes, header, error);
    } else {
        // Only gives the variable a value; ok stays false, so no clip is made with it.
        format = Format::Wav;
        error = "neither a WAV nor an Ogg file";
    }
    if (!ok) {
        Log::Warning("AudioClip " + path + ": " + error);
        return nullptr;
    }
    // The header values are already copied out, so the bytes can be moved into the clip without
    // another copy.
    return std::make_shared<AudioClip>(std::move(path), format, header.channels, header.frequency, header.samples,
                                       header.bits, std::move(bytes));
}

AudioClip::AudioClip(std::string path, Format format, int channels, int frequency, std::int64_t samples,
                     int bitsPerSample, std::vector<std::uint8_t> data)
    : Asset(std::move(path)),
      m_format(format),
      m_channels(channels),
      m_frequency(frequency),
      m_samples(samples),
      m_bitsPerSample(bitsPerSample),
      m_data(std::move(data)) {}

}  // namespace engine
