/*
 * Packs and unpacks whole in-memory buffers as gzip and bzip2 streams. Compression allocates the
 * worst-case size up front, makes one library call and trims the result; an empty vector reports
 * failure. Decompression cannot know the final size, so it grows the output step by step, with
 * Room choosing each step, until the library reports the end of the stream. Partial output is
 * dropped on failure, so a caller gets everything up to the stream's end or nullopt.
 */
#include "engine/crypto/Compression.h"

#include <bzlib.h>
#include <zlib.h>

#include <climits>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Output grows by at most 64 KiB a step, so memory follows what the stream really yields, not the
// limit.
constexpr std::size_t CHUNK = 64 * 1024;

// One byte past the limit is room enough to tell "exactly at the limit" from "beyond it".
std::size_t Room(std::size_t limit, std::size_t used) { return limit - used >= CHUNK ? CHUNK : limit - used + 1; }

}  // namespace

std::vector<std::uint8_t> Compression::GzipCompress(std::span<const std::uint8_t> data) {
    z_stream z{};
    // 15 window bits + 16 asks zlib for the gzip wrapper instead of the zlib one.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    // deflateBound runs after deflateInit2, so it counts the gzip wrapper too; with that much room
    // one Z_FINISH call can end the stream.
    std::vector<std::uint8_t> out(deflateBound(&z, static_cast<uLong>(data.size())) + 32);
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return rc == Z_STREAM_END ? out : std::vector<std::uint8_t>{};
}

std::optional<std::vector<std::uint8_t>> Compression::GzipDecompress(std::span<const std::uint8_t> data,
                                                                     std::size_t limit) {
    // avail_in is an unsigned int, so the cast below would cut a longer input.
    if (data.size() > UINT_MAX) return std::nullopt;
    z_stream z{};
    if (inflateInit2(&z, 15 + 16) != Z_OK) return std::nullopt;
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    std::vector<std::uint8_t> out;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        // The size check below keeps out.size() within limit here, so the subtraction in Room
        // cannot wrap. With a limit of 100 and nothing written, room is 101: a 100-byte result
        // leaves one byte spare, a longer one fills it and is refused.
        const std::size_t room = Room(limit, out.size());
        const std::size_t before = out.size();
        out.resize(before + room);
        z.next_out = out.data() + before;
        z.avail_out = static_cast<uInt>(room);
        rc = inflate(&z, Z_NO_FLUSH);
        // avail_out now holds the unused room: 65536 bytes before, 65536 of room and 60000 unused
        // make 71072.
        out.resize(before + room - z.avail_out);
        if (out.size() > limit) {
            inflateEnd(&z);
            Log::Error("compression: a gzip stream inflates past its limit of " + std::to_string(limit) + " bytes; refused");
            return std::nullopt;
        }
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&z);
            Log::Error("compression: a gzip stream is damaged or cut short");
            return std::nullopt;
        }
        // With avail_out at 0 the loop goes on instead, since zlib may still hold output that had
        // no room.
        if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
            inflateEnd(&z);
            Log::Error("compression: a gzip stream is cut short");
            return std::nullopt;
        }
    }
    inflateEnd(&z);
    return out;
}

std::vector<std::uint8_t> Compression::Bzip2Compress(std::span<const std::uint8_t> data) {
    // libbz2's documented worst case: 1 % more plus 600 bytes.
    unsigned int length = static_cast<unsigned int>(data.size() + data.size() / 100 + 601);
    // For 50 bytes this is 50 + 0 + 601 = 651; the odd byte makes up for the 1 % rounding down.
    std::vector<std::uint8_t> out(length);
    if (BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(out.data()), &length,
                                 const_cast<char*>(reinterpret_cast<const char*>(data.data())),
                                 static_cast<unsigned int>(data.size()), 9, 0, 0) != BZ_OK)
        return {};
    out.resize(length);
    return out;
}

std::optional<std::vector<std::uint8_t>> Compression::Bzip2Decompress(std::span<const std::uint8_t> data,
                                                                      std::size_t limit) {
    if (data.size() > UINT_MAX) return std::nullopt;
    bz_stream z{};
    if (BZ2_bzDecompressInit(&z, 0, 0) != BZ_OK) return std::nullopt;
    z.next_in = const_cast<char*>(reinterpret_cast<const char*>(data.data()));
    z.avail_in = static_cast<unsigned int>(data.size());
    std::vector<std::uint8_t> out;
    int rc = BZ_OK;
    while (rc != BZ_STREAM_END) {
        const std::size_t room = Room(limit, out.size());
        const std::size_t before = out.size();
        out.resize(before + room);
        z.next_out = reinterpret_cast<char*>(out.data() + before);
        z.avail_out = static_cast<unsigned int>(room);
        rc = BZ2_bzDecompress(&z);
        out.resize(before + room - z.avail_out);
        if (out.size() > limit) {
            BZ2_bzDecompressEnd(&z);
            Log::Error("compression: a bzip2 stream expands past its limit of " + std::to_string(limit) + " bytes; refused");
            return std::nullopt;
        }
        // BZ2_bzDecompress keeps answering BZ_OK when its input has run out, so without the second
        // test a cut-off stream would loop forever.
        if ((rc != BZ_OK && rc != BZ_STREAM_END) || (rc == BZ_OK && z.avail_in == 0 && z.avail_out != 0)) {
            BZ2_bzDecompressEnd(&z);
            Log::Error("compression: a bzip2 stream is damaged or cut short");
            return std::nullopt;
        }
    }
    BZ2_bzDecompressEnd(&z);
    return out;
}

}  // namespace engine
