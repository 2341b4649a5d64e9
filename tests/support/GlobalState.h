#pragma once

#include <string>
#include <vector>

// Every process-wide value of the game and the engine that a test can change: the run state and
// tunables, the managers' instances, the static events and callbacks, the services, the settings
// and preference store in use, the main-thread queue, the log, the device state and the
// environment variables the data directory and clocks read.
class GlobalState {
public:
    struct Entry {
        std::string name;
        std::string value;
    };
    using Fingerprint = std::vector<Entry>;

    GlobalState() = delete;

    // A printable value of every global, in a fixed order.
    static Fingerprint fingerprint();
    // The names whose values differ between two fingerprints, with both values.
    static std::vector<std::string> differences(const Fingerprint& before,
                                                const Fingerprint& after);

    // Puts every global back to its value at launch (the environment to the one
    // rememberEnvironment() saw).
    static void resetAll();
    // Takes the current environment variables of the fingerprint as their launch values.
    static void rememberEnvironment();
};
