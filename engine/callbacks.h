// The selector types and helper macros live with Ref; this header exists so code that only needs
// callbacks can say so.
#pragma once

#include "engine/ref.h"
