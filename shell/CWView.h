#pragma once
// CWView: the game's view, fixed at 640 x 480 screen pixels.

#include "shell/CWXView.h"

class CWView : public CWXView {
public:
    static constexpr int32_t kWidth = 640;
    static constexpr int32_t kHeight = 480;

    explicit CWView(platform::qt::QtHost *host, QWidget *parent = nullptr)
        : CWXView(host, parent) {}

    // Once the frame holds it: the view takes the game's size.
    void OnInitialUpdate() { SetViewSize(kWidth, kHeight); }
};
