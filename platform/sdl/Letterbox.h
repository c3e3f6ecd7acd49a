#pragma once
// The game keeps a portrait view whatever the window's shape: the view is the largest centred
// rectangle of the drawable whose shape lies between 9:16 and 9:21 (width to height), and bars
// fill the rest, at the sides of a wide window and at the top and bottom of a very tall one.
#include <glm/glm.hpp>

#include "platform/gl/FrameDesc.h"
#include "platform/sdl/Pointer.h"

namespace plat {

inline constexpr float kWidestPortrait = 9.0f / 16.0f;
inline constexpr float kTallestPortrait = 9.0f / 21.0f;

// The view inside a drawable of that many pixels, origin bottom-left (bars are symmetric, so it
// reads the same from the top).
Viewport portraitView(glm::ivec2 drawable);

// The view as shares of the window (y down), for the pointer; the whole window if either is empty.
ViewShare viewShare(const Viewport& view, glm::ivec2 drawable);

// The reference screen the game sees through that view: 540 points wide, as tall as its shape.
glm::vec2 referenceScreen(const Viewport& view);

}  // namespace plat
