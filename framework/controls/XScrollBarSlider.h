#pragma once
// XScrollBarSlider: the slider of a scroll bar. A drag of the thumb is a slider's drag, live,
// so the bar follows it; a press on the track beside the thumb pages instead: 'PgUp' (before
// the thumb) or 'PgDn' (after it) at once, the first repeat `delay` + `interval` milliseconds
// after the press, then every `interval`, while the pointer stays on the pressed side of the
// thumb. With `scaledThumb` the thumb's length shows pageSize / total (never under 8 pixels).
//
// Stream form, after the slider's: interval and delay (signed 32-bit).

#include "framework/controls/XSlider.h"

#include <cstdint>

class XScrollBarSlider : public XSlider {
public:
    XScrollBarSlider(uint32_t id, XPane *parent, const XPoint &position, const XSize &size,
                     int32_t thumbImageId, bool horizontal);
    explicit XScrollBarSlider(XInStream *stream);

    void ReadFrom(XInStream &stream) override;
    void WriteTo(XOutStream &stream) const override;

    int HandleMouseDown(const XEvent &event) override;
    void TrackBegin(XTracker &tracker, const XEvent &event) override;
    void TrackMove(XTracker &tracker, const XEvent &event) override;
    void TrackEnd(XTracker &tracker, const XEvent &event) override;
    void SetBounds(const XRect &bounds, bool redraw) override;

    // Sends the page command the point asks for; 0 when the thumb has reached the point.
    virtual int32_t PageAt(const XPoint &point);
    virtual void ResizeThumb();

    void SetTotal(int32_t total);
    void SetPageSize(int32_t pageSize);
    int32_t GetTotal() const { return total_; }
    int32_t GetPageSize() const { return pageSize_; }
    int32_t GetInterval() const { return interval_; }
    int32_t GetDelay() const { return delay_; }
    bool IsPaging() const { return paging_ != 0; }

protected:
    int32_t total_ = 0;
    int32_t pageSize_ = 0;
    int32_t pageBackward_ = 0;
    uint32_t nextTime_ = 0;
    int32_t paging_ = 0;
    int32_t interval_ = 150;
    int32_t delay_ = 0;
    int32_t scaledThumb_ = 0;

private:
    void ReadScrollSliderFields(XInStream &stream);
};
