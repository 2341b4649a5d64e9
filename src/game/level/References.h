#pragma once

#include <vector>

#include "game/core/Singleton.h"
#include "engine/draw/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/AuthoringCheck.h"

class GameplayManager;
class LevelSpawner;
class HUD;
class TeacherDialogueHandler;

// The gameplay scene's registry: cameras, the permanent characters (indexed
// by Characters), the house environments and the scene's managers.
class References : public engine::Component, public Singleton<References> {
public:

    std::vector<engine::Ref<engine::Object>> charactersList;
    std::vector<engine::Ref<engine::Object>> Environments;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<GameplayManager> gameplayManager;
    engine::Ref<LevelSpawner> spawner;
    engine::Ref<HUD> hudHandler;
    engine::Ref<::TeacherDialogueHandler> TeacherDialogueHandler;

    // The character's scene object, or null when the list has no such entry.
    engine::Object* character(int index) const;

    void checkAuthoring(engine::AuthoringCheck& check) const override;
    void onCreated() override;
    void onBecameInactive() override;
    void onDestroyed() override;
};
