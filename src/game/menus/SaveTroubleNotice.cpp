/*
 * Waits in a routine until saving fails or a save has been repaired, shows one line of text for a
 * while, then ends.
 */
#include "game/menus/SaveTroubleNotice.h"

#include "game/core/PreferenceHandler.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"

PH_COMPONENT(SaveTroubleNotice) {
    t.field("message", &SaveTroubleNotice::message);
    t.field("showSeconds", &SaveTroubleNotice::showSeconds);
}

void SaveTroubleNotice::onCreated() {
    claimInstance(*this, SingletonScope::Run, SingletonDuplicate::Destroy);
}

void SaveTroubleNotice::onFirstFrame() {
    // A duplicate may still reach its first frame, and only the claimed instance may watch.
    if (Instance == this) startRoutine(Watch());
}

void SaveTroubleNotice::onDestroyed() {
    releaseInstance(*this);
}

engine::Routine SaveTroubleNotice::Watch() {
    co_await engine::WaitUntil{
        [] { return PreferenceHandler::savesFailing() || PreferenceHandler::saveRepaired(); }};
    shown_ = true;
    if (message) {
        // When both conditions hold, the failing save takes precedence over the repaired one.
        message->SetText(PreferenceHandler::savesFailing() ? kMessage : kRepairedMessage);
        message->object().setActive(true);
    }
    co_await engine::WaitRealSeconds{showSeconds};
    if (message) message->object().setActive(false);
}
