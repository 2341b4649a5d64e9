#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "game/store/StyleCatalog.h"

namespace engine {
class Sprite;
}

// Dresses its object in a style: a child's figure (through the figure's worn-colour material
// values) or a house (the sprites named Roof, Walls, Chimney, GroundRoom and UpperRoom
// anywhere below it). Without a fixed style it wears the saved one, so every level, the main
// menu and the level-end view show what the player chose; the shop previews through it.
class StyleWearer : public engine::Component {
public:
    StyleWearerKind wearer = StyleWearerKind::Milo;
    // Empty: the style the player wears.
    std::string style;

    // Shows this style (empty: the worn one) on every wearer of its kind that has no fixed
    // style: the shop's preview.
    static void ShowEverywhere(engine::Engine& engine, StyleWearerKind wearer,
                               const std::string& styleId);

    void Show(const std::string& styleId);
    void onFirstFrame() override;

private:
    void dress(const Style& s);
    void paintHouse(const Style& s);

    struct Painted {
        engine::Sprite* sprite;  // below this object, which goes with it
        engine::Color own;
    };
    std::vector<Painted> painted_;
    bool housePainted_ = false;
};
