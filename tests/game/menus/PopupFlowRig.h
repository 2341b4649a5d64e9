#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "game/ads/AdsTestRig.h"
#include "game/core/GameStateManager.h"
#include "game/core/PreferenceHandler.h"
#include "game/menus/HUD.h"
#include "game/menus/MenusManager.h"
#include "game/menus/PopupBase.h"
#include "engine/ui/Button.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

// The long-lived services behind every popup (state manager, menus manager,
// advertising over simulated ads, recording analytics, the back key), loading
// templates from the game's data unless told otherwise.
class PopupFlowRig {
public:
    explicit PopupFlowRig(const std::filesystem::path& dataRoot = PH_SOURCE_DATA_DIR) {
        ads.startUp();
        engine().loader().setRoot(dataRoot);
        input = std::make_unique<engine::Input>(engine());
        states = engine().createObject("GameStateManager").addComponent<GameStateManager>();
        engine::Object* menusObject = engine().instantiate("Prefabs/Services/MenusManager");
        menus = menusObject ? menusObject->getComponent<MenusManager>() : nullptr;
        step();
    }
    ~PopupFlowRig() {
        input.reset();
    }
    PopupFlowRig(const PopupFlowRig&) = delete;
    PopupFlowRig& operator=(const PopupFlowRig&) = delete;

    engine::Engine& engine() { return *ads.engine; }
    void step() { ads.step(); }
    void run(double seconds) { ads.run(seconds); }

    void giveConsent() { PreferenceHandler::SetGDPRStatus(1); }
    void pressBack() {
        input->pushBackKey();
        step();
    }
    GameState state() const { return states->GetCurrentGameState(); }

    // Live popups of a kind, whether or not the menus manager still names them.
    template <class T>
    std::size_t count() const {
        auto all = ads.engine->findComponents<T>(true);
        return all.size();
    }
    template <class T>
    T* find() const {
        return ads.engine->findComponent<T>(true);
    }
    // A button under root whose label reads text exactly.
    engine::Button* buttonLabelled(engine::Object& root, const std::string& text) const {
        for (engine::Button* b : root.getComponentsInChildren<engine::Button>(true))
            if (auto* label = b->object().getComponentInChildren<engine::Text>(true))
                if (label->text == text) return b;
        return nullptr;
    }
    bool click(engine::Object& root, const std::string& label) {
        engine::Button* b = buttonLabelled(root, label);
        return b && b->click();
    }
    int design(const std::string& id) const { return ads.analytics.countDesign(id); }

    AdsRig ads;
    std::unique_ptr<engine::Input> input;
    GameStateManager* states = nullptr;
    MenusManager* menus = nullptr;
};
