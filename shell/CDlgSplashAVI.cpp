/*
 * Plays one movie in a nested modal loop and turns whatever ends it into a result code. DoModal
 * claims gRunning, lets OnInitDialog start the player, then waits in the host's loop until done_
 * is set. The key, press and player handlers end the dialog through EndDialog, where only the
 * first result counts.
 */
#include "shell/CDlgSplashAVI.h"

#include "framework/core/XLoopClient.h"
#include "framework/movie/MovieRegistry.h"
#include "platform/Messages.h"
#include "shell/ZAVICallback.h"

#include <cstdio>

namespace {

// The dialog inside DoModal, not owned here. While it is set, a second DoModal is refused.
CDlgSplashAVI *gRunning = nullptr;

} // namespace

CDlgSplashAVI::CDlgSplashAVI(CWXMainFrame *parent) : parent_(parent) {}

CDlgSplashAVI::~CDlgSplashAVI() {
    DestroyWindow();
    if (gRunning == this) {
        gRunning = nullptr;
    }
}

CDlgSplashAVI *CDlgSplashAVI::GetRunning() {
    return gRunning;
}

int CDlgSplashAVI::DoModal() {
    platform::Host *host = platform::GetHost();
    if (host == nullptr || gRunning != nullptr) {
        return -1;
    }
    done_ = false;
    result_ = 0;
    running_ = true;
    gRunning = this;
    // Runs on return and on an exception alike, after result_ has been copied for the caller, so
    // the teardown cannot change the answer.
    struct Leave {
        CDlgSplashAVI &dialog;
        ~Leave() {
            dialog.DestroyWindow();
            dialog.running_ = false;
            gRunning = nullptr;
        }
    } leave{*this};
    if (OnInitDialog() && !done_) {
        host->RunModalLoop(*this);
    }
    return result_;
}

bool CDlgSplashAVI::OnInitDialog() {
    forwarder_ = std::make_unique<ZAVICallback>();
    forwarder_->SetDialog(this);
    player_ = CAVIPlay::CreateAVIPlay();
    previousCallback_ = CAVIPlay::GetCallback();
    // Installed before Open, so an error reported while the file opens already reaches this
    // dialog.
    CAVIPlay::SetCallback(forwarder_.get());
    if (player_->Open(file_) == 0 || player_->Play() == 0) {
        std::fprintf(stderr, "harrowmere: the logo movie %s does not play: %s\n", file_.c_str(),
                     player_->GetErrorText().c_str());
        // done_ is now set, so DoModal skips the loop even though this method returns true.
        EndDialog(platform::IDCANCEL);
    }
    return true;
}

void CDlgSplashAVI::DestroyWindow() {
    // The player goes before the forwarder, so it never outlives its listener. The earlier
    // callback is put back only if ours is still installed. The destructor may call this again:
    // both pointers are then null and nothing happens.
    player_.reset();
    if (forwarder_ != nullptr && CAVIPlay::GetCallback() == forwarder_.get()) {
        CAVIPlay::SetCallback(previousCallback_);
    }
    forwarder_.reset();
}

void CDlgSplashAVI::EndDialog(int result) {
    if (!done_) {
        done_ = true;
        result_ = result;
    }
}

void CDlgSplashAVI::ModalIdle() {
    platform::Host *host = platform::GetHost();
    if (auto *client =
            host != nullptr ? dynamic_cast<XLoopClient *>(host->GetLoopClient()) : nullptr) {
        client->RunModalIdle();
    }
}

bool CDlgSplashAVI::PreTranslateMessage(const platform::HostMessage &message) {
    if (!running_) {
        return false;
    }
    switch (message.message) {
    case platform::WM_KEYDOWN:
        if (message.wParam == platform::VK_RETURN) {
            EndDialog(platform::IDOK);
        } else if (message.wParam == platform::VK_ESCAPE) {
            EndDialog(platform::IDCANCEL);
        }
        return true;
    case platform::WM_LBUTTONDOWN:
    case platform::WM_LBUTTONDBLCLK:
    case platform::WM_RBUTTONDOWN:
    case platform::WM_MBUTTONDOWN: {
        // A press on the movie is its window's input notification.
        const int32_t x = static_cast<int16_t>(message.lParam & 0xFFFF);
        // Both words are read as signed 16-bit numbers: a high word of 0xFFFF gives y = -1, not
        // 65535.
        const int32_t y = static_cast<int16_t>((message.lParam >> 16) & 0xFFFF);
        if (player_ != nullptr && player_->GetWindowRect().Contains(XPoint(x, y))) {
            OnUserInterrupt();
        }
        return true;
    }
    default:
        // Every other input is the dialog's too; the loop's own messages go on.
        return (message.message >= platform::WM_KEYDOWN && message.message <= platform::WM_KEYUP) ||
               (message.message >= platform::WM_MOUSEMOVE &&
                message.message <= platform::WM_MBUTTONDBLCLK);
    }
}

void CDlgSplashAVI::OnError(const std::string &text) {
    std::fprintf(stderr, "harrowmere: the logo movie %s failed: %s\n", file_.c_str(), text.c_str());
    EndDialog(platform::IDCANCEL);
}

void CDlgSplashAVI::OnModeChange(const std::string &, int32_t mode) {
    // A stop counts as the end only when the player is neither playing nor paused.
    if (mode == kMciModeStop && player_ != nullptr && !player_->IsPlaying() &&
        !player_->IsPaused()) {
        EndDialog(platform::IDOK);
    }
}

void CDlgSplashAVI::OnUserInterrupt() {
    EndDialog(0);
}
