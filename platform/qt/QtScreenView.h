#pragma once
// QtScreenView: the widget that shows the game's screen (the palette display) in the main
// window. It is sized by its owner to the screen times a whole factor; each paint first lets
// the loop client repaint what the panes damaged, then shows the display's true colours
// (PaletteDisplay::ToRgb) with every pixel repeated `factor` times.

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace platform::qt {

class QtHost;

class QtScreenView : public QWidget {
public:
    explicit QtScreenView(QtHost *host, QWidget *parent = nullptr);

    int GetFactor() const { return factor_; }
    void SetFactor(int factor);
    // The scaled frame, as the last paint showed it (rendered now when none was).
    const QImage &RenderFrame();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QtHost *host_;
    int factor_ = 1;
    std::vector<uint32_t> rgb_;
    QImage frame_;
};

} // namespace platform::qt
