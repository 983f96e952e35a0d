// startup_reference: the start-up measure's reference, an empty Qt window in a program linked
// with the same shared libraries as the game. It paints its window black and reports its first
// paint as the game does (platform/ProcessStats.h); scripts/startup.sh times both.

#include "platform/ProcessStats.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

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
    window.show();
    return QApplication::exec();
}
