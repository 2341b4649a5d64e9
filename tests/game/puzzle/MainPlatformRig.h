/*
 * Builds the scene shared by tests of tappable platform objects: a teacher, a child that records
 * requests, and elements wired to the same level data. A test makes its elements, releases them by
 * calling the pointer callback directly, and reads the outcome from the recorded actions or from
 * whether the element's tween is playing.
 */
#pragma once

#include <vector>

#include "../characters/LegacyRig.h"
#include "engine/anim/TweenPlayer.h"
#include "engine/physics/BoxCollider.h"
#include "game/characters/Teacher.h"
#include "game/puzzle/MainPlatform.h"

// A child that only notes what puzzle objects ask of it.
class RecordingCharacter : public Character {
public:
    // Holds the requests in order of arrival, so a test can check their number as well as their
    // values.
    std::vector<bool> actions;
    void action(bool state) override { actions.push_back(state); }
    void Reaction() override {}
    void PlayWinAnimation() override {}
    void playLooseAnimations() override {}
};

// Miss Grove standing still, a child beside her and tappable elements with a tween each.
class MainPlatformRig : public LegacyRig {
protected:
    MainPlatformRig() {
        engine::Object& t = figure("MissGrove", {0, 0, 0}, "Animators/LegacyTeacher");
        teacher = t.addComponent<Teacher>();
        teacher->canMoveRandom = false;
        teacher->_leveldata = data;
        // Teacher and level data point at each other, so the link has to be set on both sides.
        data->teacherCharacter = &t;
        engine::Object& c = figure("Milo", {-2, 0, 0}, "Animators/LegacyChild");
        child = c.addComponent<RecordingCharacter>();
        child->_anim = c.getComponent<engine::Animator>();
        // Lets the characters' components start before a test adds elements.
        frames(1);
    }
    // P must be a MainPlatform with a `_leveldata` member. The collider and tween are added first
    // so that they already exist when P is attached.
    template <class P>
    P& element(const char* name) {
        engine::Object& o = e.createObject(name);
        o.addComponent<engine::BoxCollider>();
        auto* tween = o.addComponent<engine::TweenPlayer>();
        tween->steps = {engine::TweenStep{engine::TweenStepKind::Move, {0, 5, 0}, 1}};
        auto* p = o.addComponent<P>();
        p->_leveldata = data;
        return *p;
    }
    engine::Object& switched(const char* name, bool active) {
        engine::Object& o = point(name, {0, 0, 0});
        o.setActive(active);
        return o;
    }
    static void release(MainPlatform& p) { p.onPointerReleased(engine::PointerEvent{}); }
    static bool moving(const MainPlatform& p) {
        return p.object().getComponent<engine::TweenPlayer>()->isPlaying();
    }
    // After a stop, moving() can be true again only through a new start.
    static void stop(MainPlatform& p) { p.object().getComponent<engine::TweenPlayer>()->Stop(); }

    Teacher* teacher = nullptr;
    RecordingCharacter* child = nullptr;
};
