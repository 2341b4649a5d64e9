#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsBody.h"
#include "game/characters/CharacterType.h"

class LevelData;
class Platform;

// One class for the three characters that tappable platforms work with: the
// teacher who wanders, the boy who walks to the girl, and the girl.
class MainCharacter : public engine::Component {
public:
    CharacterType _characterType = CharacterType::Teacher;
    // The boy's: once it is open he may walk.
    engine::Ref<Platform> _platform;
    engine::Ref<LevelData> _leveldata;
    engine::Ref<engine::PhysicsBody> rb;
    engine::Ref<engine::Object> destinationPoint;
    bool isPranked = false;
    bool canCaught = false;
    engine::Ref<Platform> failPlatform;
    float movSpeed = 0;
    bool isEnemyDown = false;
    engine::Ref<engine::Object> caughtPlayer;
    engine::Ref<engine::Object> prankPoint;
    engine::Ref<engine::Object> InhandItem;
    // Seconds at the prank point before the prank plays out.
    float timeDelay = 0;
    // 1 is the girl; any other number the boy.
    int PlayerNum = 0;
    bool isCharacterOnLevel = true;
    bool isOnground = false;
    engine::Ref<engine::Object> VFXeffect;
    engine::Ref<engine::Animator> _anim;
    float xMaxLimit = 0;
    float xMinLimit = 0;
    engine::Ref<engine::Object> wanderPoint1;
    engine::Ref<engine::Object> wanderPoint2;

    // Sends the teacher after a child, which loses the level.
    void setTeacherTarget(int charNum);
    void playVFXEffect();
    void hideObjectOnEndAnimation();

    void onCreated() override;
    void onFrame() override;
    void onCollisionEntered3D(const engine::Contact& contact) override;

private:
    void teacherFrame(float d);
    void miloFrame(float d);
    void moveTowards(const engine::Vec3& target, float d);
    void lookAt(const engine::Vec3& target);
    void setBool(const char* name, bool value);
    void note(const char* line);

    bool isRight = true;
    bool hasItemShown = false;
    const char* lastNote_ = nullptr;
};
