#pragma once

#include <gtest/gtest.h>

#include "support/GlobalState.h"

// Fails a test (or a suite's set-up and tear-down) that leaves a global changed, naming each,
// then puts every global back so one leak does not spread to the tests after it.
class GlobalsCheck : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;
    void OnTestSuiteStart(const ::testing::TestSuite& suite) override;
    void OnTestSuiteEnd(const ::testing::TestSuite& suite) override;

private:
    static void compare(const GlobalState::Fingerprint& before, const char* what);

    GlobalState::Fingerprint test_;
    GlobalState::Fingerprint suite_;
};
