/*
 * Binds the level record's fields to the names used in level data, and looks up the main camera at
 * the first frame.
 */
#include "game/level/LevelData.h"

#include "engine/core/Registry.h"

PH_COMPONENT(LevelData) {
    t.field("levelName", &LevelData::levelName);
    t.field("objectiveText", &LevelData::objectiveText);
    t.field("timelineCam", &LevelData::timelineCam);
    t.field("teacherCharacter", &LevelData::teacherCharacter);
    t.field("Milo", &LevelData::Milo);
    t.field("Pia", &LevelData::Pia);
    t.field("objectToHide", &LevelData::objectToHide);
    t.field("levelCompleteEffect", &LevelData::levelCompleteEffect);
    t.field("prankPoint", &LevelData::prankPoint);
    t.field("levelPins", &LevelData::levelPins);
    t.field("isTeacherEndpointRight", &LevelData::isTeacherEndpointRight);
    t.field("panelShowTime", &LevelData::panelShowTime);
    t.field("targetplayer", &LevelData::targetplayer);
    t.field("intendedSolutions", &LevelData::intendedSolutions);
}

void LevelData::onFirstFrame() {
    // mainCam is absent from the field list above, so it stays unset until this lookup, and code
    // that runs earlier cannot rely on it.
    mainCam = engine::Camera::main(engine());
}
