/*
 * Drives the analytics service with invented frame times and checks the results on two sides: the
 * values its calls return, and the events that a separate store object reads back from the same
 * directory. Log calls put events in a queue, and poll, flush or destruction moves them into the
 * store. Because poll takes its time as an argument, delays and commit intervals are tested
 * without sleeping. Warnings and errors go to a process-wide log sink, so a test that counts them
 * installs its own capture before creating the service. The last test forks a child process and
 * kills it to check what survives on disk.
 */
#include "services/SimulatedAnalytics.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDirectory.h"
#include "engine/util/Log.h"
#include "services/AnalyticsEventStore.h"

using engine::AnalyticsEventStore;
using engine::AnalyticsService;
using engine::Log;
using engine::SimulatedAnalytics;
using engine::SimulatedAnalyticsOptions;

namespace {

// Keeps the log quiet and collects the warning and error lines of one test.
class LogCapture {
public:
    // The sink holds a pointer to this object, so the object has to stay in place while installed.
    // Tests declare it before the service, which makes it the last of the two to be destroyed and
    // lets it catch lines logged by the service's destructor.
    LogCapture() {
        Log::setEchoToStderr(false);
        Log::setSink([this](Log::Level level, const std::string& line) {
            if (level != Log::Level::Info) lines.push_back(line);
        });
    }
    // The sink goes first because the destructor body runs before the members are destroyed; a
    // line logged later would otherwise be appended to a vector that no longer exists.
    ~LogCapture() {
        Log::setSink(nullptr);
        Log::setEchoToStderr(true);
    }
    // Lines stay in logging order with Info left out, so tests can match an index to the event
    // that caused the warning and treat an unexpected extra line as a failure.
    std::vector<std::string> lines;
};

SimulatedAnalyticsOptions inDirectory(const std::filesystem::path& data) {
    SimulatedAnalyticsOptions options;
    options.dataDirectory = data;
    return options;
}

// Reads through a second store object instead of asking the service, so events still waiting in
// the service's queue do not appear in the result.
std::vector<engine::AnalyticsEvent> storedEvents(const TempDirectory& dir) {
    AnalyticsEventStore store(AnalyticsEventStore::fileIn(dir.path()),
                              AnalyticsEventStore::OpenMode::ExistingOnly);
    return store.readAll();
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the text
// is on disk before the caller goes on.
void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

TEST(SimulatedAnalyticsTest, RemoteConfigArrivesAfterTheDelayAndNotBefore) {
    LogCapture log;
    TempDirectory dir;
    writeFile(dir / "remote.json", R"({"AdTimer": "45", "lvl1Teacher": " 1"})");
    SimulatedAnalytics analytics({dir.path(), dir / "remote.json", false, 1.5});
    int calls = 0;
    analytics.addRemoteConfigListener([&] {
        ++calls;
        // Values are readable from inside the notification.
        EXPECT_EQ(analytics.getRemoteValue("AdTimer", "30"), "45");
    });
    // Removed before the values arrive, this listener must stay at zero calls while the one
    // registered before it is still notified.
    int removedCalls = 0;
    auto removed = analytics.addRemoteConfigListener([&] { ++removedCalls; });
    analytics.removeRemoteConfigListener(removed);

    analytics.poll(9.0);
    analytics.initialise();
    analytics.poll(10.0);
    analytics.poll(11.4);
    EXPECT_FALSE(analytics.isRemoteConfigReady());
    EXPECT_EQ(calls, 0);
    // The file already holds "45", but until the delay has passed the caller's default is what
    // comes back.
    EXPECT_EQ(analytics.getRemoteValue("AdTimer", "30"), "30");

    analytics.poll(11.5);
    EXPECT_TRUE(analytics.isRemoteConfigReady());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(analytics.getRemoteValue("AdTimer", "30"), "45");
    // The leading space survives: values are handed over as written, without trimming. The next
    // check covers a key the file lacks, which falls back to the default.
    EXPECT_EQ(analytics.getRemoteValue("lvl1Teacher", "1"), " 1");
    EXPECT_EQ(analytics.getRemoteValue("HouseBG", "0"), "0");

    // Delivery happens once; polling long after the due time must not notify again.
    analytics.poll(30.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(removedCalls, 0);
}

TEST(SimulatedAnalyticsTest, RemoteConfigWithoutAServerAnswer) {
    TempDirectory dir;
    writeFile(dir / "remote.json", R"({"AdTimer": "45", "HouseBG": 2})");
    writeFile(dir / "broken.json", R"({"AdTimer": )");
    struct Case {
        const char* name;
        std::filesystem::path file;
        bool offline;
        bool ready;
        std::string adTimer;
        std::string houseBg;
        std::size_t warnings;
    };
    // Being offline means the configuration never becomes ready, and that is not worth a warning.
    // A file that is absent, broken or not configured still counts as an answer: ready turns true
    // and the defaults apply. In the last row the number 2 is not text, so HouseBG is skipped with
    // one warning while AdTimer from the same file is kept.
    const Case cases[] = {
        {"offline", dir / "remote.json", true, false, "30", "0", 0},
        {"no file", {}, false, true, "30", "0", 0},
        {"missing file", dir / "absent.json", false, true, "30", "0", 1},
        {"broken file", dir / "broken.json", false, true, "30", "0", 1},
        {"value not text", dir / "remote.json", false, true, "45", "0", 1},
    };
    for (const auto& c : cases) {
        // Capture and data directory are new for each row, so warning counts start at zero and no
        // row sees the store of the one before. The configuration files live in the outer
        // directory.
        LogCapture log;
        TempDirectory data;
        SimulatedAnalytics analytics({data.path(), c.file, c.offline, 0.5});
        int calls = 0;
        analytics.addRemoteConfigListener([&] { ++calls; });
        analytics.initialise();
        // Steps of 0.25 reach the 0.5 s delay on the third poll. Running on to 99.75 shows that
        // the offline row stays unready and that the other rows notify no more than once.
        for (double t = 0.0; t < 100.0; t += 0.25) analytics.poll(t);
        EXPECT_EQ(analytics.isRemoteConfigReady(), c.ready) << c.name;
        EXPECT_EQ(calls, c.ready ? 1 : 0) << c.name;
        EXPECT_EQ(analytics.getRemoteValue("AdTimer", "30"), c.adTimer) << c.name;
        EXPECT_EQ(analytics.getRemoteValue("HouseBG", "0"), c.houseBg) << c.name;
        EXPECT_EQ(log.lines.size(), c.warnings) << c.name;
    }
}

TEST(SimulatedAnalyticsTest, EventsAreStoredOnceAcrossARestart) {
    LogCapture log;
    TempDirectory dir;
    std::string firstSession;
    {
        SimulatedAnalytics analytics(inDirectory(dir.path()));
        // The lists are declared before initialise; the resource event below uses names from both,
        // which is why it can be expected to come back unflagged.
        analytics.configureResourceCurrencies({"Coins"});
        analytics.configureResourceItemTypes({"LevelComplete"});
        analytics.logDesignEvent("Early:Event");  // before initialise: dropped
        analytics.initialise();
        firstSession = analytics.sessionId();
        analytics.logProgressionEvent(AnalyticsService::ProgressionStatus::Start, "TugTheCord",
                                      "Episode1", "Mission7", 0);
        analytics.logResourceEvent(AnalyticsService::ResourceFlow::Source, "Coins", 50.0f,
                                   "LevelComplete", "LevelComplete");
        analytics.poll(0.0);
        analytics.poll(0.1);  // a frame without events writes nothing new
        analytics.logDesignEvent("Gameplay:Pause:ResumeTap");
    }  // destruction writes what the last frame queued
    std::string secondSession;
    {
        // A second service on the same directory must append to the existing store under a new
        // session id. It declares no currencies or item types because it logs ad events alone.
        SimulatedAnalytics analytics(inDirectory(dir.path()));
        analytics.initialise();
        secondSession = analytics.sessionId();
        analytics.logAdEvent(AnalyticsService::AdAction::Show,
                             AnalyticsService::AdType::Interstitial, "admob", "LevelComplete");
        analytics.logAdEventWithError(AnalyticsService::AdAction::FailedShow,
                                      AnalyticsService::AdType::RewardedVideo, "admob", "Skip",
                                      AnalyticsService::AdError::NoFill);
        analytics.poll(0.0);
    }
    EXPECT_NE(firstSession, secondSession);

    auto events = storedEvents(dir);
    ASSERT_EQ(events.size(), 5u);
    std::set<std::string> ids;
    for (const auto& e : events) {
        ids.insert(e.eventId);
        EXPECT_FALSE(e.flagged()) << e.identifier;
        // The polls passed times near zero, so a value above 1.6e9 shows that events carry
        // wall-clock seconds since 1970 and not frame time.
        EXPECT_GT(e.clientTime, 1.6e9) << e.identifier;
    }
    EXPECT_EQ(ids.size(), events.size());

    // The identifier joins the event's parts with colons. Amount and ad network are left out of it
    // and are checked through the fields further down. The size assertion above keeps the loop
    // inside this array.
    const std::pair<std::string, std::string> expected[] = {
        {"progression", "Start:TugTheCord:Episode1:Mission7"},
        {"resource", "Source:Coins:LevelComplete:LevelComplete"},
        {"design", "Gameplay:Pause:ResumeTap"},
        {"ad", "Show:Interstitial:LevelComplete"},
        {"ad", "FailedShow:RewardedVideo:Skip:NoFill"},
    };
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].kind, expected[i].first);
        EXPECT_EQ(events[i].identifier, expected[i].second);
        // The first three events belong to the first run, including the one written by its
        // destructor; the two ad events belong to the second.
        EXPECT_EQ(events[i].sessionId, i < 3 ? firstSession : secondSession);
    }
    EXPECT_EQ(events[0].fields["progression03"], "Mission7");
    EXPECT_EQ(events[1].fields["amount"], 50.0);
    EXPECT_EQ(events[4].fields["network"], "admob");

    ASSERT_EQ(log.lines.size(), 1u);  // only the event before initialise
    EXPECT_NE(log.lines[0].find("Early:Event"), std::string::npos);
}

// Frames commit about once a second, not once each; flush commits at once. The store holds
// whole frames' worth of events in the order they were logged.
TEST(SimulatedAnalyticsTest, PollCommitsAboutOnceASecondAndFlushAtOnce) {
    LogCapture log;
    TempDirectory dir;
    SimulatedAnalytics analytics(inDirectory(dir.path()));
    analytics.initialise();
    // Opens the file anew on each call while the service is still running, so it counts what has
    // been committed and not what is queued.
    auto stored = [&] {
        AnalyticsEventStore store(AnalyticsEventStore::fileIn(dir.path()),
                                  AnalyticsEventStore::OpenMode::ExistingOnly);
        return store.count();
    };
    // Shared by all runFrames calls, so time continues from one batch to the next instead of
    // starting again at zero.
    int frame = 0;
    auto runFrames = [&](int count) {
        for (int i = 0; i < count; ++i, ++frame) {
            // Logging before polling puts a frame's own event into the commit which that frame
            // triggers; this is why the frame at 1 s gives 61 events and not 60.
            analytics.logDesignEvent("Gameplay:Frame:Tick");
            analytics.poll(frame / 60.0);
        }
    };
    runFrames(60);  // 0 .. 59/60 s
    EXPECT_EQ(stored(), 0u);
    EXPECT_EQ(analytics.queuedEvents(), 60u);
    runFrames(1);  // the frame at 1 s commits everything so far
    EXPECT_EQ(stored(), 61u);
    runFrames(30);
    EXPECT_EQ(stored(), 61u);
    EXPECT_EQ(analytics.flush().size(), 30u);  // a pause or a scene change
    EXPECT_EQ(stored(), 91u);
    // These are frames 91 to 119, ending at 119/60 s, just short of the next commit. Frame 120
    // then adds its event to the 29 waiting: 91 + 30 = 121. If the flush at 1.5 s had restarted
    // the interval, nothing would be written until 2.5 s.
    runFrames(29);
    EXPECT_EQ(stored(), 91u);
    runFrames(1);  // 2 s: a flush in between leaves poll's rhythm alone
    EXPECT_EQ(stored(), 121u);
    EXPECT_TRUE(log.lines.empty());
}

// Five events that each break a rule and one that breaks none: a bad event is kept and flagged,
// not dropped, and costs one warning line.
TEST(SimulatedAnalyticsTest, EventsBreakingTheLimitsAreStoredFlaggedWithAWarning) {
    LogCapture log;
    TempDirectory dir;
    {
        SimulatedAnalytics analytics(inDirectory(dir.path()));
        analytics.configureResourceCurrencies({"Coins"});
        analytics.configureResourceItemTypes({"LevelComplete"});
        analytics.initialise();
        // The double colon leaves an empty part in the middle. The progression event after it has
        // a similar gap: its second level is empty although the third is given.
        analytics.logDesignEvent("LevelFail::Retry");
        analytics.logProgressionEvent(AnalyticsService::ProgressionStatus::Fail, "TugTheCord", "",
                                      "Mission3", 0);
        analytics.logResourceEvent(AnalyticsService::ResourceFlow::Source, "Gems", 5.0f,
                                   "LevelComplete", "LevelComplete");
        // The real service drops an item type it was not told about at start.
        analytics.logResourceEvent(AnalyticsService::ResourceFlow::Source, "Coins", 5.0f,
                                   "DailyBonus", "DailyBonus");
        // The cast yields an action without a usable name, which is stored as the text "9". The
        // placement is 65 characters long, yet the event still adds just one line to the log.
        analytics.logAdEvent(static_cast<AnalyticsService::AdAction>(9),
                             AnalyticsService::AdType::Banner, "admob", std::string(65, 'p'));
        analytics.logBusinessEvent("USD", 99, "COINS", "pack", "InAPP", "receipt", "signature");
        // A first poll does not commit yet, as the once-a-second test shows. Leaving the scope is
        // what puts the events in the store before they are read.
        analytics.poll(0.0);
    }
    auto events = storedEvents(dir);
    ASSERT_EQ(events.size(), 6u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_TRUE(events[i].flagged()) << events[i].identifier;
    EXPECT_FALSE(events[5].flagged());
    EXPECT_EQ(events[4].fields["action"], "9");
    ASSERT_EQ(log.lines.size(), 5u);
    EXPECT_NE(log.lines[0].find("LevelFail::Retry"), std::string::npos);
    EXPECT_NE(log.lines[2].find("currency: not declared"), std::string::npos);
    EXPECT_NE(log.lines[3].find("item type: not declared"), std::string::npos);
}

TEST(SimulatedAnalyticsTest, EventsWaitInTheQueueWhileTheStoreCannotBeOpened) {
    LogCapture log;
    TempDirectory dir;
    auto data = dir / "data";
    // A regular file stands where the data directory should be, so no store can be created beneath
    // it.
    writeFile(data, "not a directory");
    SimulatedAnalytics analytics(inDirectory(data));
    analytics.initialise();
    analytics.logDesignEvent("MainMenu:Play:Tap");
    for (int frame = 0; frame < 5; ++frame) {
        analytics.poll(frame / 60.0);
        analytics.logDesignEvent("MainMenu:Play:Tap");
    }
    // One event before the loop and five inside it: failed storage must not lose any or stop new
    // ones from being queued.
    EXPECT_EQ(analytics.queuedEvents(), 6u);
    EXPECT_EQ(log.lines.size(), 1u) << "one error for the whole failure";

    std::filesystem::remove(data);
    std::filesystem::create_directory(data);
    // Once the directory exists, the same service object recovers without another initialise.
    // Flush returns the ids it has just stored, so the second call, with an empty queue, returns
    // nothing.
    EXPECT_EQ(analytics.flush().size(), 6u);
    EXPECT_EQ(analytics.queuedEvents(), 0u);
    EXPECT_TRUE(analytics.flush().empty());
    AnalyticsEventStore store(AnalyticsEventStore::fileIn(data),
                              AnalyticsEventStore::OpenMode::ExistingOnly);
    EXPECT_EQ(store.count(), 6u);
}

// A damaged store, or a FIFO in its place, is kept aside once and the events go to a new one.
TEST(SimulatedAnalyticsTest, ADamagedStoreIsMovedAsideAndEventsAreStoredAfresh) {
    // Two kinds of unusable store: 4096 bytes of junk and a FIFO. An ordinary blocking open of a
    // FIFO for reading waits for a writer, so that case could also show up as a hang.
    for (bool fifo : {false, true}) {
        LogCapture log;
        TempDirectory dir;
        auto file = AnalyticsEventStore::fileIn(dir.path());
        if (fifo)
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        else
            writeFile(file, std::string(4096, 'x'));
        SimulatedAnalytics analytics(inDirectory(dir.path()));
        analytics.initialise();
        analytics.logDesignEvent("MainMenu:Play:Tap");
        EXPECT_FALSE(analytics.flush().empty()) << fifo;
        // The old file is renamed with a suffix and not deleted, which leaves its contents
        // available for inspection while the original name is free for the new store.
        EXPECT_TRUE(std::filesystem::exists(file.string() + ".unreadable")) << fifo;
        EXPECT_FALSE(storedEvents(dir).empty()) << fifo;
        ASSERT_FALSE(log.lines.empty());
        EXPECT_NE(log.lines[0].find("moved to"), std::string::npos) << log.lines[0];
    }
}

// Four threads log 300 events each while the main thread polls; all 1200 must arrive, with no id
// used twice and no warning.
TEST(SimulatedAnalyticsTest, EventsFromServiceThreadsAreStoredWhileFramesRun) {
    LogCapture log;
    TempDirectory dir;
    constexpr int threads = 4;
    constexpr int perThread = 300;
    {
        SimulatedAnalytics analytics(inDirectory(dir.path()));
        analytics.initialise();
        std::atomic<int> running{threads};
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            // The thread number is copied because the loop variable changes and then goes away;
            // the service and the counter are shared by reference.
            workers.emplace_back([&, t] {
                for (int i = 0; i < perThread; ++i) {
                    analytics.logDesignEvent("Admob:Thread" + std::to_string(t) + ":Loaded");
                }
                --running;
            });
        }
        // Polling goes on until each worker has counted itself down, so commits can overlap with
        // logging. Events logged after the last commit are left to the destructor.
        for (int frame = 0; running > 0; ++frame) analytics.poll(frame / 60.0);
        // A worker that has counted down may not have finished yet, and it refers to locals of
        // this scope, so joining must come before they are destroyed.
        for (auto& worker : workers) worker.join();
    }
    auto events = storedEvents(dir);
    std::set<std::string> ids;
    for (const auto& e : events) ids.insert(e.eventId);
    EXPECT_EQ(events.size(), std::size_t{threads * perThread});
    EXPECT_EQ(ids.size(), events.size());
    EXPECT_TRUE(log.lines.empty());
}

// Timers read the time of the latest poll, so each start, pause or stop takes effect at the last
// polled time. "level" runs from 1.0 to 2.0 and from 5.0 to 5.5, giving 1500 ms; "other" runs from
// 1.0 to 5.5, giving 4500 ms.
TEST(SimulatedAnalyticsTest, NamedTimersCountPolledRealTimeWithoutPauses) {
    LogCapture log;
    TempDirectory dir;
    SimulatedAnalytics analytics(inDirectory(dir.path()));
    analytics.initialise();
    analytics.poll(1.0);
    analytics.startTimer("level");
    analytics.startTimer("other");
    analytics.poll(2.0);
    analytics.pauseTimer("level");
    analytics.poll(5.0);
    analytics.pauseTimer("level");  // pausing twice changes nothing
    analytics.resumeTimer("level");
    analytics.poll(5.5);
    EXPECT_EQ(analytics.stopTimer("level"), 1500);
    EXPECT_EQ(analytics.stopTimer("other"), 4500);
    // Stopping removes the timer, so a second stop has no value to give. It accounts for the
    // single log line expected below.
    EXPECT_EQ(analytics.stopTimer("level"), std::nullopt);
    EXPECT_EQ(log.lines.size(), 1u);
}

// A child logs bursts of events and reports every id as soon as the store has it; it is killed
// mid-burst, several times over the same store, each run recovering what the last one left.
TEST(SimulatedAnalyticsTest, StoreSurvivesAKillInTheMiddleOfABurst) {
    TempDirectory dir;
    constexpr std::size_t eventsPerFrame = 8;
    // Collected over all five runs, because the store is compared with it just once, at the end.
    std::map<std::string, int> reported;

    for (int run = 0; run < 5; ++run) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child never leaves this block: it loops until it is killed or calls _exit. Returning
        // would run the rest of the test in a second process.
        if (child == 0) {
            close(fds[0]);
            Log::setEchoToStderr(false);
            SimulatedAnalytics analytics(inDirectory(dir.path()));
            analytics.configureResourceCurrencies({"Coins"});
            analytics.configureResourceItemTypes({"LevelComplete"});
            analytics.initialise();
            for (long frame = 0;; ++frame) {
                // Two rounds of four events make the eight of one frame, which a single flush then
                // commits together.
                for (std::size_t i = 0; i < eventsPerFrame / 4; ++i) {
                    analytics.logDesignEvent("Burst:Frame" + std::to_string(frame));
                    analytics.logProgressionEvent(AnalyticsService::ProgressionStatus::Start,
                                                  "TugTheCord", "Episode1", "Mission1", 0);
                    analytics.logResourceEvent(AnalyticsService::ResourceFlow::Source, "Coins",
                                               10.0f, "LevelComplete", "LevelComplete");
                    analytics.logAdEvent(AnalyticsService::AdAction::Request,
                                         AnalyticsService::AdType::Interstitial, "admob", "Burst");
                }
                std::string lines;
                // Ids are sent after flush has returned them, so whatever the parent reads is
                // claimed to be stored already. Reporting before the flush would make the final
                // comparison meaningless.
                for (const auto& id : analytics.flush()) lines += id + "\n";
                const char* p = lines.data();
                std::size_t left = lines.size();
                // A pipe may accept part of the data, so the loop continues from where the last
                // write ended.
                while (left > 0) {
                    ssize_t n = write(fds[1], p, left);
                    if (n <= 0) _exit(3);
                    p += n;
                    left -= static_cast<std::size_t>(n);
                }
            }
        }
        // The parent must give up its copy of the write end; otherwise read would never see end of
        // file after the child dies.
        close(fds[1]);

        // Kill at a different point of the burst each run.
        const std::size_t killAfter = 1500 + 377 * static_cast<std::size_t>(run);
        std::size_t seenThisRun = 0;
        bool killed = false;
        std::string pending;
        char buffer[4096];
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (true) {
            pollfd pfd{fds[0], POLLIN, 0};
            // The deadline is looked at only when a second passes without data, so it limits a
            // silent child and does not cut off one that is still reporting.
            if (::poll(&pfd, 1, 1000) == 0) {
                if (std::chrono::steady_clock::now() > deadline) break;
                continue;
            }
            ssize_t n = read(fds[0], buffer, sizeof buffer);
            // End of file comes after the child is dead and the pipe is drained, so ids sent just
            // before the kill are still counted.
            if (n <= 0) break;
            pending.append(buffer, static_cast<std::size_t>(n));
            std::size_t newline;
            // A read can end in the middle of an id; the unfinished tail stays in pending until
            // the next read completes it.
            while ((newline = pending.find('\n')) != std::string::npos) {
                ++reported[pending.substr(0, newline)];
                ++seenThisRun;
                pending.erase(0, newline + 1);
            }
            // The threshold rises from 1500 in the first run to 3008 in the fifth. It is checked
            // after a whole buffer has been split, so the kill may come somewhat later than the
            // exact count.
            if (!killed && seenThisRun >= killAfter) {
                kill(child, SIGKILL);
                killed = true;
            }
        }
        close(fds[0]);
        // Covers a timeout or a child that ended by itself: without the signal, waitpid could
        // block forever. The child is reaped before the assertions so that a failing one leaves no
        // process behind.
        if (!killed) kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(killed) << "the child stopped reporting in run " << run;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_TRUE(pending.empty()) << "reports are whole lines";
    }

    AnalyticsEventStore store(AnalyticsEventStore::fileIn(dir.path()),
                              AnalyticsEventStore::OpenMode::ExistingOnly);
    EXPECT_EQ(store.integrityCheck(), "ok");
    std::map<std::string, int> stored;
    std::set<std::string> sessions;
    for (const auto& e : store.readAll()) {
        ++stored[e.eventId];
        sessions.insert(e.sessionId);
    }
    // One session per run shows that each restarted child could still store events after the kill
    // before it.
    EXPECT_EQ(sessions.size(), 5u);
    std::size_t total = 0;
    for (const auto& [id, count] : stored) {
        EXPECT_EQ(count, 1) << id;
        total += static_cast<std::size_t>(count);
    }
    // Frames are whole: a kill inside a write leaves none of that frame.
    EXPECT_EQ(total % eventsPerFrame, 0u);
    // The store may hold more than was reported, since a kill can fall between the commit and the
    // write to the pipe. The reverse, an id reported but not stored, is the loss that the loop
    // below looks for.
    EXPECT_GE(total, reported.size());
    for (const auto& [id, count] : reported) {
        EXPECT_EQ(count, 1) << id;
        EXPECT_EQ(stored.count(id), 1u) << "reported but not stored: " << id;
    }
}

}  // namespace
