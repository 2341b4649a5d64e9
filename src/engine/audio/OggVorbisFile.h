#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// An Ogg Vorbis file read with libvorbisfile: its length from the stream's headers alone,
// its samples mixed down to mono when asked for.
struct OggVorbisFile {
    int sampleRate = 0;
    int channels = 0;
    long long frames = 0;

    // The headers; false with a reason when the file is no Ogg Vorbis stream.
    static bool probe(const std::filesystem::path& file, OggVorbisFile& out, std::string& error);
    // Every sample, mono, in -1..1.
    static bool readMono(const std::filesystem::path& file, std::vector<float>& mono,
                         std::string& error);
};

}  // namespace engine
