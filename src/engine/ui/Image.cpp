/*
 * Turns spinning images each frame, converts between an image and its sprite art, and sets the
 * colour from text.
 */
#include "engine/ui/Image.h"

#include "engine/core/Engine.h"
#include "engine/util/Log.h"
#include "engine/core/Registry.h"

namespace engine {

void Image::setArt(const SpriteArt& a) {
    // applyArt and artOf receive the whole image, so they decide which fields an art covers.
    applyArt(*this, a);
}

SpriteArt Image::art() const {
    return artOf(*this);
}

void Image::onFrame() {
    if (spinSpeed == 0) return;
    Transform& t = transform();
    Vec3 e = t.localEulerAngles();
    // Subtracting turns clockwise, as positive angles are counter-clockwise: spinSpeed 90 over a
    // 0.5 second frame takes z from 0 to -45. Unscaled time keeps it turning when game time stops.
    e.z -= spinSpeed * engine().time().unscaledDeltaTime();
    t.setLocalEulerAngles(e);
}

void Image::SetColor(const std::string& hex) {
    // Text that does not parse leaves the old colour in place and logs the object's path.
    if (auto c = Color::parse(hex))
        color = *c;
    else
        Log::warning("Image on '" + object().path() + "': not a colour: " + hex);
}

PH_COMPONENT(Image) {
    t.field("color", &Image::color);
    t.field("shape", &Image::shape);
    t.field("cornerRadius", &Image::cornerRadius);
    t.field("outlineColor", &Image::outlineColor);
    t.field("outlineWidth", &Image::outlineWidth);
    t.field("thickness", &Image::thickness);
    t.field("points", &Image::points);
    t.field("fillMethod", &Image::fillMethod);
    t.field("fillAmount", &Image::fillAmount);
    t.field("fillOrigin", &Image::fillOrigin);
    t.field("fillClockwise", &Image::fillClockwise);
    t.field("raycastTarget", &Image::raycastTarget);
    t.field("spinSpeed", &Image::spinSpeed);
    t.op("SetFillAmount", &Image::SetFillAmount);
    t.op("SetColor", &Image::SetColor);
}

}  // namespace engine
