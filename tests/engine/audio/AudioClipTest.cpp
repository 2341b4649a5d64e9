/*
 * Builds wave files byte by byte in memory and checks what AudioClip makes of them: decoding each
 * sample format to mono, refusing broken files with a reason, coping with a file cut short,
 * writing and reading back, and measuring loudness. makeWav supplies well-formed files, and the
 * refusal tests damage single bytes of its output, so they depend on its exact layout.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "support/AudioTestFiles.h"

using engine::AudioClip;

namespace {

// Writes the lowest byte first, as wave files require: 8000 in four bytes is 40 1F 00 00.
void put(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void tag(std::vector<std::uint8_t>& out, const char* four) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(four[i]));
}
// Replaces bytes in place, so all later offsets stay the same. An offset past the end throws.
void overwrite(std::vector<std::uint8_t>& out, std::size_t at, const char* four) {
    for (std::size_t i = 0; i < 4; ++i) out.at(at + i) = static_cast<std::uint8_t>(four[i]);
}

// One way of storing samples. With extensible set, the real format code moves into an extension of
// the format chunk.
struct WavShape {
    const char* name;
    int formatCode;  // 1 PCM, 3 float
    int bits;
    int channels;
    bool extensible;
};

// frames[i] goes to the first channel; the others carry half of it.
std::vector<std::uint8_t> makeWav(const WavShape& w, const std::vector<float>& frames, int rate,
                                  bool junkChunkFirst = false) {
    std::vector<std::uint8_t> data;
    for (float v : frames)
        for (int c = 0; c < w.channels; ++c) {
            double s = c == 0 ? v : v / 2;
            if (w.formatCode == 3 && w.bits == 32) {
                float f = static_cast<float>(s);
                std::uint32_t u;
                // Copies the bits of the float unchanged, so that put can write them out as an
                // integer.
                std::memcpy(&u, &f, 4);
                put(data, u, 4);
            } else if (w.formatCode == 3) {
                std::uint64_t u;
                std::memcpy(&u, &s, 8);
                put(data, u, 8);
            } else if (w.bits == 8) {
                // 8-bit samples are unsigned with silence at 128: -1 becomes 1 and 1 becomes 255.
                data.push_back(static_cast<std::uint8_t>(std::lround(s * 127 + 128)));
            } else {
                // Wider samples are signed. At 16 bits the scale is 32767, so -0.5 rounds to
                // -16384, and its low two bytes are written as 00 C0.
                double scale = std::ldexp(1.0, w.bits - 1) - 1;
                auto i = static_cast<std::int64_t>(std::lround(s * scale));
                put(data, static_cast<std::uint64_t>(i), w.bits / 8);
            }
        }
    std::vector<std::uint8_t> fmt;
    // Bytes in one frame across all channels: 4 for 16-bit stereo.
    int blockAlign = w.channels * w.bits / 8;
    put(fmt, w.extensible ? 0xFFFE : w.formatCode, 2);
    put(fmt, w.channels, 2);
    put(fmt, rate, 4);
    put(fmt, rate * blockAlign, 4);
    put(fmt, blockAlign, 2);
    put(fmt, w.bits, 2);
    // The extension counts 22 bytes after its size field: 2 for the valid bits, 4 for the speaker
    // mask and 16 for the subformat, which begins with the real format code. The 14 zeros fill up
    // the subformat.
    if (w.extensible) {
        put(fmt, 22, 2);
        put(fmt, w.bits, 2);
        put(fmt, 0, 4);
        put(fmt, w.formatCode, 2);
        fmt.insert(fmt.end(), 14, 0);
    }
    std::vector<std::uint8_t> out;
    tag(out, "RIFF");
    // Holds the place of the file size, which is filled in once everything has been added.
    put(out, 0, 4);
    tag(out, "WAVE");
    if (junkChunkFirst) {
        // Odd-sized chunks are padded to an even length.
        tag(out, "LIST");
        put(out, 3, 4);
        out.insert(out.end(), {'a', 'b', 'c', 0});
    }
    tag(out, "fmt ");
    put(out, fmt.size(), 4);
    out.insert(out.end(), fmt.begin(), fmt.end());
    tag(out, "data");
    put(out, data.size(), 4);
    out.insert(out.end(), data.begin(), data.end());
    // The size leaves out the tag and the size field themselves.
    auto riff = out.size() - 8;
    for (std::size_t i = 0; i < 4; ++i) out[4 + i] = static_cast<std::uint8_t>(riff >> (8 * i));
    return out;
}

class AudioClipFormatTest : public ::testing::TestWithParam<WavShape> {};

TEST_P(AudioClipFormatTest, DecodesToMonoWithLengthFromTheData) {
    const WavShape& w = GetParam();
    const std::vector<float> frames{0, 0.5f, -0.5f, 0.25f, -1, 0.9f, 0, 0};
    std::string error;
    // The extra chunk comes first, so a reader that expects the format at a fixed offset fails
    // here.
    auto clip = AudioClip::fromWav(makeWav(w, frames, 8000, true), "Audio/T", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->sampleRate(), 8000);
    ASSERT_EQ(clip->samples().size(), frames.size());
    // The length comes from the frames in the data chunk: 8 at 8000 a second is one millisecond.
    EXPECT_DOUBLE_EQ(clip->length(), 8.0 / 8000);
    // One step of an 8-bit sample is already about 0.008, too coarse for the tighter limit.
    const float tolerance = w.bits == 8 ? 0.02f : 0.001f;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // The mix-down averages the channels: the second carries half.
        float expected = w.channels == 1 ? frames[i] : frames[i] * 0.75f;
        EXPECT_NEAR(clip->samples()[i], expected, tolerance) << w.name << " frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, AudioClipFormatTest,
    ::testing::Values(WavShape{"pcm8", 1, 8, 1, false}, WavShape{"pcm16", 1, 16, 1, false},
                      WavShape{"pcm16stereo", 1, 16, 2, false}, WavShape{"pcm24", 1, 24, 1, false},
                      WavShape{"pcm32", 1, 32, 2, false}, WavShape{"float32", 3, 32, 1, false},
                      WavShape{"float64", 3, 64, 2, false},
                      WavShape{"extensible16", 1, 16, 2, true},
                      WavShape{"extensibleFloat", 3, 32, 1, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(AudioClipTest, RefusesWhatIsNotAPlayableWave) {
    const WavShape pcm16{"pcm16", 1, 16, 1, false};
    auto good = makeWav(pcm16, {0.1f, 0.2f}, 8000);
    // Without the extra chunk the header is fixed: format tag at 12, its size at 16, channel count
    // at 22, bits at 34 and the data chunk at 36. Keeping 36 bytes cuts just before that last one.
    auto noData = std::vector<std::uint8_t>(good.begin(), good.begin() + 36);
    auto noFormat = good;
    overwrite(noFormat, 12, "junk");
    auto shortFormat = good;
    // Claims a format chunk of 8 bytes, half of what the fields need.
    shortFormat[16] = 8;
    auto twelveBits = makeWav(pcm16, {0.1f}, 8000);
    twelveBits[34] = 12;
    auto noChannels = good;
    noChannels[22] = 0;
    auto aiff = good;
    overwrite(aiff, 8, "AIFF");
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "not a RIFF WAVE"},
        {"aiff", aiff, "not a RIFF WAVE"},
        {"no data chunk", noData, "no data chunk"},
        {"no format chunk", noFormat, "no format chunk"},
        {"short format chunk", shortFormat, "format chunk"},
        {"12-bit samples", twelveBits, "unsupported sample format"},
        {"no channels", noChannels, "channel count"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(AudioClip::fromWav(c.bytes, "Audio/Bad", error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST(AudioClipTest, CutShortFileKeepsTheFramesThatArrived) {
    auto bytes = makeWav(WavShape{"pcm16", 1, 16, 1, false}, std::vector<float>(100, 0.1f), 8000);
    // The header takes 44 bytes and the samples 200. Cutting 41 leaves 159 bytes of samples: 79
    // whole frames and an odd byte, which is dropped.
    bytes.resize(bytes.size() - 41);  // the header still claims 100 frames
    std::string error;
    auto clip = AudioClip::fromWav(bytes, "Audio/Cut", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->samples().size(), 79u);
}

TEST(AudioClipTest, WavRoundTripKeepsLengthAndSamples) {
    AudioClip original("Audio/Tone", toneSamples(0.3, 0.7f), 22050);
    std::string error;
    auto back = AudioClip::fromWav(original.toWav(), "Audio/Tone", error);
    ASSERT_TRUE(back) << error;
    EXPECT_DOUBLE_EQ(back->length(), original.length());
    ASSERT_EQ(back->samples().size(), original.samples().size());
    // Checks every 97th sample, within one step of a 16-bit value.
    for (std::size_t i = 0; i < original.samples().size(); i += 97)
        EXPECT_NEAR(back->samples()[i], original.samples()[i], 1.0f / 32767);
}

TEST(AudioClipTest, LoudnessFollowsToneAndSilence) {
    // Half a second of silence, then half a second of a tone at 0.8.
    auto samples = std::vector<float>(11025, 0.0f);
    // 11025 samples of each at 22050 a second put the edge at exactly 0.5 s.
    auto tone = toneSamples(0.5, 0.8f);
    samples.insert(samples.end(), tone.begin(), tone.end());
    AudioClip clip("Audio/Half", samples, 22050);
    ASSERT_DOUBLE_EQ(clip.length(), 1.0);

    for (double t : {0.0, 0.1, 0.25, 0.45}) EXPECT_LT(clip.loudnessAt(t), 0.01f) << t;
    // Loudness is on the scale of the peak: a plain root mean square of a sine at 0.8 would be
    // about 0.57.
    for (double t : {0.55, 0.75, 0.95}) EXPECT_NEAR(clip.loudnessAt(t), 0.8f, 0.03f) << t;
    // The window straddles the edge: part way up.
    float edge = clip.loudnessAt(0.5);
    EXPECT_GT(edge, 0.2f);
    EXPECT_LT(edge, 0.75f);
    // Times before the start or past the end count as silence.
    EXPECT_EQ(clip.loudnessAt(-0.1), 0.0f);
    EXPECT_EQ(clip.loudnessAt(1.2), 0.0f);

    AudioClip square("Audio/Loud", std::vector<float>(2205, 1.0f), 22050);
    // Every sample is at full scale, so the reading must be exactly 1. A factor that lifts a sine
    // to its peak would exceed that here unless it is capped.
    EXPECT_EQ(square.loudnessAt(0.05), 1.0f);
}

}  // namespace
