#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
class LipSync;
}

// Shows each spoken line as a short bubble by whoever says it, so a player
// with the sound off still gets the joke: Miss Grove's lines from the sound
// manager's dialogue voice, a neighbour's from his lip-sync. It only listens;
// the lines play exactly as they would without it.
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

    // The text recorded for a clip's game path ("Audio/MissGrove_01"); empty when none.
    std::string LineFor(const std::string& clipPath);
    // Shows the line's bubble by the speaker, for the line's length.
    void Say(engine::Object& speaker, const std::string& clipPath);
    engine::Object* speaker() const { return speaker_.get(); }
    bool showing() const;

    void onFirstFrame() override;
    void onFrame() override;

private:
    engine::Object* teacher() const;
    static engine::Object& speakerOf(engine::Object& mouth);
    void loadLines();
    void follow();
    void hide();

    std::map<std::string, std::string, std::less<>> lines_;
    bool linesLoaded_ = false;
    engine::Ref<engine::Object> speaker_;
    float left_ = 0;
    bool teacherWasSpeaking_ = false;
    std::string teacherClip_;
    std::map<const engine::LipSync*, bool> lipsSpeaking_;
};
