#pragma once

#include "engine/core/Component.h"

// Carried by some particle effects in level data; it does nothing.
class PEDestoryTimed : public engine::Component {};
