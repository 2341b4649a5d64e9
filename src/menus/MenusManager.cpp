#include "menus/MenusManager.h"

#include <algorithm>

void MenusManager::CallUpdateUI() {
    // A counter may remove itself while being refreshed; walk a copy.
    std::vector<Listener> snapshot = listeners_;
    for (const Listener& listener : snapshot)
        if (listener.call) listener.call();
}

int MenusManager::addCoinCounterListener(std::function<void()> listener) {
    int id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void MenusManager::removeCoinCounterListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}
