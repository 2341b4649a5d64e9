/*
 * Sells the player a hint and keeps a marker over the move it names. Request settles the payment,
 * show picks the move, and onFrame refreshes the open moves, retries a waiting hint and moves or
 * hides the marker. Payment is tied to the level's object through paidLevel_, and show refuses a
 * level that has not been paid for. The open moves in open_ link the two halves: show reads what
 * onFrame last gathered.
 */
#include "game/level/LevelHint.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/device/Screen.h"
#include "engine/draw/Camera.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "game/ads/AdmobAdManager.h"
#include "game/analytics/GAHandler.h"
#include "game/core/IntendedSolution.h"
#include "game/core/PlayerMoves.h"
#include "game/core/PreferenceHandler.h"
#include "game/core/Utilities.h"
#include "game/level/LevelData.h"
#include "game/level/LevelHandler.h"
#include "game/level/LevelStars.h"
#include "game/menus/HUD.h"

PH_COMPONENT(LevelHint) {
    t.field("marker", &LevelHint::marker);
    t.field("markerText", &LevelHint::markerText);
    t.op("Request", &LevelHint::Request);
}

namespace {

// Canvas units the marker sits above the middle of what it marks.
constexpr float kAbove = 70;

}  // namespace

// Returns the object that carries the level's record, whichever family it is from. Its identity is
// what paidFor compares, so a newly loaded level counts as unpaid even when it has the same
// number.
engine::Object* LevelHint::level() const {
    if (auto* handler = engine().findComponent<LevelHandler>()) return &handler->object();
    if (auto* data = engine().findComponent<LevelData>()) return &data->object();
    return nullptr;
}

void LevelHint::Request() {
    engine::Object* current = level();
    if (!current) return;
    GAHandler::LogDesignEvent("Gameplay:Hint");
    if (paidFor(*current)) {
        show();
        return;
    }
    // Exactly 30 coins buys the hint and leaves 0; with 29 the advert is offered instead.
    if (PreferenceHandler::coins() >= kPrice) {
        Utilities::AddCoins(-kPrice);
        if (HUD::_instance) HUD::_instance->UpdateUI();
        // Must be set before show, which drops the request for an unpaid level.
        paidLevel_ = engine::Ref<engine::Object>(current);
        show();
        return;
    }
    // Too few coins: an advert pays for it. The reward may come after the level has gone.
    if (AdmobAdManager* ads = AdmobAdManager::Instance) {
        engine::Ref<engine::Object> asked(current);
        ads->ShowRewardedVideo(
            *this,
            [this, asked] {
                // The reward counts only for the level it was asked in; after a change of level it
                // neither pays for the new one nor shows a marker.
                if (!asked || asked.get() != level()) return;
                paidLevel_ = asked;
                show();
            },
            [] {});
    }
}

void LevelHint::show() {
    hideMarker();
    // Set first and cleared on each exit except one: when the solution has moves but none is open,
    // it stays set and onFrame calls show again every frame until one opens.
    pending_ = true;
    engine::Object* current = level();
    if (!current || !paidFor(*current)) {
        pending_ = false;
        return;
    }
    std::vector<std::string> solutions;
    if (auto* handler = current->getComponent<LevelHandler>()) solutions = handler->intendedSolutions;
    else if (auto* data = current->getComponent<LevelData>()) solutions = data->intendedSolutions;
    if (solutions.empty()) {
        pending_ = false;
        return;
    }
    // The first intended solution: its first move that is open now is the next one,
    // as the moves before it have been played or are not the player's to make any more.
    const std::vector<std::string> moves = IntendedSolution::movesOf(solutions.front());
    for (std::size_t i = 0; i < moves.size(); ++i) {
        auto open = open_.find(moves[i]);
        if (open == open_.end() || !open->second) continue;
        engine::Object* target = open->second.get();
        pending_ = false;
        // Noted only once a move has been found, so a request that never gets its marker costs no
        // star.
        LevelStars::noteHint(Utilities::currentSelectedLevel);
        shownMove_ = moves[i];
        shownTarget_ = engine::Ref<engine::Object>(target);
        // The number is the move's place in the whole solution: if the first of two moves has been
        // played, the marker reads 2, not 1.
        if (markerText) markerText->text = std::to_string(i + 1);
        if (marker) marker->object().setActive(true);
        // Places the marker in this same frame. pending_ is already false, so onFrame does not
        // call back into show. It may rebuild open_, so the iterator must not be used after this.
        onFrame();
        return;
    }
}

void LevelHint::onFrame() {
    auto* input = engine::Input::of(engine());
    if (!input || !input->isPointerOverUi()) {
        open_.clear();
        for (PlayerMoves* source : engine().findComponents<PlayerMoves>()) {
            // The moves interface is not itself a component, hence the cast. A source that is no
            // component is taken as enabled.
            auto* component = dynamic_cast<engine::Component*>(source);
            if (component && !component->enabled()) continue;
            for (const PlayerMove& m : source->playerMoves())
                if (m.target && m.target->activeInHierarchy()) open_[m.label] = m.target;
        }
    }
    if (pending_) show();
    if (shownMove_.empty()) return;
    // Played, or no longer the player's to make: the marker has done its work.
    if (!shownTarget_ || !open_.contains(shownMove_)) {
        hideMarker();
        return;
    }
    engine::Camera* cam = engine::Camera::main(engine());
    if (!cam || !marker) return;
    const auto* canvas = marker->object().getComponentInParent<engine::Canvas>();
    const float scale = canvas ? canvas->scaleFor(engine::Screen::size()) : 1;
    // The scale is a divisor below.
    if (scale <= 0) return;
    // Anchored to the parent's corner, the marker takes plain canvas coordinates. With a scale of
    // 2, a target at screen (400, 600) puts it at (200, 300 + 70) = (200, 370).
    marker->anchorMin = marker->anchorMax = {0, 0};
    marker->pivot = {0.5f, 0.5f};
    marker->anchoredPosition =
        cam->worldToScreen(shownTarget_->transform().position()) / scale + engine::Vec2{0, kAbove};
}

// Leaves pending_ and the payment alone, so the next hint in this level is still free.
void LevelHint::hideMarker() {
    shownMove_.clear();
    shownTarget_ = {};
    if (marker) marker->object().setActive(false);
}
