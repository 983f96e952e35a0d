#pragma once
// XSlider: a ranged control drawn as a track picture with a movable thumb picture. The thumb's
// leading edge (left when horizontal, top when vertical) travels from trackStart to trackEnd;
// pixelsPerUnit maps between that travel and the range. Placing the thumb from a value and
// reading a value at a point both use float arithmetic truncated toward zero; reading adds half
// a unit, so a thumb edge within half a unit of a value's position maps to that value.
//
// A press on the track outside the thumb jumps the value to the last position at or before
// the press, then drags as a press on the thumb does (ZThumbTracker). During a drag the thumb
// follows the mouse pixel by pixel and the value follows the thumb; at the release the thumb
// snaps to the value's exact position. The slider's command is its pane id: issued at the
// release, and with `live` also at every change of value during the drag. Moving the thumb
// damages only its old and new rectangles.
//
// Stream form, after the ranged control's: horizontal, inset (x, y), live, track image id,
// thumb image id; a picture is read from each id that is not 0.

#include "framework/controls/XRangedControl.h"

#include <cstdint>
#include <memory>

class XPixelMap;
class ZThumbTracker;

class XSlider : public XRangedControl {
public:
    // A slider of the given size; the thumb picture comes from the id unless it is 0.
    XSlider(uint32_t id, XPane *parent, const XPoint &position, const XSize &size,
            int32_t thumbImageId, const XPoint &inset, bool horizontal);
    // Takes the picture over.
    XSlider(uint32_t id, XPane *parent, const XPoint &position, const XSize &size, XPixelMap *thumb,
            const XPoint &inset, bool horizontal);
    // A slider the size of its track picture, horizontal when the track is at least as wide
    // as it is high.
    XSlider(uint32_t id, XPane *parent, const XPoint &position, int32_t trackImageId,
            int32_t thumbImageId, const XPoint &inset);
    // Takes both pictures over.
    XSlider(uint32_t id, XPane *parent, const XPoint &position, XPixelMap *track, XPixelMap *thumb,
            const XPoint &inset);
    explicit XSlider(XInStream *stream);
    ~XSlider() override;

    void ReadFrom(XInStream &stream) override;
    void WriteTo(XOutStream &stream) const override;
    uint32_t GetClassCode() const override;

    void DrawContent(XDrawer &drawer, const XRect *rect) override;
    int HandleMouseDown(const XEvent &event) override;
    void SetBounds(const XRect &bounds, bool redraw) override;
    void SetValue(int32_t value, bool redraw) override;
    void StoreValue(int32_t value, bool redraw) override;
    void StoreRange(int32_t minimum, int32_t maximum, bool redraw) override;

    virtual void TrackThumb(ZThumbTracker &tracker, const XRect &startThumb);
    virtual void SetThumbSize(const XSize &size);
    virtual void LayoutTrack(bool redraw);
    virtual void PlaceThumb(bool redraw);
    virtual void ValueChangedWhileTracking();
    virtual void TrackingDone();
    virtual int32_t ValueAt(const XPoint &point) const;

    const XRect &GetThumbRect() const { return thumbRect_; }
    int16_t GetTrackStart() const { return trackStart_; }
    int16_t GetTrackEnd() const { return trackEnd_; }
    float GetPixelsPerUnit() const { return pixelsPerUnit_; }
    bool IsHorizontal() const { return horizontal_ != 0; }
    bool IsLive() const { return live_ != 0; }
    void SetLive(bool live) { live_ = live ? 1 : 0; }
    const XPoint &GetInset() const { return inset_; }
    XPixelMap *GetThumbPicture() const { return thumbPicture_.get(); }

    static void InstallStockClasses();

protected:
    // Whether a thumb tracker of this slider is the current tracker.
    bool IsDraggingThumb() const;
    void InvalidateMove(const XRect &oldRect, bool redraw);

    std::unique_ptr<XPixelMap> trackPicture_;
    std::unique_ptr<XPixelMap> thumbPicture_;
    int32_t trackImageID_ = 0;
    int32_t thumbImageID_ = 0;
    int32_t horizontal_ = 0;
    XPoint inset_;
    XRect thumbRect_;
    int16_t trackStart_ = 0;
    int16_t trackEnd_ = 0;
    float pixelsPerUnit_ = 0.0f;
    int32_t live_ = 0;

private:
    void ReadSliderFields(XInStream &stream);
    void ComputePixelsPerUnit();
};

// Makes an XSlider from a stream under 'Sldr'.
class SliderClassCreatorFunctor final : public ClassCreatorFunctor {
public:
    std::unique_ptr<XStreamable> Create(XInStream *stream) override;
    static void Install();
};
