#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/draw/Drawable.h"
#include "engine/core/Registry.h"

// One named float of a material ("_Scan" and the like).
struct MaterialValue {
    std::string name;
    float value = 0;
};

// A material as level data describes it: the tint and any named values.
struct MaterialData {
    engine::Color color;
    std::vector<MaterialValue> values;

    // Puts this material on the drawable at once.
    void applyTo(engine::Drawable& drawable) const;
};

PH_STRUCT_DECLARE(MaterialValue);
PH_STRUCT_DECLARE(MaterialData);
