#pragma once
// QtScreenView: the widget that shows the game's screen (the palette display) in the main
// window. It is sized by its owner to the screen times a whole factor; each paint first lets
// the loop client repaint what the panes damaged, then shows the display's true colours with
// every pixel repeated `factor` times. The scaled image stays between paints: a paint converts
// only the screen pixels under the area it repaints, and the whole screen when the colours
// changed (a palette realised or animated).
//
// Its input becomes host messages (QtInput.h), stamped with the clock when taken and handed to
// the host's loop: the left button's press, double click (a second press when double clicks
// are off), release and moves, the other buttons for the loop's bookkeeping, key presses and
// releases. Tab is a key like any other here, not a move of Qt's focus.

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <array>
#include <cstdint>

namespace platform {
struct HostMessage;
}

namespace platform::qt {

class QtHost;

class QtScreenView : public QWidget {
public:
    explicit QtScreenView(QtHost *host, QWidget *parent = nullptr);

    int GetFactor() const { return factor_; }
    void SetFactor(int factor);
    // The whole scaled frame, converted now.
    const QImage &RenderFrame();
    // Brings the scaled frame up to date under `area` (view pixels); the whole of it when the
    // colours changed since the last conversion. Answers the screen pixels converted.
    int64_t Render(const QRegion &area);
    // The scaled frame as last converted.
    const QImage &GetFrame() const { return frame_; }
    // Whether a second click soon after the first is a double click (else a second press).
    void SetDoubleClicks(bool on) { doubleClicks_ = on; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    void TakeMouse(QMouseEvent *event, uint32_t left, uint32_t right, uint32_t middle);
    void TakeKey(QKeyEvent *event, bool down);
    void Take(const HostMessage &message);

    QtHost *host_;
    int factor_ = 1;
    bool doubleClicks_ = true;
    QImage frame_;
    std::array<uint32_t, 256> lookup_{};
};

} // namespace platform::qt
