#include "engine/audio/MixerLibrary.h"

#include <dlfcn.h>

namespace engine {
namespace {

template <class F>
bool bind(void* object, const char* name, F& out, std::string& missing) {
    out = reinterpret_cast<F>(::dlsym(object, name));
    if (!out) missing += std::string(missing.empty() ? "" : ", ") + name;
    return out != nullptr;
}

struct Loaded {
    MixerLibrary library;
    std::string error;
    bool ok = false;
};

#if defined(__EMSCRIPTEN__)
// The page has no shared objects: the mixer is linked in.
Loaded loadOnce() {
    Loaded l;
    MixerLibrary& m = l.library;
    m.Init = &Mix_Init;
    m.Quit = &Mix_Quit;
    m.OpenAudio = &Mix_OpenAudio;
    m.CloseAudio = &Mix_CloseAudio;
    m.QuerySpec = &Mix_QuerySpec;
    m.AllocateChannels = &Mix_AllocateChannels;
    m.LoadWAV_RW = &Mix_LoadWAV_RW;
    m.FreeChunk = &Mix_FreeChunk;
    m.PlayChannel = &Mix_PlayChannel;
    m.HaltChannel = &Mix_HaltChannel;
    m.Pause = &Mix_Pause;
    m.Resume = &Mix_Resume;
    m.Volume = &Mix_Volume;
    l.ok = true;
    return l;
}
#else
Loaded loadOnce() {
    Loaded l;
    auto open = [&l](std::initializer_list<const char*> names) -> void* {
        for (const char* name : names)
            if (void* object = ::dlopen(name, RTLD_NOW | RTLD_GLOBAL)) return object;
        const char* why = ::dlerror();
        l.error = std::string(*names.begin()) + " not found: " + (why ? why : "?");
        return nullptr;
    };
    // The window has loaded SDL already; a headless process loads it here.
    void* sdl = open({"libSDL2-2.0.so.0", "libSDL2-2.0.so"});
    if (!sdl) return l;
    void* object = open({"libSDL2_mixer-2.0.so.0", "libSDL2_mixer-2.0.so"});
    if (!object) return l;
    std::string missing;
    MixerLibrary& m = l.library;
    bind(object, "Mix_Init", m.Init, missing);
    bind(object, "Mix_Quit", m.Quit, missing);
    bind(object, "Mix_OpenAudio", m.OpenAudio, missing);
    bind(object, "Mix_CloseAudio", m.CloseAudio, missing);
    bind(object, "Mix_QuerySpec", m.QuerySpec, missing);
    bind(object, "Mix_AllocateChannels", m.AllocateChannels, missing);
    bind(object, "Mix_LoadWAV_RW", m.LoadWAV_RW, missing);
    bind(object, "Mix_FreeChunk", m.FreeChunk, missing);
    bind(object, "Mix_PlayChannel", m.PlayChannel, missing);
    bind(object, "Mix_HaltChannel", m.HaltChannel, missing);
    bind(object, "Mix_Pause", m.Pause, missing);
    bind(object, "Mix_Resume", m.Resume, missing);
    bind(object, "Mix_Volume", m.Volume, missing);
    bind(sdl, "SDL_WasInit", m.WasInit, missing);
    bind(sdl, "SDL_InitSubSystem", m.InitSubSystem, missing);
    bind(sdl, "SDL_QuitSubSystem", m.QuitSubSystem, missing);
    bind(sdl, "SDL_GetError", m.GetError, missing);
    bind(sdl, "SDL_GetCurrentAudioDriver", m.GetCurrentAudioDriver, missing);
    bind(sdl, "SDL_RWFromFile", m.RWFromFile, missing);
    bind(sdl, "SDL_RWFromConstMem", m.RWFromConstMem, missing);
    bind(sdl, "SDL_BuildAudioCVT", m.BuildAudioCVT, missing);
    bind(sdl, "SDL_ConvertAudio", m.ConvertAudio, missing);
    if (!missing.empty()) {
        // Kept loaded: unloading a half-bound library gains nothing.
        l.error = "SDL2 or SDL2_mixer lacks " + missing;
        return l;
    }
    l.ok = true;
    return l;
}
#endif

}  // namespace

const MixerLibrary* MixerLibrary::load(std::string& error) {
    // Main thread only, like the mixer itself.
    static const Loaded loaded = loadOnce();
    if (!loaded.ok) error = loaded.error;
    return loaded.ok ? &loaded.library : nullptr;
}

}  // namespace engine
