/*
 * Wraps libvorbisfile for two readers that share one opener and one owning handle, so the decoder
 * and its file are released on every return path. The probe reads format and length without
 * decoding; the mono reader pulls blocks until the stream ends and averages the channels.
 */
#include "engine/audio/OggVorbisFile.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace engine {
namespace {

struct Closer {
    void operator()(OggVorbis_File* vf) const {
        ov_clear(vf);
        // ov_clear frees what the decoder holds but not the struct itself.
        delete vf;
    }
};
using Stream = std::unique_ptr<OggVorbis_File, Closer>;

// Once opened, the stream owns the FILE: ov_clear closes it.
Stream open(const std::filesystem::path& file, std::string& error) {
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) {
        error = "could not read the file";
        return nullptr;
    }
    auto* vf = new OggVorbis_File{};
    if (ov_open_callbacks(f, vf, nullptr, 0, OV_CALLBACKS_DEFAULT) != 0) {
        // A failed open leaves the FILE with the caller, so both are released by hand here.
        std::fclose(f);
        delete vf;
        error = "not an Ogg Vorbis stream";
        return nullptr;
    }
    return Stream(vf);
}

}  // namespace

bool OggVorbisFile::probe(const std::filesystem::path& file, OggVorbisFile& out,
                          std::string& error) {
    Stream vf = open(file, error);
    if (!vf) return false;
    const vorbis_info* info = ov_info(vf.get(), -1);
    const ogg_int64_t frames = ov_pcm_total(vf.get(), -1);
    // A negative frame count is an error code from ov_pcm_total. `out` is written only after this
    // check passes.
    if (!info || info->channels <= 0 || info->rate <= 0 || info->rate > 384000 || frames < 0) {
        error = "bad channel count, sample rate or length";
        return false;
    }
    out.sampleRate = static_cast<int>(info->rate);
    out.channels = info->channels;
    out.frames = frames;
    return true;
}

bool OggVorbisFile::readMono(const std::filesystem::path& file, std::vector<float>& mono,
                             std::string& error) {
    Stream vf = open(file, error);
    if (!vf) return false;
    mono.clear();
    if (const ogg_int64_t total = ov_pcm_total(vf.get(), -1); total > 0)
        mono.reserve(static_cast<std::size_t>(total));
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        const long got = ov_read_float(vf.get(), &pcm, 4096, &section);
        if (got == 0) break;
        if (got == OV_HOLE) continue;  // a gap in the stream: play on past it
        if (got < 0) {
            error = "the stream is damaged";
            // Samples decoded before the damage stay in `mono`.
            return false;
        }
        // Chained streams may change channel count between sections, so it is asked for per block.
        const int channels = ov_info(vf.get(), section)->channels;
        for (long i = 0; i < got; ++i) {
            float sum = 0;
            for (int c = 0; c < channels; ++c) sum += pcm[c][i];
            // Stereo 0.6 and 0.2 give 0.4; decoded floats can overshoot full scale, hence the
            // clamp.
            mono.push_back(std::clamp(sum / static_cast<float>(channels), -1.0f, 1.0f));
        }
    }
    return true;
}

}  // namespace engine
