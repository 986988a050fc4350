// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A weak reference to a game object: it reads null once the object's scene object has been
// destroyed, so a screen's parts, a world's lists and delegates never dangle.
#include <memory>

#include "platform/SceneObject.h"

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: reads like a pointer
  Ref(T* p) { Reset(p); }  // NOLINT: reads like a pointer
  template <class U>
  Ref(const Ref<U>& o) { Reset(o.Get()); }  // NOLINT
  Ref& operator=(T* p) {
    Reset(p);
    return *this;
  }
  Ref& operator=(std::nullptr_t) {
    Reset(nullptr);
    return *this;
  }

  T* Get() const { return cell_ && *cell_ ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  operator T*() const { return Get(); }  // NOLINT: reads like a pointer

 private:
  void Reset(T* p) {
    ptr_ = p;
    platform::SceneObject* so = p ? p->Owner() : nullptr;
    cell_ = so ? so->AliveCell() : nullptr;
    if (p && !so) cell_.reset(), ptr_ = nullptr;
  }
  std::shared_ptr<platform::SceneObject*> cell_;
  T* ptr_ = nullptr;
};
