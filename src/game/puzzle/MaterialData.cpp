/*
 * Describes a tint with a list of named material values for loading, and applyTo writes them all
 * to a drawable.
 */
#include "game/puzzle/MaterialData.h"

PH_STRUCT_DESCRIBE(MaterialValue) {
    b.field("name", &MaterialValue::name);
    b.field("value", &MaterialValue::value);
}

PH_STRUCT_DESCRIBE(MaterialData) {
    b.field("color", &MaterialData::color);
    b.field("values", &MaterialData::values);
}

void MaterialData::applyTo(engine::Drawable& drawable) const {
    drawable.tint = color;
    // Values go in list order, so a repeated name ends with its last value.
    for (const MaterialValue& v : values) drawable.setMaterialFloat(v.name, v.value);
}
