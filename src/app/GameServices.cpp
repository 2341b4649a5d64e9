/*
 * Builds the settings, the preference store and the simulated services of a run, polls them after
 * each frame and closes them at the end. The object owns them all, while engine::Services and the
 * setCurrent() calls hand out plain pointers, so the destructor withdraws those before freeing
 * what they point to. start() runs its steps in a fixed order and gives up at the first failure;
 * openStores() sets settings_ and dataDir_, and startAnalyticsAndAds() sets offline_, which the
 * later steps read. connect() and afterFrame() dereference the services unchecked and so need a
 * start() that succeeded.
 */
#include "app/GameServices.h"

#include "engine/core/Engine.h"
#include "engine/device/Application.h"
#include "engine/util/DataFolder.h"
#include "engine/util/Log.h"
#include "engine/device/Reachability.h"
#include "engine/services/Services.h"

namespace fs = std::filesystem;

namespace {

// An unreadable save is kept beside the new one for recovery, never overwritten.
std::unique_ptr<engine::PreferenceStore> openPrefs(const fs::path& file, std::string& error) {
    try {
        return std::make_unique<engine::PreferenceStore>(file);
    } catch (const engine::PreferenceStoreError& e) {
        // Only logged, not put in error, because the steps below may still recover from it.
        engine::Log::error(std::string("preferences unreadable: ") + e.what());
    }
    std::error_code ec;
    // prefs.sqlite becomes prefs.sqlite.unreadable, and its log prefs.sqlite-wal becomes
    // prefs.sqlite.unreadable-wal, so the names still match as a set.
    fs::path aside = file;
    aside += ".unreadable";
    // Its log and index go with it: the kept copy stays whole, the new store starts clean.
    for (const char* suffix : {"-wal", "-shm"})
        fs::rename(file.string() + suffix, aside.string() + suffix, ec);
    // This rename overwrites ec, so a side file that was not there to move doesn't count. Only
    // failing to move the save itself stops the start.
    fs::rename(file, aside, ec);
    if (ec) {
        error = "cannot move the unreadable save " + file.string() + " aside: " + ec.message();
        return nullptr;
    }
    engine::Log::warning("unreadable save moved to " + aside.string() + "; starting afresh");
    // The second attempt works on a fresh file. If that fails too there is nothing left to move
    // aside, and the reason goes to the caller.
    try {
        return std::make_unique<engine::PreferenceStore>(file);
    } catch (const engine::PreferenceStoreError& e) {
        error = e.what();
        return nullptr;
    }
}

// Without a /billing section the defaults apply. A SettingsError from a bad section passes through
// to the caller, and both callers catch it.
engine::SimulatedBillingOptions billingOptions(const engine::Settings& settings) {
    if (!settings.has("/billing")) return {};
    return engine::SimulatedBillingOptions::fromJson(settings.section("/billing"),
                                                     settings.source(), "/billing");
}

}  // namespace

// Reads the same sections as the start steps but discards the results; only an exception or an
// unknown name matters. It stops at the first problem, so a second one shows up only once the
// first is corrected. The default permission here must match the one in startNotifications().
std::string GameServices::checkSettings(const engine::Settings& settings) {
    try {
        if (settings.has("/ads/simulation"))
            engine::SimulatedAdsSettings::fromJson(settings.section("/ads/simulation"),
                                                   settings.source(), "/ads/simulation");
        billingOptions(settings);
    } catch (const engine::SettingsError& e) {
        return e.what();
    }
    std::string permission = settings.getString("/notifications/permission", "grantedOnRequest");
    if (!engine::SimulatedNotificationsOptions::permissionNamed(permission))
        return settings.source() + ": /notifications/permission: unknown permission '" +
               permission + "' (expected granted, grantedOnRequest or refused)";
    if (!engine::SimulatedConsentOptions::regionNamed(settings.consentRegion()))
        return settings.source() + ": /consent/region: unknown region '" +
               settings.consentRegion() + "' (expected EEA or other)";
    return {};
}

std::unique_ptr<GameServices> GameServices::start(const GameOptions& o, std::string& error) {
    // The constructor is private, which rules out make_unique. On a failed step, returning null
    // destroys s, and the destructor takes down whatever was already built.
    std::unique_ptr<GameServices> s(new GameServices());
    engine::Application::setHeadless(o.headless);
    engine::Log::setEchoToStderr(!o.quiet);
    engine::Log::setStderrLevel(o.verbose ? engine::Log::Level::Info : engine::Log::Level::Warning);
    // In this order: each step's service may use those before it.
    if (!s->openStores(o, error) || !s->startAnalyticsAndAds(o, error)) return nullptr;
    // Has no failure to report, but must follow the two steps above, as it reads settings_,
    // dataDir_ and offline_.
    s->startSocial();
    if (!s->startNotifications(o, error) || !s->startConsent(o, error)) return nullptr;
    return s;
}

bool GameServices::openStores(const GameOptions& o, std::string& error) {
    const fs::path settingsFile = o.dataRoot / "settings.json";
    // Read as the loaders read every data file: a link may not lead out of the data.
    if (!engine::DataFolder(o.dataRoot).staysInside(settingsFile)) {
        error = settingsFile.string() + ": a link that leads outside the data folder";
        return false;
    }
    try {
        settings_ = std::make_unique<engine::Settings>(engine::Settings::load(settingsFile));
    } catch (const engine::SettingsError& e) {
        error = e.what();
        return false;
    }
    engine::Settings::setCurrent(settings_.get());
    engine::Application::setDataDirectory(o.dataDir);
    if (!engine::Application::ensureDataDirectory()) {
        error = "cannot create the data directory " + engine::Application::dataDirectory().string();
        return false;
    }
    // Read back from Application rather than taken from the options, where an empty path stands
    // for the default folder.
    dataDir_ = engine::Application::dataDirectory();
    // Needs the directory made above, and comes before openPrefs() so that messages about an
    // unreadable save reach the log file.
    engine::Log::openFile(dataDir_ / "prankhouse.log", kOldLogsKept);
    engine::Reachability::setOffline(o.offline);

    prefs_ = openPrefs(dataDir_ / "prefs.sqlite", error);
    if (!prefs_) return false;
    engine::PreferenceStore::setCurrent(prefs_.get());
    return true;
}

bool GameServices::startAnalyticsAndAds(const GameOptions& o, std::string& error) {
    engine::SimulatedAnalyticsOptions ao;
    ao.dataDirectory = dataDir_;
    ao.remoteConfigFile = o.remoteConfig;
    ao.offline = o.offline || !engine::Reachability::isReachable();
    // Kept for the social, consent and billing services as well as the adverts. With o.offline
    // false but no network reachable it is still true; with o.offline true, reachability isn't
    // asked.
    offline_ = ao.offline;
    analytics_ = std::make_unique<engine::SimulatedAnalytics>(ao);
    engine::Services::setAnalytics(analytics_.get());

    try {
        engine::SimulatedAdsSettings ads;
        if (settings_->has("/ads/simulation"))
            ads = engine::SimulatedAdsSettings::fromJson(settings_->section("/ads/simulation"),
                                                         settings_->source(), "/ads/simulation");
        // The settings and the run's options can each switch these two on, but neither can switch
        // off what the other asked for.
        ads.offline = ads.offline || offline_;
        ads.callbacksOnWorkerThread = ads.callbacksOnWorkerThread || o.adsOnWorkerThread;
        ads_ = std::make_unique<engine::SimulatedAds>(ads);
    } catch (const engine::SettingsError& e) {
        error = e.what();
        return false;
    }
    engine::Services::setAds(ads_.get());
    return true;
}

void GameServices::startSocial() {
    engine::SimulatedAppAnalyticsOptions aa;
    aa.dataDirectory = dataDir_;
    appAnalytics_ = std::make_unique<engine::SimulatedAppAnalytics>(aa);
    engine::Services::setAppAnalytics(appAnalytics_.get());

    engine::SimulatedAttributionOptions at;
    at.dataDirectory = dataDir_;
    at.devKey = settings_->getString("/attribution/devKey", "");
    attribution_ = std::make_unique<engine::SimulatedAttribution>(at);
    engine::Services::setAttribution(attribution_.get());

    engine::SimulatedSocialOptions so;
    so.dataDirectory = dataDir_;
    so.appId = settings_->getString("/social/appId", "");
    if (offline_) so.startsThatNeverComplete = -1;
    social_ = std::make_unique<engine::SimulatedSocial>(so);
    engine::Services::setSocial(social_.get());
}

bool GameServices::startNotifications(const GameOptions& o, std::string& error) {
    engine::SimulatedNotificationsOptions no;
    no.dataDirectory = dataDir_;
    // A permission given in the options wins over the settings. checkSettings() never sees that
    // one, so the name is tested here again.
    std::string permission =
        o.notificationPermission.empty()
            ? settings_->getString("/notifications/permission", "grantedOnRequest")
            : o.notificationPermission;
    auto perm = engine::SimulatedNotificationsOptions::permissionNamed(permission);
    if (!perm) {
        error = "unknown notification permission '" + permission + "'";
        return false;
    }
    no.permission = *perm;
    // Goes with the flushSaves() call in afterFrame().
    no.savedByFlush = true;
    notifications_ = std::make_unique<engine::SimulatedNotifications>(no);
    engine::Services::setNotifications(notifications_.get());
    engine::SimulatedSimpleNotificationsOptions sn;
    sn.dataDirectory = dataDir_;
    simpleNotifications_ = std::make_unique<engine::SimulatedSimpleNotifications>(sn);
    engine::Services::setSimpleNotifications(simpleNotifications_.get());
    return true;
}

bool GameServices::startConsent(const GameOptions& o, std::string& error) {
    engine::SimulatedConsentOptions co;
    co.dataDirectory = dataDir_;
    std::string region = o.consentRegion.empty() ? settings_->consentRegion() : o.consentRegion;
    auto reg = engine::SimulatedConsentOptions::regionNamed(region);
    if (!reg) {
        error = "unknown consent region '" + region + "'";
        return false;
    }
    co.region = *reg;
    co.offline = offline_;
    consent_ = std::make_unique<engine::SimulatedConsent>(co);
    engine::Services::setConsent(consent_.get());

    try {
        engine::SimulatedBillingOptions bo = billingOptions(*settings_);
        // These replace whatever the /billing section gave. Unlike the adverts, billing can't be
        // put offline by its settings alone.
        bo.dataDirectory = dataDir_;
        bo.offline = offline_;
        billing_ = std::make_unique<engine::SimulatedBilling>(std::move(bo));
    } catch (const engine::SettingsError& e) {
        error = e.what();
        return false;
    }
    engine::Services::setBilling(billing_.get());
    return true;
}

// Also runs after a failed start, when some members are still null; resetting those does nothing.
// The services go in the reverse of their starting order, because a later one may use an earlier
// one, and the store goes after them all.
GameServices::~GameServices() {
    // The save's last syncs run while the services below close.
    if (prefs_) prefs_->flushBeforeClose();
    engine::Services::clear();
    billing_.reset();
    consent_.reset();
    simpleNotifications_.reset();
    notifications_.reset();
    social_.reset();
    attribution_.reset();
    appAnalytics_.reset();
    ads_.reset();
    analytics_.reset();
    // Cleared only if it is still this object's store, so one set by somebody else since then
    // stays in place.
    if (engine::PreferenceStore::current() == prefs_.get())
        engine::PreferenceStore::setCurrent(nullptr);
    prefs_.reset();
    if (engine::Settings::current() == settings_.get()) engine::Settings::setCurrent(nullptr);
    // Closed last, so that messages written while the services and the store shut down still reach
    // the file.
    engine::Log::closeFile();
}

void GameServices::connect(engine::Engine& engine) {
    // The handlers capture this, so the subscriptions are held as members beside the services they
    // use. Only the start of a pause flushes, not its end.
    onPause_ = engine.pauseChanged().subscribe([this](bool paused) {
        if (paused) analytics_->flush();
    });
    onSceneChange_ = engine.sceneChanging().subscribe([this] { analytics_->flush(); });
}

void GameServices::afterFrame(double realTime) {
    notifications_->flushSaves();
    analytics_->poll(realTime);
    consent_->poll(realTime);
    ads_->poll(realTime);
    billing_->poll(realTime);
    // Worker-thread callbacks land before the next frame, so runs repeat.
    ads_->waitForCallbacks();
    consent_->waitForCallbacks();
}
