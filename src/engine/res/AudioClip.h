#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/res/Asset.h"

namespace engine {

class Resources;

// A sound file and what its headers say about it. The encoded bytes are kept for the audio
// backend to decode when it plays the clip; loading only reads the headers: WAV's format and data
// chunks, and for Ogg Vorbis the identification header and the last page's granule position,
// which together give the length without decoding anything.
class AudioClip final : public Asset {
public:
    enum class Format { Wav, OggVorbis };

    static constexpr const char* ASSET_TYPE = "AudioClip";
    static constexpr bool ANY_EXTENSION = false;
    static const std::vector<std::string>& Extensions();
    static std::shared_ptr<AudioClip> LoadFile(Resources& store, const std::string& path,
                                               const std::filesystem::path& file);

    // Recognises the format by its leading bytes; null (logged with `path`) when the data is
    // neither a readable WAV nor an Ogg Vorbis stream.
    static std::shared_ptr<AudioClip> Parse(std::string path, std::vector<std::uint8_t> bytes);

    Format format() const { return m_format; }
    int channels() const { return m_channels; }
    int frequency() const { return m_frequency; }
    // Sample frames (one per channel group) and seconds.
    std::int64_t samples() const { return m_samples; }
    float length() const { return m_frequency > 0 ? float(double(m_samples) / m_frequency) : 0.0f; }
    // WAV only: bits per sample (0 for Ogg).
    int bitsPerSample() const { return m_bitsPerSample; }
    const std::vector<std::uint8_t>& encodedData() const { return m_data; }

    AudioClip(std::string path, Format format, int channels, int frequency, std::int64_t samples, int bitsPerSample,
              std::vector<std::uint8_t> data);

private:
    Format m_format;
    int m_channels;
    int m_frequency;
    std::int64_t m_samples;
    int m_bitsPerSample;
    std::vector<std::uint8_t> m_data;
};

}  // namespace engine
