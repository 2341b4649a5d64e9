/*
 * Records the physics contacts and pointer events that reach an object, both as short strings for
 * easy counting and as the full event values. The hooks funnel into three private helpers: note()
 * stores a contact, enter() does the same and then calls onEnter, and point() stores a pointer
 * event.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

// Writes down every contact and pointer hook its object receives, as
// "kind:what:other" (for example "2D:triggerEnter:Ball"), and can act in a hook.
class ContactProbe : public engine::Component {
public:
    // Shared by contacts and pointer events, in order of arrival. Pointer entries are the bare
    // word, such as "pressed", so an index here matches one in contacts only while no pointer
    // event has come in.
    std::vector<std::string> seen;
    std::vector<engine::Contact> contacts;
    std::vector<engine::PointerEvent> pointer;
    std::function<void(const engine::Contact&)> onEnter;

    // Matches the whole entry, including the other object's name.
    int count(const std::string& entry) const {
        int n = 0;
        for (auto& s : seen) n += s == entry;
        return n;
    }

    void onTriggerEntered2D(const engine::Contact& c) override { enter("2D:triggerEnter", c); }
    void onTriggerExited2D(const engine::Contact& c) override { note("2D:triggerExit", c); }
    void onCollisionEntered2D(const engine::Contact& c) override { enter("2D:collisionEnter", c); }
    void onCollisionExited2D(const engine::Contact& c) override { note("2D:collisionExit", c); }
    void onTriggerEntered3D(const engine::Contact& c) override { enter("3D:triggerEnter", c); }
    void onTriggerExited3D(const engine::Contact& c) override { note("3D:triggerExit", c); }
    void onCollisionEntered3D(const engine::Contact& c) override { enter("3D:collisionEnter", c); }
    void onCollisionExited3D(const engine::Contact& c) override { note("3D:collisionExit", c); }
    void onPointerPressed(const engine::PointerEvent& e) override { point("pressed", e); }
    void onPointerDragged(const engine::PointerEvent& e) override { point("dragged", e); }
    void onPointerReleased(const engine::PointerEvent& e) override { point("released", e); }

private:
    void note(const std::string& what, const engine::Contact& c) {
        // A contact without another object is written with "?", as in "2D:triggerExit:?".
        seen.push_back(what + ":" + (c.other ? c.other->name() : "?"));
        contacts.push_back(c);
    }
    void enter(const std::string& what, const engine::Contact& c) {
        note(what, c);
        // Runs after the contact is stored, so the callback already finds it in seen, and contacts
        // it sets off are listed after it.
        if (onEnter) onEnter(c);
    }
    void point(const std::string& what, const engine::PointerEvent& e) {
        seen.push_back(what);
        pointer.push_back(e);
    }
};
