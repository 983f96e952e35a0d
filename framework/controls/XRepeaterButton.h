#pragma once
// XRepeaterButton: a button that issues its command at the press and then again while it is
// held over itself: first `delay` + `interval` milliseconds after the press, then every
// `interval` milliseconds. Moving out pauses the repeats and moving back resumes them on the
// same timing; the release issues nothing. The scroll bars' arrows are repeater buttons.
//
// Stream form, after the button's: interval and delay (signed 32-bit). A button read from a
// stream is never transparent, though its pane keeps the opacity the stream gave it.

#include "framework/controls/XButton.h"

#include <cstdint>

class XRepeaterButton : public XButton {
public:
    XRepeaterButton(uint32_t id, XPane *parent, const XPoint &position, int32_t imageId,
                    int32_t frameCount, bool transparent, int32_t interval, int32_t delay);
    explicit XRepeaterButton(XInStream *stream);

    void ReadFrom(XInStream &stream) override;
    void WriteTo(XOutStream &stream) const override;
    uint32_t GetClassCode() const override;

    int HandleMouseDown(const XEvent &event) override;
    void TrackBegin(XTracker &tracker, const XEvent &event) override;
    void TrackMove(XTracker &tracker, const XEvent &event) override;
    void TrackEnd(XTracker &tracker, const XEvent &event) override;

    int32_t GetInterval() const { return interval_; }
    int32_t GetDelay() const { return delay_; }

    static void InstallStockClasses();

private:
    void ReadRepeaterFields(XInStream &stream);

    int32_t interval_ = 0;
    int32_t delay_ = 0;
    uint32_t nextTime_ = 0;
};

// Makes an XRepeaterButton from a stream under 'RptB'.
class XRepeaterButtonClassCreatorFunctor final : public ClassCreatorFunctor {
public:
    std::unique_ptr<XStreamable> Create(XInStream *stream) override;
    static void Install();
};
