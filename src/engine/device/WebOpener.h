#pragma once

#include <string>
#include <string_view>

namespace engine {

// Opens a web or store address with the desktop's opener. The address goes to
// the opener as one argument (no shell), and only http, https and market
// addresses are accepted. Headless runs only log "Open URL: <url>".
class WebOpener {
public:
    // True when the address was accepted and handed on (or logged, headless).
    static bool open(std::string_view url);
    static bool isAllowed(std::string_view url);
    // What a browser tab opens for an allowed address: the address itself, or for a store
    // page (market://details?id=...) the store's web page of it; empty when there is none.
    static std::string browserAddress(std::string_view url);

    // The program started with the address as its only argument; xdg-open by default.
    static void setOpenerProgram(std::string program);
    static std::string openerProgram();
};

}  // namespace engine
