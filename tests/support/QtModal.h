#pragma once
// Answers a modal dialog a Qt test opens: the watcher looks for it each turn of the event loop
// that runs the dialog. Header-only, for tests that link Qt Widgets.

#include <QApplication>
#include <QTimer>

#include <functional>
#include <memory>

namespace testsupport {

// Calls `respond` with the first modal dialog of type D that opens while the returned watcher
// lives.
template <class D> std::unique_ptr<QTimer> OnModal(std::function<void(D &)> respond) {
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(0);
    QTimer *raw = timer.get();
    QObject::connect(raw, &QTimer::timeout, [raw, respond] {
        if (auto *dialog = dynamic_cast<D *>(QApplication::activeModalWidget())) {
            raw->stop();
            respond(*dialog);
        }
    });
    timer->start();
    return timer;
}

} // namespace testsupport
