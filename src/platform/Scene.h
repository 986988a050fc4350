// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Owns every scene object. Runs the start and per-frame steps of behaviours in creation order.
// Destroying an object detaches and disables it (and its subtree) at once; the memory is freed
// at the end of the frame, so code still running on it finishes safely.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/SceneObject.h"

namespace platform {

class Drawable;

class Scene {
 public:
  Scene() = default;
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  SceneObject* CreateObject(const std::string& name);
  void Destroy(SceneObject* object);
  // The first live object with this name, searched in creation order.
  SceneObject* Find(const std::string& name) const;

  // Start steps of behaviours that have not started, then per-frame steps of all started ones.
  // Objects created during the pass start in the next frame.
  void RunBehaviours();
  // Frees the objects destroyed since the last call.
  void FreeDestroyed();
  // Destroys and frees every object (engine shutdown).
  void Clear();

  // Live objects in creation order (for the tree dump and tests).
  std::vector<SceneObject*> LiveObjects() const;
  std::size_t LiveCount() const { return liveCount_; }
  std::size_t PendingFreeCount() const { return pendingFree_; }

  // Everything that draws, registered by the drawables themselves while they are alive.
  const std::vector<Drawable*>& Drawables() const { return drawables_; }
  void RegisterDrawable(Drawable* d);
  void UnregisterDrawable(Drawable* d);

 private:
  friend class SceneObject;
  void RegisterBehaviour(SceneObject* o);
  void DestroyRecursive(SceneObject* o);

  std::vector<std::unique_ptr<SceneObject>> objects_;   // creation order
  std::vector<SceneObject*> behaviours_;                 // creation order of behaviours
  std::vector<Drawable*> drawables_;
  std::uint64_t nextSerial_ = 1;
  std::size_t liveCount_ = 0;
  std::size_t pendingFree_ = 0;
  bool running_ = false;
};

}  // namespace platform
