#pragma once

#include "engine/core/Component.h"
#include "engine/draw/Drawable.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

// Dissolves a drawable after a delay by lowering its "_Scan" value every frame.
class DisolveItem : public engine::Component {
public:
    engine::Ref<engine::Drawable> mat;
    float delay = 0;
    float speed = 0;

    void onFirstFrame() override;
    void onBecameInactive() override;

private:
    engine::Routine Disolve();
    void setScan(float value);
};
