#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/TextAlignment.h"

namespace engine {

// A text label in its widget's rectangle. Lines break at "\n" and, when wrap
// is on, between words that would overflow the rectangle's width.
class Text : public Component {
public:
    std::string text;
    // Canvas units: the height of a line before line spacing.
    float fontSize = 48;
    Color color{0.1f, 0.1f, 0.1f, 1};
    TextAlignment alignment = TextAlignment::middleCenter;
    bool bold = false;
    bool wrap = true;
    float lineSpacing = 1;
    // Labels let the pointer through to what lies beneath unless told otherwise.
    bool raycastTarget = false;

    void SetText(const std::string& value) { text = value; }
};

}  // namespace engine
