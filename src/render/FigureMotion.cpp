/*
 * Turns animation state names into motions, and motions back into their own names. A lookup goes
 * through three stages and stops at the first match: the exact table, the motions' own names, then
 * words found in the lowercased text, with idle as the last resort. It reads only constant tables,
 * so a given name yields the same motion on each call.
 */
#include "render/FigureMotion.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace engine {
namespace {

using M = FigureMotion;

// Exact, case-sensitive entries win over the word rules, which would read some of them
// differently: "MissGroveSniffandFall" would become fall, and "TeacherAfterCrow" would end as
// idle.
constexpr std::array<std::pair<std::string_view, M>, 38> kStates{{
    {"NoAnimation", M::idle},
    {"idle", M::idle},
    {"walk", M::walk},
    {"run", M::run},
    {"fall", M::fall},
    {"catchAnim", M::reach},
    {"catch", M::reach},
    {"Win", M::cheer},
    {"lose", M::cry},
    {"HitByFridge", M::knocked},
    {"beesAttack", M::flail},
    {"fireTheMatch", M::throwing},
    {"BouqueAnim", M::handsBusy},
    {"cutCake", M::handsBusy},
    {"bombBlast", M::knocked},
    {"Slingshot_throw", M::throwing},
    {"MiloFallonSpikeAnim", M::knocked},
    {"MiloSlingShotAnim", M::throwing},
    {"GorillaRoar", M::roar},
    {"GorillaEatBanana", M::handsBusy},
    {"TeacherGiveBanana", M::handsBusy},
    {"Fear", M::scared},
    {"TeacherSitAndWatchTV", M::sit},
    {"TeacherSitAndCry", M::sitCry},
    {"pickItemFromGround", M::handsBusy},
    {"PiaCry", M::cry},
    {"RockDroponMissGrove", M::knocked},
    {"MissGroveFlyAbove", M::fly},
    {"MiloCry", M::cry},
    {"MiloRunScaredofCrow", M::flee},
    {"TeacherAfterCrow", M::scared},
    {"TeacherHurtAndJump", M::flail},
    {"BeehivewallhitReaction", M::flail},
    {"HoldingGunIdle", M::throwing},
    {"GunShoot", M::throwing},
    {"BulletHitAndFall", M::knocked},
    {"MissGroveSniffandFall", M::knocked},
    {"GorillaHit", M::knocked},
}};

// Indexed by the enum's value, so the order must follow FigureMotion exactly; a new motion needs
// its name at the matching position.
constexpr std::array<std::string_view, 17> kNames{
    "idle", "walk",   "run",     "flee", "fall",     "reach",     "cheer", "cry",  "scared",
    "sit",  "sitCry", "knocked", "roar", "throwing", "handsBusy", "fly",   "flail"};

}  // namespace

FigureMotion motionForState(std::string_view name) {
    for (auto& [n, m] : kStates)
        if (n == name) return m;
    // Lets the result of motionName be read back: "flee" and "reach" contain none of the words
    // below and would otherwise become idle.
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<M>(i);
    std::string s(name);
    // The unsigned char parameter matters, since std::tolower is undefined for negative values
    // other than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    auto has = [&](std::string_view w) { return s.find(w) != std::string::npos; };
    bool scared = has("scare") || has("fear") || has("ghost");
    // From here the order decides when several words occur: sitting with "cry" gives sitCry, "run"
    // with a fright word gives flee, and "hit" beats "fall".
    if (has("sit")) return has("cry") ? M::sitCry : M::sit;
    if (has("run")) return scared ? M::flee : M::run;
    if (scared) return M::scared;
    if (has("cry") || has("lose") || has("loose") || has("sad")) return M::cry;
    if (has("hit") || has("blast") || has("knock") || has("faint")) return M::knocked;
    if (has("fall")) return M::fall;
    if (has("win") || has("cheer") || has("happy") || has("dance")) return M::cheer;
    if (has("catch") || has("grab")) return M::reach;
    if (has("walk")) return M::walk;
    if (has("roar")) return M::roar;
    if (has("throw") || has("shoot") || has("gun") || has("sling")) return M::throwing;
    if (has("fly")) return M::fly;
    if (has("bee") || has("jump") || has("hurt")) return M::flail;
    if (has("pick") || has("give") || has("eat") || has("cut")) return M::handsBusy;
    return M::idle;
}

std::string_view motionName(FigureMotion motion) {
    // A negative value wraps to a huge index, so the bound check catches it too.
    auto i = static_cast<std::size_t>(motion);
    return i < kNames.size() ? kNames[i] : "idle";
}

}  // namespace engine
