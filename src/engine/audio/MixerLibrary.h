#pragma once

#include <SDL2/SDL_mixer.h>

#include <string>

namespace engine {

// SDL2_mixer, loaded when a window first opens the sound device rather than by
// the dynamic loader at every start: the library and its codec chain are a
// dozen shared objects that a headless run, a validation or --help never uses.
struct MixerLibrary {
    // The process-wide library, loaded on the first call and kept; null with the
    // reason when it cannot be had.
    static const MixerLibrary* load(std::string& error);

    decltype(&::Mix_Init) Init = nullptr;
    decltype(&::Mix_Quit) Quit = nullptr;
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_Pause) Pause = nullptr;
    decltype(&::Mix_Resume) Resume = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
};

}  // namespace engine
