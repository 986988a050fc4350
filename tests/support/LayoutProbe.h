// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a child sees on one frame, read from the scene instead of from pixels: every picture
// and text that would be drawn, where it lands on the screen and in which order, and the
// checks that any screen must pass at any size: captions inside their plates and inside the
// game area, buttons apart, readable texts tall enough, and the title banner in the open.
#include <functional>
#include <string>
#include <vector>

class TavObject;
namespace platform {
class Drawable;
class Engine;
}  // namespace platform

namespace layout {

// A rectangle in screen pixels, y downwards from the top-left corner (as the renderer draws).
struct Rect {
  float left = 0, top = 0, right = 0, bottom = 0;
  float Width() const { return right - left; }
  float Height() const { return bottom - top; }
  float Area() const { return Width() > 0 && Height() > 0 ? Width() * Height() : 0; }
  bool Empty() const { return Area() <= 0; }
};
Rect Intersection(const Rect& a, const Rect& b);
// Whether `inner` lies inside `outer`, give or take `slack` pixels on every side.
bool Inside(const Rect& inner, const Rect& outer, float slack);
std::string Describe(const Rect& r);

// One drawn picture or text: its rectangle (the ink of a text, the quad of a picture) and its
// place in the drawing order (a higher `order` is drawn later, in front).
struct Part {
  const platform::Drawable* drawable = nullptr;
  TavObject* object = nullptr;  // the sprite or text that owns the drawable
  Rect rect;
  float alpha = 0;              // the strongest vertex alpha, 0..1
  bool text = false;
  float lineHeight = 0;         // texts: the height of one line on the screen, in pixels
  int order = 0;
  std::string name;             // the owning game object's scene name
};

// Every part that would be drawn this frame, in drawing order.
std::vector<Part> VisibleParts(platform::Engine& engine);

// The game area on the screen (the screen less the letterbox bars).
Rect GameArea();

// Whether `object` is `ancestor` or lies under it in the game-object tree.
bool Within(TavObject* object, TavObject* ancestor);
// The nearest game object of class name `className` at or above `object`, or null.
TavObject* EnclosingOfClass(TavObject* object, const char* className);

// The flying stars (parts of "Star" objects) that overlap the words of `text` on this frame:
// how many do, and how many of those are drawn over the words.
struct StarsOverText {
  int crossing = 0;
  int inFront = 0;
};
StarsOverText StarsCrossing(const std::vector<Part>& parts, TavObject* text);

// The smallest line height a text a child must read may have: 2.2 % of the game-area height.
float MinimumReadableLineHeight();
// The least room between a button and the left or right edge of the game area: 4 design
// pixels (a button closer than that looks stuck to the edge).
float MinimumSideMargin();
// The band along the top of a pedestal's picture that carries the player's name.
Rect NamePlate(const Rect& pedestalPicture);

struct CheckOptions {
  bool captionsInPlates = true;
  bool buttonsApart = true;
  bool readableTexts = true;
  bool titleInTheOpen = true;
  // No button lies over the band of a pedestal that carries the player's name.
  bool namePlatesClear = true;
  // Every button keeps clear of the game area's left and right edges.
  bool buttonsOffTheSides = true;
  // Scene names (or name prefixes ending in "*") of texts that are not for a child to read
  // (a version number, for example) and may be smaller.
  std::vector<std::string> smallTextsAllowed;
  // Scene names (or prefixes ending in "*") of texts that may leave the game area.
  std::vector<std::string> leavingAreaAllowed;
  // Scene names (or prefixes ending in "*") of parts that may lie over the title banner
  // (a popup's dimming, for example).
  std::vector<std::string> overTitleAllowed;
  // Scene names (or prefixes ending in "*") of buttons that may stand nearer the sides.
  std::vector<std::string> nearTheSidesAllowed;
  // Texts that may be smaller on this moment for a reason of their own (a long single-word name
  // shrunk to its box on a slim phone, for example).
  std::function<bool(const Part&)> smallTextAllowedIf;
};

// The faults on the current frame, one line each; empty when the frame passes.
std::vector<std::string> CheckFrame(platform::Engine& engine, const CheckOptions& options);

}  // namespace layout
