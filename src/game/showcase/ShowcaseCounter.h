#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// Counts what falls into its trigger zone and shows the count on a label.
class ShowcaseCounter : public engine::Component {
public:
    engine::Ref<engine::Text> label;
    std::string prefix = "In the zone: ";
    int count = 0;

    void onFirstFrame() override { show(); }
    void onTriggerEntered2D(const engine::Contact&) override {
        ++count;
        show();
    }

private:
    void show();
};
