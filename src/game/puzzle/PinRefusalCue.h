#pragma once

#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/draw/Sprite.h"
#include "engine/math/Color.h"

// What a pin shows when it will not come out: a padlock by its handle while
// it is locked, and a short red flash when a pull is refused. Owned by the
// pin, which updates it every frame; the padlock is a child of the pin.
class PinRefusalCue {
public:
    static constexpr float kFlashSeconds = 0.3f;
    static constexpr engine::Color kFlashTint{1, 0.3f, 0.3f, 1};

    PinRefusalCue() = default;
    PinRefusalCue(const PinRefusalCue&) = delete;
    PinRefusalCue& operator=(const PinRefusalCue&) = delete;

    void update(engine::Object& pin, bool locked, float deltaTime);
    void flash(engine::Object& pin);
    // Puts back the pin's own colours.
    void endFlash();

    bool markShown() const { return mark_ && mark_->activeSelf(); }
    bool flashing() const { return flashLeft_ > 0; }
    engine::Object* mark() const { return mark_.get(); }

private:
    void place(engine::Object& pin);

    engine::Ref<engine::Object> mark_;
    std::vector<std::pair<engine::Ref<engine::Sprite>, engine::Color>> tinted_;
    float flashLeft_ = 0;
};
