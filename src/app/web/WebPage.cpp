#include "app/web/WebPage.h"

#include <emscripten.h>

#include "engine/audio/AudioClips.h"

#include <string>
#include <system_error>

extern "C" void ph_keep_sdl_helpers();

namespace {

WebPage::Hooks pageHooks;
std::filesystem::path saveFolder;
std::string lastSignature;
double nextLook = 0;
double firstChange = -1;  // when the oldest change not yet written was seen
double lastChange = -1;
std::string replyText;

// The page fetches the sounds once the game runs (ph_audio_arrived); from the very start, so
// the data's checks take them on trust too.
[[maybe_unused]] const bool gSoundsArrive = (engine::AudioClips::setArriving(true), true);

constexpr double kLookEvery = 0.1;
constexpr double kQuiet = 0.1;
constexpr double kMaxDelay = 1.0;

// Sizes and times of the save folder's files: what IndexedDB would be told of. The log
// changes with nearly every frame and is no store: it goes along with the next write.
std::string signature() {
    std::string s;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(saveFolder, ec)) {
        // With an error code a file that vanishes during the walk yields false and is skipped,
        // instead of throwing.
        std::error_code fe;
        if (!e.is_regular_file(fe)) continue;
        if (e.path().filename().string().starts_with("prankhouse.log")) continue;
        s += e.path().string() + ":" + std::to_string(e.file_size(fe)) + ":" +
             std::to_string(static_cast<long long>(e.last_write_time(fe).time_since_epoch().count())) + ";";
    }
    return s;
}

// Taking the fingerprint again here counts changes made since the last look as written, so they
// don't start a second write.
void writeOut() {
    firstChange = lastChange = -1;
    lastSignature = signature();
    EM_ASM({
        if (Module.phPersist) Module.phPersist();
    });
}

}  // namespace

void WebPage::connect(Hooks hooks, std::filesystem::path saveDir) {
    ph_keep_sdl_helpers();
    pageHooks = std::move(hooks);
    saveFolder = std::move(saveDir);
    lastSignature = signature();
}

const WebPage::Hooks& WebPage::hooks() {
    return pageHooks;
}

// A change seen at 5.0 with none after it is written at about 5.1; if each look finds another, the
// write comes at about 6.0, counted from firstChange.
void WebPage::afterFrame(double realTime) {
    if (realTime >= nextLook) {
        nextLook = realTime + kLookEvery;
        if (std::string now = signature(); now != lastSignature) {
            lastSignature = std::move(now);
            if (firstChange < 0) firstChange = realTime;
            lastChange = realTime;
        }
    }
    if (firstChange >= 0 &&
        (realTime - lastChange >= kQuiet || realTime - firstChange >= kMaxDelay))
        writeOut();
}

// The flush must come first, so that what it commits is in the files when they are written out.
void WebPage::persistNow() {
    if (pageHooks.flush) pageHooks.flush();
    writeOut();
}

void WebPage::ended() {
    persistNow();
    EM_ASM({
        if (Module.phEnded) Module.phEnded();
    });
}

std::string WebPage::storageState() {
    const bool writing = EM_ASM_INT({ return Module.phPersisting ? 1 : 0; }) != 0;
    return firstChange >= 0 || writing ? "saving" : "saved";
}

std::pair<int, int> WebPage::viewport() {
    return {EM_ASM_INT({ return window.innerWidth | 0; }),
            EM_ASM_INT({ return window.innerHeight | 0; })};
}

// Called by the page.
extern "C" {

// The pointer handed to the page lies in replyText, shared with ph_notifications: it holds only
// until the next call of either, so the page must copy the text at once.
EMSCRIPTEN_KEEPALIVE const char* ph_status() {
    replyText = pageHooks.status ? pageHooks.status() : "{}";
    return replyText.c_str();
}

EMSCRIPTEN_KEEPALIVE void ph_back() {
    if (pageHooks.back) pageHooks.back();
}

EMSCRIPTEN_KEEPALIVE void ph_audio_arrived() {
    engine::AudioClips::setArriving(false);
}

EMSCRIPTEN_KEEPALIVE void ph_page_hidden() {
    WebPage::persistNow();
}

EMSCRIPTEN_KEEPALIVE int ph_stored_events() {
    return pageHooks.storedEvents ? pageHooks.storedEvents() : -1;
}

EMSCRIPTEN_KEEPALIVE const char* ph_notifications() {
    replyText = pageHooks.notifications ? pageHooks.notifications() : "";
    return replyText.c_str();
}
}
