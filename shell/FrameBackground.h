#pragma once
// FrameBackground: the main frame's client area around the game's screen. It tiles a bitmap
// so that the tiles line up with the desktop (a tile starts wherever both screen coordinates
// are multiples of its size), or shows black without one, and tells the frame when its size
// changes so the screen can be placed again.

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>

class FrameBackground : public QWidget {
public:
    explicit FrameBackground(QWidget *parent = nullptr);

    // The program's bitmap resource `id` as the tile; false, and black, when there is none.
    bool SetTileBitmap(int32_t id);
    const QImage &GetTile() const { return tile_; }
    void SetResizeHandler(std::function<void()> handler) { onResize_ = std::move(handler); }

    // The program's bitmap resource as an image; a null image when missing or unreadable.
    static QImage LoadProgramBitmap(int32_t id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage tile_;
    std::function<void()> onResize_;
};
