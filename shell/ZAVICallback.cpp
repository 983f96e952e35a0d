/*
 * Hands player notifications to the bound dialog directly, within the player's own call. The
 * pointer is tested on each one because it is null until SetDialog, which may also clear it again;
 * the dialog is not owned here.
 */
#include "shell/ZAVICallback.h"

#include "shell/CDlgSplashAVI.h"

void ZAVICallback::OnError(const std::string &text) {
    if (dialog_ != nullptr) {
        dialog_->OnError(text);
    }
}

void ZAVICallback::OnModeChange(const std::string &name, int32_t mode) {
    if (dialog_ != nullptr) {
        dialog_->OnModeChange(name, mode);
    }
}

void ZAVICallback::OnPosition(int32_t ms) {
    if (dialog_ != nullptr) {
        dialog_->OnPosition(ms);
    }
}

void ZAVICallback::OnMedia(const std::string &name) {
    if (dialog_ != nullptr) {
        dialog_->OnMedia(name);
    }
}

void ZAVICallback::OnSize(XWindow *window) {
    if (dialog_ != nullptr) {
        dialog_->OnSize(window);
    }
}

void ZAVICallback::OnUserInterrupt() {
    if (dialog_ != nullptr) {
        dialog_->OnUserInterrupt();
    }
}
