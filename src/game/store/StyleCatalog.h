#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/util/EnumNames.h"

// Who wears a style: one of the children, or the house the levels play in.
enum class StyleWearerKind { Milo = 0, Pia = 1, House = 2 };

inline constexpr std::array<std::pair<StyleWearerKind, std::string_view>, 3> kStyleWearerKindNames{{
    {StyleWearerKind::Milo, "Milo"},
    {StyleWearerKind::Pia, "Pia"},
    {StyleWearerKind::House, "House"},
}};

template <>
struct engine::EnumNames<StyleWearerKind> {
    static constexpr const auto& values = kStyleWearerKindNames;
};

// The styles the shop sells. A child's style names the colours it changes (hair, top, bottom,
// shoes, accent: Milo's cap, Pia's bows); a house theme its roof, walls and wallpaper. Empty
// means the wearer's own. The first style of each wearer is the one everybody starts with.
//
// Prices against what play pays (10 coins a win, 20 in the older levels, 250 for a greeting,
// a hint in the region of 50 to 100): the first buys come after one or two dozen wins, the
// dearest need a long run, rewarded adverts or a coin pack.
struct Style {
    const char* id;
    StyleWearerKind wearer;
    const char* name;
    int price;
    const char* hair = "";
    const char* top = "";
    const char* bottom = "";
    const char* shoes = "";
    const char* accent = "";
    // House themes.
    const char* roof = "";
    const char* walls = "";
    const char* wallpaper = "";
};

class StyleCatalog {
public:
    StyleCatalog() = delete;

    static const std::vector<Style>& styles();
    static std::vector<const Style*> of(StyleWearerKind wearer);
    static const Style* find(std::string_view id);

    // Saved as "Style:<id>" (bought, through CoinLedger) and "StyleWorn:<wearer>".
    static std::string ownedKey(std::string_view id);
    static bool owned(const Style& style);
    static const Style& worn(StyleWearerKind wearer);

    enum class Result { Bought, Owned, NotEnoughCoins, NotSaved, Unknown };
    // Pays and owns in one move; the resource event goes with it.
    static Result buy(std::string_view id);
    // Only an owned style can be worn.
    static bool wear(std::string_view id);
};
