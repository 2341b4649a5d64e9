#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace engine {
class LipSync;
}
class AudioManager;

// Shows each spoken line as a short bubble by whoever says it, so a player
// with the sound off still gets the joke: Miss Grove's lines from the sound
// manager's dialogue voice or the older levels' AudioManager, a neighbour's
// from his lip-sync. It only listens; the lines play exactly as they would
// without it. The bubble keeps clear of the open moves and the HUD.
//
// A new line on the dialogue voice is Miss Grove's (the older family's own when its
// LevelData has one), and so is a line the legacy AudioManager picks, counted even while it
// keeps quiet with the sound off; a LipSync that starts speaking is its character's. A line
// without a text shows no bubble. The bubble has a canvas of its own (Speech in the gameplay
// scene), so a line after the win still reads while the HUD fades; a result screen ends it.
// Place() chooses when a line starts: beside the head towards the middle, a little higher or
// lower, above, the other side, below; the first that covers none of the open moves (their
// colliders, a drag's way to its end) nor keepClear, with clearance around each, wins, else
// the one covering least. Between choices it follows the head, and is chosen again past
// replaceDistance or once the level's overlay lifts. Locked pins and props are not kept clear.
class SpeechBubbles : public engine::Component {
public:
    engine::Ref<engine::RectTransform> bubble;
    engine::Ref<engine::Text> bubbleText;
    // The bubble's point, turned towards the speaker.
    engine::Ref<engine::RectTransform> tail;
    // The texts of the recorded lines: {"lines": [{"file", "speaker", "text"}]}.
    std::string linesPath = "Audio/lines";
    // Shortest time a bubble stays, for reading, however short the line.
    float minSeconds = 2.5f;
    // Canvas units between the speaker's head and the bubble's point.
    float headroom = 70;
    // Widgets the bubble must not hide (the coin bar, the objective, the pause button).
    std::vector<engine::Ref<engine::Object>> keepClear;
    // Canvas units kept free around a puzzle piece or widget.
    float clearance = 24;
    // How far (canvas units) the speaker's head may move before the bubble is placed anew.
    float replaceDistance = 60;

    // Where a bubble sits on the canvas, and which of its edges the point leaves from.
    struct Placement {
        enum class Tail { Left, Right, Bottom, Top };
        engine::UiRect rect;
        Tail tail = Tail::Right;
        float covered = 0;  // area of what it hides, speaker's body at half weight
    };
    // Something the bubble should leave in view; weight scales its covered area.
    struct Keep {
        engine::UiRect rect;
        float weight = 1;
    };
    // The best place for a bubble of `size` by `head` on a canvas of `canvas`
    // units: beside the head towards the middle, shifted, above, on the other
    // side, below; the first that hides nothing, else the one that hides least.
    static Placement Place(engine::Vec2 head, engine::Vec2 size, engine::Vec2 canvas,
                           float headroom, const std::vector<Keep>& keep);

    // The text recorded for a clip's game path ("Audio/MissGrove_01"); empty when none.
    std::string LineFor(const std::string& clipPath);
    // Shows the line's bubble by the speaker, for the line's length.
    void Say(engine::Object& speaker, const std::string& clipPath);
    engine::Object* speaker() const { return speaker_.get(); }
    bool showing() const;
    const Placement& placement() const { return placement_; }

    void onFirstFrame() override;
    void onFrame() override;

private:
    engine::Object* teacher() const;
    static engine::Object& speakerOf(engine::Object& mouth);
    void loadLines();
    void follow();
    void hide();
    // The open moves and the HUD widgets, on the canvas, with the clearance.
    std::vector<Keep> thingsToKeepClear(float scale) const;
    void place(engine::Vec2 head, float scale, engine::Vec2 canvasSize);
    void showPlacement(engine::Vec2 head, engine::Vec2 canvasSize);
    bool puzzleWaiting() const;

    std::map<std::string, std::string, std::less<>> lines_;
    bool linesLoaded_ = false;
    engine::Ref<engine::Object> speaker_;
    float left_ = 0;
    bool teacherWasSpeaking_ = false;
    std::string teacherClip_;
    std::map<const engine::LipSync*, bool> lipsSpeaking_;
    std::map<const AudioManager*, int> linesHeard_;
    Placement placement_;
    bool placed_ = false;
    // Placed while the puzzle took no input, so its moves were not known yet.
    bool placedBlind_ = false;
    engine::Vec2 placedHead_;
};
