/*
 * On the first frame, turns the shared background index into a sprite's art and tint, after
 * bringing an index outside the list back to 0.
 */
#include "game/puzzle/ChangeHouseBG.h"

#include "game/core/Utilities.h"
#include "engine/core/Registry.h"

PH_COMPONENT(ChangeHouseBG) {
    t.field("_houseBackgrounds", &ChangeHouseBG::_houseBackgrounds);
    t.field("_renderer", &ChangeHouseBG::_renderer);
    t.field("spriteIndex", &ChangeHouseBG::spriteIndex);
}

void ChangeHouseBG::onFirstFrame() {
    ChangeBG();
}

void ChangeHouseBG::ChangeBG() {
    int n = Utilities::currentHouseBG;
    // With three backgrounds, 0 to 2 pass, while -1 or 3 is written back as 0 so that later
    // readers get the corrected index.
    if (n < 0 || static_cast<std::size_t>(n) >= _houseBackgrounds.size()) {
        Utilities::currentHouseBG = 0;
        n = 0;
    }
    spriteIndex = n;
    // With no backgrounds listed there is nothing to show, only the index to correct.
    if (_houseBackgrounds.empty() || !_renderer) return;
    const HouseBGData& bg = _houseBackgrounds[static_cast<std::size_t>(n)];
    _renderer->setArt(bg.img);
    _renderer->tint = bg.color;
}
