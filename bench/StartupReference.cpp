// startup_reference: the start-up measure's reference, an empty Qt window in a program linked
// with the same shared libraries as the game. It paints its window black and reports its first
// paint as the game does (platform/ProcessStats.h); scripts/startup.sh times both. The window is
// 640 x 480; with --cover it covers the screen as the game's does, so that its backing store
// (5 MB of the peak RSS at 1280 x 1024) is the game's size too. Built twice: startup_reference
// links what the game links at start, startup_reference_movie FFmpeg as well.

#include "platform/ProcessStats.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <cstring>

namespace {

class EmptyWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        platform::ReportFirstPaint();
    }
};

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    EmptyWindow window;
    window.resize(640, 480);
    if (argc > 1 && std::strcmp(argv[1], "--cover") == 0) {
        // Sized before it shows: without a window manager the full-screen state alone leaves
        // the first paint at the old size.
        window.setGeometry(QGuiApplication::primaryScreen()->geometry());
        window.showFullScreen();
    } else {
        window.show();
    }
    return QApplication::exec();
}
