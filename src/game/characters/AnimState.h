/*
 * Fixes the integers that select a character's animation and pairs each with its text for the
 * engine's enum lookup. Code passes the number to the animator, so the numbers have to agree with
 * the controllers, while the text serves lookups by name.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/util/EnumNames.h"

// Values of the characters' "State" animator parameter; the controllers map
// each to a clip, and the state names match these names.
enum class AnimState {
    // A request to change nothing: CharacterControl::setAnimatorStates returns on it before it
    // touches the animator or the current state.
    NoAnimation = -1,
    idle = 0,
    walk = 1,
    run = 2,
    // CharacterControl::MovePlayer sets this by itself while the ground probe finds nothing.
    fall = 3,
    catchAnim = 4,
    Win = 5,
    HitByFridge = 6,
    beesAttack = 7,
    fireTheMatch = 8,
    BouqueAnim = 9,
    cutCake = 10,
    bombBlast = 11,
    Slingshot_throw = 12,
    MiloFallonSpikeAnim = 13,
    MiloSlingShotAnim = 14,
    GorillaRoar = 15,
    GorillaEatBanana = 16,
    TeacherGiveBanana = 17,
    Fear = 18,
    TeacherSitAndWatchTV = 19,
    TeacherSitAndCry = 20,
    pickItemFromGround = 21,
    PiaCry = 22,
    RockDroponMissGrove = 23,
    MissGroveFlyAbove = 24,
    MiloCry = 25,
    MiloRunScaredofCrow = 26,
    TeacherAfterCrow = 27,
    TeacherHurtAndJump = 28,
    BeehivewallhitReaction = 29,
    HoldingGunIdle = 30,
    GunShoot = 31,
    BulletHitAndFall = 32,
    MissGroveSniffandFall = 33,
    GorillaHit = 34,
    // New states belong after this one. Inserting one earlier without explicit care for the
    // numbers would make the controllers play other clips for existing states.
    MiloScaredFromGhost = 35,
};

// 37 rows are the 36 states from 0 to 35 plus NoAnimation. Rows follow the values, shifted by one:
// idle, 0, is row 1 and MiloScaredFromGhost, 35, is row 36. A count larger than the rows would add
// nameless entries of value 0, which is idle.
inline constexpr std::array<std::pair<AnimState, std::string_view>, 37> kAnimStateNames{{
    {AnimState::NoAnimation, "NoAnimation"},
    {AnimState::idle, "idle"},
    {AnimState::walk, "walk"},
    {AnimState::run, "run"},
    {AnimState::fall, "fall"},
    {AnimState::catchAnim, "catchAnim"},
    {AnimState::Win, "Win"},
    {AnimState::HitByFridge, "HitByFridge"},
    {AnimState::beesAttack, "beesAttack"},
    {AnimState::fireTheMatch, "fireTheMatch"},
    {AnimState::BouqueAnim, "BouqueAnim"},
    {AnimState::cutCake, "cutCake"},
    {AnimState::bombBlast, "bombBlast"},
    {AnimState::Slingshot_throw, "Slingshot_throw"},
    {AnimState::MiloFallonSpikeAnim, "MiloFallonSpikeAnim"},
    {AnimState::MiloSlingShotAnim, "MiloSlingShotAnim"},
    {AnimState::GorillaRoar, "GorillaRoar"},
    {AnimState::GorillaEatBanana, "GorillaEatBanana"},
    {AnimState::TeacherGiveBanana, "TeacherGiveBanana"},
    {AnimState::Fear, "Fear"},
    {AnimState::TeacherSitAndWatchTV, "TeacherSitAndWatchTV"},
    {AnimState::TeacherSitAndCry, "TeacherSitAndCry"},
    {AnimState::pickItemFromGround, "pickItemFromGround"},
    {AnimState::PiaCry, "PiaCry"},
    {AnimState::RockDroponMissGrove, "RockDroponMissGrove"},
    {AnimState::MissGroveFlyAbove, "MissGroveFlyAbove"},
    {AnimState::MiloCry, "MiloCry"},
    {AnimState::MiloRunScaredofCrow, "MiloRunScaredofCrow"},
    {AnimState::TeacherAfterCrow, "TeacherAfterCrow"},
    {AnimState::TeacherHurtAndJump, "TeacherHurtAndJump"},
    {AnimState::BeehivewallhitReaction, "BeehivewallhitReaction"},
    {AnimState::HoldingGunIdle, "HoldingGunIdle"},
    {AnimState::GunShoot, "GunShoot"},
    {AnimState::BulletHitAndFall, "BulletHitAndFall"},
    {AnimState::MissGroveSniffandFall, "MissGroveSniffandFall"},
    {AnimState::GorillaHit, "GorillaHit"},
    {AnimState::MiloScaredFromGhost, "MiloScaredFromGhost"},
}};

template <>
struct engine::EnumNames<AnimState> {
    // A reference, so the lookup reads the table above and no second copy has to be kept in step.
    static constexpr const auto& values = kAnimStateNames;
};
