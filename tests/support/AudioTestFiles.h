/*
 * Helpers for audio tests: one path generates sine samples, wraps them in an AudioClip and writes
 * them out as a WAV file, and LogCapture gathers the log lines produced meanwhile.
 */
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/util/Log.h"

// Writes clips for audio tests: a sine of the given amplitude, or silence.
inline std::vector<float> toneSamples(double seconds, float amplitude, int rate = 22050,
                                      double hz = 440) {
    // The length is rounded to the nearest sample: 0.5 s at 22050 gives 11025. seconds must not be
    // negative, since the result becomes an unsigned size.
    std::vector<float> s(static_cast<std::size_t>(std::lround(seconds * rate)));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * static_cast<float>(
                               std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    return s;
}

// Creates missing parent folders first, and replaces a file that is already there.
inline void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline void writeTone(const std::filesystem::path& file, double seconds, float amplitude = 0.5f,
                      int rate = 22050) {
    writeBytes(file, engine::AudioClip("", toneSamples(seconds, amplitude, rate), rate).toWav());
}

// Collects log lines for the life of the test, keeping stderr quiet.
class LogCapture {
public:
    // The sink keeps a pointer to this object, which is why copying is disabled. The destructor
    // sets fixed values instead of restoring earlier ones, so use one capture at a time: an inner
    // one would remove the outer one's sink.
    LogCapture() {
        engine::Log::setEchoToStderr(false);
        engine::Log::setSink([this](engine::Log::Level level, const std::string& line) {
            lines.push_back({level, line});
        });
    }
    ~LogCapture() {
        engine::Log::setSink(nullptr);
        engine::Log::setEchoToStderr(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Counts lines of exactly this level, not of more severe ones, that contain the given text.
    int count(engine::Log::Level level, const std::string& containing = "") const {
        int n = 0;
        for (auto& [l, text] : lines)
            if (l == level && text.find(containing) != std::string::npos) ++n;
        return n;
    }

    struct Line {
        engine::Log::Level level;
        std::string text;
    };
    std::vector<Line> lines;
};
