#pragma once

#include "engine/core/Component.h"

// Marks the figures standing on the main menu.
class MenuCharacter : public engine::Component {};
