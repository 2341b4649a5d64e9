/*
 * Runs the real game with scripted consent answers and reads its log to see what the advert
 * networks were told. start() writes the script, clears the old log, runs the game and returns the
 * new log. The data directory carries state between runs, so a second start on the same one shows
 * what was remembered, while each test's own temporary directory begins with nothing answered.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/TempDirectory.h"
#include "GameBinary.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int count(const std::string& text, const std::string& part) {
    int n = 0;
    // The search resumes one character after each match, so overlapping matches count too.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A start of the game on `data`, in the EEA, playing `script`; the run's log comes back.
std::string start(const fs::path& data, const fs::path& scriptDir, const std::string& script) {
    const fs::path file = scriptDir / "start.txt";
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the game opens it.
    std::ofstream(file) << script;
    // Each returned log must hold one run only, or the second start would be judged by lines of
    // the first. Removing a file that does not exist is no error.
    fs::remove(data / "prankhouse.log");
    GameRun r = runGame("--headless --quiet --consent-region EEA --data-dir " + data.string() +
                        " --script " + file.string());
    EXPECT_EQ(r.status, 0) << r.out;
    return readFile(data / "prankhouse.log");
}

// To the menu, then the back key asks to quit and a second press closes the question.
const char* kBackKeyWorks =
    "wait-active MainMenuHandler 30\n"
    "wait 1\n"
    "back\n"
    "wait-frames 2\n"
    "assert-stack MAINMENU,GAME_QUIT\n"
    "back\n"
    "wait-frames 2\n"
    "assert-stack MAINMENU\n";

TEST(ConsentStart, AnUnansweredFormKeepsEveryAdvertAndSignalBackAndTheRemindersAreScheduled) {
    TempDirectory dir;
    const fs::path data = dir.path() / "data";
    const std::string log = start(data, dir.path(),
                                  "wait-consent-form consent 10\n"
                                  "wait-real 20\n"
                                  "assert-consent-form consent\n");
    // This line shows that the log was written and the advert step was reached, which gives the
    // absence checks below their meaning.
    EXPECT_NE(log.find("GT >> Admob: waiting for the consent step before initialising"),
              std::string::npos);
    // The simulated network records every request and signal it receives.
    EXPECT_EQ(count(log, "ads: "), 0) << log;
    EXPECT_EQ(log.find("GT >> Admob:init"), std::string::npos);
    EXPECT_EQ(log.find("Facebook"), std::string::npos);

    // A separate process lists the reminders, so they must have been saved in the data directory.
    GameRun listing = runGame("notifications --data-dir " + data.string());
    EXPECT_NE(listing.out.find("8 pending notifications"), std::string::npos) << listing.out;
    EXPECT_EQ(count(listing.out, "Miss Grove"), 7) << listing.out;
    EXPECT_NE(listing.out.find("[app icon] Prank House: Milo needs your help"), std::string::npos)
        << listing.out;
}

TEST(ConsentStart, ARefusalIsToldAsARefusalAndStaysOnRecordAcrossStarts) {
    TempDirectory dir;
    const fs::path data = dir.path() / "data";
    // The closing wait-real keeps the game running after the answer, giving the advert lines time
    // to reach the log.
    std::string log = start(data, dir.path(),
                            std::string("wait-consent-form consent 10\n"
                                        "consent-decline\n") +
                                kBackKeyWorks + "assert-pref int GDPR 0\nwait-real 3\n");
    EXPECT_NE(log.find("GT >> Admob:init"), std::string::npos) << log;
    for (const char* refused : {"ads: Unity consent metadata unity consent = false",
                                "ads: AppLovin has-user-consent = false",
                                "ads: IronSource consent = false"})
        EXPECT_NE(log.find(refused), std::string::npos) << refused;
    // Catches a consent flag set to true for any network, not just the three named above.
    EXPECT_EQ(log.find("= true"), std::string::npos) << log;
    EXPECT_GT(count(log, ", non-personalised"), 0) << log;
    // The leading comma and space matter: ", personalised" does not occur inside ",
    // non-personalised", so the two counts stay apart.
    EXPECT_EQ(count(log, ", personalised"), 0) << log;

    // The next start: the service remembers, nothing is asked, the record is still the truth.
    log = start(data, dir.path(),
                std::string("assert-consent-form none\n") + kBackKeyWorks +
                    "assert-pref int GDPR 0\nwait-real 3\n");
    EXPECT_EQ(log.find("= true"), std::string::npos) << log;
    EXPECT_EQ(count(log, ", personalised"), 0) << log;
}

TEST(ConsentStart, ConsentStartsTheAdvertsPersonalised) {
    TempDirectory dir;
    const std::string log = start(dir.path() / "data", dir.path(),
                                  std::string("wait-consent-form consent 10\n"
                                              "consent-accept\n") +
                                      kBackKeyWorks + "assert-pref int GDPR 1\nwait-real 3\n");
    EXPECT_NE(log.find("ads: AppLovin has-user-consent = true"), std::string::npos) << log;
    // The mirror of the refusal: not one request may go out as non-personalised.
    EXPECT_EQ(count(log, ", non-personalised"), 0) << log;
    EXPECT_GT(count(log, ", personalised"), 0) << log;
}

}  // namespace
