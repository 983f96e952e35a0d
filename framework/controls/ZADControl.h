#pragma once
// ZADControl: what the animation dialog's controls (XADButton, XADCheckbox, XADRadio) add to
// their animation controls: the dialog they belong to and the command a click sends. The
// control's command-target part hands on to the dialog, so the command reaches the dialog's
// HandleCommand ('OK  ' and 'CNCL' close it) and, unhandled there, the dialog's chain.
//
// The dialog owns the control: joining a dialog takes it off the layer's list of owned and
// hit-tested animations, and deleting the control first takes it out of its dialog.

#include "framework/controls/XAnimControl.h"
#include "framework/core/XCmdTarget.h"
#include "framework/display/XAnimDialog.h"

#include <cstdint>

class XImageGroup;

template <class Base> class ZADControl : public Base, public XCmdTarget, public MDialogControl {
public:
    // The base control is made on the dialog's layer from the strip (taken over) or the image,
    // then joins the dialog at the offset from its corner. A radio button's group number follows
    // the command.
    template <class... Extra>
    ZADControl(XAnimDialog *dialog, XImageGroup *images, XPoint offset, int32_t command,
               Extra... extra)
        : Base(images, offset, extra..., LayerOf(dialog)), XCmdTarget(dialog), command_(command) {
        ZADControl::SetDialog(dialog, offset);
    }
    template <class... Extra>
    ZADControl(XAnimDialog *dialog, int32_t imageID, int32_t imageCount, XPoint offset,
               int32_t command, Extra... extra)
        : Base(imageID, imageCount, offset, extra..., LayerOf(dialog)), XCmdTarget(dialog),
          command_(command) {
        ZADControl::SetDialog(dialog, offset);
    }

    ~ZADControl() override {
        if (dialog_ != nullptr) {
            dialog_->RemoveControl(this);
        }
    }

    // Leaves the present dialog, if any, and joins the new one (none: belongs to no dialog) at
    // the offset from its corner.
    virtual void SetDialog(XAnimDialog *dialog, XPoint offset) {
        if (dialog == dialog_) {
            return;
        }
        if (dialog_ != nullptr) {
            dialog_->RemoveControl(this); // which tells this control it has left
        }
        dialog_ = dialog;
        SetNextHandler(dialog);
        if (dialog != nullptr) {
            dialog->AddControl(this, offset);
        }
    }

    void Notify(int32_t code) override {
        XAnimation::Notify(code);
        if (code == kAnimControlClicked) {
            XCmdTarget::SendCommand(command_);
        }
    }

    void LeftDialog(XAnimDialog *dialog) override {
        if (dialog == dialog_) {
            dialog_ = nullptr;
            SetNextHandler(nullptr);
        }
    }

    XAnimDialog *GetDialog() const { return dialog_; }
    int32_t GetCommand() const { return command_; }
    void SetCommand(int32_t command) { command_ = command; }

private:
    static XAnimationLayer *LayerOf(XAnimDialog *dialog) {
        return dialog != nullptr ? dialog->GetLayer() : nullptr;
    }

    XAnimDialog *dialog_ = nullptr;
    int32_t command_;
};
