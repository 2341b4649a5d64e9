#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/draw/SpriteArt.h"
#include "engine/ui/Text.h"

// One button of the level map: shows its level as completed, current or
// locked against the saved level, and starts that level when pressed.
class LevelButtonHandler : public engine::Component {
public:
    int levelNo = 1;
    // The number named in the button's design event.
    int levelToLoad = 1;
    // A button with its own look: only whether it can be pressed is managed.
    bool isSpecialLevel = false;
    engine::Ref<engine::Text> levelNoTxt;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Object> tick;
    engine::Ref<engine::Object> spinner;
    engine::SpriteArt lockedSprite;
    engine::SpriteArt unlockedSprite;
    engine::SpriteArt currentSprite;
    engine::Ref<engine::Object> GreenStar;
    engine::Ref<engine::Object> OrangeStars;
    // On a completed level the row shows, with as many of its stars lit as the level's
    // best win earned, first to last.
    engine::Ref<engine::Object> earnedStarsRow;
    std::vector<engine::Ref<engine::Object>> earnedStars;
    // The padlock over a locked level; tapping it says when the level opens.
    engine::Ref<engine::Object> lockMark;

    void OnButtonPressed();
    void OnLockedPressed();

    void onFirstFrame() override;
};
