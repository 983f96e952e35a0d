#pragma once
// PaintCanvas: the one raster painter of the Rebus activity. It works on a pixel map that it
// keeps locked for its whole life and writes the locked pixel memory directly; pixels are
// palette indices and index 0 is the blank colour of easel pictures.
//
// Every shape is clipped to the map: rectangles, squares and brush stamps paint only what falls
// inside, a flood fill started outside does nothing, and an empty rectangle or ellipse paints
// nothing. No operation reports an error. Positions inside the line, ellipse and flood fill are
// 16-bit values (the ellipse's squares and error terms 32-bit), as the easel's small pictures
// (66 x 56) need; squares hang right and down from their point.

#include "framework/core/XLockable.h"
#include "framework/media/XPixelMap.h"

#include <cstdint>
#include <memory>

class PaintBrush;

class PaintCanvas {
public:
    // Locks the map until the canvas is deleted.
    explicit PaintCanvas(XPixelMap *map);
    ~PaintCanvas();
    PaintCanvas(const PaintCanvas &) = delete;
    PaintCanvas &operator=(const PaintCanvas &) = delete;

    void SetBrush(PaintBrush *brush) { brush_ = brush; }
    XPixelMap *GetMap() const { return map_; }

    void Clear(uint8_t colour);
    // Right and bottom excluded; the edges may come in either order.
    void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t colour);
    // The square of side `width` whose top-left corner is the point.
    void PaintSquare(int32_t x, int32_t y, uint8_t colour, int32_t width);
    // An outline of pen `width`; its right and bottom bars lie outside the rectangle, so it
    // covers (right - left + width) x (bottom - top + width) pixels.
    void FrameRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t colour,
                   int32_t width);
    // Bresenham with a square pen, or a brush stamp at every point.
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t colour, int32_t width,
                  bool useBrush);
    void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t colour,
                 int32_t width, bool filled);
    void FrameEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t colour,
                      int32_t width);
    void FillEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t colour);
    // One stamp of the brush with its hotspot on the point; nothing without a brush.
    void StampBrush(int32_t x, int32_t y);
    void FloodFill(int32_t x, int32_t y, uint8_t colour);
    // The map becomes the source enlarged `factor` times (resized when its size differs).
    void ZoomUpFrom(XPixelMap &source, int32_t factor);
    // The map becomes the source reduced `factor` times, each block shown by its top-left pixel.
    void ZoomDownFrom(XPixelMap &source, int32_t factor);
    // The source's pixels equal to `key`, moved by (dx, dy), where they fall inside `clip`.
    void CopyMatching(XPixelMap &source, uint8_t key, int32_t dx, int32_t dy, const XRect &clip);
    void ReplaceColor(uint8_t from, uint8_t to);
    bool IsBlank();
    // Same size and the same pixels; false for no map.
    bool IsSameAs(XPixelMap *map);
    // Compared with the image of the id; false when there is no such image.
    bool IsSameAsImage(int32_t imageId);

private:
    // Takes the map's pixel layout after a lock.
    void Bind();
    // Gives the map a new size (its pixels are lost) when it has another.
    void Fit(const XSize &size);
    uint8_t *Row(int32_t y) const { return base_ + static_cast<ptrdiff_t>(y) * rowBytes_; }
    void PlotSymmetric(int16_t cx, int16_t cy, int16_t x, int16_t y, uint8_t colour, int32_t width);
    // [left, right) of the run of the target colour through x on the row.
    void FindSpan(int16_t y, int16_t x, int16_t &left, int16_t &right) const;
    void FillSpans(int16_t x, int16_t y, int16_t direction);

    XPixelMap *map_;
    std::unique_ptr<XLocker> lock_;
    PaintBrush *brush_ = nullptr;
    uint8_t target_ = 0;
    uint8_t fill_ = 0;
    int16_t width_ = 0;
    int16_t lastRow_ = 0;
    // Pixel (0, 0) and the step from one row to the next, which is negative for maps kept
    // bottom-up.
    uint8_t *base_ = nullptr;
    int32_t rowBytes_ = 0;
};
