// Horizontal alignment of the lines of a label inside its width.
#pragma once

namespace engine {

enum class TextAlignment { Left, Center, Right };

}  // namespace engine
