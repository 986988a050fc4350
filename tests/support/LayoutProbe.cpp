// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/LayoutProbe.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "framework/TavObject.h"
#include "framework/TavText.h"
#include "framework/global.h"
#include "physics/Pedestal.h"
#include "platform/Camera.h"
#include "platform/Drawable.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/TextMesh.h"
#include "shell/Button.h"
#include "shell/PageHeader.h"
#include "study/BonusGameButton.h"

namespace layout {

// Measures what a frame really shows and reports layout faults as readable sentences. VisibleParts
// asks each drawable for its vertices and turns them into screen rectangles in drawing order;
// CheckFrame gathers the buttons among those parts and runs the checks its options switch on. The
// rectangles are in screen pixels with top smaller than bottom, and two that do not meet intersect
// in an inverted one, left past right or top past bottom. Main camera, screen size and letterbox
// are read afresh, so a result holds for the current frame alone.
Rect Intersection(const Rect& a, const Rect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// A positive slack lets inner stick out by that many pixels on each side, which absorbs rounding
// in the vertices.
bool Inside(const Rect& inner, const Rect& outer, float slack) {
  return inner.left >= outer.left - slack && inner.right <= outer.right + slack && inner.top >= outer.top - slack &&
         inner.bottom <= outer.bottom + slack;
}

std::string Describe(const Rect& r) {
  std::ostringstream s;
  s.precision(0);
  s << std::fixed << "[" << r.left << "," << r.top << " - " << r.right << "," << r.bottom << "]";
  return s.str();
}

namespace {

// The renderer's mapping of scene units to screen pixels for this frame.
platform::ViewTransform View(platform::Engine& engine) {
  platform::ViewTransform view;
  const float w = global::ScreenWidth(), h = global::ScreenHeight();
  view.screenHeight = static_cast<int>(h);
  const platform::Camera* camera = engine.MainCamera();
  // An orthographic size is half the visible height. On a 768 by 1024 screen with size 256, the
  // scale is 1024 / 512 = 2 pixels a unit, and the origin lies 192 units left of the camera and
  // 256 below its y. Without a usable camera the view keeps its default scale and origin.
  if (camera && camera->orthographicSize > 0) {
    view.scale = h / (2.0f * camera->orthographicSize);
    const platform::Vec3 p = camera->Owner()->WorldPosition();
    view.originX = p.x - w * 0.5f / view.scale;
    view.originY = p.y - camera->orthographicSize;
  }
  return view;
}

// Climbs from the scene object itself to the nearest ancestor that carries a TavObject; null if
// there is none.
TavObject* OwningObject(const platform::SceneObject* so) {
  for (; so; so = so->Parent())
    if (auto* t = dynamic_cast<TavObject*>(so->GetBehaviour())) return t;
  return nullptr;
}

bool Matches(const std::string& name, const std::vector<std::string>& patterns) {
  for (const std::string& p : patterns) {
    // A trailing star matches by prefix: "lbl*" compares three characters, so "lblName" matches
    // and "lb" does not. A lone "*" matches every name, and a star elsewhere is an ordinary
    // character.
    if (!p.empty() && p.back() == '*') {
      if (name.compare(0, p.size() - 1, p, 0, p.size() - 1) == 0) return true;
    } else if (name == p) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<Part> VisibleParts(platform::Engine& engine) {
  struct Item {
    const platform::Drawable* d;
    float z;
    std::uint64_t serial;
  };
  std::vector<Item> items;
  for (const platform::Drawable* d : engine.GetScene().Drawables()) {
    if (!d->WantsDraw() || !d->Owner() || d->Owner()->IsDestroyed()) continue;
    const float z = d->Owner()->WorldMatrix().Translation().z;
    // A NaN depth would break the ordering std::sort relies on, so it counts as infinitely far and
    // sorts to the front of the list.
    items.push_back({d, std::isnan(z) ? std::numeric_limits<float>::infinity() : z, d->Owner()->Serial()});
  }
  // The renderer's order: far first, ties in creation order.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.z != b.z) return a.z > b.z;
    return a.serial < b.serial;
  });
  const platform::ViewTransform view = View(engine);
  std::vector<Part> parts;
  std::vector<platform::Vertex> vertices;
  std::vector<int> indices;
  for (const Item& item : items) {
    vertices.clear();
    indices.clear();
    item.d->Emit(view, vertices, indices);
    if (vertices.empty()) continue;
    Part p;
    p.drawable = item.d;
    p.object = OwningObject(item.d->Owner());
    // Starts inside out, so that the first vertex sets all four sides.
    p.rect = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
              std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const platform::Vertex& v : vertices) {
      p.rect.left = std::min(p.rect.left, v.x);
      p.rect.right = std::max(p.rect.right, v.x);
      p.rect.top = std::min(p.rect.top, v.y);
      p.rect.bottom = std::max(p.rect.bottom, v.y);
      // The most opaque vertex speaks for the whole part, so a gradient that fades out at one end
      // still counts as visible.
      p.alpha = std::max(p.alpha, static_cast<float>(v.a) / 255.0f);
    }
    if (p.alpha <= 0) continue;
    if (const auto* mesh = dynamic_cast<const platform::TextMesh*>(item.d)) {
      p.text = true;
      // A mesh 60 units high with 3 lines, scaled by 0.5 in a view of 2 pixels a unit, gives 60 /
      // 3 * 0.5 * 2 = 20 pixels a line. The floor of one line keeps an empty text from dividing by
      // zero.
      const int lines = std::max(1, mesh->LineCount());
      p.lineHeight = mesh->Bounds().h / static_cast<float>(lines) * std::fabs(item.d->Owner()->LossyScale().y) *
                     view.scale;
    }
    p.name = p.object && p.object->GameObject() ? p.object->GameObject()->Name() : item.d->Owner()->Name();
    // The index among the parts kept, not among all drawables: a higher order is drawn later and
    // so lies in front.
    p.order = static_cast<int>(parts.size());
    parts.push_back(p);
  }
  return parts;
}

Rect GameArea() {
  const float lb = global::LetterBoxWidth();
  return {lb, 0, lb + global::GameWidth(), global::ScreenHeight()};
}

// An object counts as within itself; a null object or a null ancestor gives false.
bool Within(TavObject* object, TavObject* ancestor) {
  for (TavObject* o = object; o; o = o->Parent)
    if (o == ancestor) return true;
  return false;
}

// The search starts with the object itself and compares class names exactly, so a class derived
// from the wanted one is passed over.
TavObject* EnclosingOfClass(TavObject* object, const char* className) {
  for (TavObject* o = object; o; o = o->Parent)
    if (std::string(o->ClassName()) == className) return o;
  return nullptr;
}

StarsOverText StarsCrossing(const std::vector<Part>& parts, TavObject* text) {
  StarsOverText r;
  for (const Part& word : parts) {
    if (word.object != text || !word.text) continue;
    for (const Part& star : parts) {
      // Counts pairs of rectangles, not of drawn shapes: a star whose box merely clips the text's
      // box is crossing. A star made of several parts counts once for each of them.
      if (!EnclosingOfClass(star.object, "Star") || Intersection(star.rect, word.rect).Empty()) continue;
      ++r.crossing;
      if (star.order > word.order) ++r.inFront;
    }
  }
  return r;
}

// Scales with the game's height: at 1024 pixels the limit is about 22.5 pixels a line.
float MinimumReadableLineHeight() { return 0.022f * global::GameHeight(); }

float MinimumSideMargin() { return 4 * global::ScreenScale(); }

// A picture 262 pixels high gives a plate of 262 * 49 / 131 = 98 pixels, measured from its top
// edge.
Rect NamePlate(const Rect& pedestalPicture) {
  // The name's band is the upper 49 of the picture's 131 design pixels.
  return {pedestalPicture.left, pedestalPicture.top, pedestalPicture.right,
          pedestalPicture.top + pedestalPicture.Height() * 49.0f / 131.0f};
}

namespace {

// Takes the object's first part in drawing order, its rearmost; null when nothing of it is drawn.
const Part* PartOf(const std::vector<Part>& parts, TavObject* object) {
  for (const Part& p : parts)
    if (p.object == object) return &p;
  return nullptr;
}

// A part seen enough to count: not a fading ghost.
bool Seen(const Part& p) { return p.alpha >= 0.3f; }

}  // namespace

std::vector<std::string> CheckFrame(platform::Engine& engine, const CheckOptions& options) {
  std::vector<std::string> faults;
  const std::vector<Part> parts = VisibleParts(engine);
  const Rect area = GameArea();
  constexpr float kSlack = 1.5f;

  // Every button on the frame (the common buttons and the bonus-game tiles) with its picture's part.
  struct Shown {
    TavObject* owner;
    Button* button;  // null for a bonus-game tile, which has no caption of its own
    // Points into the list of parts, which must stay unchanged while the buttons are in use.
    const Part* plate;
    std::string Name() const { return owner->GameObject() ? owner->GameObject()->Name() : plate->name; }
  };
  std::vector<Shown> buttons;
  for (const Part& p : parts) {
    if (!Seen(p) || p.text) continue;
    TavObject* parent = p.object ? static_cast<TavObject*>(p.object->Parent) : nullptr;
    // Only the button's own picture stands for it; matching mcButton keeps its other children from
    // being listed as further buttons.
    if (auto* b = dynamic_cast<Button*>(parent); b && b->mcButton == p.object && !b->IsHidden)
      buttons.push_back({b, b, &p});
    if (auto* t = dynamic_cast<BonusGameButton*>(parent); t && t->mcButton == p.object)
      buttons.push_back({t, nullptr, &p});
  }

  const Rect screen{0, 0, global::ScreenWidth(), global::ScreenHeight()};
  for (const Part& p : parts) {
    if (!p.text || !Seen(p)) continue;
    // A text wholly off the screen (waiting above it to fall in) is not seen.
    if (Intersection(p.rect, screen).Empty()) continue;
    // The captionsInPlates option governs this check too: it covers all seen texts, not just those
    // on buttons.
    if (options.captionsInPlates && !Inside(p.rect, area, kSlack) && !Matches(p.name, options.leavingAreaAllowed))
      faults.push_back("text \"" + p.name + "\" " + Describe(p.rect) + " leaves the game area " + Describe(area));
    // The 0.05 pixel allowance keeps a text set exactly at the limit from failing by float
    // rounding.
    if (options.readableTexts && p.lineHeight + 0.05f < MinimumReadableLineHeight() &&
        !Matches(p.name, options.smallTextsAllowed) &&
        !(options.smallTextAllowedIf && options.smallTextAllowedIf(p)))
      faults.push_back("text \"" + p.name + "\" is " + std::to_string(p.lineHeight) + " px a line, under " +
                       std::to_string(MinimumReadableLineHeight()));
  }

  if (options.captionsInPlates)
    for (const Shown& s : buttons) {
      if (!s.button) continue;
      TavText* caption = s.button->lblText;
      const Part* c = caption ? PartOf(parts, caption) : nullptr;
      // A caption that is missing, not drawn or mostly faded is passed over, not reported.
      if (c && Seen(*c) && !Inside(c->rect, s.plate->rect, kSlack))
        faults.push_back("caption of \"" + s.plate->name + "\" " + Describe(c->rect) + " leaves its plate " +
                         Describe(s.plate->rect));
    }

  if (options.buttonsApart)
    for (std::size_t i = 0; i < buttons.size(); ++i)
      for (std::size_t j = i + 1; j < buttons.size(); ++j) {
        const Rect o = Intersection(buttons[i].plate->rect, buttons[j].plate->rect);
        // Both sides must exceed 2 pixels, so neighbours that touch or share a thin edge pass: an
        // overlap of 2 by 80 is no fault, one of 3 by 80 is.
        if (o.Width() > 2 && o.Height() > 2)
          faults.push_back("buttons \"" + buttons[i].plate->name + "\" " + Describe(buttons[i].plate->rect) +
                           " and \"" + buttons[j].plate->name + "\" " + Describe(buttons[j].plate->rect) + " overlap");
      }

  if (options.buttonsOffTheSides)
    for (const Shown& s : buttons) {
      // Half a pixel of leeway for rounding: at a screen scale of 1 the margin is 4, and a button
      // 3.5 pixels from the side still passes.
      const float m = MinimumSideMargin() - 0.5f;
      if (Matches(s.Name(), options.nearTheSidesAllowed)) continue;
      if (s.plate->rect.left < area.left + m || s.plate->rect.right > area.right - m)
        faults.push_back("button \"" + s.Name() + "\" " + Describe(s.plate->rect) + " is within " +
                         std::to_string(MinimumSideMargin()) + " px of the side of the game area " + Describe(area));
    }

  if (options.namePlatesClear)
    for (const Part& t : parts) {
      auto* pedestal = dynamic_cast<Pedestal*>(static_cast<TavObject*>(t.object ? t.object->Parent : Ref<TavObject>()));
      // Just the pedestal's own picture gives the plate; other children of the pedestal would put
      // the band in the wrong place.
      if (!pedestal || pedestal->mcPedestal != t.object || !Seen(t)) continue;
      const Rect plate = NamePlate(t.rect);
      for (const Shown& s : buttons) {
        const Rect o = Intersection(s.plate->rect, plate);
        if (o.Width() > 2 && o.Height() > 2)
          faults.push_back("button \"" + s.Name() + "\" " + Describe(s.plate->rect) +
                           " lies over the pedestal's name plate " + Describe(plate));
      }
    }

  if (options.titleInTheOpen)
    for (const Part& t : parts) {
      auto* header = dynamic_cast<PageHeader*>(static_cast<TavObject*>(t.object ? t.object->Parent : Ref<TavObject>()));
      if (!header || header->mcPageHeader != t.object || !Seen(t)) continue;
      // The banner's words (its own text, or the middle of a header picture that has them drawn in).
      const Part* words = header->lblHeader ? PartOf(parts, header->lblHeader) : nullptr;
      // Without a seen text of its own, the middle 60 percent each way stands for the words: a
      // banner of 500 by 100 at the origin gives 100 to 400 across and 20 to 80 down.
      Rect core = words && Seen(*words) ? words->rect
                                        : Rect{t.rect.left + t.rect.Width() * 0.2f, t.rect.top + t.rect.Height() * 0.2f,
                                               t.rect.right - t.rect.Width() * 0.2f,
                                               t.rect.bottom - t.rect.Height() * 0.2f};
      for (const Part& p : parts) {
        // Parts drawn before the banner lie behind it and cannot cover it, and the header's own
        // descendants belong there.
        if (p.order <= t.order || !Seen(p) || Within(p.object, header) || Matches(p.name, options.overTitleAllowed))
          continue;
        const Rect o = Intersection(p.rect, core);
        if (o.Width() > 2 && o.Height() > 2)
          faults.push_back("\"" + p.name + "\" " + Describe(p.rect) + " covers the title banner's words " +
                           Describe(core));
      }
    }
  // Empty when each enabled check passed; faults are collected rather than stopping at the first,
  // so one run shows them together.
  return faults;
}

}  // namespace layout
