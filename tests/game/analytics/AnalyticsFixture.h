#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingAnalytics.h"
#include "support/ScopedGlobals.h"
#include "game/analytics/GAHandler.h"
#include "game/analytics/GARemoteConfig.h"
#include "game/core/Utilities.h"
#include "engine/util/Log.h"
#include "engine/services/Services.h"

// A recording analytics service, the analytics statics at their launch values and the debug
// log's lines.
class AnalyticsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Services::setAnalytics(&analytics);
        engine::Log::setSink(
            [this](engine::Log::Level, const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override { globals_.reset(); }
    // The log puts a level word before warnings and errors.
    bool logged(const std::string& line) const {
        for (const auto& l : logLines)
            if (l == line || l == "error: " + line || l == "warning: " + line) return true;
        return false;
    }

    ScopedGlobals globals_;
    RecordingAnalytics analytics;
    std::vector<std::string> logLines;
};
