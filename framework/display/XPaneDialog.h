#pragma once
// XPaneDialog: a dialog drawn inside the game's window out of panes. While open it is the
// current command target (so it gets the keys: Enter presses its default command, Escape its
// cancel command), it has a fresh undo history of its own, and the top pane searches for press
// and move targets only inside the top-most modal dialog (GetTopModal).
//
// RunModal opens it and runs the dialog's own loop through the host (platform::Host's
// RunModalLoop) until a closing command arrives; every pass of that loop runs the program's
// idle processing (PumpOnce: timers, idle tasks, posted callbacks), so animations and sounds go
// on and a command a button posts inside the dialog reaches it. An exception inside the run ends
// the dialog and answers 'ABRT'; the program ended by the system (ModalLoop::EndAsCancel) presses
// its cancel command, and a dialog without one answers 'CNCL' all the same. OpenModeless opens it
// without a loop. Dialogs nest: each one opened goes on top of the modal stack, and ending one
// takes it off.
//
// A dialog runs modally once: `done` is never cleared, so a second RunModal ends at once with
// result 0. Deleting a dialog that is still open ends it first (it gives the command target and
// the undo history back and leaves the modal stack); deleting it from inside its own loop ends
// the loop. Close ends it and deletes it once the current message is handled (ZDialogDeleter).
//
// Stream form: that of XPane, then the default and the cancel command (signed 32-bit each).

#include "framework/core/FourCharCode.h"
#include "framework/core/XPostedCallback.h"
#include "framework/display/XPane.h"

#include <cstdint>

inline constexpr int32_t kDialogOK = static_cast<int32_t>(MakeFourCharCode("OK  "));
inline constexpr int32_t kDialogCancel = static_cast<int32_t>(MakeFourCharCode("CNCL"));
inline constexpr int32_t kDialogAborted = static_cast<int32_t>(MakeFourCharCode("ABRT"));

class XPaneDialog : public XPane {
public:
    // Centred in the parent's local bounds, hidden.
    XPaneDialog(uint32_t id, XPane *parent, const XSize &size);
    XPaneDialog(uint32_t id, XPane *parent, const XRect &bounds);
    explicit XPaneDialog(XInStream *stream);
    ~XPaneDialog() override;

    void ReadFrom(XInStream &stream) override;
    void WriteTo(XOutStream &stream) const override;

    // While open: records the command as the result, and a closing command ends the loop; the
    // command goes on along the chain either way.
    int HandleCommand(int32_t command, XCmdTarget *sender) override;
    int CanBeTarget() override { return 1; }
    int HandleKeyDown(XEvent *event) override;
    void DrawContent(XDrawer &drawer, const XRect *rect) override = 0;
    // A press the dialog does not take never reaches the panes behind it.
    int DispatchMouseDown(const XEvent &event) override;

    virtual void BeginModal();
    // 0, doing nothing, unless open.
    virtual int EndModal();
    virtual void Close();
    virtual void OnBeginModal() {}
    virtual void OnEndModal() {}
    virtual void PressButton(int32_t command);
    // The program's side of one pass of the dialog's loop: the idle processing.
    virtual void PumpOnce();

    // Answers the command that ended the dialog ('ABRT' when an exception ended it).
    int32_t RunModal();
    void OpenModeless();

    bool IsOpen() const { return inModalLoop_ != 0 || modeless_ != 0; }
    bool IsDone() const { return done_ != 0; }
    int32_t GetResult() const { return result_; }
    int32_t GetDefaultCommand() const { return defaultCommand_; }
    int32_t GetCancelCommand() const { return cancelCommand_; }
    // 0 disables the key.
    void SetDefaultCommand(int32_t command) { defaultCommand_ = command; }
    void SetCancelCommand(int32_t command) { cancelCommand_ = command; }
    XPaneDialog *GetNextModal() const { return nextModal_; }

    // The top of the modal stack; none when no pane dialog is open.
    static XPaneDialog *GetTopModal();

private:
    struct ModalRun;
    void ReadDialogData(XInStream &stream);
    // Takes this dialog off the modal stack, wherever it stands.
    void LeaveModalStack();

    int32_t defaultCommand_ = kDialogOK;
    int32_t cancelCommand_ = kDialogCancel;
    int32_t result_ = 0;
    int32_t inModalLoop_ = 0;
    int32_t modeless_ = 0;
    int32_t done_ = 0;
    XCmdTarget *savedTarget_ = nullptr;
    XPaneDialog *nextModal_ = nullptr;
    // The modal run in progress, told when the dialog dies inside it.
    ModalRun *run_ = nullptr;
};

// Deletes a closed dialog when the callback queue next runs.
class ZDialogDeleter final : public XPostedCallback {
public:
    explicit ZDialogDeleter(XPaneDialog *dialog) : dialog_(dialog) {}
    void Execute() override;

private:
    XPaneDialog *dialog_;
};
