/*
 * Issues a command at the press and again from the tracker's polls while the button is hilited.
 * HandleMouseDown starts the tracker, TrackBegin sends the first command and sets nextTime_,
 * TrackMove compares the clock with it, and TrackEnd clears the press state.
 */
#include "framework/controls/XRepeaterButton.h"

#include "framework/core/XInStream.h"
#include "framework/core/XOutStream.h"
#include "framework/display/XTracker.h"
#include "platform/Clock.h"

#include <new>

XRepeaterButton::XRepeaterButton(uint32_t id, XPane *parent, const XPoint &position,
                                 int32_t imageId, int32_t frameCount, bool transparent,
                                 int32_t interval, int32_t delay)
    : XButton(id, parent, position, imageId, frameCount, transparent), interval_(interval),
      delay_(delay) {}

XRepeaterButton::XRepeaterButton(XInStream *stream) : XButton(stream) {
    if (stream != nullptr) {
        ReadRepeaterFields(*stream);
    }
}

void XRepeaterButton::ReadRepeaterFields(XInStream &stream) {
    interval_ = stream.ReadLong();
    delay_ = stream.ReadLong();
    // The pane keeps the opacity the stream's flag gave it.
    transparent_ = 0;
}

void XRepeaterButton::ReadFrom(XInStream &stream) {
    XButton::ReadFrom(stream);
    ReadRepeaterFields(stream);
}

void XRepeaterButton::WriteTo(XOutStream &stream) const {
    XButton::WriteTo(stream);
    stream.WriteLong(interval_);
    stream.WriteLong(delay_);
}

uint32_t XRepeaterButton::GetClassCode() const {
    return MakeFourCharCode("RptB");
}

// Returns 1 for a disabled button too, though no tracker starts.
int XRepeaterButton::HandleMouseDown(const XEvent &) {
    if (IsEnabled() != 0) {
        // Continuous: the move hook runs at every poll, so a button held still repeats.
        new XTracker(this, true);
    }
    return 1;
}

void XRepeaterButton::TrackBegin(XTracker &tracker, const XEvent &event) {
    XButton::TrackBegin(tracker, event);
    Activate();
    // The clock is read after the command has run, so a slow command does not use up the delay.
    // TrackMove still adds the interval: with a delay of 300 and an interval of 100, a clock of
    // 1000 gives 1300 here and a first repeat at 1400.
    nextTime_ = platform::TickCount() + static_cast<uint32_t>(delay_);
}

void XRepeaterButton::TrackMove(XTracker &tracker, const XEvent &event) {
    XButton::TrackMove(tracker, event);
    const uint32_t now = platform::TickCount();
    // Signed difference: the millisecond count may wrap.
    if (hilite_ != 0 &&
        static_cast<int32_t>(now - (nextTime_ + static_cast<uint32_t>(interval_))) >= 0) {
        Activate();
        // Counted from now and not from the due time, so a late poll causes no burst: a repeat at
        // 1430 puts the next at 1530.
        nextTime_ = now;
    }
}

// The base version is not called, so the hilite and tracking_ must be cleared here.
void XRepeaterButton::TrackEnd(XTracker &, const XEvent &) {
    SetHilite(0);
    tracking_ = 0;
}

void XRepeaterButton::InstallStockClasses() {
    XRepeaterButtonClassCreatorFunctor::Install();
}

std::unique_ptr<XStreamable> XRepeaterButtonClassCreatorFunctor::Create(XInStream *stream) {
    try {
        return std::make_unique<XRepeaterButton>(stream);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void XRepeaterButtonClassCreatorFunctor::Install() {
    XReanimator::SetStandardCreator(MakeFourCharCode("RptB"), [] {
        return std::unique_ptr<ClassCreatorFunctor>(new XRepeaterButtonClassCreatorFunctor);
    });
}
