#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingAnalytics.h"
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
        resetLaunchState();
        engine::Services::setAnalytics(&analytics);
        engine::Log::setSink(
            [this](engine::Log::Level, const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        engine::Log::setSink(nullptr);
        engine::Services::clear();
        resetLaunchState();
    }
    static void resetLaunchState() {
        Utilities::resetToDefaults();
        GAHandler::once = false;
        GAHandler::OnGAConfigsLoaded_Event.clear();
        GARemoteConfig::isRemoteConfigCalled = false;
        GARemoteConfig::_remoteConfigInstance = nullptr;
    }
    // The log puts a level word before warnings and errors.
    bool logged(const std::string& line) const {
        for (const auto& l : logLines)
            if (l == line || l == "error: " + line || l == "warning: " + line) return true;
        return false;
    }

    RecordingAnalytics analytics;
    std::vector<std::string> logLines;
};
