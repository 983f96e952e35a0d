#pragma once
// ZAVICallback: the logo player's listener. It forwards each of the player's six notifications
// (error, mode, position, media, size, input), with its arguments, to the logo dialog it is
// bound to; unbound, it does nothing.

#include "framework/movie/CAVIPlay.h"

class CDlgSplashAVI;

class ZAVICallback : public ZAVIPlayCallback {
public:
    void OnError(const std::string &text) override;
    void OnModeChange(const std::string &name, int32_t mode) override;
    void OnPosition(int32_t ms) override;
    void OnMedia(const std::string &name) override;
    void OnSize(XWindow *window) override;
    void OnUserInterrupt() override;

    void SetDialog(CDlgSplashAVI *dialog) { dialog_ = dialog; }

private:
    CDlgSplashAVI *dialog_ = nullptr;
};
