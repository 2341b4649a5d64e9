#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A sound: mono float samples in -1..1 at one sample rate, plus a loudness
// envelope so mouths and meters can follow it without touching samples. A clip
// read from a WAV file knows its length from the header alone; its samples are
// decoded the first time someone asks for them (the mixer reads the file
// itself, and a silent run never needs them), the envelope likewise.
class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    AudioClip(std::string path, std::vector<float> samples, int sampleRate,
              std::filesystem::path file = {});

    // Where the samples of a WAV file are and how they are written.
    struct WavLayout {
        std::uint16_t format = 0;
        std::uint16_t channels = 0;
        std::uint16_t bits = 0;
        std::uint32_t rate = 0;
        std::size_t dataOffset = 0;
        std::size_t dataSize = 0;
    };
    AudioClip(std::string path, std::filesystem::path file, const WavLayout& layout);

    // RIFF WAVE: integer PCM of 8, 16, 24 or 32 bits, or 32/64-bit float; any
    // channel count (mixed down). Null with a reason on anything else.
    static std::shared_ptr<AudioClip> fromWav(std::span<const std::uint8_t> bytes, std::string path,
                                              std::string& error, std::filesystem::path file = {});
    // The same checks from the file's header only; the samples wait for first use.
    static std::shared_ptr<AudioClip> fromWavFile(const std::filesystem::path& file,
                                                  std::string path, std::string& error);
    // Ogg Vorbis, any channel count (mixed down): the length from the headers, the samples
    // decoded on first use.
    static std::shared_ptr<AudioClip> fromOggFile(const std::filesystem::path& file,
                                                  std::string path, std::string& error);
    // A 16-bit mono WAV of the samples (what the mixer is fed for clips made in memory).
    std::vector<std::uint8_t> toWav() const;

    // The game path it was asked for ("Audio/Click") and the file it came from, if any.
    const std::string& path() const { return path_; }
    const std::filesystem::path& file() const { return file_; }
    int sampleRate() const { return sampleRate_; }
    // Decodes on the first call; empty (with a logged error) if the file went bad since.
    const std::vector<float>& samples() const;
    // Seconds.
    double length() const { return length_; }

    // RMS over a short window centred on the time, scaled so a full-scale sine
    // reads 1; 0 before the start and after the end.
    float loudnessAt(double seconds) const;
    static constexpr double kLoudnessWindow = 0.04;
    static constexpr double kLoudnessStep = 0.01;

private:
    void decode() const;
    void buildEnvelope() const;

    std::string path_;
    std::filesystem::path file_;
    int sampleRate_;
    double length_;
    WavLayout layout_;  // dataSize 0: the samples were given
    bool ogg_ = false;
    // Filled once, on first need, from any thread that asks.
    mutable std::once_flag decoded_;
    mutable std::vector<float> samples_;
    mutable std::once_flag enveloped_;
    mutable std::vector<float> envelope_;
};

}  // namespace engine
