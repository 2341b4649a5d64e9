/*
 * Two snapshots are held at once, one taken as a suite starts and one as each test starts, and
 * each is compared with the state at the matching end. A differing global raises one failure, and
 * a reset follows only if something differed.
 */
#include "support/GlobalsCheck.h"

#include "support/TestHome.h"

void GlobalsCheck::OnTestStart(const ::testing::TestInfo&) {
    test_ = GlobalState::fingerprint();
}

void GlobalsCheck::OnTestEnd(const ::testing::TestInfo&) {
    compare(test_, "the test");
}

void GlobalsCheck::OnTestSuiteStart(const ::testing::TestSuite&) {
    suite_ = GlobalState::fingerprint();
}

void GlobalsCheck::OnTestSuiteEnd(const ::testing::TestSuite&) {
    compare(suite_, "the suite's set-up or tear-down");
}

void GlobalsCheck::compare(const GlobalState::Fingerprint& before, const char* what) {
    const std::vector<std::string> changed =
        GlobalState::differences(before, GlobalState::fingerprint());
    for (const std::string& line : changed)
        ADD_FAILURE() << what << " left a global changed: " << line;
    if (!changed.empty()) GlobalState::resetAll();
}

namespace {

// Before any test runs: the home first, so the environment the check remembers is the test one.
struct Install {
    Install() {
        GlobalState::rememberEnvironment();
        ::testing::UnitTest::GetInstance()->listeners().Append(new GlobalsCheck);
    }
};

// Objects at namespace scope in one file are constructed in declaration order, so home must stay
// above install.
TestHome home;
const Install install;

}  // namespace
