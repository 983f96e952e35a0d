#pragma once
// XAnimDialog: a dialog made of animations. Its face is one sprite on an animation layer; its
// controls are animations (the animated buttons, check boxes and radio buttons of the controls
// library) that move, show, hide and stack with it; and it is a command target, so a control's
// click becomes a command the dialog handles: 'OK  ' and 'CNCL' close it, '~M2F' brings it to
// the front, '~Me ' deletes it.
//
// Life of a dialog: made hidden at its drawing order (modal dialogs above modeless ones, both
// below a dragged picture); Open brings it and its controls to the front and shows them, and a
// modal dialog raises the layer's active threshold to just below its own order, so every
// animation under it freezes (sequences end, programs stop, nothing takes presses) while the
// dialog and its controls go on. Close puts the threshold back, hides everything and, unless told
// to stay, posts '~Me ' to itself: the dialog and its controls are deleted when the posted queue
// runs, after the event that closed it. A modeless dialog leaves the threshold alone and comes to
// the front after each press on it.
//
// The layer neither owns nor hit-tests the controls: the dialog owns them and answers presses
// for them.

#include "framework/core/FourCharCode.h"
#include "framework/core/XCmdTarget.h"
#include "framework/display/XAnimation.h"
#include "framework/media/XSprite.h"

#include <cstdint>
#include <vector>

inline constexpr int32_t kDialogOK = static_cast<int32_t>(MakeFourCharCode("OK  "));
inline constexpr int32_t kDialogCancel = static_cast<int32_t>(MakeFourCharCode("CNCL"));
inline constexpr int32_t kDialogToFront = static_cast<int32_t>(MakeFourCharCode("~M2F"));
inline constexpr int32_t kDialogDeleteMe = static_cast<int32_t>(MakeFourCharCode("~Me "));

class XAnimDialog;

// What a control that keeps a pointer to its dialog mixes in: the dialog tells it when it takes
// the control out, so the control never keeps a pointer to a dialog it has left (and that may
// then be deleted).
class MDialogControl {
public:
    virtual ~MDialogControl() = default;
    virtual void LeftDialog(XAnimDialog *dialog) = 0;
};

class XAnimDialog : public XAnimation, public XCmdTarget {
public:
    // With next null the layer's pane becomes the next handler. At position (0, 0) the dialog is
    // centred in the layer's pane. A face that cannot be made raises.
    XAnimDialog(int32_t faceSpriteID, XAnimationLayer *layer, XCmdTarget *next, XPoint position,
                bool modal);
    // Deletes the controls still in it. A dialog deleted while open first gives the layer back
    // the threshold it raised.
    ~XAnimDialog() override;

    void Draw(XDrawer &drawer, const XRect &clip) override;
    void SetVisible(bool visible) override;
    void SetScale(const XFixed &xScale, const XFixed &yScale) override;
    void OffsetBy(int32_t dx, int32_t dy) override;
    void GetBounds(XRect &bounds) const override;
    void SetOrder(int32_t order) override;
    bool HitTest(const XPoint &point) override;
    // Every press counts as handled, also one on the bare face.
    bool HandleMouseDown(const XEvent &event) override;
    void SetLayer(XAnimationLayer *layer, bool attached) override;
    // Stacks the controls directly in front of the dialog, the first added front-most.
    void OrderChanged(XAnimation *neighbour) override;

    virtual void Open();
    virtual void Close();
    // The dialog takes the control over and places it at the offset from its corner.
    virtual void AddControl(XAnimation *control, XPoint offset);
    // Gives the control back to the layer, at coordinates relative to the dialog, and tells it
    // (MDialogControl) that it has left.
    virtual void RemoveControl(XAnimation *control);
    virtual void OnOpen();
    virtual void OnClose();
    using XCmdTarget::SendCommand;
    // Has the command processed at once: by the dialog, else along its chain.
    virtual int SendCommand(int32_t command);

    int HandleCommand(int32_t command, XCmdTarget *sender) override;
    // Return sends the OK command and Escape the cancel command, when they are not 0.
    int HandleKeyDown(XEvent *event) override;

    XSize GetFaceSize() const;
    const XSprite &GetFace() const { return fFace; }
    int32_t GetResult() const { return fResult; }
    bool IsOpen() const { return fOpen != 0; }
    bool IsModal() const { return fModal != 0; }
    const std::vector<XAnimation *> &GetControls() const { return fControls; }
    int32_t GetOKCommand() const { return fOKCommand; }
    void SetOKCommand(int32_t command) { fOKCommand = command; }
    int32_t GetCancelCommand() const { return fCancelCommand; }
    void SetCancelCommand(int32_t command) { fCancelCommand = command; }
    bool GetDeleteOnClose() const { return fDeleteOnClose != 0; }
    void SetDeleteOnClose(bool deleteOnClose) { fDeleteOnClose = deleteOnClose ? 1 : 0; }
    void SetCopyMode(int32_t mode) { fCopyMode = mode; }

private:
    XSprite fFace;
    int32_t fCopyMode = 1;
    int32_t fOKCommand = kDialogOK;
    int32_t fCancelCommand = kDialogCancel;
    int32_t fResult = 0;
    std::vector<XAnimation *> fControls;
    int32_t fSavedThreshold = 0;
    // Open raised the layer's threshold and Close has not yet put it back.
    bool fThresholdRaised = false;
    int32_t fDeleteOnClose = 1;
    int32_t fOpen = 0;
    int32_t fModal;
};
