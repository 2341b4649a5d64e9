/*
 * Puts a catalog style on an object, either as worn colours on a figure's Drawable or as tints on
 * the named sprites of a house. Show picks the style, dress splits the two cases, and paintHouse
 * remembers the original sprite colours so that a theme can be undone.
 */
#include "game/store/StyleWearer.h"

#include <functional>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/draw/Drawable.h"
#include "engine/draw/Sprite.h"

PH_COMPONENT(StyleWearer) {
    t.field("wearer", &StyleWearer::wearer);
    t.field("style", &StyleWearer::style);
    t.op("Show", &StyleWearer::Show);
}

namespace {

engine::Color colourOf(const char* hex) {
    // Text that does not parse gives alpha 0, which CharacterFigure::palette reads as no worn
    // colour.
    return engine::Color::parse(hex).value_or(engine::Color{0, 0, 0, 0});
}

}  // namespace

void StyleWearer::ShowEverywhere(engine::Engine& engine, StyleWearerKind kind,
                                 const std::string& styleId) {
    for (StyleWearer* w : engine.liveComponents<StyleWearer>())
        if (w->wearer == kind && w->style.empty()) w->Show(styleId);
}

void StyleWearer::onFirstFrame() {
    Show(style);
}

void StyleWearer::Show(const std::string& styleId) {
    const Style* s = styleId.empty() ? nullptr : StyleCatalog::find(styleId);
    // An unknown id, or one made for another wearer, shows the saved style instead. Ownership is
    // not checked for a given id, which lets the shop preview unbought styles.
    dress(s && s->wearer == wearer ? *s : StyleCatalog::worn(wearer));
}

void StyleWearer::dress(const Style& s) {
    if (wearer == StyleWearerKind::House) return paintHouse(s);
    auto* figure = object().getComponent<engine::Drawable>();
    if (!figure) return;
    // All five values are written each time, so colours of the previous style do not linger.
    figure->setMaterialColor(engine::Drawable::kWornHair, colourOf(s.hair));
    figure->setMaterialColor(engine::Drawable::kWornTop, colourOf(s.top));
    figure->setMaterialColor(engine::Drawable::kWornBottom, colourOf(s.bottom));
    figure->setMaterialColor(engine::Drawable::kWornShoes, colourOf(s.shoes));
    figure->setMaterialColor(engine::Drawable::kWornAccent, colourOf(s.accent));
}

void StyleWearer::paintHouse(const Style& s) {
    // Collected once, before the first tint; collecting again later would record theme colours as
    // the house's own. Sprites added below the object afterwards are not painted.
    if (!housePainted_) {
        // The house's own colours, for the classic theme and for a preview taken back.
        std::function<void(engine::Object&)> collect = [&](engine::Object& o) {
            for (engine::Object* child : o.children()) {
                const std::string& n = child->name();
                if (n == "Roof" || n == "Walls" || n == "Chimney" || n == "GroundRoom" ||
                    n == "UpperRoom")
                    if (auto* sprite = child->getComponent<engine::Sprite>())
                        painted_.push_back({sprite, sprite->color});
                collect(*child);
            }
        };
        collect(object());
        housePainted_ = true;
    }
    for (const Painted& p : painted_) {
        const std::string& n = p.sprite->object().name();
        // The chimney follows the walls, and both rooms take the wallpaper: house_seaside gives
        // Walls and Chimney #f4f1e8, GroundRoom and UpperRoom #d7ecf7.
        const char* hex = n == "Roof" ? s.roof
                          : (n == "Walls" || n == "Chimney") ? s.walls
                                                             : s.wallpaper;
        auto colour = engine::Color::parse(hex);
        p.sprite->color = colour ? *colour : p.own;
    }
}
