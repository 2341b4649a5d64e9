/*
 * Describes the fields of Spot and the fields and operations of DataProbe by name. These strings
 * are what data refers to, so renaming a C++ member need not change them.
 */
#include "DataProbe.h"

PH_STRUCT_DESCRIBE(Spot) {
    b.field("mood", &Spot::mood);
    b.field("at", &Spot::at);
}

PH_COMPONENT(DataProbe) {
    t.field("target", &DataProbe::target);
    t.field("probe", &DataProbe::probe);
    t.field("objects", &DataProbe::objects);
    t.field("delays", &DataProbe::delays);
    t.field("mood", &DataProbe::mood);
    t.field("tint", &DataProbe::tint);
    t.field("where", &DataProbe::where);
    t.field("spots", &DataProbe::spots);
    t.field("onFire", &DataProbe::onFire);
    t.parallel({"objects", "delays"});
    t.op("Fire", &DataProbe::Fire);
    t.op("SetMood", &DataProbe::SetMood);
}
