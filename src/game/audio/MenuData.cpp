/*
 * Registers the state and its popup's name as fields.
 */
#include "game/audio/MenuData.h"

PH_STRUCT_DESCRIBE(MenuData) {
    b.field("state", &MenuData::state);
    b.field("popupName", &MenuData::popupName);
}
