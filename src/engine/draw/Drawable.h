#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/core/Component.h"
#include "engine/math/Vec2.h"

namespace engine {

// A scene component the renderer draws in world space (sprites, figures).
// Carries what the game's effects set on its "material": a tint and named
// values, of which "_Scan" dissolves the picture from the top (1 whole, 0 gone)
// and "_Stretch" squashes it.
class Drawable : public Component {
public:
    static constexpr std::string_view kScan = "_Scan";
    static constexpr std::string_view kColor = "_Color";
    // Squash and stretch about the object's origin: the height times this, the
    // width divided by its square root (1 draws it as it is).
    static constexpr std::string_view kStretch = "_Stretch";
    // A character figure's worn colours (a bought style), over its own; fully transparent
    // leaves its own.
    static constexpr std::string_view kWornHair = "_Hair";
    static constexpr std::string_view kWornTop = "_Top";
    static constexpr std::string_view kWornBottom = "_Bottom";
    static constexpr std::string_view kWornShoes = "_Shoes";
    static constexpr std::string_view kWornAccent = "_Accent";

    // Drawn from low to high; equal orders by depth (farther z first).
    int sortingOrder = 0;
    Color tint;
    float scan = 1;

    void setMaterialFloat(std::string_view name, float value);
    float materialFloat(std::string_view name, float fallback = 0) const;
    void setMaterialColor(std::string_view name, const Color& value);
    Color materialColor(std::string_view name, const Color& fallback = {}) const;

    // Width and height of what is drawn, in local units, before the transform.
    virtual Vec2 extent() const = 0;

    void SetSortingOrder(int order) { sortingOrder = order; }
    void SetScan(float value) { scan = value; }

    static Color multiply(const Color& a, const Color& b) {
        return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
    }

private:
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
};

}  // namespace engine
