/*
 * Plays the click for every button event, then quits the application on "Quit" or closes the popup
 * through PopupBase on "Resume"; other names do nothing more.
 */
#include "menus/GameQuitPopup.h"

#include "menus/ButtonClick.h"
#include "platform/Application.h"
#include "platform/Registry.h"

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
