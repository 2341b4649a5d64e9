/*
 * Turns WAV and Ogg Vorbis sound into mono float clips, and clips back into WAV bytes. fromWav
 * decodes memory at once, while fromWavFile and fromOggFile read only enough to learn the length
 * and leave the rest to decode, which samples runs once on first use. wavLayout vets the header
 * for both WAV routes, and the sample arithmetic relies on its checks. loudnessAt reads an
 * envelope that is itself built once from samples, so its first call can trigger the decoding too.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/audio/OggVorbisFile.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

// Assembles the value byte by byte, so neither the host's byte order nor the alignment of p
// matters. The caller must guarantee four readable bytes.
std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Expects a format and bit depth that wavLayout accepted: float that is not 32 bits is read as 64,
// and integers of an unlisted depth as 32. Integer samples land in -1..1, but float samples pass
// through unscaled and may exceed it.
float sampleAt(const std::uint8_t* p, std::uint16_t format, std::uint16_t bits) {
    if (format == kFormatFloat) {
        if (bits == 32) {
            float f;
            std::uint32_t u = le32(p);
            std::memcpy(&f, &u, 4);
            return f;
        }
        std::uint64_t u = std::uint64_t(le32(p)) | std::uint64_t(le32(p + 4)) << 32;
        double d;
        std::memcpy(&d, &u, 8);
        return static_cast<float>(d);
    }
    switch (bits) {
        case 8:
            // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -1 and 255 about
            // 0.992.
            return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        case 16:
            return static_cast<float>(static_cast<std::int16_t>(le16(p))) / 32768.0f;
        case 24: {
            std::uint32_t u =
                std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16;
            // Moving the 24 bits to the top and back copies the sign bit down: 0xFFFFFF becomes
            // 0xFFFFFF00, then -1.
            std::int32_t s = static_cast<std::int32_t>(u << 8) >> 8;
            return static_cast<float>(s) / 8388608.0f;
        }
        default:
            return static_cast<float>(static_cast<std::int32_t>(le32(p))) / 2147483648.0f;
    }
}

}  // namespace

// A rate of zero or less becomes 1, which keeps the length division defined.
AudioClip::AudioClip(std::string path, std::vector<float> samples, int sampleRate,
                     std::filesystem::path file)
    : path_(std::move(path)),
      file_(std::move(file)),
      sampleRate_(sampleRate > 0 ? sampleRate : 1),
      samples_(std::move(samples)) {
    length_ = static_cast<double>(samples_.size()) / sampleRate_;
    // Uses up the flag, so samples never calls decode and the given samples are not replaced by a
    // file read.
    std::call_once(decoded_, [] {});
}

AudioClip::AudioClip(std::string path, std::filesystem::path file, const WavLayout& layout)
    : path_(std::move(path)),
      file_(std::move(file)),
      sampleRate_(static_cast<int>(layout.rate)),
      layout_(layout) {
    // The layout must have at least one channel and 8 bits, or this divides by zero. For 176400
    // bytes of 16-bit stereo a frame is 4 bytes, giving 44100 frames, or one second at 44100 Hz.
    const std::size_t frames = layout.dataSize / (layout.bits / 8u * layout.channels);
    length_ = static_cast<double>(frames) / sampleRate_;
}

const std::vector<float>& AudioClip::samples() const {
    // Threads that arrive during the decoding wait for it to finish. A failed read uses up the
    // flag as well, so the clip stays empty and the file is not tried again.
    std::call_once(decoded_, [this] { decode(); });
    return samples_;
}

void AudioClip::decode() const {
    if (ogg_) {
        std::string why;
        if (!OggVorbisFile::readMono(file_, samples_, why)) {
            // Drops whatever was decoded before the failure, so callers see either the whole sound
            // or nothing.
            samples_.clear();
            Log::error("audio clip '" + path_ + "' (" + file_.string() + "): " + why);
        }
        return;
    }
    std::ifstream in(file_, std::ios::binary);
    std::vector<std::uint8_t> data(layout_.dataSize);
    in.seekg(static_cast<std::streamoff>(layout_.dataOffset));
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // A file that has shrunk since its header was read ends up here, because a short read sets the
    // fail state; samples_ is then still empty.
    if (!in) {
        Log::error("audio clip '" + path_ + "' (" + file_.string() + "): could not read its samples");
        return;
    }
    const std::size_t bytesPerSample = layout_.bits / 8u;
    const std::size_t frameSize = bytesPerSample * layout_.channels;
    const std::size_t frames = data.size() / frameSize;
    samples_.resize(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (std::size_t c = 0; c < layout_.channels; ++c)
            sum += sampleAt(data.data() + f * frameSize + c * bytesPerSample, layout_.format,
                            layout_.bits);
        // Channels are averaged, so 0.5 and -0.1 give 0.2. The clamp matters for float files,
        // whose samples may go beyond full scale.
        samples_[f] = std::clamp(sum / static_cast<float>(layout_.channels), -1.0f, 1.0f);
    }
}

// Computes one RMS value per kLoudnessStep, each over a window reaching half of kLoudnessWindow to
// either side. At 48000 Hz half is 960 samples, and a one-second clip gets 101 points, the extra
// one sitting at its end.
void AudioClip::buildEnvelope() const {
    const auto& samples = this->samples();
    const auto count = samples.size();
    const auto half = static_cast<std::size_t>(kLoudnessWindow * sampleRate_ / 2);
    const auto steps = static_cast<std::size_t>(length_ / kLoudnessStep) + 1;
    envelope_.reserve(steps);
    for (std::size_t i = 0; i < steps; ++i) {
        auto centre =
            static_cast<std::size_t>(static_cast<double>(i) * kLoudnessStep * sampleRate_);
        // The indices are unsigned, so subtracting near the start would wrap round; the window is
        // cut short there instead.
        std::size_t from = centre > half ? centre - half : 0;
        std::size_t to = std::min(count, centre + half + 1);
        double sum = 0;
        for (std::size_t s = from; s < to; ++s) sum += double(samples[s]) * samples[s];
        // The window is empty when the samples could not be decoded, and the loudness is then 0.
        double rms = to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
        // A full-scale sine has an RMS of 1/√2, hence the factor. A full-scale square wave would
        // reach 1.41 and is capped at 1.
        envelope_.push_back(static_cast<float>(std::min(1.0, rms * std::sqrt(2.0))));
    }
}

float AudioClip::loudnessAt(double seconds) const {
    // Written as a negated comparison so that NaN is turned away too, before it is converted to an
    // index.
    if (!(seconds >= 0) || seconds > length_) return 0;
    std::call_once(enveloped_, [this] { buildEnvelope(); });
    if (envelope_.empty()) return 0;
    double pos = seconds / kLoudnessStep;
    auto i = static_cast<std::size_t>(pos);
    // The last point has no successor to blend with.
    if (i + 1 >= envelope_.size()) return envelope_.back();
    // At 0.025 s pos is 2.5, so the result lies halfway between points 2 and 3.
    auto frac = static_cast<float>(pos - static_cast<double>(i));
    return envelope_[i] + (envelope_[i + 1] - envelope_[i]) * frac;
}

namespace {

// Reads the chunks of a WAV whose first bytes are given; totalSize is the whole
// file's, so a data chunk may lie beyond what was read.
bool wavLayout(std::span<const std::uint8_t> bytes, std::size_t totalSize,
               AudioClip::WavLayout& out, std::string& error) {
    const std::uint8_t* d = bytes.data();
    const std::size_t n = bytes.size();
    // The length test comes first, so the comparisons never read past a short buffer.
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return false;
    }
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    bool haveFormat = false, haveData = false;
    std::size_t pos = 12;
    while (pos + 8 <= n) {
        const std::uint8_t* chunk = d + pos;
        std::size_t size = le32(chunk + 4);
        // Measured against the whole file, not the bytes at hand, so a data chunk reaching beyond
        // the prefix keeps its full size.
        std::size_t avail = totalSize - pos - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Unlike the samples, the format fields must lie within the bytes given. A prefix that
            // cuts them off fails here, and fromWavFile then tries again with the whole file.
            if (size < 16 || size > avail || size > n - pos - 8) {
                error = "malformed format chunk";
                return false;
            }
            format = le16(chunk + 8);
            channels = le16(chunk + 10);
            rate = le32(chunk + 12);
            bits = le16(chunk + 22);
            if (format == kFormatExtensible) {
                // The sub-format code read below sits 24 bytes into the chunk body, beyond what a
                // plain format chunk holds.
                if (size < 40) {
                    error = "malformed extensible format chunk";
                    return false;
                }
                // The sub-format GUID starts with the plain format code.
                format = le16(chunk + 32);
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            out.dataOffset = pos + 8;
            // Writers that stream leave the size unset; take what is there.
            out.dataSize = std::min(size, avail);
            haveData = true;
        }
        // A chunk that claims more than the file holds has nothing after it.
        if (size > avail) break;
        // RIFF pads chunks to an even length: a 5-byte body moves pos on by 14, 8 for the header
        // and 1 for the pad.
        pos += 8 + size + (size & 1);
    }
    if (!haveFormat) {
        error = "no format chunk";
        return false;
    }
    if (!haveData) {
        error = "no data chunk";
        return false;
    }
    // Only whole-byte depths that sampleAt can read get through, which also keeps the frame size
    // above zero.
    const bool pcmOk =
        format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floatOk = format == kFormatFloat && (bits == 32 || bits == 64);
    if (!pcmOk && !floatOk) {
        error = "unsupported sample format (code " + std::to_string(format) + ", " +
                std::to_string(bits) + " bits)";
        return false;
    }
    if (channels == 0 || rate == 0 || rate > 384000) {
        error = "bad channel count or sample rate";
        return false;
    }
    out.format = format;
    out.channels = channels;
    out.bits = bits;
    out.rate = rate;
    return true;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::fromWav(std::span<const std::uint8_t> bytes, std::string path,
                                              std::string& error, std::filesystem::path file) {
    WavLayout layout;
    if (!wavLayout(bytes, bytes.size(), layout, error)) return nullptr;
    const std::size_t bytesPerSample = layout.bits / 8u;
    const std::size_t frameSize = bytesPerSample * layout.channels;
    // Rounds down, so an incomplete last frame is dropped: 10 bytes of 16-bit stereo give 2
    // frames.
    const std::size_t frames = layout.dataSize / frameSize;
    const std::uint8_t* data = bytes.data() + layout.dataOffset;
    std::vector<float> mono(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (std::size_t c = 0; c < layout.channels; ++c)
            sum += sampleAt(data + f * frameSize + c * bytesPerSample, layout.format, layout.bits);
        mono[f] = std::clamp(sum / static_cast<float>(layout.channels), -1.0f, 1.0f);
    }
    return std::make_shared<AudioClip>(std::move(path), std::move(mono),
                                       static_cast<int>(layout.rate), std::move(file));
}

std::shared_ptr<AudioClip> AudioClip::fromOggFile(const std::filesystem::path& file,
                                                  std::string path, std::string& error) {
    OggVorbisFile head;
    if (!OggVorbisFile::probe(file, head, error)) return nullptr;
    // The layout only satisfies the constructor, which needs a nonzero frame size. Its dataSize of
    // 0 gives a length of 0, replaced below by the real one, and ogg_ sends decode to the Vorbis
    // reader.
    WavLayout layout;
    layout.rate = static_cast<std::uint32_t>(head.sampleRate);
    layout.channels = 1;
    layout.bits = 16;
    auto clip = std::make_shared<AudioClip>(std::move(path), file, layout);
    clip->ogg_ = true;
    clip->length_ = static_cast<double>(head.frames) / head.sampleRate;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::fromWavFile(const std::filesystem::path& file,
                                                  std::string path, std::string& error) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "could not read the file";
        return nullptr;
    }
    // tellg reports failure as -1, which must not turn into a huge unsigned size.
    const auto total = static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg()));
    // The chunks before the samples are small; a file that puts them later is read whole.
    for (std::size_t want : {std::size_t{4096}, total}) {
        std::vector<std::uint8_t> head(std::min(want, total));
        in.clear();
        in.seekg(0);
        in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
        if (!in) {
            error = "could not read the file";
            return nullptr;
        }
        WavLayout layout;
        std::string why;
        if (wavLayout(head, total, layout, why))
            return std::make_shared<AudioClip>(std::move(path), file, layout);
        // Only these three reasons can come from seeing too little of the file, so only they earn
        // the second pass. Once the whole file has been read, any reason is final.
        if (head.size() == total || (why != "no data chunk" && why != "no format chunk" &&
                                     why != "malformed format chunk")) {
            error = why;
            return nullptr;
        }
    }
    error = "could not read the file";
    return nullptr;
}

std::vector<std::uint8_t> AudioClip::toWav() const {
    std::vector<std::uint8_t> out;
    const auto& samples = this->samples();
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36.
    put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, kFormatPcm);
    put16(out, 1);
    put32(out, static_cast<std::uint32_t>(sampleRate_));
    // Bytes per second, followed by bytes per frame and bits per sample; all follow from 16-bit
    // mono.
    put32(out, static_cast<std::uint32_t>(sampleRate_) * 2);
    put16(out, 2);
    put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, dataBytes);
    // A sample of 1.0 scales to 32768, one more than 16 bits can hold, and is clamped to 32767.
    for (float s : samples) {
        // The same scale the reader divides by, so a round trip is exact to half a step.
        auto v = static_cast<std::int16_t>(std::clamp(std::lround(s * 32768.0f), -32768L, 32767L));
        put16(out, static_cast<std::uint16_t>(v));
    }
    return out;
}

}  // namespace engine
