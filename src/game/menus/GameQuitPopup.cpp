/*
 * Answers the quit dialog's buttons by name: after the click sound, "Quit" ends the application,
 * "Resume" takes the popup's back-button path, and other names do nothing more.
 */
#include "game/menus/GameQuitPopup.h"

#include "game/menus/ButtonClick.h"
#include "engine/device/Application.h"
#include "engine/core/Registry.h"

PH_COMPONENT(GameQuitPopup) {
    t.inherit<PopupBase>();
    t.op("OnButtonPressEvent", &GameQuitPopup::OnButtonPressEvent);
}

void GameQuitPopup::OnButtonPressEvent(const std::string& btnEvent) {
    ButtonClick::play();
    if (btnEvent == "Quit")
        engine::Application::quit();
    else if (btnEvent == "Resume")
        OnBackButtonPressed();
}
