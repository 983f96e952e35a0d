#pragma once
// Regions, as the graphics layer the framework was written against knew them: sets of whole
// pixels built from rectangles, rounded rectangles and ellipses, combined by intersection,
// union, exclusive-or and difference, moved, and asked for their bounding box and whether they
// hold a point or touch a rectangle. Device contexts clip to them and fill or frame them.
//
// A Region keeps its pixels as horizontal bands, top to bottom, each band a run of rows with the
// same sorted, disjoint spans of columns; touching bands with equal spans are merged, so two
// regions of the same pixels are equal member for member. Rectangles cover left <= x < right and
// top <= y < bottom, as everywhere in the framework.
//
// CRgn is the class-library wrapper: it holds at most one region (its "handle"); an object
// without one answers the class library's error values.

#include "platform/PaletteDisplay.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// Combination modes.
inline constexpr int32_t RGN_AND = 1;
inline constexpr int32_t RGN_OR = 2;
inline constexpr int32_t RGN_XOR = 3;
inline constexpr int32_t RGN_DIFF = 4;
inline constexpr int32_t RGN_COPY = 5;

// Complexity codes, answered by the operations that change a region.
inline constexpr int32_t RGN_ERROR = 0;
inline constexpr int32_t NULLREGION = 1;
inline constexpr int32_t SIMPLEREGION = 2;
inline constexpr int32_t COMPLEXREGION = 3;

class Region {
public:
    struct Span {
        int32_t left = 0;
        int32_t right = 0;
        bool operator==(const Span &) const = default;
    };
    struct Band {
        int32_t top = 0;
        int32_t bottom = 0;
        std::vector<Span> spans;
        bool operator==(const Band &) const = default;
    };

    // No pixels.
    Region() = default;
    // The rectangle; its corners are put in order first, as the class library does.
    static Region FromRect(IntRect rect);
    // The ellipse that fills the rectangle; with `rows`, only its rows from rows.top up to
    // rows.bottom are made (a drawing of a huge ellipse needs only the rows it can show).
    static Region Elliptic(IntRect rect, const IntRect *rows = nullptr);
    // The rectangle with its corners rounded by quarters of an ellipse of the corner size (cut
    // to the rectangle's size); a corner size below 2 gives the plain rectangle.
    static Region RoundRect(IntRect rect, int32_t cornerWidth, int32_t cornerHeight);
    // a op b for RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF; a itself for RGN_COPY.
    static Region Combine(const Region &a, const Region &b, int32_t mode);

    void Offset(int32_t dx, int32_t dy);
    // This region becomes its union with the rectangle (corners put in order first), the same
    // region Combine gives, but only the bands the rectangle's rows cross are touched.
    void AddRect(IntRect rect);

    bool IsEmpty() const { return bands_.empty(); }
    int32_t Complexity() const;
    // The smallest rectangle holding every pixel; (0, 0, 0, 0) for no pixels.
    IntRect Box() const;
    bool Contains(int32_t x, int32_t y) const;
    // True when some pixel of the rectangle is in the region.
    bool Intersects(const IntRect &rect) const;
    // The band that holds row y, or null.
    const Band *BandAt(int32_t y) const;
    const std::vector<Band> &Bands() const { return bands_; }

    bool operator==(const Region &) const = default;

private:
    // Appends a band below the last one, merging it when it touches and has the same spans.
    void AppendBand(int32_t top, int32_t bottom, std::vector<Span> &&spans);

    std::vector<Band> bands_;
};

class CRgn {
public:
    CRgn() = default;
    virtual ~CRgn() = default;
    CRgn(const CRgn &) = delete;
    CRgn &operator=(const CRgn &) = delete;

    // Each attaches a new region, releasing any held; true on success.
    bool CreateRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom);
    bool CreateRectRgnIndirect(const IntRect &rect);
    bool CreateRoundRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom,
                            int32_t cornerWidth, int32_t cornerHeight);
    bool CreateEllipticRgn(int32_t left, int32_t top, int32_t right, int32_t bottom);
    bool CreateEllipticRgnIndirect(const IntRect &rect);
    // Detaches and releases the region; true when there was one.
    bool DeleteObject();

    bool HasHandle() const { return handle_ != nullptr; }
    const Region *GetHandle() const { return handle_.get(); }
    Region *GetHandle() { return handle_.get(); }

    // The region becomes the rectangle; nothing without a handle.
    void SetRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // This region becomes a op b (a for RGN_COPY); RGN_ERROR when this region or an operand
    // the mode needs has no handle, or the mode is unknown. Either operand may be this region.
    int32_t CombineRgn(const CRgn *a, const CRgn *b, int32_t mode);
    // RGN_ERROR without a handle.
    int32_t OffsetRgn(int32_t dx, int32_t dy);
    // RGN_ERROR without a handle (the rectangle is then left as it was).
    int32_t GetRgnBox(IntRect *box) const;
    bool PtInRegion(int32_t x, int32_t y) const;
    bool RectInRegion(const IntRect &rect) const;

protected:
    void Attach(Region &&region);

private:
    std::unique_ptr<Region> handle_;
};

} // namespace platform
