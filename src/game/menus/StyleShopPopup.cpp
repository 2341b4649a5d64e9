/*
 * Lets the player try on, buy and wear styles, one tab per kind of wearer. Opening a tab selects
 * the style worn there, and choosing a tile moves the selection; both go through showPreviews,
 * which dresses the preview and the wearers outside the popup before UpdateUI rewrites the labels.
 * Act then buys the selected style if needed and puts it on. Previews do not change what is worn,
 * so they must be taken back when the tab changes or the popup is left.
 */
#include "game/menus/StyleShopPopup.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/ui/Image.h"
#include "game/core/PreferenceHandler.h"
#include "game/menus/ButtonClick.h"
#include "game/store/StyleWearer.h"

PH_COMPONENT(StyleShopPopup) {
    t.inherit<PopupBase>();
    t.field("coinsTxt", &StyleShopPopup::coinsTxt);
    t.field("tiles", &StyleShopPopup::tiles);
    t.field("preview", &StyleShopPopup::preview);
    t.field("tabs", &StyleShopPopup::tabs);
    t.field("actionTxt", &StyleShopPopup::actionTxt);
    t.field("actionImage", &StyleShopPopup::actionImage);
    t.field("cueTxt", &StyleShopPopup::cueTxt);
    t.op("OnButtonClick", &StyleShopPopup::OnButtonClick);
    t.op("Select", &StyleShopPopup::Select);
    t.op("Act", &StyleShopPopup::Act);
}

namespace {

// Tiles are found by name, Tile0 to Tile7, so a ninth style would have no tile.
constexpr int kTiles = 8;
const engine::Color kBuy{0.25f, 0.64f, 0.30f, 1}, kRefused{0.84f, 0.27f, 0.27f, 1},
    kDone{0.55f, 0.55f, 0.55f, 1};

void setText(engine::Object* o, const std::string& text) {
    if (!o) return;
    if (auto* t = o->getComponent<engine::Text>()) t->SetText(text);
}

// A picture of the house in the theme's colours, or the cottage's own.
void paintHouse(engine::Object* house, const Style& s) {
    if (!house) return;
    // Each part's child name, with the theme's colour and the cottage's fallback. The theme
    // strings must not be null, since their first character is read.
    const std::pair<const char*, std::pair<const char*, const char*>> parts[] = {
        {"Roof", {s.roof, "#b5473a"}},
        {"Walls", {s.walls, "#d49a68"}},
        {"Wallpaper", {s.wallpaper, "#f6e2bf"}},
    };
    // An empty theme colour selects the fallback, and a string that cannot be parsed leaves the
    // image's colour as it was.
    for (const auto& [name, colours] : parts)
        if (engine::Object* part = house->findChild(name))
            if (auto* img = part->getComponent<engine::Image>())
                img->color = engine::Color::parse(*colours.first ? colours.first : colours.second)
                                 .value_or(img->color);
}

// Shows the style on a preview or a tile: the right figure for its wearer, or the house.
void dressSlot(engine::Object* slot, const Style& s, bool fixed) {
    if (!slot) return;
    const std::pair<const char*, StyleWearerKind> figures[] = {{"Boy", StyleWearerKind::Milo},
                                                               {"Girl", StyleWearerKind::Pia}};
    for (const auto& [name, kind] : figures) {
        engine::Object* figure = slot->findChild(name);
        if (!figure) continue;
        figure->setActive(s.wearer == kind);
        // Only the figure that matches the style's wearer is dressed; the other has just been
        // hidden. Tiles pass fixed as true and also store the id in the wearer, while the preview
        // is only shown the style.
        if (auto* w = figure->getComponent<StyleWearer>(); w && s.wearer == kind) {
            if (fixed) w->style = s.id;
            w->Show(s.id);
        }
    }
    engine::Object* house = slot->findChild("House");
    if (house) house->setActive(s.wearer == StyleWearerKind::House);
    if (s.wearer == StyleWearerKind::House) paintHouse(house, s);
}

}  // namespace

void StyleShopPopup::onFirstFrame() {
    openTab(StyleWearerKind::Milo);
}

void StyleShopPopup::openTab(StyleWearerKind wearer) {
    // A preview taken back: the menu shows what is worn again.
    StyleWearer::ShowEverywhere(engine(), tab, "");
    // Changed only after the call above, which needs the old tab to know whose preview to end.
    tab = wearer;
    selected = StyleCatalog::worn(wearer).id;
    if (cueTxt) cueTxt->SetText("");
    const auto styles = StyleCatalog::of(wearer);
    for (int i = 0; i < kTiles && tiles; ++i) {
        engine::Object* tile = tiles->findChild("Tile" + std::to_string(i));
        if (!tile) continue;
        // With 5 styles, Tile0 to Tile4 are shown and dressed, and Tile5 to Tile7 are hidden.
        const bool used = i < static_cast<int>(styles.size());
        tile->setActive(used);
        if (used) dressSlot(tile, *styles[static_cast<std::size_t>(i)], true);
    }
    // Ends in UpdateUI, so the labels need no separate refresh here.
    showPreviews();
}

void StyleShopPopup::showPreviews() {
    const Style* s = StyleCatalog::find(selected);
    // An id the catalog does not know leaves the preview and the labels untouched.
    if (!s) return;
    dressSlot(preview.get(), *s, false);
    StyleWearer::ShowEverywhere(engine(), tab, selected);
    UpdateUI();
}

void StyleShopPopup::UpdateUI() {
    if (coinsTxt) coinsTxt->SetText(std::to_string(PreferenceHandler::coins()));
    const auto styles = StyleCatalog::of(tab);
    // Compared by address below, which relies on worn, of and find returning the same catalog
    // objects.
    const Style& worn = StyleCatalog::worn(tab);
    for (int i = 0; i < kTiles && tiles; ++i) {
        engine::Object* tile = tiles->findChild("Tile" + std::to_string(i));
        if (!tile || i >= static_cast<int>(styles.size())) continue;
        const Style& s = *styles[static_cast<std::size_t>(i)];
        setText(tile->findChild("Name"), s.name);
        // Worn is tested before owned, so the style in use reads WEARING rather than OWNED.
        setText(tile->findChild("Price"), &s == &worn                ? "WEARING"
                                          : StyleCatalog::owned(s) ? "OWNED"
                                                                   : std::to_string(s.price));
        if (engine::Object* mark = tile->findChild("Selected")) mark->setActive(selected == s.id);
    }
    if (tabs)
        for (const auto& [kind, name] : kStyleWearerKindNames)
            if (engine::Object* t = tabs->findChild(std::string(name) + "/Selected"))
                t->setActive(kind == tab);
    const Style* s = StyleCatalog::find(selected);
    if (!s || !actionTxt) return;
    // The first case that fits decides the button: worn, owned, too dear, affordable. For a price
    // of 200, a balance of 120 gives "Need 80 more coins", while exactly 200 gives "Buy for 200".
    engine::Color colour = kBuy;
    if (s == &worn) {
        actionTxt->SetText("Wearing");
        colour = kDone;
    } else if (StyleCatalog::owned(*s)) {
        actionTxt->SetText("Wear");
    } else if (PreferenceHandler::coins() < s->price) {
        actionTxt->SetText("Need " + std::to_string(s->price - PreferenceHandler::coins()) +
                           " more coins");
        colour = kRefused;
    } else {
        actionTxt->SetText("Buy for " + std::to_string(s->price));
    }
    if (actionImage) actionImage->color = colour;
}

void StyleShopPopup::Select(const std::string& styleId) {
    const Style* s = StyleCatalog::find(styleId);
    if (!s) return;
    // Has to come before the selection is set, because openTab resets it to the style worn on that
    // tab.
    if (s->wearer != tab) openTab(s->wearer);
    selected = s->id;
    // openTab clears the cue too, but it does not run when the style belongs to the current tab.
    if (cueTxt) cueTxt->SetText("");
    showPreviews();
}

void StyleShopPopup::Act() {
    const Style* s = StyleCatalog::find(selected);
    if (!s) return;
    // Doubles as the failure flag: it stays empty when the style is owned or the purchase
    // succeeds, and only then is the style worn.
    std::string cue;
    if (!StyleCatalog::owned(*s)) {
        switch (StyleCatalog::buy(s->id)) {
            case StyleCatalog::Result::Bought:
            // Already owned counts as success, so the style still gets put on.
            case StyleCatalog::Result::Owned:
                break;
            case StyleCatalog::Result::NotEnoughCoins:
                cue = "Not enough coins: " + std::string(s->name) + " costs " +
                      std::to_string(s->price) + ". Win levels to earn more!";
                break;
            case StyleCatalog::Result::NotSaved:
                cue = "Your purchase can't be saved right now. Nothing was spent.";
                break;
            case StyleCatalog::Result::Unknown:
                // Leaves at once, with the cue and labels as they were.
                return;
        }
    }
    // A style bought is put on at once.
    if (cue.empty()) StyleCatalog::wear(s->id);
    if (cueTxt) cueTxt->SetText(cue);
    // Redrawn after a refusal too; after a purchase it shows the new balance and the new button
    // text.
    UpdateUI();
}

void StyleShopPopup::OnButtonClick(const std::string& btnEvent) {
    ButtonClick::play();
    if (btnEvent == "close") return OnBackButtonPressed();
    if (btnEvent == "action") return Act();
    // A prefix test: "tab:" is followed by a wearer kind's name, and a name not in the table opens
    // nothing.
    if (btnEvent.rfind("tab:", 0) == 0) {
        for (const auto& [kind, name] : kStyleWearerKindNames)
            if (btnEvent.substr(4) == name) openTab(kind);
        return;
    }
    if (btnEvent.rfind("tile:", 0) == 0) {
        const auto styles = StyleCatalog::of(tab);
        // "tile:3" gives index 3 on the current tab. A negative number becomes a huge unsigned
        // value and fails the range check, while text that is not a number reads as 0, the first
        // tile.
        const std::size_t i = static_cast<std::size_t>(std::atoi(btnEvent.c_str() + 5));
        if (i < styles.size()) Select(styles[i]->id);
    }
}

// Ends the previews of all the wearer kinds in the table before the base class steps back, since
// that may destroy this popup. PopupBase::OnBackKey calls this virtual method, so its route out
// ends them as well.
void StyleShopPopup::OnBackButtonPressed() {
    for (const auto& [kind, name] : kStyleWearerKindNames)
        StyleWearer::ShowEverywhere(engine(), kind, "");
    PopupBase::OnBackButtonPressed();
}
