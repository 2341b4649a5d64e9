#pragma once

#include <string>
#include <vector>

class PlaySession;
struct WindowOptions;

// A played run in a window (the desktop's, or the page's canvas): the adverts and the consent
// form over the game, the script advanced after each frame, and the window module run.
class WindowPlay {
public:
    // The window's exit status; 1 when no window could be had.
    static int run(PlaySession& session);

private:
    static void connectOverlays(PlaySession& session, WindowOptions& wo);
    static void advanceScript(PlaySession& session);
    static void writeFrameTimes(const std::string& file, const std::vector<float>& frameMs);
};
