#include <cstdio>
#include <cstdlib>
#include <filesystem>

#if defined(__EMSCRIPTEN__)
#include "app/GameOptions.h"
#include "app/PageAddress.h"
#include "app/PlaySession.h"
#else
#include "app/CommandLine.h"
#endif

namespace fs = std::filesystem;

#if defined(__EMSCRIPTEN__)
// The page hands over its address's query; the data is preloaded at /data and the save folder
// is the page's IndexedDB mount at /save.
int main(int argc, char** argv) {
    GameOptions game;
    game.dataRoot = "/data";
    game.dataDir = "/save";
    PlayOptions p;
    PageAddress address = PageAddress::parse(argc > 1 ? argv[1] : "", game.dataRoot);
    for (const auto& problem : address.problems)
        std::fprintf(stderr, "prankhouse: the address: %s (ignored)\n", problem.c_str());
    if (address.level) {
        p.scene = FirstScene::kGameplay;
        p.level = address.level;
    }
    p.script = address.script.string();
    return PlaySession::play(game, p);
}
#else
namespace {

// PRANKHOUSE_DATA, else the data installed beside the binary
// (<prefix>/bin/prankhouse and <prefix>/share/prankhouse/data), else the checkout's.
fs::path defaultDataRoot() {
    if (const char* env = std::getenv("PRANKHOUSE_DATA"); env && *env) return env;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path installed = exe.parent_path().parent_path() / "share" / "prankhouse" / "data";
        if (fs::is_regular_file(installed / "settings.json", ec)) return installed;
    }
    return PH_SOURCE_DATA_DIR;
}

}  // namespace

int main(int argc, char** argv) {
    return CommandLine::run(argc, argv, defaultDataRoot(), PH_VERSION);
}
#endif
