// Every action and easing of the engine in one include.
#pragma once

#include "engine/action.h"
#include "engine/action_appearance.h"
#include "engine/action_composite.h"
#include "engine/action_ease.h"
#include "engine/action_instant.h"
#include "engine/action_interval.h"
#include "engine/action_manager.h"
#include "engine/action_transform.h"
