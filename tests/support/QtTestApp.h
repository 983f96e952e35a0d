#pragma once
// The one QApplication a Qt test program shares. Like the game, it does not quit when its last
// window closes: a test that closes a main window would otherwise post a quit that ends the
// next test's modal loop at once.

#include <QApplication>

namespace testsupport {

inline QApplication &EnsureQtApp() {
    static int argc = 1;
    static char name[] = "harrow-qt-test";
    static char *argv[] = {name, nullptr};
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (app == nullptr) {
        app = new QApplication(argc, argv);
    }
    QApplication::setQuitOnLastWindowClosed(false);
    return *app;
}

} // namespace testsupport
