#include "game/level/SpeechBubbles.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClipRef.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/LipSync.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/device/Screen.h"
#include "engine/draw/Camera.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/util/Log.h"
#include "game/audio/SoundsManager.h"
#include "game/core/Characters.h"
#include "game/core/GameStateManager.h"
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
}

namespace {

std::string withoutExtension(const std::string& path) {
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    return path.substr(0, dot);
}

bool inPlay() {
    return GameStateManager::Instance &&
           GameStateManager::Instance->GetCurrentGameState() == GameState::GAMEPLAY;
}

}  // namespace

void SpeechBubbles::onFirstFrame() {
    hide();
}

void SpeechBubbles::loadLines() {
    linesLoaded_ = true;
    std::vector<engine::DataError> errors;
    const nlohmann::json* doc = engine().loader().document(linesPath, errors);
    if (!doc || !doc->is_object() || !doc->contains("lines") || !(*doc)["lines"].is_array()) {
        engine::Log::warning("Speech bubbles: no line texts in " + linesPath);
        return;
    }
    for (const auto& line : (*doc)["lines"])
        if (line.is_object() && line.value("file", "").size() && line.value("text", "").size())
            lines_[withoutExtension(line.value("file", ""))] = line.value("text", "");
}

std::string SpeechBubbles::LineFor(const std::string& clipPath) {
    if (!linesLoaded_) loadLines();
    auto it = lines_.find(withoutExtension(clipPath));
    return it == lines_.end() ? std::string{} : it->second;
}

bool SpeechBubbles::showing() const {
    return bubble && bubble->object().activeSelf();
}

void SpeechBubbles::Say(engine::Object& speaker, const std::string& clipPath) {
    if (!FeedbackEffects::enabled || !bubble) return;
    const std::string text = LineFor(clipPath);
    if (text.empty()) return;
    if (bubbleText) {
        bubbleText->text = text;
        // Grows with the text, at about half the font size per character.
        const float perLine = std::max(8.0f, (bubble->size.x - 44) / (bubbleText->fontSize * 0.52f));
        const float lines = std::ceil(static_cast<float>(text.size()) / perLine);
        bubble->size.y = lines * bubbleText->fontSize * 1.22f + 36;
    }
    speaker_ = &speaker;
    const double length = engine::AudioClipRef(clipPath).length(engine());
    left_ = std::max(minSeconds, static_cast<float>(length) + 0.5f);
    bubble->object().setActive(true);
    follow();
}

engine::Object& SpeechBubbles::speakerOf(engine::Object& mouth) {
    // The face may be a part of the body: the bubble goes over the whole character.
    for (engine::Object* o = &mouth; o; o = o->parent())
        if (o->getComponent<engine::CapsuleCollider>()) return *o;
    return mouth;
}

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

void SpeechBubbles::onFrame() {
    // Miss Grove speaks through the sound manager's dialogue voice.
    engine::AudioSource* voice =
        SoundsManager::Instance ? SoundsManager::Instance->dialoguesAudioSource.get() : nullptr;
    const bool speaking = voice && voice->isPlaying();
    if (speaking && (!teacherWasSpeaking_ || voice->clip != teacherClip_) && inPlay())
        if (engine::Object* t = teacher()) Say(*t, voice->clip);
    teacherWasSpeaking_ = speaking;
    teacherClip_ = voice ? voice->clip : std::string{};

    // Everyone else who talks does it with a moving mouth (the neighbour's lip-sync).
    std::map<const engine::LipSync*, bool> heard;
    for (engine::LipSync* lips : engine().findComponents<engine::LipSync>()) {
        const bool talking = lips->isPlaying();
        const auto was = lipsSpeaking_.find(lips);
        if (talking && (was == lipsSpeaking_.end() || !was->second) && inPlay())
            Say(speakerOf(lips->object()), lips->clip.path());
        heard[lips] = talking;
    }
    // Only the mouths still here, so a new one at a freed address starts afresh.
    lipsSpeaking_ = std::move(heard);

    if (!showing()) return;
    left_ -= engine().time().deltaTime();
    if (left_ <= 0 || !speaker_ || !speaker_->activeInHierarchy()) {
        hide();
        return;
    }
    follow();
}

void SpeechBubbles::follow() {
    engine::Camera* cam = engine::Camera::main(engine());
    if (!cam || !speaker_ || !bubble) return;
    // The top of the body's capsule stands for the head.
    float height = 1.6f;
    if (auto* body = speaker_->getComponent<engine::CapsuleCollider>())
        height = (body->offset.y + body->height / 2) * speaker_->transform().localScale().y;
    const engine::Vec2 head =
        cam->worldToScreen(speaker_->transform().position() + engine::Vec3{0, height, 0});
    const engine::Vec2 screen = engine::Screen::size();
    float scale = 1;
    for (engine::Object* o = &bubble->object(); o; o = o->parent())
        if (auto* canvas = o->getComponent<engine::Canvas>()) {
            scale = canvas->scaleFor(screen);
            break;
        }
    if (scale <= 0) return;
    const engine::Vec2 canvasSize{screen.x / scale, screen.y / scale};
    const engine::Vec2 at{head.x / scale, head.y / scale};
    // Beside the head, towards the middle of the screen: above it are the pins
    // and props the player is looking at.
    const bool leftOfSpeaker = at.x > canvasSize.x / 2;
    const float width = bubble->size.x, margin = 16;
    bubble->anchorMin = bubble->anchorMax = {0, 0};
    bubble->pivot = {leftOfSpeaker ? 1.0f : 0.0f, 0.5f};
    float x = leftOfSpeaker ? at.x - headroom : at.x + headroom;
    x = leftOfSpeaker ? std::max(x, width + margin) : std::min(x, canvasSize.x - width - margin);
    const float halfHeight = bubble->size.y / 2;
    const float y = std::clamp(at.y - 20, halfHeight + margin,
                               std::max(halfHeight + margin, canvasSize.y - 280 - halfHeight));
    bubble->anchoredPosition = {x, y};
    if (tail) {
        tail->anchorMin = tail->anchorMax = {leftOfSpeaker ? 1.0f : 0.0f, 0.5f};
        tail->pivot = {leftOfSpeaker ? 0.0f : 1.0f, 0.5f};
        tail->anchoredPosition = {leftOfSpeaker ? -4.0f : 4.0f, 0};
        if (auto* image = tail->object().getComponent<engine::Image>())
            image->points = leftOfSpeaker
                                ? std::vector<engine::Vec2>{{0, 0}, {0, 1}, {1, 0.5f}}
                                : std::vector<engine::Vec2>{{1, 0}, {1, 1}, {0, 0.5f}};
    }
}

void SpeechBubbles::hide() {
    if (bubble && bubble->object().activeSelf()) bubble->object().setActive(false);
    speaker_.reset();
    left_ = 0;
}
