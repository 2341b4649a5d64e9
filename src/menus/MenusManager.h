#pragma once

#include <functional>
#include <vector>

#include "platform/Ref.h"

class PopupBase;

// Stand-in for the menus manager until the popup framework lands: only the coin
// counter refresh that Utilities::AddCoins needs. The full component replaces
// this file and keeps Instance and CallUpdateUI.
class MenusManager {
public:
    static inline MenusManager* Instance = nullptr;

    // Refreshes every registered coin counter.
    void CallUpdateUI();

    // The popup opened last, until it is closed.
    engine::Ref<PopupBase> currentActivePopup;

    // Returns an id for removeCoinCounterListener; a counter removes itself
    // before it goes away.
    int addCoinCounterListener(std::function<void()> listener);
    void removeCoinCounterListener(int id);

private:
    struct Listener {
        int id;
        std::function<void()> call;
    };
    std::vector<Listener> listeners_;
    int nextId_ = 1;
};
