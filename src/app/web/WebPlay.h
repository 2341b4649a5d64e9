#pragma once

class PlaySession;
struct WindowOptions;

// The page's hooks into a played run: its status for ph_status (frames, scene, state stack,
// script, the consent form's buttons in CSS pixels, frame times), the browser's back button,
// the stores' flush, the reminders and the stored events.
class WebPlay {
public:
    static void connect(PlaySession& session, WindowOptions& wo);
};
