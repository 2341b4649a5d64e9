/*
 * Registers the label's fields and its SetText operation by name; measuring and drawing are not
 * done here.
 */
#include "engine/ui/Text.h"

#include "engine/core/Registry.h"

namespace engine {

PH_COMPONENT(Text) {
    // Renaming a string changes the registered name even if the member keeps its own.
    t.field("text", &Text::text);
    t.field("fontSize", &Text::fontSize);
    t.field("color", &Text::color);
    t.field("alignment", &Text::alignment);
    t.field("bold", &Text::bold);
    t.field("wrap", &Text::wrap);
    t.field("lineSpacing", &Text::lineSpacing);
    t.field("raycastTarget", &Text::raycastTarget);
    t.op("SetText", &Text::SetText);
}

}  // namespace engine
