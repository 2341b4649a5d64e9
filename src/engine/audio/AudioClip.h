#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A decoded sound: mono float samples in -1..1 at one sample rate, plus a
// loudness envelope so mouths and meters can follow it without touching samples.
class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    AudioClip(std::string path, std::vector<float> samples, int sampleRate,
              std::filesystem::path file = {});

    // RIFF WAVE: integer PCM of 8, 16, 24 or 32 bits, or 32/64-bit float; any
    // channel count (mixed down). Null with a reason on anything else.
    static std::shared_ptr<AudioClip> fromWav(std::span<const std::uint8_t> bytes, std::string path,
                                              std::string& error, std::filesystem::path file = {});
    // A 16-bit mono WAV of the samples (what the mixer is fed for clips made in memory).
    std::vector<std::uint8_t> toWav() const;

    // The game path it was asked for ("Audio/Click") and the file it came from, if any.
    const std::string& path() const { return path_; }
    const std::filesystem::path& file() const { return file_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }
    // Seconds.
    double length() const { return length_; }

    // RMS over a short window centred on the time, scaled so a full-scale sine
    // reads 1; 0 before the start and after the end.
    float loudnessAt(double seconds) const;
    static constexpr double kLoudnessWindow = 0.04;
    static constexpr double kLoudnessStep = 0.01;

private:
    std::string path_;
    std::filesystem::path file_;
    std::vector<float> samples_;
    int sampleRate_;
    double length_;
    std::vector<float> envelope_;
};

}  // namespace engine
