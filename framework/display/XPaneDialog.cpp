/*
 * Runs a dialog's life from opening to deletion. BeginModal saves the command target, pushes an
 * undo context, shows the dialog and puts it on the stack headed by gTopModal; EndModal undoes
 * these steps. RunModal wraps them around the host's loop, which watches the dialog through a
 * ModalRun, while HandleCommand sets the result and done_ that end it. The run and the dialog
 * point at each other, so the destructor can cut the link when the dialog is deleted inside its
 * own loop.
 */
#include "framework/display/XPaneDialog.h"

#include "framework/core/MLoopHooks.h"
#include "framework/core/XApplication.h"
#include "framework/core/XCommandQueue.h"
#include "framework/core/XInStream.h"
#include "framework/core/XLoopClient.h"
#include "framework/core/XOutStream.h"
#include "framework/display/XBaseTracker.h"
#include "platform/Exceptions.h"
#include "platform/Host.h"
#include "platform/Messages.h"

namespace {

// Head of the list of open dialogs, linked through nextModal_ from the top one down.
XPaneDialog *gTopModal = nullptr;

XRect CenteredIn(const XPane *parent, const XSize &size) {
    XRect bounds(XPoint(0, 0), size);
    if (parent != nullptr) {
        bounds.CenterIn(parent->GetLocalBounds());
    }
    return bounds;
}

} // namespace

// What a modal run shares with its loop: the dialog may die inside it.
struct XPaneDialog::ModalRun : platform::Host::ModalLoop {
    explicit ModalRun(XPaneDialog &runDialog) : dialog(&runDialog) {}
    bool IsModalDone() override { return dialog == nullptr || dialog->done_ != 0; }
    void ModalIdle() override {
        if (dialog != nullptr) {
            dialog->PumpOnce();
        }
    }
    // The dialog's cancel command, as Escape gives it; a dialog without one ends answering it
    // all the same.
    void EndAsCancel() override {
        if (dialog != nullptr && dialog->cancelCommand_ != 0) {
            dialog->PressButton(dialog->cancelCommand_);
        }
        // Pressing the button can delete the dialog, which clears the pointer, so it is tested
        // again before use.
        if (dialog != nullptr && dialog->done_ == 0) {
            dialog->result_ = kDialogCancel;
            dialog->done_ = 1;
        }
    }

    XPaneDialog *dialog;
    // Filled by the dialog's destructor, so that RunModal still has an answer once the dialog is
    // gone.
    int32_t resultAtDeath = 0;
};

XPaneDialog::XPaneDialog(uint32_t id, XPane *parent, const XSize &size)
    : XPane(id, parent, CenteredIn(parent, size)) {
    Hide();
}

XPaneDialog::XPaneDialog(uint32_t id, XPane *parent, const XRect &bounds)
    : XPane(id, parent, bounds) {
    Hide();
}

XPaneDialog::XPaneDialog(XInStream *stream) : XPane(stream) {
    if (stream != nullptr) {
        ReadDialogData(*stream);
    }
    Hide();
}

XPaneDialog::~XPaneDialog() {
    if (run_ != nullptr) {
        run_->resultAtDeath = result_;
        run_->dialog = nullptr;
    }
    // An open dialog must not leave the command target, the undo history or the modal stack
    // pointing at it.
    try {
        // Called from a destructor, this reaches XPaneDialog's own EndModal and OnEndModal, not a
        // subclass's overrides.
        EndModal();
    } catch (...) {
        LeaveModalStack();
    }
}

void XPaneDialog::ReadFrom(XInStream &stream) {
    XPane::ReadFrom(stream);
    ReadDialogData(stream);
}

void XPaneDialog::ReadDialogData(XInStream &stream) {
    defaultCommand_ = stream.ReadLong();
    cancelCommand_ = stream.ReadLong();
}

void XPaneDialog::WriteTo(XOutStream &stream) const {
    XPane::WriteTo(stream);
    stream.WriteLong(defaultCommand_);
    stream.WriteLong(cancelCommand_);
}

XPaneDialog *XPaneDialog::GetTopModal() {
    return gTopModal;
}

int XPaneDialog::HandleCommand(int32_t command, XCmdTarget *sender) {
    if (IsOpen()) {
        // Every command is recorded, so a later one replaces it; only the cancel or default
        // command also sets done_.
        result_ = command;
        if (command == cancelCommand_ || command == defaultCommand_) {
            done_ = 1;
        }
    }
    return XPane::HandleCommand(command, sender);
}

int XPaneDialog::HandleKeyDown(XEvent *event) {
    if (IsOpen() && event != nullptr) {
        const uint32_t key = event->GetKeyCode();
        if (key == platform::VK_RETURN && defaultCommand_ != 0) {
            PressButton(defaultCommand_);
            return 1;
        }
        if (key == platform::VK_ESCAPE && cancelCommand_ != 0) {
            PressButton(cancelCommand_);
            return 1;
        }
    }
    return XPane::HandleKeyDown(event);
}

int XPaneDialog::DispatchMouseDown(const XEvent &event) {
    if (!IsShown() || AcceptsClicks() == 0) {
        return 0;
    }
    XBaseTracker *before = XBaseTracker::GetCurrentTracker();
    HandleMouseDown(event);
    XBaseTracker *tracker = XBaseTracker::GetCurrentTracker();
    // Only a tracker that this press installed is begun; one that was already current is left
    // alone.
    if (tracker != nullptr && tracker != before) {
        tracker->Begin(event);
    }
    return 1;
}

void XPaneDialog::PressButton(int32_t command) {
    SendCommand(command, this);
}

void XPaneDialog::BeginModal() {
    // The target and the undo level first: EndModal gives both back if a later step throws.
    savedTarget_ = XCmdTarget::GetCurrentTarget();
    if (CanBeTarget() != 0) {
        XCmdTarget::SwitchTarget(this);
    }
    XCommandQueue::Get().PushContext();
    OnBeginModal();
    Show();
    // Joining the stack comes last. If an earlier step throws, LeaveModalStack finds no entry and
    // changes no other dialog's link.
    nextModal_ = gTopModal;
    gTopModal = this;
}

int XPaneDialog::EndModal() {
    // Finish clears both open flags, so a second call stops here: after Close, the destructor does
    // not pop the undo context again.
    if (!IsOpen()) {
        return 0;
    }
    // Whatever the hook does, the dialog ends.
    struct Finish {
        XPaneDialog &dialog;
        ~Finish() {
            XCmdTarget *saved = dialog.savedTarget_;
            dialog.savedTarget_ = nullptr;
            // A dialog opened over this one gives the target back to what this one saved.
            for (XPaneDialog *d = gTopModal; d != nullptr; d = d->nextModal_) {
                // If A saved target T and B was opened over A, B saved A. Ending A first changes
                // B's saved target to T, so B never switches back to A.
                if (d->savedTarget_ == &dialog) {
                    d->savedTarget_ = saved;
                }
            }
            // Ending a dialog under another one leaves the target with the one on top.
            if (gTopModal == &dialog || XCmdTarget::GetCurrentTarget() == &dialog) {
                XCmdTarget::SwitchTarget(saved);
            }
            XCommandQueue::Get().PopContext();
            dialog.inModalLoop_ = 0;
            dialog.modeless_ = 0;
            dialog.done_ = 1;
            dialog.LeaveModalStack();
        }
    } finish{*this};
    OnEndModal();
    Hide();
    return 1;
}

void XPaneDialog::LeaveModalStack() {
    // The link is either gTopModal or some dialog's nextModal_, so the head and the middle of the
    // list are unhooked alike.
    for (XPaneDialog **link = &gTopModal; *link != nullptr; link = &(*link)->nextModal_) {
        if (*link == this) {
            *link = nextModal_;
            break;
        }
    }
    nextModal_ = nullptr;
}

void XPaneDialog::Close() {
    // Ending sets done_, which stops a running modal loop; the deletion is posted, so the dialog
    // outlives the handler that called Close.
    EndModal();
    (new ZDialogDeleter(this))->Post();
}

void XPaneDialog::PumpOnce() {
    RunModalIdlePass();
}

int32_t XPaneDialog::RunModal() {
    ModalRun run(*this);
    // The run lives in this stack frame, so run_ must be cleared before returning while the dialog
    // lives, or its destructor would write to a dead frame.
    run_ = &run;
    try {
        // Open before BeginModal, so that EndModal undoes a BeginModal that throws half-way.
        inModalLoop_ = 1;
        BeginModal();
        result_ = 0;
        if (!run.IsModalDone()) {
            platform::Host *host = platform::GetHost();
            if (host == nullptr) {
                throw CNotSupportedException("A modal dialog needs a host to run its loop in.");
            }
            host->RunModalLoop(run);
        }
        // The dialog was deleted inside the loop, so no member may be touched from here on; the
        // answer comes from the run.
        if (run.dialog == nullptr) {
            return run.resultAtDeath;
        }
        EndModal();
        run_ = nullptr;
        return result_;
    } catch (...) {
        // The exception stops here, and the caller learns of it only through the answer. With the
        // dialog gone there is nothing left to undo.
        if (run.dialog == nullptr) {
            return kDialogAborted;
        }
        run_ = nullptr;
        result_ = kDialogAborted;
        try {
            EndModal();
        } catch (...) {
            LeaveModalStack();
        }
        return kDialogAborted;
    }
}

void XPaneDialog::OpenModeless() {
    // Set before BeginModal, because EndModal does nothing on a dialog that is not open and could
    // not undo a half-finished opening.
    modeless_ = 1;
    try {
        BeginModal();
    } catch (...) {
        EndModal();
        throw;
    }
}

void ZDialogDeleter::Execute() {
    std::unique_ptr<XPaneDialog> dialog(dialog_);
    dialog_ = nullptr;
}
