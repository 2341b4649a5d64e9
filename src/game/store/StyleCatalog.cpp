/*
 * Keeps the fixed list of styles and answers which of them the player owns, wears or can buy.
 * Ownership is read from CoinLedger under ownedKey and the choice from the preference store under
 * wornKey, so nothing is cached here and each question looks at the saved state again. buy pays
 * for a style but does not put it on; wear does that afterwards and refuses one that is not owned.
 * Ids are part of the saved keys, so renaming one cuts it off from what was saved under it.
 */
#include "game/store/StyleCatalog.h"

#include "engine/data/PreferenceStore.h"
#include "game/analytics/GAHandler.h"
#include "game/analytics/GameEventIds.h"
#include "game/core/CoinLedger.h"
#include "game/core/GA_Resources.h"

namespace {

constexpr StyleWearerKind kMilo = StyleWearerKind::Milo;
constexpr StyleWearerKind kPia = StyleWearerKind::Pia;
constexpr StyleWearerKind kHouse = StyleWearerKind::House;

std::string wornKey(StyleWearerKind wearer) {
    return "StyleWorn:" + std::string(engine::enumName(wearer));
}

}  // namespace

// Built on the first call and never changed, so the pointers and references that of, find and worn
// hand out stay valid. Each wearer needs an entry, and its first must cost 0, because worn falls
// back to it unchecked. Colours go by position (hair, top, bottom, shoes, accent, roof, walls,
// wallpaper): milo_red_cap skips four to set only the accent.
const std::vector<Style>& StyleCatalog::styles() {
    // clang-format off
    static const std::vector<Style> list = {
        {"milo_classic", kMilo, "Classic", 0},
        {"milo_red_cap", kMilo, "Red cap", 150, "", "", "", "", "#d63a3a"},
        {"milo_green_shirt", kMilo, "Green shirt", 250, "", "#3fa34d"},
        {"milo_ginger", kMilo, "Ginger hair", 400, "#d2691e"},
        {"milo_gold_cap", kMilo, "Gold cap", 700, "", "", "", "", "#f2c230"},
        {"milo_hoodie", kMilo, "Purple hoodie", 1000, "", "#7a4ea3", "#2b2b3a"},
        {"milo_rocker", kMilo, "Rock star", 2000, "#161616", "#262626", "#55555f", "#d63a3a", "#d63a3a"},
        {"pia_classic", kPia, "Classic", 0},
        {"pia_blue_bows", kPia, "Blue bows", 150, "", "", "", "", "#3a7bd6"},
        {"pia_sunny", kPia, "Sunny dress", 250, "", "#f2c230", "#f2c230"},
        {"pia_dark_hair", kPia, "Dark hair", 400, "#3b2415"},
        {"pia_mint", kPia, "Mint dress", 700, "", "#5fcfa8", "#5fcfa8", "#2f7f68"},
        {"pia_red_shoes", kPia, "Red shoes", 1000, "", "#ffffff", "#d63a3a", "#d63a3a", "#d63a3a"},
        {"pia_starlight", kPia, "Starlight", 2000, "#f4e27a", "#5b46c8", "#5b46c8", "#f4e27a", "#ffffff"},
        {"house_classic", kHouse, "Classic", 0},
        {"house_seaside", kHouse, "Seaside", 1200, "", "", "", "", "", "#2f6fb0", "#f4f1e8", "#d7ecf7"},
        {"house_candy", kHouse, "Candy", 2000, "", "", "", "", "", "#e0609a", "#ffd6e5", "#fff0b3"},
        {"house_forest", kHouse, "Forest lodge", 3000, "", "", "", "", "", "#3f6b35", "#8a5a34", "#e6dcc0"},
    };
    // clang-format on
    return list;
}

std::vector<const Style*> StyleCatalog::of(StyleWearerKind wearer) {
    std::vector<const Style*> out;
    for (const Style& s : styles())
        if (s.wearer == wearer) out.push_back(&s);
    return out;
}

const Style* StyleCatalog::find(std::string_view id) {
    for (const Style& s : styles())
        if (id == s.id) return &s;
    return nullptr;
}

std::string StyleCatalog::ownedKey(std::string_view id) {
    return "Style:" + std::string(id);
}

bool StyleCatalog::owned(const Style& style) {
    // A price of 0 counts as owned with no ledger entry, so the classic styles need no purchase.
    return style.price == 0 || CoinLedger::recorded(ownedKey(style.id));
}

const Style& StyleCatalog::worn(StyleWearerKind wearer) {
    const auto all = of(wearer);
    engine::PreferenceStore* store = engine::PreferenceStore::current();
    if (store) {
        const Style* s = find(store->getString(wornKey(wearer), ""));
        // A damaged or edited save cannot dress anyone in what was never bought.
        if (s && s->wearer == wearer && owned(*s)) return *s;
    }
    // Reached without a store, and for a saved id that is unknown, belongs to another wearer or is
    // not owned.
    return *all.front();
}

StyleCatalog::Result StyleCatalog::buy(std::string_view id) {
    const Style* s = find(id);
    if (!s) return Result::Unknown;
    if (owned(*s)) return Result::Owned;
    // The price goes in negative to take coins: milo_gold_cap applies -700 under
    // "Style:milo_gold_cap".
    switch (CoinLedger::apply(ownedKey(id), -s->price)) {
        case CoinLedger::Result::Done:
            // Only Done logs the spending, so a refused or repeated purchase adds no event; the
            // amount is logged as positive.
            GAHandler::LogResourceEvent(ResourceFlowType::Sink,
                                        std::string(toString(GA_Resources::Coins)),
                                        static_cast<float>(s->price),
                                        GameEventIds::StyleItemType, s->id);
            return Result::Bought;
        case CoinLedger::Result::AlreadyRecorded:
            return Result::Owned;
        case CoinLedger::Result::NotEnoughCoins:
            return Result::NotEnoughCoins;
        case CoinLedger::Result::NotSaved:
            return Result::NotSaved;
    }
    return Result::NotSaved;
}

bool StyleCatalog::wear(std::string_view id) {
    const Style* s = find(id);
    engine::PreferenceStore* store = engine::PreferenceStore::current();
    if (!s || !owned(*s) || !store) return false;
    store->setString(wornKey(s->wearer), s->id);
    return true;
}
