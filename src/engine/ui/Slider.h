#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Ref.h"
#include "engine/ui/SliderDirection.h"
#include "engine/ui/UiFrame.h"

namespace engine {

// A value between minValue and maxValue shown by a fill rectangle that grows
// and a handle that slides along the slider's own rectangle. Dragging it sets
// the value when it is interactable; the game may also set the value to show
// progress. onValueChanged runs on each change of value (data entries and
// listeners; value listeners are handed the new value).
class Slider : public Component {
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    bool interactable = true;
    SliderDirection direction = SliderDirection::leftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    EventList onValueChanged;

    void setValue(float v);
    void setValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void setNormalizedValue(float t);
    void addValueListener(std::function<void(float)> listener) {
        valueListeners_.push_back(std::move(listener));
    }

    bool isInteractable() const;
    // Sets the value from a pointer at canvasPoint over this slider's frame.
    void dragTo(const UiFrame& frame, Vec2 canvasPoint);
    // Places the fill and handle rectangles for the current value.
    void refreshVisuals();

    void onCreated() override { refreshVisuals(); }
    void onFrame() override { refreshVisuals(); }

    void SetValue(float v) { setValue(v); }

private:
    float clamped(float v) const;
    std::vector<std::function<void(float)>> valueListeners_;
};

}  // namespace engine
