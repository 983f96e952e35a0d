#pragma once
// The checkerboard mask of the drag image.

class XPixelMap;

// Sets every pixel (x, y) with x + y odd to 0, the transparent value.
void MaskCheckerboard(XPixelMap &map);
