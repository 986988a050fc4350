// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Drawable.h"

#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace platform {

// Keeps a drawable registered with its scene from attachment until its owner is destroyed or its
// own destructor runs, whichever comes first.
Drawable::Drawable() = default;

Drawable::~Drawable() {
  if (registered_ && Owner() && Owner()->GetScene()) Owner()->GetScene()->UnregisterDrawable(this);
}

void Drawable::OnAttached() {
  if (Owner()->GetScene() && !Owner()->IsDestroyed()) {
    Owner()->GetScene()->RegisterDrawable(this);
    registered_ = true;
  }
}

void Drawable::OnOwnerDestroyed() {
  if (registered_) Owner()->GetScene()->UnregisterDrawable(this);
  // Cleared so the destructor, which runs later, does not unregister a second time.
  registered_ = false;
}

}  // namespace platform
