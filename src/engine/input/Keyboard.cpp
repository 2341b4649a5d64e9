/*
 * Keeps key presses in one static list, each stamped with the frame count at its push, and answers
 * queries by comparing stamps with the current count. Pushes and queries both drop stale entries
 * first.
 */
#include "engine/input/Keyboard.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"

namespace engine {
namespace {
char normalised(char key) {
    // std::tolower is undefined for negative values other than EOF, hence the unsigned char step.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(key)));
}
}  // namespace

std::vector<Keyboard::Press>& Keyboard::presses() {
    static std::vector<Press> all;
    return all;
}

std::uint64_t Keyboard::currentFrame() {
    Engine* e = Engine::currentOrNull();
    return e ? e->time().frameCount() : 0;
}

// At frame 10, stamps 9 and 10 stay while 8 and 11 go; a query then matches only 9.
void Keyboard::forgetOld(std::uint64_t now) {
    // A frame count below a press's means another engine has started since.
    std::erase_if(presses(), [now](const Press& p) { return p.frame + 1 < now || p.frame > now; });
}

void Keyboard::pressKey(char key) {
    const std::uint64_t now = currentFrame();
    forgetOld(now);
    presses().push_back({normalised(key), now});
}

bool Keyboard::keyDownThisFrame(char key) {
    const std::uint64_t now = currentFrame();
    forgetOld(now);
    auto& all = presses();
    const char k = normalised(key);
    return std::any_of(all.begin(), all.end(),
                       [&](const Press& p) { return p.key == k && p.frame + 1 == now; });
}

void Keyboard::clear() {
    presses().clear();
}

}  // namespace engine
