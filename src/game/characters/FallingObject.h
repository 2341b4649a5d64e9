/*
 * Declares the abstract base of falling props: the shared state sits here, and concrete classes
 * supply the behaviour.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/util/EnumNames.h"

class Character;

// A household prop that falls through a level; collectors catch it by objID.
class FallingObject : public engine::Component {
public:
    enum class Objects { other = 0, beehive = 1, banana = 2, rocks = 3 };

    Objects objectType = Objects::other;
    bool isHandItem = false;
    engine::Ref<Character> hitCharacter;
    int objID = 0;
    bool isWin = false;

    // A derived class that leaves either of these two undefined stays abstract and cannot be
    // created.
    virtual void Action() = 0;
    virtual void Reaction() = 0;
};

template <>
struct engine::EnumNames<FallingObject::Objects> {
    // Holds one pair per enumerator; a new kind needs a pair and a larger count.
    static constexpr std::array<std::pair<FallingObject::Objects, std::string_view>, 4> values{{
        {FallingObject::Objects::other, "other"},
        {FallingObject::Objects::beehive, "beehive"},
        {FallingObject::Objects::banana, "banana"},
        {FallingObject::Objects::rocks, "rocks"},
    }};
};
