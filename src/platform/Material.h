// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A named colour that multiplies the pictures drawn with it. Sprites either own a material or
// share one, so that a single colour change fades many sprites at once.
#include <memory>
#include <string>

namespace platform {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

class Material {
 public:
  explicit Material(std::string name, Color color = {}) : name_(std::move(name)), color_(color) {}
  const std::string& Name() const { return name_; }
  const Color& GetColor() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(name_, color_); }

 private:
  std::string name_;
  Color color_;
};

}  // namespace platform
