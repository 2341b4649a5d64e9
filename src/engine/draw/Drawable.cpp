/*
 * Keeps named material values. "_Scan" and "_Color" are routed to the scan and tint members, so
 * setting them by name or directly changes the same value; other names go into one map for floats
 * and one for colours.
 */
#include "engine/draw/Drawable.h"

#include "engine/core/Registry.h"

namespace engine {

void Drawable::setMaterialFloat(std::string_view name, float value) {
    if (name == kScan) {
        scan = value;
        return;
    }
    floats_.insert_or_assign(std::string(name), value);
}

float Drawable::materialFloat(std::string_view name, float fallback) const {
    // The fallback plays no part for this name, since scan has a value from the start.
    if (name == kScan) return scan;
    // The map's transparent comparison finds a string_view without building a string first.
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}

void Drawable::setMaterialColor(std::string_view name, const Color& value) {
    if (name == kColor) {
        tint = value;
        return;
    }
    colors_.insert_or_assign(std::string(name), value);
}

Color Drawable::materialColor(std::string_view name, const Color& fallback) const {
    if (name == kColor) return tint;
    auto it = colors_.find(name);
    return it == colors_.end() ? fallback : it->second;
}

PH_COMPONENT(Drawable) {
    t.field("sortingOrder", &Drawable::sortingOrder);
    t.field("tint", &Drawable::tint);
    t.field("scan", &Drawable::scan);
    t.op("SetSortingOrder", &Drawable::SetSortingOrder);
    t.op("SetScan", &Drawable::SetScan);
}

}  // namespace engine
