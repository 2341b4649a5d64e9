/*
 * Keeps a list of the calls made on the component, in order, for tests to inspect.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

// Notes every operation called on it by name (tween completions, animation events).
class CallRecorder : public engine::Component {
public:
    std::vector<std::string> calls;

    void Done() { calls.push_back("Done"); }
    void Mark(const std::string& what) { calls.push_back(what); }
    // std::to_string writes six decimals, so Take(2.5f) is recorded as "Take 2.500000".
    void Take(float amount) { calls.push_back("Take " + std::to_string(amount)); }
    void EnableHitParticle() { calls.push_back("EnableHitParticle"); }
    void DisableHitParticle() { calls.push_back("DisableHitParticle"); }
    void RoarAnimEnd() { calls.push_back("RoarAnimEnd"); }

    // Compares whole entries; a Mark("Done") counts as a Done.
    int count(const std::string& what) const {
        int n = 0;
        for (auto& c : calls) n += c == what;
        return n;
    }
};
