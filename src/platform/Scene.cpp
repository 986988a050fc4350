// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Scene.h"

#include <algorithm>

#include "platform/Drawable.h"

namespace platform {

// Owns the scene's objects and ends their lives in two steps. Destroying marks a subtree and moves
// it from liveCount_ to pendingFree_, and FreeDestroyed later drops the marked objects from the
// lists and releases them. In between, raw pointers in behaviours_ stay valid, so the loops here
// test destroyed_ before using an object.
Scene::~Scene() { Clear(); }

void Scene::Clear() {
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
    if (!(*it)->destroyed_) DestroyRecursive(it->get());
  FreeDestroyed();
}

SceneObject* Scene::CreateObject(const std::string& name) {
  objects_.push_back(std::make_unique<SceneObject>(this, name, nextSerial_++));
  ++liveCount_;
  return objects_.back().get();
}

void Scene::RegisterBehaviour(SceneObject* o) { behaviours_.push_back(o); }

void Scene::Destroy(SceneObject* object) {
  if (!object || object->destroyed_) return;
  // Only the root of the subtree is unlinked: its parent lives on and would otherwise keep a
  // dangling child pointer after the free.
  if (object->parent_) {
    auto& siblings = object->parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
    object->parent_ = nullptr;
  }
  DestroyRecursive(object);
}

void Scene::DestroyRecursive(SceneObject* o) {
  if (o->destroyed_) return;
  // Sets the flag before telling the components, so a call that comes back here for the same
  // object returns early and the counters change once.
  o->MarkDestroyed();
  --liveCount_;
  ++pendingFree_;
  // Children are destroyed with their parent; they keep their links until they are freed.
  const auto children = o->children_;
  for (auto* c : children) DestroyRecursive(c);
}

SceneObject* Scene::Find(const std::string& name) const {
  for (const auto& o : objects_)
    if (o && !o->destroyed_ && o->name_ == name) return o.get();
  return nullptr;
}

void Scene::RunBehaviours() {
  running_ = true;
  // Fixed before any Start runs: if there are 3 entries and a Start registers a fourth, both loops
  // still stop at 3. Indexing survives the reallocation that push_back may cause.
  const std::size_t count = behaviours_.size();
  for (std::size_t i = 0; i < count; ++i) {
    SceneObject* o = behaviours_[i];
    if (o->destroyed_ || !o->behaviour_ || o->behaviour_->started_) continue;
    o->behaviour_->started_ = true;
    o->behaviour_->Start();
  }
  for (std::size_t i = 0; i < count; ++i) {
    SceneObject* o = behaviours_[i];
    // Tested again, since an earlier step may have destroyed the object or replaced its behaviour
    // with one not yet started.
    if (o->destroyed_ || !o->behaviour_ || !o->behaviour_->started_) continue;
    o->behaviour_->Update();
  }
  running_ = false;
}

void Scene::FreeDestroyed() {
  if (pendingFree_ == 0) return;
  behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(),
                                   [](SceneObject* o) { return o->destroyed_; }),
                    behaviours_.end());
  // Detach the destroyed subtrees from each other first, so freeing order does not matter.
  for (auto& o : objects_)
    if (o->destroyed_) {
      o->children_.clear();
      o->parent_ = nullptr;
    }
  // Move the dead out before freeing: a destructor that destroys more objects must not touch
  // the vector while it is being compacted.
  std::vector<std::unique_ptr<SceneObject>> dead;
  // Stable, because Find and LiveObjects rely on creation order.
  auto keep = std::stable_partition(objects_.begin(), objects_.end(),
                                    [](const auto& o) { return !o->destroyed_; });
  for (auto it = keep; it != objects_.end(); ++it) dead.push_back(std::move(*it));
  objects_.erase(keep, objects_.end());
  // Reset before the destructors run, so objects they destroy are counted for the next call.
  pendingFree_ = 0;
  dead.clear();
}

std::vector<SceneObject*> Scene::LiveObjects() const {
  std::vector<SceneObject*> out;
  out.reserve(liveCount_);
  for (const auto& o : objects_)
    if (!o->destroyed_) out.push_back(o.get());
  return out;
}

}  // namespace platform

namespace platform {

void Scene::RegisterDrawable(Drawable* d) { drawables_.push_back(d); }

void Scene::UnregisterDrawable(Drawable* d) {
  auto it = std::find(drawables_.begin(), drawables_.end(), d);
  if (it == drawables_.end()) return;
  *it = drawables_.back();
  // The last entry has filled the gap, so the order of drawables_ is not kept.
  drawables_.pop_back();
}

}  // namespace platform
