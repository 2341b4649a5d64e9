#pragma once

#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// The HUD's hint: a numbered marker on the pin or slider that the level's intended
// solution moves next. The first hint in a level costs kPrice coins, or a rewarded
// advert for a player with fewer; later hints in the same level are free. Each
// request is logged as the design event "Gameplay:Hint".
class LevelHint : public engine::Component {
public:
    // Three wins' worth of coins (ten a win): a hint is a choice, not a reflex.
    static constexpr int kPrice = 30;
    engine::Ref<engine::RectTransform> marker;
    engine::Ref<engine::Text> markerText;

    // The hint button (beside the HUD's own click).
    void Request();
    // The level whose hint has been paid for.
    bool paidFor(const engine::Object& level) const { return paidLevel_.get() == &level; }
    // The move the marker points at; empty when none is shown.
    const std::string& shownMove() const { return shownMove_; }

    void onFrame() override;

private:
    engine::Object* level() const;
    void show();
    void hideMarker();

    // The moves the puzzle offered the last time the finger was off the HUD: with it on the
    // hint button, the pins offer none.
    std::map<std::string, engine::Ref<engine::Object>> open_;
    engine::Ref<engine::Object> paidLevel_;
    // Asked for while no move could be had (the advert still over the level): shown once one opens.
    bool pending_ = false;
    std::string shownMove_;
    engine::Ref<engine::Object> shownTarget_;
};
