#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Singleton.h"
#include "game/core/GameState.h"
#include "engine/core/Component.h"
#include "engine/util/Multicast.h"
#include "engine/core/SceneLoad.h"

// The one stack of game states for the whole run. Every screen change is a
// request here; subscribers hear about each change through one static event.
class GameStateManager : public engine::Component, public Singleton<GameStateManager> {
public:
    using OnGameStateChanged = std::function<void(GameState state)>;

    // Handlers run in the order they were added.
    using ChangedEvent = engine::Multicast<GameState>;

    static inline ChangedEvent OnGameStateChangedEvent;

    std::vector<GameState> states;
    GameState previousGameState = GameState::MAINMENU;

    GameState GetCurrentGameState() const;
    void ChangeGameState(GameState state);
    void BackState();
    // A scene load through LOADING has landed: the stack says where the player is
    // now ([MAINMENU] in the menu, the menu below GAMEPLAY in a level), so that
    // back from the menu asks to quit and the stack does not grow with every trip.
    void EnterLoadedScene(GameState state);
    std::shared_ptr<engine::SceneLoad> LoadSceneAsync(const std::string& scenePath);

    void onCreated() override;
    void onFirstFrame() override;
    void onDestroyed() override;

private:
    void push(GameState state);
    void back();
    bool enterChange();
    // After every change of the stack: the pause's hold on the clock, then the subscribers.
    void changed();

    int nesting_ = 0;
    // A result asked for while paused, entered once the player resumes.
    std::optional<GameState> heldResult_;
};
