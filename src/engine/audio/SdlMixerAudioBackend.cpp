/*
 * Plays clips through SDL2_mixer by tying each voice id to a mixer channel. Opening binds the
 * library and the device; starting a voice turns its clip into a cached chunk, finds a channel and
 * records the pair in both directions. The other voice calls look the channel up by id and do
 * nothing when the voice has already let go of it. Closing undoes it all and lets another instance
 * open.
 */
#include "engine/audio/SdlMixerAudioBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/util/Log.h"

namespace engine {
namespace {
// Shared by all instances: set once an open has succeeded, cleared by close().
bool gMixerInUse = false;
constexpr int kInitialChannels = 32;
constexpr int kChannelStep = 16;
constexpr int kMaxChannels = 256;
}  // namespace

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    close();
}

bool SdlMixerAudioBackend::open(std::string* error, int frequency, int chunkSize) {
    // A second open keeps the running device, whatever frequency or chunk size it asks for.
    if (open_) return true;
    // A caller that asks for the reason reports it itself: one line, not two.
    auto fail = [&](std::string why) {
        if (error)
            *error = std::move(why);
        else
            Log::error("audio: " + why);
        return false;
    };
    if (gMixerInUse) return fail("the mixer is already open elsewhere");
    std::string missing;
    mix_ = MixerLibrary::load(missing);
    if (!mix_) return fail(missing);
    if (!mix_->WasInit(SDL_INIT_AUDIO)) {
        if (mix_->InitSubSystem(SDL_INIT_AUDIO) != 0)
            return fail(std::string("no audio device: ") + mix_->GetError());
        // Remembered so that the audio subsystem is shut down only by the instance that started
        // it.
        initedSubsystem_ = true;
    }
    if (mix_->OpenAudio(frequency, MIX_DEFAULT_FORMAT, 2, chunkSize) != 0) {
        std::string why = std::string("could not open the mixer: ") + mix_->GetError();
        // close() returns early while open_ is false, so a failed open has to undo the subsystem
        // start itself.
        if (initedSubsystem_) mix_->QuitSubSystem(SDL_INIT_AUDIO);
        initedSubsystem_ = false;
        return fail(why);
    }
    // OGG support is optional: WAV needs no codec.
    mix_->Init(MIX_INIT_OGG);
    // Sized by what the mixer really granted, so every channel number it hands out is a valid
    // index.
    channelVoice_.assign(static_cast<std::size_t>(mix_->AllocateChannels(kInitialChannels)),
                         kNoVoice);
    open_ = true;
    gMixerInUse = true;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    mix_->QuerySpec(&rate, &format, &channels);
    Log::info("audio: mixer open at " + std::to_string(rate) + " Hz, " + std::to_string(channels) +
              " channels, driver " +
              (mix_->GetCurrentAudioDriver() ? mix_->GetCurrentAudioDriver() : "?"));
    return true;
}

void SdlMixerAudioBackend::close() {
    if (!open_) return;
    // Playback ends first, since the channels read from the chunks freed next; the device closes
    // only after that. next_ is not reset, so an id from before a close never matches a voice
    // started after a reopen.
    mix_->HaltChannel(-1);
    for (auto& [clip, entry] : chunks_) mix_->FreeChunk(entry.second);
    chunks_.clear();
    for (Mix_Chunk* c : loose_) mix_->FreeChunk(c);
    loose_.clear();
    channelVoice_.clear();
    voiceChannel_.clear();
    looping_.clear();
    mix_->CloseAudio();
    mix_->Quit();
    if (initedSubsystem_) mix_->QuitSubSystem(SDL_INIT_AUDIO);
    initedSubsystem_ = false;
    open_ = false;
    gMixerInUse = false;
}

Mix_Chunk* SdlMixerAudioBackend::chunkFor(const AudioClip& clip) {
    if (auto it = chunks_.find(&clip); it != chunks_.end()) return it->second.second;
    Mix_Chunk* chunk = nullptr;
    // The final 1 makes the mixer close the stream it reads from, also when loading fails.
    if (!clip.file().empty()) chunk = mix_->LoadWAV_RW(mix_->RWFromFile(clip.file().c_str(), "rb"), 1);
    if (!chunk) {
        // Made in memory, or the file went away: feed the decoded samples.
        auto wav = clip.toWav();
        chunk = mix_->LoadWAV_RW(mix_->RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    }
    if (!chunk) {
        Log::error("audio: mixer could not load '" + clip.path() + "': " + mix_->GetError());
        return nullptr;
    }
    // Mixer chunks own their converted copy, so the WAV buffer may go.
    auto owner = std::shared_ptr<const AudioClip>(clip.weak_from_this());
    // Holding the clip pins the address used as key. A clip no shared_ptr owns cannot be held, so
    // its chunk stays out of the cache: each start loads another one, kept until close().
    if (owner)
        chunks_[&clip] = {std::move(owner), chunk};
    else
        loose_.push_back(chunk);
    return chunk;
}

AudioBackend::VoiceId SdlMixerAudioBackend::start(const AudioClip& clip, bool loop, float volume) {
    if (!open_) return kNoVoice;
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return kNoVoice;
    // The mixer counts repeats, not plays: -1 loops forever, 0 plays once. Channel -1 asks for any
    // free one.
    int channel = mix_->PlayChannel(-1, chunk, loop ? -1 : 0);
    // Grows only when every channel is busy: 32, 48, 64 and so on, up to 256 after 14 steps,
    // retrying after each.
    while (channel < 0 && static_cast<int>(channelVoice_.size()) < kMaxChannels) {
        int count = mix_->AllocateChannels(static_cast<int>(channelVoice_.size()) + kChannelStep);
        channelVoice_.resize(static_cast<std::size_t>(count), kNoVoice);
        channel = mix_->PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) {
        Log::warning("audio: no free mixer channel for '" + clip.path() + "'");
        return kNoVoice;
    }
    auto slot = static_cast<std::size_t>(channel);
    // The device may have finished a voice our clock still counts; that voice lost its channel.
    if (channelVoice_[slot] != kNoVoice) {
        voiceChannel_.erase(channelVoice_[slot]);
        looping_.erase(channelVoice_[slot]);
    }
    VoiceId id = next_++;
    channelVoice_[slot] = id;
    voiceChannel_[id] = channel;
    looping_[id] = loop;
    // A channel keeps the volume of its last voice, so each start sets it anew. 0.5 becomes 64 of
    // the mixer's 128 steps; values outside 0..1 are clamped first.
    mix_->Volume(channel,
               static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    return id;
}

int SdlMixerAudioBackend::channelOf(VoiceId voice) const {
    auto it = voiceChannel_.find(voice);
    // -1 covers ids never issued, kNoVoice, and voices stopped, finished or displaced.
    return it == voiceChannel_.end() ? -1 : it->second;
}

void SdlMixerAudioBackend::stop(VoiceId voice) {
    int channel = channelOf(voice);
    if (channel < 0) return;
    mix_->HaltChannel(channel);
    channelVoice_[static_cast<std::size_t>(channel)] = kNoVoice;
    voiceChannel_.erase(voice);
    looping_.erase(voice);
}

void SdlMixerAudioBackend::finish(VoiceId voice) {
    auto it = looping_.find(voice);
    if (it == looping_.end()) return;
    // A looping chunk never ends by itself; a single play drains out of the device buffer.
    if (it->second) {
        stop(voice);
        return;
    }
    int channel = channelOf(voice);
    // The channel is forgotten without being halted, so the tail is heard. From here the id is
    // dead: stop, pause and volume calls no longer reach that tail. The mixer gives the channel
    // out again only once it has fallen silent.
    channelVoice_[static_cast<std::size_t>(channel)] = kNoVoice;
    voiceChannel_.erase(voice);
    looping_.erase(it);
}

void SdlMixerAudioBackend::setPaused(VoiceId voice, bool paused) {
    int channel = channelOf(voice);
    if (channel < 0) return;
    if (paused)
        mix_->Pause(channel);
    else
        mix_->Resume(channel);
}

void SdlMixerAudioBackend::setVolume(VoiceId voice, float volume) {
    int channel = channelOf(voice);
    if (channel < 0) return;
    mix_->Volume(channel,
               static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

}  // namespace engine
