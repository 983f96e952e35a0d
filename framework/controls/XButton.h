#pragma once
// XButton: a pane button drawn from an image strip (XImageGroup): frame 0 at value 0, frame 1
// at value 1 (pressed, checked or selected), frame 2 disabled. A press starts a tracker; the
// button shows itself pressed while the mouse is over it and, released over it, issues its
// command (its pane id unless set) up its own command-target chain, at once.
//
// The value follows the hilite: SetHilite asks HiliteValue what the value should be, so the
// kinds of button (push button, check box, radio button) differ only in HiliteValue and
// Activate. A transparent button neither draws nor takes clicks on colour index 0 of its
// current frame; the pane is opaque exactly when the button is not transparent.
//
// Stream form, after the control's: image id, frame count (16-bit), command, transparent,
// tracking, press value, hilite. A button read from a stream takes the size of one frame of its
// strip, whatever bounds the stream held; a frame count below 1 refuses the stream.

#include "framework/controls/XControl.h"

#include <cstdint>

class XImageGroup;
class XTracker;

class XButton : public XControl {
public:
    XButton(uint32_t id, XPane *parent, const XPoint &position, int32_t imageId, int32_t frameCount,
            bool transparent);
    // Takes the group over.
    XButton(uint32_t id, XPane *parent, const XPoint &position, XImageGroup *group,
            bool transparent);
    explicit XButton(XInStream *stream);
    ~XButton() override;

    void ReadFrom(XInStream &stream) override;
    void WriteTo(XOutStream &stream) const override;
    uint32_t GetClassCode() const override;

    void DrawContent(XDrawer &drawer, const XRect *rect) override;
    bool HitTest(const XPoint &point, XPaneHitTestFilter *filter) override;
    // Handled whether enabled or not; a disabled button shows and sends nothing.
    int HandleMouseDown(const XEvent &event) override;
    void TrackBegin(XTracker &tracker, const XEvent &event) override;
    void TrackMove(XTracker &tracker, const XEvent &event) override;
    void TrackEnd(XTracker &tracker, const XEvent &event) override;

    virtual void SetCommand(int32_t command) { command_ = command; }
    // A click without the mouse.
    virtual void Click();
    virtual void Activate();
    virtual void IssueCommand(int32_t command);
    virtual void SetHilite(int32_t hilite);
    virtual int32_t HiliteValue() const;
    virtual int32_t FrameIndex() const;

    int32_t GetCommand() const { return command_; }
    int32_t GetImageID() const { return imageID_; }
    XImageGroup *GetImageGroup() const { return imageGroup_; }
    bool IsTransparent() const { return transparent_ != 0; }
    bool IsTracking() const { return tracking_ != 0; }
    int32_t GetPressValue() const { return pressValue_; }
    int32_t GetHilite() const { return hilite_; }

    // Installs the creators of the stock button classes ('Butn', 'Pbtn', 'CkBx', 'Rbtn') with
    // the object registry.
    static void InstallStockClasses();

protected:
    // Whether the pixel of the current frame under the local point is colour index 0.
    bool IsTransparentPixel(const XPoint &point) const;
    void SetSizeToFrame();

    XImageGroup *imageGroup_ = nullptr;
    int32_t imageID_ = 0;
    int32_t command_ = 0;
    int32_t transparent_ = 0;
    int32_t tracking_ = 0;
    int32_t pressValue_ = 0;
    int32_t hilite_ = 0;

private:
    void ReadButtonFields(XInStream &stream);
};

// Makes an XButton from a stream under 'Butn'.
class ButtonClassCreatorFunctor final : public ClassCreatorFunctor {
public:
    std::unique_ptr<XStreamable> Create(XInStream *stream) override;
    static void Install();
};
