#pragma once
// The translucent copy that lays one pixel map over another at an opacity.
//
// Every pixel map holds indices into the display palette, so blending two pixels means mixing
// two palette colours and finding the display index nearest the mix. The translucent copy
// keeps one 256 x 256 table of mixed indices (column: the source index, row: the destination
// index) for the current display colours and opacity, and rebuilds it only when either changes;
// a blended pixel then costs one table read. The table and its cache are program-wide and
// belong to the main thread.

#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"

#include <cstdint>

class XPixelMap;

// Lays the source rectangle of `source` over the destination rectangle of `dest` at the
// opacity (1.0 copies plainly); both rectangles are cut to their maps first. The parts line up
// pixel for pixel from the rectangles' top-left corners.
void BlendPixMapRect(XPixelMap &source, const XRect &sourceRect, XPixelMap &dest,
                     const XRect &destRect, float opacity);
void BlendPixMapAt(XPixelMap &source, XPixelMap &dest, const XPoint &point, float opacity);
// Makes the blend table current for the maps' colours and the opacity; non-zero when it can be
// used. Nothing throws out of it.
int32_t FindBlendTable(XPixelMap &source, XPixelMap &dest, float opacity);
// The table's entry for a source and a destination index (after FindBlendTable), and how many
// times the table has been built, for those who check that it is reused.
uint8_t GetBlendTableEntry(uint8_t sourceIndex, uint8_t destIndex);
int32_t GetBlendTableBuildCount();
// Forgets the table and its build count, so the next blend builds it afresh (tests start from
// here).
void ResetBlendTable();
