#pragma once
// QtScreenView: the widget that shows the game's screen (the palette display) in the main
// window. It is sized by its owner to the screen times a whole factor; each paint first lets
// the loop client repaint what the panes damaged, then shows the display's true colours with
// every pixel repeated `factor` times, converting only the screen pixels under the area it
// repaints. A paint into the window's backing store (an image of 32 bits a pixel) converts
// straight into it: the store keeps what shows between paints. Any other paint (a grab, a
// store of another format) goes through a scaled image the view keeps between paints, converted
// whole when the colours changed (a palette realised or animated).
//
// Its input becomes host messages (QtInput.h), stamped with the clock when taken and handed to
// the host's loop: the left button's press, double click (a second press when double clicks
// are off), release and moves, the other buttons for the loop's bookkeeping, key presses and
// releases. Tab is a key like any other here, not a move of Qt's focus.

#include <QImage>
#include <QPainter>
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
    // The scaled frame as last converted; null while the paints go straight into the store.
    const QImage &GetFrame() const { return frame_; }
    // The screen pixels the last paint converted.
    int64_t GetLastPaintConverted() const { return lastPaintConverted_; }
    // Whether a second click soon after the first is a double click (else a second press).
    void SetDoubleClicks(bool on) { doubleClicks_ = on; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    void TakeMouse(QMouseEvent *event, uint32_t left, uint32_t right, uint32_t middle);
    void TakeKey(QKeyEvent *event, bool down);
    void Take(const HostMessage &message);
    // The paint straight into the backing store under `region`; -1 when the painter does not
    // draw into one that can take it.
    int64_t PaintInPlace(QPainter &painter, const QRegion &region);

    QtHost *host_;
    int factor_ = 1;
    bool doubleClicks_ = true;
    QImage frame_;
    std::array<uint32_t, 256> lookup_{};
    int64_t lastPaintConverted_ = 0;
};

} // namespace platform::qt
