#pragma once
// CDlgSplashAVI: the logo dialog. It plays one movie file over the game's window, centred,
// and runs modally (the host's nested loop) until the movie stops at its end (IDOK), a default
// key ends it (Enter IDOK, Escape IDCANCEL) or a press on the movie interrupts it (0). While it
// runs it takes the keys and presses: the game behind it sees none.
//
// Unlike the system's logo dialog it also ends, with IDCANCEL, when the movie cannot be opened
// or played or the player reports an error: a stalled movie must not hold up the start.
//
// The player's one listener (CAVIPlay::SetCallback) is this dialog's forwarder while it runs.

#include "framework/movie/CAVIPlay.h"
#include "platform/Host.h"

#include <cstdint>
#include <memory>
#include <string>

class CWXMainFrame;
class ZAVICallback;

class CDlgSplashAVI : public platform::Host::ModalLoop {
public:
    static constexpr int32_t kDialogId = 1136;

    explicit CDlgSplashAVI(CWXMainFrame *parent);
    ~CDlgSplashAVI() override;
    CDlgSplashAVI(const CDlgSplashAVI &) = delete;
    CDlgSplashAVI &operator=(const CDlgSplashAVI &) = delete;

    void SetFile(const std::string &path) { file_ = path; }
    const std::string &GetFile() const { return file_; }

    // Runs the dialog and answers how it ended; -1 when no loop could run.
    int DoModal();
    void EndDialog(int result);
    bool IsRunning() const { return running_; }

    // The dialog's share of the input while it runs (WM_KEYDOWN, WM_LBUTTONDOWN, ...): true
    // when it takes the message, which is then the game's no more.
    bool PreTranslateMessage(const platform::HostMessage &message);
    // The dialog that runs now, or null.
    static CDlgSplashAVI *GetRunning();

    // The player's notifications, as the forwarder hands them on.
    virtual void OnError(const std::string &text);
    virtual void OnModeChange(const std::string &name, int32_t mode);
    virtual void OnPosition(int32_t) {}
    virtual void OnMedia(const std::string &) {}
    virtual void OnSize(XWindow *) {}
    virtual void OnUserInterrupt();

    CAVIPlay *GetPlayer() const { return player_.get(); }

    bool IsModalDone() override { return done_; }
    void ModalIdle() override;
    // As Escape ends it.
    void EndAsCancel() override { EndDialog(platform::IDCANCEL); }

protected:
    // Makes the forwarder and the player, opens the file and plays it.
    virtual bool OnInitDialog();
    // Deletes the player (which closes the movie) and the forwarder.
    virtual void DestroyWindow();

private:
    [[maybe_unused]] CWXMainFrame *parent_; // the window the logo plays over
    std::unique_ptr<ZAVICallback> forwarder_;
    std::unique_ptr<CAVIPlay> player_;
    std::string file_;
    bool running_ = false;
    bool done_ = false;
    int result_ = 0;
    ZAVIPlayCallback *previousCallback_ = nullptr;
};
