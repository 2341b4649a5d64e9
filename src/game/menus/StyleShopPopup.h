#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/PopupBase.h"
#include "game/store/StyleCatalog.h"

// The style shop (CUSTOMIZATION): a tab for Milo, Pia and the house; a tile for each style,
// showing it on the wearer; a large preview, which the menu's own figures follow while the shop
// is open; one button that buys, wears or says what is missing. A purchase the balance cannot
// pay is refused on the button and the line above it, in red.
//
// `tiles` holds Tile0..Tile7, each with Boy and Girl figures, a House picture (Roof, Walls,
// Wallpaper), Name, Price and Selected; `preview` holds Boy, Girl and House the same way.
class StyleShopPopup : public PopupBase {
public:
    engine::Ref<engine::Text> coinsTxt;
    engine::Ref<engine::Object> tiles;
    engine::Ref<engine::Object> preview;
    engine::Ref<engine::Object> tabs;
    engine::Ref<engine::Text> actionTxt;
    engine::Ref<engine::Image> actionImage;
    engine::Ref<engine::Text> cueTxt;

    StyleWearerKind tab = StyleWearerKind::Milo;
    std::string selected;

    // "tab:Milo", "tile:3", "action", "close".
    void OnButtonClick(const std::string& btnEvent);
    void UpdateUI() override;
    void OnBackButtonPressed() override;

    // What the action button does for the selected style.
    void Select(const std::string& styleId);
    void Act();

    void onFirstFrame() override;

private:
    void openTab(StyleWearerKind wearer);
    void showPreviews();
};
