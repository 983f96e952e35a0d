#pragma once
// CDialogSlider: what the options pages' two sliders (CTrackbar, CGrowBar) share. Each tells its
// page through the sink the page sets, with the private message numbers the dialogs have always
// used, and takes a double click as one more press.

#include <QMouseEvent>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <utility>

// Up or Down was pressed on the slider.
inline constexpr uint32_t kUpDownMessage = 0x60E;
// The slider gained the focus.
inline constexpr uint32_t kFocusMessage = 0x60F;
// The user moved the slider; the new position is the wParam.
inline constexpr uint32_t kPositionMessage = 0x610;

class CDialogSlider : public QWidget {
public:
    // The message and its wParam (0 but for kPositionMessage).
    using ParentSink = std::function<void(uint32_t message, int32_t wParam)>;

    using QWidget::QWidget;

    void SetParentSink(ParentSink sink) { sink_ = std::move(sink); }

protected:
    // Nothing while no sink is set.
    void Send(uint32_t message, int32_t wParam = 0) {
        if (sink_) {
            sink_(message, wParam);
        }
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override { mousePressEvent(event); }

private:
    ParentSink sink_;
};
