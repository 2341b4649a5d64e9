#include "engine/audio/MixerLibrary.h"

#include <dlfcn.h>

namespace engine {
namespace {

// F comes from the table member, and dlsym cannot check it, so the member's type must match the C
// function. Missing names gather in one list, such as "Mix_Pause, Mix_Volume".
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

// Every function taken from each library, named once for both ways of getting them.
#define PH_MIXER_FUNCTIONS(X)                                                             \
    X(Init, Mix_Init) X(Quit, Mix_Quit) X(OpenAudio, Mix_OpenAudio)                       \
    X(CloseAudio, Mix_CloseAudio) X(QuerySpec, Mix_QuerySpec)                             \
    X(AllocateChannels, Mix_AllocateChannels) X(LoadWAV_RW, Mix_LoadWAV_RW)               \
    X(FreeChunk, Mix_FreeChunk) X(PlayChannel, Mix_PlayChannel)                           \
    X(HaltChannel, Mix_HaltChannel) X(Pause, Mix_Pause) X(Resume, Mix_Resume)             \
    X(Volume, Mix_Volume)
#define PH_SDL_FUNCTIONS(X)                                                               \
    X(WasInit, SDL_WasInit) X(InitSubSystem, SDL_InitSubSystem)                           \
    X(QuitSubSystem, SDL_QuitSubSystem) X(GetError, SDL_GetError)                         \
    X(GetCurrentAudioDriver, SDL_GetCurrentAudioDriver) X(RWFromFile, SDL_RWFromFile)     \
    X(RWFromConstMem, SDL_RWFromConstMem)

#if defined(__EMSCRIPTEN__)
// The page has no shared objects: the mixer and SDL are linked in.
Loaded loadOnce() {
    Loaded l;
    MixerLibrary& m = l.library;
#define PH_LINKED(member, name) m.member = &::name;
    PH_MIXER_FUNCTIONS(PH_LINKED)
    PH_SDL_FUNCTIONS(PH_LINKED)
#undef PH_LINKED
    l.ok = true;
    return l;
}
#else
// ALSA's own complaints go nowhere: on a machine without a sound card it prints a dozen lines
// while SDL looks for a device, and the game already says once that there is none.
extern "C" void ph_alsa_quiet(const char*, int, const char*, int, const char*, ...) {}

void quietAlsa() {
    // Loaded already if SDL will use it; without it there is nothing to quiet.
    void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL | RTLD_NOLOAD);
    if (!alsa) alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    int (*setHandler)(Handler) = nullptr;
    std::string missing;
    if (bind(alsa, "snd_lib_error_set_handler", setHandler, missing)) setHandler(&ph_alsa_quiet);
}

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
#define PH_FROM_MIXER(member, name) bind(object, #name, m.member, missing);
#define PH_FROM_SDL(member, name) bind(sdl, #name, m.member, missing);
    PH_MIXER_FUNCTIONS(PH_FROM_MIXER)
    PH_SDL_FUNCTIONS(PH_FROM_SDL)
#undef PH_FROM_MIXER
#undef PH_FROM_SDL
    if (!missing.empty()) {
        // Kept loaded: unloading a half-bound library gains nothing.
        l.error = "SDL2 or SDL2_mixer lacks " + missing;
        return l;
    }
    quietAlsa();
    l.ok = true;
    return l;
}
#endif

}  // namespace

// The static runs loadOnce() a single time, so a failure lasts for the whole process and is
// reported again on each call. The returned table belongs to that static and must not be freed;
// error is left alone on success.
const MixerLibrary* MixerLibrary::load(std::string& error) {
    // Main thread only, like the mixer itself.
    static const Loaded loaded = loadOnce();
    if (!loaded.ok) error = loaded.error;
    return loaded.ok ? &loaded.library : nullptr;
}

}  // namespace engine
