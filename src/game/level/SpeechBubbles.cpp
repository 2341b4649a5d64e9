/*
 * Each frame onFrame() polls the dialogue voice, the AudioManagers and the LipSyncs for a line
 * that has just begun, and Say() turns its clip path into text, sizes the bubble and starts a
 * countdown. follow() then projects the speaker's head into canvas units, has place() choose a
 * rectangle when the old one no longer serves, and showPlacement() writes the transforms of the
 * bubble and its point. Placing works in the bubble's canvas units with y upwards, so screen
 * pixels are divided by the canvas scale first. hide() drops the speaker and placed_, so the next
 * line is placed from scratch.
 */
#include "game/level/SpeechBubbles.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClipRef.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/LipSync.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "game/level/SpeechLines.h"
#include "engine/device/Screen.h"
#include "engine/draw/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/util/Log.h"
#include "game/audio/AudioManager.h"
#include "game/audio/SoundsManager.h"
#include "game/core/Characters.h"
#include "game/core/GameStateManager.h"
#include "game/core/PlayerMoves.h"
#include "game/level/FeedbackEffects.h"
#include "game/level/LevelData.h"
#include "game/level/LevelSpawner.h"
#include "game/level/References.h"

PH_COMPONENT(SpeechBubbles) {
    t.field("bubble", &SpeechBubbles::bubble);
    t.field("bubbleText", &SpeechBubbles::bubbleText);
    t.field("tail", &SpeechBubbles::tail);
    t.field("linesPath", &SpeechBubbles::linesPath);
    t.field("minSeconds", &SpeechBubbles::minSeconds);
    t.field("headroom", &SpeechBubbles::headroom);
    t.field("keepClear", &SpeechBubbles::keepClear);
    t.field("clearance", &SpeechBubbles::clearance);
    t.field("replaceDistance", &SpeechBubbles::replaceDistance);
}

namespace {

// A dot before the last slash belongs to a folder, so "a.b/line" comes back whole while
// "Audio/x.ogg" becomes "Audio/x". Both the keys of lines_ and the lookups pass through here, so
// either may carry an extension.
std::string withoutExtension(const std::string& path) {
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    return path.substr(0, dot);
}

// False as well when there is no GameStateManager: onFrame() then starts no bubble and hides one
// that is showing.
bool inPlay() {
    return GameStateManager::Instance &&
           GameStateManager::Instance->GetCurrentGameState() == GameState::GAMEPLAY;
}

using Rect = engine::UiRect;

// Canvas units a bubble keeps from the screen's edges.
constexpr float kScreenMargin = 16;

// Rectangles that merely touch give 0. Both sides are tested before multiplying, as two negative
// gaps would make a positive area. {0,0,10,10} and {6,8,20,20} share 4 by 2, so 8.
float overlap(const Rect& a, const Rect& b) {
    const float w = std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin);
    const float h = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
    return w > 0 && h > 0 ? w * h : 0;
}

Rect around(engine::Vec2 center, engine::Vec2 size) {
    return {center.x - size.x / 2, center.y - size.y / 2, center.x + size.x / 2,
            center.y + size.y / 2};
}

Rect grown(Rect r, float by) {
    return {r.xMin - by, r.yMin - by, r.xMax + by, r.yMax + by};
}

// The first point replaces whatever r held, so the box never stretches to a starting value. A
// caller that passes any as true widens an existing box instead.
void include(Rect& r, engine::Vec2 p, bool& any) {
    if (!any) r = {p.x, p.y, p.x, p.y};
    r = {std::min(r.xMin, p.x), std::min(r.yMin, p.y), std::max(r.xMax, p.x),
         std::max(r.yMax, p.y)};
    any = true;
}

// The screen box of what a finger goes down on: its colliders' outlines, or its origin.
Rect screenBox(const engine::Object& o, const engine::Camera& cam) {
    Rect box;
    bool any = false;
    std::vector<engine::PhysicsShape> shapes;
    for (const engine::Collider* c : o.getComponents<engine::Collider>()) {
        if (!c->enabled()) continue;
        shapes.clear();
        c->shapes(shapes);
        for (const auto& shape : shapes) {
            // Circles and capsules have their points replaced by the four corners of their
            // bounding box; other shapes keep their own. All four are needed because the object
            // may be rotated, and two opposite corners would then no longer bound it.
            std::vector<engine::Vec2> corners = shape.points;
            const engine::Vec2 half = shape.type == engine::PhysicsShape::Type::Circle
                                          ? engine::Vec2{shape.radius, shape.radius}
                                          : shape.size / 2;
            if (shape.type == engine::PhysicsShape::Type::Circle ||
                shape.type == engine::PhysicsShape::Type::Capsule)
                corners = {shape.center - half, shape.center + half,
                           {shape.center.x - half.x, shape.center.y + half.y},
                           {shape.center.x + half.x, shape.center.y - half.y}};
            for (engine::Vec2 p : corners)
                include(box, cam.worldToScreen(o.transform().transformPoint({p.x, p.y, 0})), any);
        }
    }
    // A single point has no area, so it overlaps nothing until the caller grows it by the
    // clearance.
    if (!any) include(box, cam.worldToScreen(o.transform().position()), any);
    return box;
}

// A standing figure's core on the screen: a point just off its capsule's edge hides nobody.
Rect bodyBox(const engine::Object& figure, const engine::Camera& cam) {
    // Without a capsule the figure is taken to rise 1.6 units from its origin, the same height
    // follow() falls back on.
    float radius = 0.2f, bottom = 0, top = 1.6f;
    if (auto* body = figure.getComponent<engine::CapsuleCollider>()) {
        const engine::Vec3 s = figure.transform().localScale();
        // Half the radius counts: at scale 1 a radius of 0.4 gives a box 0.4 wide, not 0.8.
        radius = body->radius * s.x / 2;
        bottom = (body->offset.y - body->height / 2) * s.y;
        top = (body->offset.y + body->height / 2) * s.y;
    }
    const engine::Vec3 at = figure.transform().position();
    Rect r;
    bool any = false;
    // include() sorts the corners, so a figure mirrored by a negative x scale still gets an xMin
    // below its xMax.
    include(r, cam.worldToScreen(at + engine::Vec3{-radius, bottom, 0}), any);
    include(r, cam.worldToScreen(at + engine::Vec3{radius, top, 0}), any);
    return r;
}

// Screen pixels to canvas units: at scale 2 an x of 300 becomes 150. The scale must not be 0,
// which follow() rules out before placing.
Rect scaled(Rect r, float scale) {
    return {r.xMin / scale, r.yMin / scale, r.xMax / scale, r.yMax / scale};
}

}  // namespace

// True while UI lies under the pointer or the loading panel or overlay is showing. place() stores
// the answer in placedBlind_, and follow() asks again on later frames to place anew once it turns
// false. Without a spawner only the pointer counts.
bool SpeechBubbles::puzzleWaiting() const {
    // The pieces offer no moves while the finger cannot reach them.
    if (auto* input = engine::Input::of(engine()); input && input->isPointerOverUi()) return true;
    const LevelSpawner* spawner = References::Instance ? References::Instance->spawner.get() : nullptr;
    if (!spawner) return false;
    const auto shown = [](const engine::Ref<engine::Object>& o) { return o && o->activeInHierarchy(); };
    return shown(spawner->loadingPanel) || shown(spawner->OverlayObject);
}

// Builds twelve candidates in order of preference, three for each side of the head, pushes each
// one onto the canvas and scores it by the weighted area it covers. Only a smaller score replaces
// the best so far, so a tie goes to the earlier candidate.
SpeechBubbles::Placement SpeechBubbles::Place(engine::Vec2 head, engine::Vec2 size,
                                              engine::Vec2 canvas, float headroom,
                                              const std::vector<Keep>& keep) {
    using Tail = Placement::Tail;
    const float margin = kScreenMargin;
    // The point keeps this far from the bubble's corners.
    const float corner = 30;
    // A bubble 200 high may shift 70 up or down; one of 60 or less does not shift at all, and its
    // three candidates coincide.
    const float slideY = std::max(0.0f, size.y / 2 - corner);
    const float slideX = std::max(0.0f, size.x / 2 - corner);
    // Keeps the whole bubble inside the margin: 400 wide on a canvas of 1080, its centre stays
    // between 216 and 864. The outer std::max matters for a bubble too big for the canvas, since
    // std::clamp is undefined when its limits cross; such a bubble starts at the left or bottom
    // margin and runs over the far one.
    const auto within = [&](engine::Vec2 c) {
        const float hx = size.x / 2, hy = size.y / 2;
        return engine::Vec2{std::clamp(c.x, hx + margin, std::max(hx + margin, canvas.x - hx - margin)),
                            std::clamp(c.y, hy + margin, std::max(hy + margin, canvas.y - hy - margin))};
    };
    std::vector<Placement> options;
    const auto add = [&](engine::Vec2 center, Tail pointing) {
        Placement p;
        p.rect = around(within(center), size);
        p.tail = pointing;
        options.push_back(p);
    };
    const float y = head.y - 20;
    const auto beside = [&](bool leftOfSpeaker) {
        // With the head at x 700, headroom 70 and a bubble 400 wide, the left-hand centre is 430
        // and the bubble spans 230 to 630, which leaves 70 units for the point.
        const float x = leftOfSpeaker ? head.x - headroom - size.x / 2 : head.x + headroom + size.x / 2;
        const Tail pointing = leftOfSpeaker ? Tail::Right : Tail::Left;
        for (float dy : {0.0f, slideY, -slideY}) add({x, y + dy}, pointing);
    };
    // Beside the head, towards the middle of the screen, is where a reader looks first.
    const bool towardsLeft = head.x > canvas.x / 2;
    beside(towardsLeft);
    for (float dx : {0.0f, -slideX, slideX})
        add({head.x + dx, head.y + headroom + size.y / 2}, Tail::Bottom);
    beside(!towardsLeft);
    for (float dx : {0.0f, -slideX, slideX})
        add({head.x + dx, head.y - headroom - size.y / 2}, Tail::Top);

    Placement* best = nullptr;
    for (Placement& p : options) {
        for (const Keep& k : keep) p.covered += k.weight * overlap(p.rect, k.rect);
        // Pushed back onto the screen past its speaker, its point would aim away from her.
        const engine::Vec2 c = p.rect.center();
        // Take a head at x 100 and a bubble 400 wide: the left-hand candidate is pushed to a
        // centre of 216, so its right edge at 416 lies past the head and the test fails.
        const bool pointsAtHead =
            (p.tail == Tail::Right && p.rect.xMax < head.x) || (p.tail == Tail::Left && p.rect.xMin > head.x) ||
            (p.tail == Tail::Bottom && p.rect.yMin > head.y) || (p.tail == Tail::Top && p.rect.yMax < head.y);
        // The head may lie beyond the end of the point's slide, but by no more than half the
        // bubble. At 200 high that is 70 + 100, so 170 from the centre.
        const bool tailReaches = (p.tail == Tail::Right || p.tail == Tail::Left)
                                     ? std::abs(head.y - c.y) <= slideY + size.y / 2
                                     : std::abs(head.x - c.x) <= slideX + size.x / 2;
        // A penalty rather than a rejection, so there is still a result when no candidate aims
        // well. One thing of weight 1 adds at most the bubble's own area, so this weighs as much
        // as four of them hidden completely.
        if (!pointsAtHead || !tailReaches) p.covered += size.x * size.y * 4;
        if (!best || p.covered < best->covered) best = &p;
        // Later candidates could at best tie, and a tie would not replace this one.
        if (best->covered == 0) break;
    }
    return *best;
}

void SpeechBubbles::onFirstFrame() {
    hide();
}

void SpeechBubbles::loadLines() {
    // Set before reading, so a missing or broken file is tried and logged once and not again for
    // each line spoken.
    linesLoaded_ = true;
    std::vector<engine::DataError> errors;
    auto list = SpeechLines::load(engine().loader(), linesPath, errors);
    if (!list) {
        for (const auto& e : errors) engine::Log::warning(e.toString());
        engine::Log::warning("Speech bubbles: no line texts in " + linesPath);
        return;
    }
    // Entries without a file or a text are skipped, and of two entries for the same clip the later
    // one wins.
    for (const SpeechLine& line : list->lines)
        if (!line.file.empty() && !line.text.empty()) lines_[withoutExtension(line.file)] = line.text;
}

std::string SpeechBubbles::LineFor(const std::string& clipPath) {
    if (!linesLoaded_) loadLines();
    auto it = lines_.find(withoutExtension(clipPath));
    return it == lines_.end() ? std::string{} : it->second;
}

bool SpeechBubbles::showing() const {
    return bubble && bubble->object().activeSelf();
}

// A line without a text leaves a bubble that is already showing untouched; a line with one takes
// it over and restarts the countdown.
void SpeechBubbles::Say(engine::Object& speaker, const std::string& clipPath) {
    if (!FeedbackEffects::enabled || !bubble) return;
    const std::string text = LineFor(clipPath);
    if (text.empty()) return;
    if (bubbleText) {
        bubbleText->text = text;
        // Grows with the text, at about half the font size per character.
        const float perLine = std::max(8.0f, (bubble->size.x - 44) / (bubbleText->fontSize * 0.52f));
        // A bubble 500 wide at font size 40 fits (500 - 44) / 20.8, about 21.9 characters a line,
        // so a text of 60 takes 3 lines and a height of 3 * 40 * 1.22 + 36 = 182.4. size() counts
        // bytes, so accented letters can only make the estimate taller. The floor of 8 above keeps
        // a very narrow bubble from dividing by zero or less.
        const float lines = std::ceil(static_cast<float>(text.size()) / perLine);
        bubble->size.y = lines * bubbleText->fontSize * 1.22f + 36;
    }
    speaker_ = &speaker;
    // Forces a new choice even for the same speaker, because the bubble's height may have changed
    // with the text.
    placed_ = false;
    const double length = engine::AudioClipRef(clipPath).length(engine());
    // With the default minimum a clip of 4 seconds shows for 4.5, and one of 1 second for 2.5.
    left_ = std::max(minSeconds, static_cast<float>(length) + 0.5f);
    bubble->object().setActive(true);
    // Positions the bubble within this call, so a caller outside onFrame() does not leave it at
    // the last line's place until the next frame.
    follow();
}

// Climbs from the mouth itself to the nearest object with a capsule, which is also what follow()
// measures the head's height from. With none on the way up, the mouth serves as the speaker.
engine::Object& SpeechBubbles::speakerOf(engine::Object& mouth) {
    // The face may be a part of the body: the bubble goes over the whole character.
    for (engine::Object* o = &mouth; o; o = o->parent())
        if (o->getComponent<engine::CapsuleCollider>()) return *o;
    return mouth;
}

// The level's own teacher goes before the shared one in charactersList. Inactive ones are passed
// over, and null means the line gets no bubble.
engine::Object* SpeechBubbles::teacher() const {
    References* refs = References::Instance;
    if (!refs) return nullptr;
    // The older family brings its own Miss Grove.
    if (refs->spawner && refs->spawner->levelObject)
        if (auto* data = refs->spawner->levelObject->getComponent<LevelData>();
            data && data->teacherCharacter && data->teacherCharacter->activeInHierarchy())
            return data->teacherCharacter.get();
    const auto index = static_cast<std::size_t>(Characters::TEACHER);
    if (index < refs->charactersList.size()) {
        engine::Object* t = refs->charactersList[index].get();
        if (t && t->activeInHierarchy()) return t;
    }
    return nullptr;
}

// Each source is compared with what it was doing last frame, so a line is announced once, as it
// starts. When several start in one frame the last Say() with a text wins: lip-sync over helper,
// helper over dialogue voice.
void SpeechBubbles::onFrame() {
    // Miss Grove speaks through the sound manager's dialogue voice.
    engine::AudioSource* voice =
        SoundsManager::Instance ? SoundsManager::Instance->dialoguesAudioSource.get() : nullptr;
    const bool speaking = voice && voice->isPlaying();
    // A changed clip counts as a start too, for a line that cuts into another without a silent
    // frame between them.
    if (speaking && (!teacherWasSpeaking_ || voice->clip != teacherClip_) && inPlay())
        if (engine::Object* t = teacher()) Say(*t, voice->clip);
    // Remembered outside play as well, so a line begun there does not pop up late when play
    // resumes.
    teacherWasSpeaking_ = speaking;
    teacherClip_ = voice ? voice->clip : std::string{};

    // The older levels' helper says hers on a source of its own, or keeps quiet
    // when the sound is off: it counts its lines either way.
    std::map<const AudioManager*, int> said;
    for (AudioManager* helper : engine().liveComponents<AudioManager>()) {
        const auto was = linesHeard_.find(helper);
        // A helper not seen before counts from 0. If its count rose by several since the last
        // look, only its latest line is shown.
        const int before = was == linesHeard_.end() ? 0 : was->second;
        if (helper->teacherLinesSaid() != before && inPlay())
            if (engine::Object* t = teacher()) Say(*t, helper->lastTeacherLine());
        said[helper] = helper->teacherLinesSaid();
    }
    linesHeard_ = std::move(said);

    // Everyone else who talks does it with a moving mouth (the neighbour's lip-sync).
    std::map<const engine::LipSync*, bool> heard;
    for (engine::LipSync* lips : engine().liveComponents<engine::LipSync>()) {
        const bool talking = lips->isPlaying();
        const auto was = lipsSpeaking_.find(lips);
        // A mouth first seen while already talking counts as just starting.
        if (talking && (was == lipsSpeaking_.end() || !was->second) && inPlay())
            Say(speakerOf(lips->object()), lips->clip.path());
        heard[lips] = talking;
    }
    // Only the mouths still here, so a new one at a freed address starts afresh.
    lipsSpeaking_ = std::move(heard);

    if (!showing()) return;
    left_ -= engine().time().deltaTime();
    // A result screen ends the line as it stops the dialogue voice.
    if (left_ <= 0 || !speaker_ || !speaker_->activeInHierarchy() || !inPlay()) {
        hide();
        return;
    }
    follow();
}

// Called by Say() and then on each frame the bubble shows; without a main camera the bubble stays
// where it was.
void SpeechBubbles::follow() {
    engine::Camera* cam = engine::Camera::main(engine());
    if (!cam || !speaker_ || !bubble) return;
    // The top of the body's capsule stands for the head.
    float height = 1.6f;
    // A capsule with offset.y 0.9 and height 1.8 on a figure scaled by 0.5 puts the head 0.9 above
    // the origin.
    if (auto* body = speaker_->getComponent<engine::CapsuleCollider>())
        height = (body->offset.y + body->height / 2) * speaker_->transform().localScale().y;
    const engine::Vec2 screen = engine::Screen::size();
    float scale = 1;
    // The nearest canvas upwards from the bubble sets the scale; without one, canvas units equal
    // screen pixels.
    for (engine::Object* o = &bubble->object(); o; o = o->parent())
        if (auto* canvas = o->getComponent<engine::Canvas>()) {
            scale = canvas->scaleFor(screen);
            break;
        }
    if (scale <= 0) return;
    const engine::Vec2 head =
        cam->worldToScreen(speaker_->transform().position() + engine::Vec3{0, height, 0}) / scale;
    // Placed once a line, not every frame: again only when the speaker has walked
    // off, or when the puzzle opens its moves after the level's overlay.
    const engine::Vec2 canvasSize = screen / scale;
    // The blind case fires once, as place() then stores placedBlind_ as false.
    if (!placed_ || (head - placedHead_).length() > replaceDistance ||
        (placedBlind_ && !puzzleWaiting()))
        place(head, scale, canvasSize);
    showPlacement(head, canvasSize);
}

// Gathered anew for each placing. Weight 1 marks what place() counts as hidden; the speaker, at
// 0.5, only sways the choice between candidates.
std::vector<SpeechBubbles::Keep> SpeechBubbles::thingsToKeepClear(float scale) const {
    std::vector<Keep> keep;
    const engine::Vec2 screen = engine::Screen::size();
    for (const auto& widget : keepClear) {
        if (!widget || !widget->activeInHierarchy()) continue;
        const auto frame = engine::RectTransform::frameOf(*widget, screen);
        const auto* canvas = widget->getComponentInParent<engine::Canvas>();
        if (!frame || !canvas) continue;
        // Its canvas may scale otherwise than the bubble's: meet on the screen.
        const float factor = canvas->scaleFor(screen) / scale;
        Rect r;
        bool any = false;
        // Corners go to the widget's own canvas and then by factor to the bubble's. With scales of
        // 1.5 and 1.2 the factor is 1.25, so an x of 400 becomes 500.
        for (engine::Vec2 p : {engine::Vec2{frame->rect.xMin, frame->rect.yMin},
                               engine::Vec2{frame->rect.xMax, frame->rect.yMax},
                               engine::Vec2{frame->rect.xMin, frame->rect.yMax},
                               engine::Vec2{frame->rect.xMax, frame->rect.yMin}})
            include(r, frame->toCanvas(p) * factor, any);
        keep.push_back({grown(r, clearance)});
    }
    engine::Camera* cam = engine::Camera::main(engine());
    if (!cam) return keep;
    for (PlayerMoves* source : engine().findComponents<PlayerMoves>()) {
        // The cast reaches the component behind the moves for its enabled flag; the moves of a
        // disabled one are left out.
        auto* component = dynamic_cast<engine::Component*>(source);
        if (component && !component->enabled()) continue;
        for (const PlayerMove& move : source->playerMoves()) {
            if (!move.target || !move.target->activeInHierarchy()) continue;
            Rect r = screenBox(*move.target, *cam);
            // A drag needs the way to where the finger lets go.
            if (move.kind == PlayerMove::Kind::Drag) {
                // Starts true so that the drop point widens the piece's box instead of replacing
                // it.
                bool any = true;
                include(r, cam->worldToScreen(move.dragTo), any);
            }
            // Scaled first and grown after, since the clearance is in canvas units: grown first at
            // scale 2, 24 would shrink to 12.
            keep.push_back({grown(scaled(r, scale), clearance)});
        }
    }
    // The speaker stays in view too, though a hidden pin matters more.
    if (speaker_) keep.push_back({scaled(bodyBox(*speaker_, *cam), scale), 0.5f});
    // The others in the level are what the prank is about: Milo, Pia, the gorilla.
    if (References::Instance)
        for (const auto& figure : References::Instance->charactersList)
            if (figure && figure.get() != speaker_.get() && figure->activeInHierarchy())
                keep.push_back({grown(scaled(bodyBox(*figure, *cam), scale), clearance)});
    return keep;
}

void SpeechBubbles::place(engine::Vec2 head, float scale, engine::Vec2 canvasSize) {
    const std::vector<Keep> keep = thingsToKeepClear(scale);
    const bool blind = puzzleWaiting();
    // Once the moves are known, a place that already hides none of them stays put.
    bool keepCurrent = placed_ && placedBlind_ && !blind &&
                       (head - placedHead_).length() <= replaceDistance;
    // The speaker's own half-weight box does not drive out a place that is otherwise clear.
    if (keepCurrent)
        for (const Keep& k : keep)
            if (k.weight >= 1 && overlap(placement_.rect, k.rect) > 0) keepCurrent = false;
    // When the place is kept, placedHead_ must keep its value too, because showPlacement() shifts
    // placement_ by the head's move since then.
    if (!keepCurrent) {
        placement_ = Place(head, bubble->size, canvasSize, headroom, keep);
        placedHead_ = head;
        // For whoever lays out a level: say when no place left the puzzle in view.
        float hidden = 0;
        for (const Keep& k : keep)
            if (k.weight >= 1) hidden += overlap(placement_.rect, k.rect);
        // Held back while the puzzle waits, as its moves may not be known yet; the placing that
        // follows reports instead.
        if (hidden > 0 && !blind)
            engine::Log::info("Speech bubble: no clear place by " + speaker_->name() + "; it hides " +
                              std::to_string(static_cast<int>(hidden)) + " canvas units of moves or HUD");
    }
    placed_ = true;
    placedBlind_ = blind;
}

// Shifts a copy and leaves placement_ alone, so the offset is measured from the chosen place each
// time and never adds up over frames.
void SpeechBubbles::showPlacement(engine::Vec2 head, engine::Vec2 canvasSize) {
    using Tail = Placement::Tail;
    // Between placements it walks along with the speaker, on the screen.
    const engine::Vec2 moved = head - placedHead_;
    const Rect& at = placement_.rect;
    // The limits always enclose 0, so the clamp stays valid even for a bubble already over the
    // margin, which simply cannot go further out. With xMin at 100 it may move at most 84 to the
    // left.
    const float dx = std::clamp(moved.x, std::min(0.0f, kScreenMargin - at.xMin),
                                std::max(0.0f, canvasSize.x - kScreenMargin - at.xMax));
    const float dy = std::clamp(moved.y, std::min(0.0f, kScreenMargin - at.yMin),
                                std::max(0.0f, canvasSize.y - kScreenMargin - at.yMax));
    const Rect r{at.xMin + dx, at.yMin + dy, at.xMax + dx, at.yMax + dy};
    // Anchored at the parent's lower left corner by its own centre, so a canvas position can be
    // written in directly.
    bubble->anchorMin = bubble->anchorMax = {0, 0};
    bubble->pivot = {0.5f, 0.5f};
    bubble->anchoredPosition = r.center();
    if (!tail) return;
    // The point slides along its edge to stay aimed at the speaker as she shifts.
    const engine::Vec2 c = r.center();
    // The 30 has to match corner in Place(). A bubble 200 high lets the point slide 70 from the
    // middle, and a head beyond that leaves it at the end of its slide.
    const float alongY = std::clamp(head.y - c.y, -std::max(0.0f, r.height() / 2 - 30),
                                    std::max(0.0f, r.height() / 2 - 30));
    const float alongX = std::clamp(head.x - c.x, -std::max(0.0f, r.width() / 2 - 30),
                                    std::max(0.0f, r.width() / 2 - 30));
    std::vector<engine::Vec2> points;
    // Each case fixes the point to the middle of one edge, facing outwards and sunk 4 units into
    // the bubble so the two overlap. The points form a triangle in fractions of the tail's
    // rectangle, with the tip last.
    switch (placement_.tail) {
    case Tail::Right:
        tail->anchorMin = tail->anchorMax = {1, 0.5f};
        tail->pivot = {0, 0.5f};
        tail->anchoredPosition = {-4, alongY};
        points = {{0, 0}, {0, 1}, {1, 0.5f}};
        break;
    case Tail::Left:
        tail->anchorMin = tail->anchorMax = {0, 0.5f};
        tail->pivot = {1, 0.5f};
        tail->anchoredPosition = {4, alongY};
        points = {{1, 0}, {1, 1}, {0, 0.5f}};
        break;
    case Tail::Bottom:
        tail->anchorMin = tail->anchorMax = {0.5f, 0};
        tail->pivot = {0.5f, 1};
        tail->anchoredPosition = {alongX, 4};
        points = {{0, 1}, {1, 1}, {0.5f, 0}};
        break;
    case Tail::Top:
        tail->anchorMin = tail->anchorMax = {0.5f, 1};
        tail->pivot = {0.5f, 0};
        tail->anchoredPosition = {alongX, -4};
        points = {{0, 0}, {1, 0}, {0.5f, 1}};
        break;
    }
    if (auto* image = tail->object().getComponent<engine::Image>()) image->points = points;
}

// Also drops the speaker, so speaker() answers null once the line is over.
void SpeechBubbles::hide() {
    if (bubble && bubble->object().activeSelf()) bubble->object().setActive(false);
    speaker_.reset();
    left_ = 0;
    placed_ = false;
}
