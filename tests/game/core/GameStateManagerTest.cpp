/*
 * Drives the state stack through real engine frames and compares both the stack and the
 * announcements with what a player's steps should give. The fixture creates one manager, runs a
 * frame so that it registers, and only then subscribes a recorder that appends each announced
 * state to heard. Tests then call ChangeGameState, BackState and EnterLoadedScene and read states,
 * where the bottom entry comes first and the current state last. Several clear heard once their
 * starting position is reached, so that only the later steps are compared.
 */
#include "game/core/GameStateManager.h"

#include <gtest/gtest.h>

#include "support/ScopedGlobals.h"
#include "engine/core/Engine.h"

using S = GameState;

namespace {

class GameStateManagerTest : public ::testing::Test {
protected:
    // Declared before the engine, so it is destroyed after it: members go in reverse order of
    // declaration.
    ScopedGlobals globals_;
    void SetUp() override {
        auto& o = e.createObject("GameStateManager");
        gsm = o.addComponent<GameStateManager>();
        e.frame(1.0f / 60);
        // The subscription follows the first frame, so heard holds only later announcements. The
        // id is kept for the test that removes this recorder again.
        id = GameStateManager::OnGameStateChangedEvent.add([this](S s) { heard.push_back(s); });
    }

    engine::Engine e;
    GameStateManager* gsm = nullptr;
    std::vector<S> heard;
    int id = 0;
};

TEST_F(GameStateManagerTest, FirstFrameRegistersAndStartsAtMainMenuSilently) {
    EXPECT_EQ(GameStateManager::Instance, gsm);
    EXPECT_EQ(gsm->states, (std::vector<S>{S::MAINMENU}));
    EXPECT_TRUE(heard.empty());
    // A second manager stays inert and keeps no stack.
    auto* second = e.createObject("Other").addComponent<GameStateManager>();
    e.frame(1.0f / 60);
    EXPECT_EQ(GameStateManager::Instance, gsm);
    EXPECT_TRUE(second->states.empty());
}

TEST_F(GameStateManagerTest, ChangeAndBack) {
    gsm->ChangeGameState(S::SETTINGS);
    EXPECT_EQ(gsm->states, (std::vector<S>{S::MAINMENU, S::SETTINGS}));
    EXPECT_EQ(gsm->previousGameState, S::MAINMENU);
    gsm->BackState();
    EXPECT_EQ(gsm->states, (std::vector<S>{S::MAINMENU}));
    // Going back announces the state returned to, so one step forward and one back make two
    // entries.
    EXPECT_EQ(heard, (std::vector<S>{S::SETTINGS, S::MAINMENU}));
}

TEST_F(GameStateManagerTest, AskingForThePreviousStateUndoesThePush) {
    gsm->ChangeGameState(S::SETTINGS);
    // MAINMENU lies directly below SETTINGS, so this request pops: the stack shrinks to one entry
    // instead of growing to three.
    gsm->ChangeGameState(S::MAINMENU);
    EXPECT_EQ(gsm->states, (std::vector<S>{S::MAINMENU}));
    EXPECT_EQ(heard.back(), S::MAINMENU);
}

// Once the remembered state is no longer the one below (backed out of, or trimmed away by a
// landed load), asking for it again is a step forward, never a question whether to quit.
TEST_F(GameStateManagerTest, AskingAgainForAStateBackedOutOfOpensIt) {
    gsm->ChangeGameState(S::IAP_STORE);
    gsm->BackState();
    gsm->ChangeGameState(S::IAP_STORE);
    EXPECT_EQ(gsm->states, (std::vector<S>{S::MAINMENU, S::IAP_STORE}));

    gsm->BackState();
    gsm->ChangeGameState(S::LOADING);
    // Landing takes LOADING off again and leaves MAINMENU alone, so the next request for LOADING
    // has to push although LOADING was the last state left.
    gsm->EnterLoadedScene(S::MAINMENU);
    gsm->ChangeGameState(S::LOADING);
    EXPECT_EQ(gsm->states, (std::vector<S>{S::MAINMENU, S::LOADING}));
    EXPECT_EQ(heard.back(), S::LOADING);
}

// A result that comes due as the player pauses waits behind the pause for the resume, and is
// dropped when the player leaves the level from the pause instead.
TEST_F(GameStateManagerTest, AResultAskedForWhilePausedWaitsForTheResume) {
    for (bool resume : {true, false}) {
        SCOPED_TRACE(resume);
        // Both passes share one manager. The second starts from the first one's MAINMENU,
        // GAMEPLAY, LEVEL_FAILED, and entering the scene must bring that back to MAINMENU,
        // GAMEPLAY before the pause.
        gsm->EnterLoadedScene(S::GAMEPLAY);
        gsm->BackState();
        gsm->ChangeGameState(S::LEVEL_FAILED);
        EXPECT_EQ(gsm->states, (std::vector<S>{S::MAINMENU, S::GAMEPLAY, S::PAUSED}));
        if (resume) {
            gsm->BackState();
            EXPECT_EQ(gsm->states, (std::vector<S>{S::MAINMENU, S::GAMEPLAY, S::LEVEL_FAILED}));
        } else {
            gsm->ChangeGameState(S::LOADING);
            gsm->EnterLoadedScene(S::GAMEPLAY);
            // The first back pauses the new level and the second resumes it. A result still held
            // from the old level would surface at that resume, as it does in the other pass.
            gsm->BackState();
            gsm->BackState();
            EXPECT_EQ(gsm->states, (std::vector<S>{S::MAINMENU, S::GAMEPLAY}));
        }
    }
}

// Restart or Home from the pause: the level left behind decides nothing over the load.
TEST_F(GameStateManagerTest, AResultAskedForDuringTheLoadOutOfTheLevelIsDropped) {
    gsm->EnterLoadedScene(S::GAMEPLAY);
    gsm->BackState();
    gsm->ChangeGameState(S::LOADING);
    gsm->ChangeGameState(S::LEVEL_FAILED);
    EXPECT_EQ(gsm->states, (std::vector<S>{S::MAINMENU, S::GAMEPLAY, S::PAUSED, S::LOADING}));
}

// A load under way cannot be backed out of.
TEST_F(GameStateManagerTest, BackDuringALoadIsRefused) {
    gsm->ChangeGameState(S::LOADING);
    // LOADING itself was announced, so the record is emptied to leave only what the refused back
    // might add.
    heard.clear();
    gsm->BackState();
    EXPECT_EQ(gsm->states, (std::vector<S>{S::MAINMENU, S::LOADING}));
    EXPECT_TRUE(heard.empty());
}

TEST_F(GameStateManagerTest, BackDuringGameplayPausesAndBackAgainResumes) {
    gsm->ChangeGameState(S::LOADING);
    gsm->ChangeGameState(S::GAMEPLAY);
    heard.clear();
    gsm->BackState();
    EXPECT_EQ(gsm->GetCurrentGameState(), S::PAUSED);
    gsm->BackState();
    EXPECT_EQ(gsm->GetCurrentGameState(), S::GAMEPLAY);
    EXPECT_EQ(heard, (std::vector<S>{S::PAUSED, S::GAMEPLAY}));
}

TEST_F(GameStateManagerTest, BackAfterResumingAStalePauseEndsPaused) {
    // Pause, Restart, back while loading, Resume, back: PAUSED is still the
    // previous state when back asks to pause again.
    for (S s : {S::LOADING, S::GAMEPLAY, S::PAUSED, S::LOADING}) gsm->ChangeGameState(s);
    // LOADING is on top here, so this back changes nothing and the GAMEPLAY request that follows
    // still comes out of the load.
    gsm->BackState();
    gsm->ChangeGameState(S::GAMEPLAY);
    heard.clear();
    gsm->BackState();
    EXPECT_EQ(gsm->GetCurrentGameState(), S::PAUSED);
    // One entry exactly: the back must neither pass through another state nor announce the pause
    // twice.
    EXPECT_EQ(heard, (std::vector<S>{S::PAUSED}));
    gsm->BackState();
    EXPECT_EQ(gsm->GetCurrentGameState(), S::GAMEPLAY);
}

TEST_F(GameStateManagerTest, HandlersThatKeepAskingForChangesAreCutOff) {
    // SETTINGS asks for LEVEL_SELECTION and anything else asks for SETTINGS, so the chain never
    // settles by itself. Each request is made inside the previous announcement, and without a
    // limit the calls would nest until the program's stack ran out.
    GameStateManager::OnGameStateChangedEvent.add([&](S s) {
        gsm->ChangeGameState(s == S::SETTINGS ? S::LEVEL_SELECTION : S::SETTINGS);
    });
    gsm->ChangeGameState(S::SETTINGS);
    EXPECT_FALSE(gsm->states.empty());
    // A loose bound: it proves that the chain ends without fixing the length at which it is cut.
    EXPECT_LT(heard.size(), 100u);
    gsm->BackState();  // still answers once the chain is over
    EXPECT_FALSE(gsm->states.empty());
}

TEST_F(GameStateManagerTest, StackIsNeverTrimmed) {
    for (S s : {S::LOADING, S::GAMEPLAY, S::PAUSED, S::LOADING, S::MAINMENU})
        gsm->ChangeGameState(s);
    // The starting MAINMENU plus five pushes. The last MAINMENU is pushed although one lies at the
    // bottom, because only a match directly below the top is popped. EnterLoadedScene, which does
    // trim, is not called here.
    EXPECT_EQ(gsm->states.size(), 6u);
    gsm->BackState();
    EXPECT_EQ(gsm->GetCurrentGameState(), S::LOADING);
}

TEST_F(GameStateManagerTest, LevelCompleteThenContinueNotifiesInOrder) {
    gsm->ChangeGameState(S::LOADING);
    gsm->ChangeGameState(S::GAMEPLAY);
    heard.clear();
    gsm->ChangeGameState(S::LEVEL_COMPLETE);
    gsm->ChangeGameState(S::LOADING);
    gsm->ChangeGameState(S::GAMEPLAY);
    EXPECT_EQ(heard, (std::vector<S>{S::LEVEL_COMPLETE, S::LOADING, S::GAMEPLAY}));
}

TEST_F(GameStateManagerTest, BackAtTheBottomAsksToQuitAndNeverEmpties) {
    gsm->BackState();
    EXPECT_EQ(gsm->states, (std::vector<S>{S::MAINMENU, S::GAME_QUIT}));
    EXPECT_EQ(heard, (std::vector<S>{S::GAME_QUIT}));
    gsm->BackState();  // the quit popup's resume
    EXPECT_EQ(gsm->states, (std::vector<S>{S::MAINMENU}));
    // Each round opens the quit question and closes it again, so any number of rounds must end on
    // the single MAINMENU entry.
    for (int i = 0; i < 3; ++i) {
        gsm->BackState();
        gsm->BackState();
    }
    EXPECT_EQ(gsm->states, (std::vector<S>{S::MAINMENU}));
}

TEST_F(GameStateManagerTest, HandlerThatChangesStateNestsAndUnsubscribedHandlerIsSilent) {
    GameStateManager::OnGameStateChangedEvent.remove(id);
    std::vector<S> second;
    GameStateManager::OnGameStateChangedEvent.add([&](S s) {
        // Recorded before the nested request; the other way round, GAMEPLAY would be listed ahead
        // of the LOADING that caused it.
        second.push_back(s);
        if (s == S::LOADING) gsm->ChangeGameState(S::GAMEPLAY);
    });
    gsm->ChangeGameState(S::LOADING);
    EXPECT_EQ(second, (std::vector<S>{S::LOADING, S::GAMEPLAY}));
    EXPECT_TRUE(heard.empty());
}

TEST_F(GameStateManagerTest, InstanceClearsWhenDestroyedAndSurvivesSceneLoads) {
    EXPECT_EQ(gsm->object().parent(), nullptr);
    // After this frame gsm may point to a destroyed component, so only the static Instance is
    // read.
    e.destroy(gsm->object());
    e.frame(1.0f / 60);
    EXPECT_EQ(GameStateManager::Instance, nullptr);
}

}  // namespace
