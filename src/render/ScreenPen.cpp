/*
 * Translates shapes and text from logical coordinates with y up into target pixels and passes them
 * to the painter. Both text methods render at a bucket size and scale to the wanted one, but the
 * first fits a single centred line while the other wraps and reports the height it used.
 */
#include "render/ScreenPen.h"

#include <SDL.h>

#include <algorithm>

#include "render/FontCache.h"
#include "render/Painter.h"

namespace engine {

void ScreenPen::rect(const UiRect& r, float radius, const Color& c) {
    // The flip in y makes the logical top left (xMin, yMax) the top left on the target.
    Vec2 a = lb_.toTarget({r.xMin, r.yMax}), b = lb_.toTarget({r.xMax, r.yMin});
    float k = radius * lb_.scale;
    if (k > 0)
        p_.fillRoundedRect(a.x, a.y, b.x, b.y, k, k, c);
    else
        p_.fillRect(a.x, a.y, b.x, b.y, c);
}

void ScreenPen::disc(Vec2 centre, float radius, const Color& c) {
    Vec2 a = lb_.toTarget({centre.x - radius, centre.y + radius});
    Vec2 b = lb_.toTarget({centre.x + radius, centre.y - radius});
    p_.fillEllipse(a.x, a.y, b.x, b.y, c);
}

void ScreenPen::segment(Vec2 a, Vec2 b, float radius, const Color& c) {
    p_.fillSegment(lb_.toTarget(a), lb_.toTarget(b), radius * lb_.scale, c);
}

void ScreenPen::text(const std::string& s, bool bold, float size, Vec2 at, float maxWidth,
                     const Color& c) {
    FontCache& fonts = p_.fonts();
    float want = size * lb_.scale;
    if (s.empty() || !fonts.available() || want < 1) return;
    int bucket = FontCache::bucket(want);
    float ratio = want / static_cast<float>(bucket);
    const FontCache::Line* l = fonts.line(s, bold, bucket);
    if (!l) return;
    float w = static_cast<float>(l->width) * ratio, h = static_cast<float>(l->height) * ratio;
    float fit = maxWidth * lb_.scale;
    // Too wide a line shrinks in both directions: 300 by 30 in a room of 200 becomes 200 by 20.
    // The height goes first because it needs the old width.
    if (w > fit && w > 0) {
        h *= fit / w;
        w = fit;
    }
    Vec2 t = lb_.toTarget(at);
    p_.drawTexture(l->texture, SDL_FRect{t.x - w / 2, t.y - h / 2, w, h}, c);
}

float ScreenPen::paragraph(const std::string& s, bool bold, float size, const UiRect& box,
                           bool centred, const Color& c) {
    FontCache& fonts = p_.fonts();
    float want = size * lb_.scale;
    if (s.empty() || !fonts.available() || want < 1) return 0;
    int bucket = FontCache::bucket(want);
    float ratio = want / static_cast<float>(bucket);
    float width = box.width() * lb_.scale;
    float lineHeight = static_cast<float>(fonts.lineHeight(bold, bucket)) * ratio;
    Vec2 top = lb_.toTarget({box.xMin, box.yMax});
    float y = top.y;
    for (const std::string& lineText : fonts.layout(s, bold, bucket, width / ratio, true)) {
        if (const FontCache::Line* l = fonts.line(lineText, bold, bucket)) {
            // Caps the width alone; the height stays as it is.
            float w = std::min(static_cast<float>(l->width) * ratio, width);
            float h = static_cast<float>(l->height) * ratio;
            float x = centred ? top.x + (width - w) / 2 : top.x;
            p_.drawTexture(l->texture, SDL_FRect{x, y, w, h}, c);
        }
        // Runs even when a line has no texture, so blank lines keep their space.
        y += lineHeight;
    }
    // Back in logical units, so a caller can place the next block below this one.
    return (y - top.y) / lb_.scale;
}

}  // namespace engine
