#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

// Stars that say how a level was won: three for a clean first try, one fewer for a hint
// and one fewer for having lost it before, never fewer than one. Saved per level with
// the best kept. On the level-complete popup it lights that many of its stars; on the
// level-failed popup it counts the try.
class LevelStars : public engine::Component {
public:
    static constexpr int kMost = 3;

    // The stars, first to last; those not earned take `unearned`.
    std::vector<engine::Ref<engine::Object>> stars;
    engine::Color unearned{0.85f, 0.81f, 0.75f, 1};
    // On the level-failed popup: counts a lost try instead.
    bool countsFailure = false;

    static void noteHint(int level);
    static void noteFailure(int level);
    // What a win of the level now earns.
    static int earned(int level);
    // The best the level has been won with; 0 when never.
    static int best(int level);

    void onBecameActive() override;

private:
    // The stars' own colours, for a popup shown again after a poorer win.
    std::vector<engine::Color> lit_;
};
