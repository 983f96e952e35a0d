#pragma once
// Lines and frames of one palette index drawn straight into pixel maps, outside the drawer
// interface: the text boxes' borders.

#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"
#include "framework/media/MPixMapSprite.h"

#include <cstdint>

class XPixelMap;

// A line of one index, both end points drawn, clipped to the map and to the clip rectangle
// when there is one. With `lock` the map is locked for the call; without it the caller must
// have locked it (an unlocked map is not drawn into).
void DrawLineInPixMap(XPixelMap &map, const XPoint &from, const XPoint &to, uint8_t index,
                      bool lock, const XRect *clip);
// A frame `thickness` pixels wide inside the rectangle, clipped as the lines are.
void DrawFrameInPixMap(XPixelMap &map, const XRect &rect, uint8_t index, int16_t thickness,
                       const XRect *clip);
// Locks the sprite, draws the frame into its pixel map and unlocks it.
void DrawFrameInSprite(MPixMapSprite &sprite, const XRect &rect, uint8_t index, int16_t thickness,
                       const XRect *clip);
