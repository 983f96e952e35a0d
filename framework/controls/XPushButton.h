#pragma once
// XPushButton: a transparent pane button that springs back: a click clears its hilite before
// its command runs.

#include "framework/controls/XButton.h"

class XPushButton : public XButton {
public:
    XPushButton(uint32_t id, XPane *parent, const XPoint &position, int32_t imageId,
                int32_t frameCount);
    XPushButton(uint32_t id, XPane *parent, const XPoint &position, XImageGroup *group);
    explicit XPushButton(XInStream *stream);

    uint32_t GetClassCode() const override;
    // Colour index 0 of the current frame takes no click, whatever the transparent flag says.
    bool HitTest(const XPoint &point, XPaneHitTestFilter *filter) override;
    void Activate() override;
    // Shows frame 1 for the time (a busy wait), then frame 0; sends nothing.
    virtual void Flash(int32_t ms);
};

// Makes an XPushButton from a stream under 'Pbtn'.
class PushButtonClassCreatorFunctor final : public ClassCreatorFunctor {
public:
    std::unique_ptr<XStreamable> Create(XInStream *stream) override;
    static void Install();
};
