#pragma once
#include <glm/glm.hpp>

namespace pf {

// Linear RGBA, each channel 0..1.
using Color = glm::vec4;

namespace colors {
inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color black{0, 0, 0, 1};
inline constexpr Color clear{0, 0, 0, 0};
}  // namespace colors

}  // namespace pf
