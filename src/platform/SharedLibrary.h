// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Libraries the game opens itself, on first use, instead of the dynamic linker at start.
#include <dlfcn.h>

#include <type_traits>

namespace platform {

// Sets `fn` to the function `name` of a library opened with dlopen; false (and `fn` null)
// when the library lacks it.
template <class Fn>
bool FindFunction(void* library, Fn& fn, const char* name) {
  fn = reinterpret_cast<std::remove_reference_t<Fn>>(dlsym(library, name));
  return fn != nullptr;
}

}  // namespace platform
