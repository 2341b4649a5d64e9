#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/services/SocialService.h"

namespace engine {

struct SimulatedSocialOptions {
    // Records go to social.jsonl here; empty keeps them in memory only.
    std::filesystem::path dataDirectory;
    // Without an app id the client cannot start: every start is left unanswered.
    std::string appId = "sim-app";
    // The platform started the client before the game asked (it can do so on its own).
    bool initialisedAtStart = false;
    // How many of the first starts go unanswered, as with no network; -1: all of them.
    int startsThatNeverComplete = 0;
};

// The social client without a network. A start that completes does so on the main thread in
// the next frame; every start, completion and activation becomes a record.
class SimulatedSocial final : public SocialService {
public:
    static constexpr const char* fileName = "social.jsonl";

    explicit SimulatedSocial(SimulatedSocialOptions options);
    ~SimulatedSocial() override;

    SimulatedSocial(const SimulatedSocial&) = delete;
    SimulatedSocial& operator=(const SimulatedSocial&) = delete;

    bool isInitialized() const override;
    void initialise(std::function<void()> onInitialised) override;
    void activateApp() override;

    int startRequests() const;
    // Activations the client accepted; those before the start are not counted.
    int activations() const;
    std::filesystem::path recordFile() const;

private:
    struct State;
    // Shared with completions in the main-thread queue, which may outlive this object.
    std::shared_ptr<State> state_;
};

}  // namespace engine
