/*
 * Checks that engine::Settings accepts the shipped settings file and turns bad input into a
 * SettingsError that says where the trouble is. The shipped file is loaded as it stands, or parsed
 * to JSON, altered in memory and handed to Settings::fromJson under a made-up source name.
 * Failures go through expectError, which looks for that source name and a second fragment, usually
 * a JSON pointer, in the message. Faults are expected at two moments: while loading, and later
 * when a getter reads a value.
 */
#include "engine/data/Settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "support/TempDirectory.h"

using engine::Settings;
using engine::SettingsError;
using nlohmann::json;

namespace {

// Reads the file anew on each call, so a caller may alter its copy freely. An unreadable file
// makes json::parse throw, which fails the calling test.
json shipped() {
    std::ifstream in(Settings::defaultFile());
    return json::parse(in);
}

// Expects a SettingsError whose message names both the source and the pointer.
void expectError(const std::function<void()>& action, const std::string& source,
                 const std::string& pointer) {
    // Only SettingsError is caught; an exception of another type leaves the helper and GoogleTest
    // reports it as a failure of the test.
    try {
        action();
        // ADD_FAILURE is not fatal, so a loop over cases goes on to the next one.
        ADD_FAILURE() << "no error for " << pointer;
    } catch (const SettingsError& e) {
        std::string message = e.what();
        EXPECT_NE(message.find(source), std::string::npos) << message;
        // This is a substring search: a message naming /ads/units/banner would also satisfy an
        // expected /ads/units.
        EXPECT_NE(message.find(pointer), std::string::npos) << message;
    }
}

TEST(SettingsTest, ShippedFileLoadsWithEveryServiceSection) {
    Settings s = Settings::load(Settings::defaultFile());
    EXPECT_EQ(s.productName(), "Prank House");
    EXPECT_EQ(s.packageIdentifier(), "com.prankhouse.game");
    EXPECT_EQ(s.version(), PH_VERSION);
    EXPECT_EQ(s.storePagePrefix(), "market://details?id=");
    EXPECT_EQ(s.privacyPolicyUrl().rfind("https://", 0), 0u);
    EXPECT_EQ(s.termsOfServiceUrl().rfind("https://", 0), 0u);
    EXPECT_EQ(s.networkReachability(), "localAreaNetwork");
    for (const char* unit : {"appOpen", "banner", "interstitial", "secondInterstitial", "rewarded"})
        EXPECT_FALSE(s.getString(std::string("/ads/units/") + unit).empty()) << unit;
    for (const char* key :
         {"/analytics/gameKey", "/analytics/secretKey", "/attribution/devKey", "/social/appId"})
        EXPECT_FALSE(s.getString(key).empty()) << key;
}

TEST(SettingsTest, BadFieldsAreReportedByPointer) {
    struct Case {
        const char* pointer;
        std::function<void(json&)> spoil;
    };
    // The pointer names the field that was wanted, even when its parent is at fault: erasing
    // "consent" is reported as /consent/region. A null counts as a wrong value, not as an absent
    // one. The braces in {7} build a one-element array, hence the index 0 in that pointer.
    const Case cases[] = {
        {"/productName", [](json& d) { d.erase("productName"); }},
        {"/productName", [](json& d) { d["productName"] = 5; }},
        {"/productName", [](json& d) { d["productName"] = ""; }},
        {"/version", [](json& d) { d["version"] = nullptr; }},
        {"/packageIdentifier", [](json& d) { d["packageIdentifier"] = "com.x&id=evil"; }},
        {"/privacyPolicyUrl", [](json& d) { d["privacyPolicyUrl"] = "javascript:alert(1)"; }},
        {"/termsOfServiceUrl", [](json& d) { d.erase("termsOfServiceUrl"); }},
        {"/network/reachability", [](json& d) { d["network"]["reachability"] = "wifi"; }},
        {"/network/reachability", [](json& d) { d["network"] = true; }},
        {"/consent/region", [](json& d) { d.erase("consent"); }},
        // Read only after the start; a wrong type must stop the load, not the run.
        {"/social/appId", [](json& d) { d["social"]["appId"] = 5; }},
        {"/attribution/devKey", [](json& d) { d["attribution"]["devKey"] = nullptr; }},
        {"/notifications/permission", [](json& d) { d["notifications"]["permission"] = 3; }},
        {"/consent/tagForUnderAgeOfConsent",
         [](json& d) { d["consent"]["tagForUnderAgeOfConsent"] = "no"; }},
        {"/consent/testDeviceIds/0", [](json& d) { d["consent"]["testDeviceIds"] = {7}; }},
        {"/ads/units/banner", [](json& d) { d["ads"]["units"]["banner"] = json::array(); }},
        {"/ads/units", [](json& d) { d["ads"]["units"] = "banner"; }},
        {"/ads/simulation", [](json& d) { d["ads"]["simulation"] = 1; }},
        {"/ads/appOpenMinimumAwaySeconds", [](json& d) { d["ads"]["appOpenMinimumAwaySeconds"] = "30"; }},
        {"/ads/appOpenMinimumAwaySeconds", [](json& d) { d["ads"]["appOpenMinimumAwaySeconds"] = nullptr; }},
        {"/ads/appOpenMinimumAwaySeconds", [](json& d) { d["ads"]["appOpenMinimumAwaySeconds"] = -1; }},
        {"/ads/appOpenMinimumAwaySeconds", [](json& d) { d["ads"]["appOpenMinimumAwaySeconds"] = 1e12; }},
    };
    for (const Case& c : cases) {
        json document = shipped();
        c.spoil(document);
        expectError([&] { Settings::fromJson(document, "settings-under-test.json"); },
                    "settings-under-test.json", c.pointer);
    }
    // A top-level array has no field to point at, so the message carries "(root)" instead.
    expectError([] { Settings::fromJson(json::array(), "top.json"); }, "top.json", "(root)");
}

TEST(SettingsTest, UnreadableFilesAreReportedByName) {
    TempDirectory dir;
    std::filesystem::path broken = dir / "settings.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before load reads it.
    std::ofstream(broken) << "{ \"productName\": ";
    // Here the last argument is a word from the message rather than a pointer, since unparsed text
    // has no fields.
    expectError([&] { Settings::load(broken); }, broken.string(), "JSON");
    std::filesystem::path missing = dir / "missing.json";
    expectError([&] { Settings::load(missing); }, missing.string(), "read");
    // Neither a FIFO (which would block the start) nor a folder is a settings file.
    std::filesystem::path fifo = dir / "fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    expectError([&] { Settings::load(fifo); }, fifo.string(), "not a regular file");
    expectError([&] { Settings::load(dir.path()); }, dir.path().string(), "not a regular file");
}

TEST(SettingsTest, PointerGettersCheckTypesEvenWithAFallback) {
    json document = shipped();
    // A list of pairs that each start with a string becomes a JSON object, and it replaces the
    // whole shipped section.
    document["notifications"] = {{"hour", 19}, {"scale", 1.5}, {"on", true}, {"a/b", "slash"}};
    Settings s = Settings::fromJson(document, "test.json");

    EXPECT_EQ(s.getInt("/notifications/hour"), 19);
    EXPECT_EQ(s.getNumber("/notifications/hour"), 19.0);
    EXPECT_EQ(s.getNumber("/notifications/scale"), 1.5);
    EXPECT_TRUE(s.getBool("/notifications/on"));
    // In a JSON pointer ~1 stands for a slash inside a key, so this reads the key "a/b".
    EXPECT_EQ(s.getString("/notifications/a~1b"), "slash");
    EXPECT_EQ(s.getInt("/notifications/missing", 7), 7);
    EXPECT_EQ(s.getString("/consent/testDeviceIds/0", "none"), "none");
    EXPECT_TRUE(s.section("/ads/units").is_object());
    EXPECT_FALSE(s.has("/ads/units/banner/deeper"));

    // A fallback covers only an absent value: 1.5 is present but no integer, so the 0 is not
    // returned.
    expectError([&] { s.getInt("/notifications/scale", 0); }, "test.json", "/notifications/scale");
    expectError([&] { s.getString("/notifications/hour", ""); }, "test.json",
                "/notifications/hour");
    expectError([&] { s.getBool("/notifications/absent"); }, "test.json", "/notifications/absent");
    expectError([&] { s.section("/productName"); }, "test.json", "/productName");
    // Without its leading slash the text is not a valid JSON pointer, and that too must surface as
    // a SettingsError.
    expectError([&] { s.getString("ads/units"); }, "test.json", "ads/units");
}

TEST(SettingsTest, IntegersOutsideThirtyTwoBitsAreRefused) {
    json document = shipped();
    // This is 2 to the power 32, whose low 32 bits are all zero: a plain narrowing would quietly
    // give 0. Loading accepts both extra keys; the range is checked when getInt reads them.
    document["big"] = 4294967296LL;
    document["negative"] = -4294967296LL;
    Settings s = Settings::fromJson(document, "test.json");
    expectError([&] { s.getInt("/big"); }, "test.json", "/big");
    expectError([&] { s.getInt("/negative"); }, "test.json", "/negative");
}

}  // namespace
