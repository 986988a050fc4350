// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An orthographic camera: it looks down the z axis at its object's position; the visible
// height is twice the orthographic size, in scene units.
#include "platform/Component.h"
#include "platform/Material.h"

namespace platform {

class Camera : public Component {
 public:
  float orthographicSize = 5.0f;
  Color background{0, 0, 0, 1};
};

}  // namespace platform
