#pragma once
// The UI model: canvases of rectangles with images, labels, buttons and toggles, as data. The
// front end draws UISystem::drawList() after each frame; the engine calls UISystem::beginFrame.
#include "engine/ui/Binding.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"
