#include "platform/qt/QtHost.h"

#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "platform/QuitSignals.h"
#include "platform/ThisThread.h"
#include "platform/qt/QtInput.h"
#include "platform/qt/QtScreenView.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPixmap>
#include <QScreen>
#include <QSocketNotifier>
#include <QStyleHints>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <exception>

namespace platform::qt {

QMessageBox::StandardButtons ButtonsForStyle(uint32_t style) {
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_RETRYCANCEL:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case MB_YESNO:
        return QMessageBox::Yes | QMessageBox::No;
    default:
        return QMessageBox::Ok;
    }
}

QMessageBox::Icon IconForStyle(uint32_t style) {
    switch (style & MB_ICONMASK) {
    case MB_ICONSTOP:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

int AnswerForButton(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Ok:
        return IDOK;
    case QMessageBox::Retry:
        return IDRETRY;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        return IDCANCEL; // Cancel, and a box closed without a button
    }
}

template <typename F> void QtHost::Guarded(F &&call) {
    try {
        call();
    } catch (const CException &e) {
        if (client_ != nullptr) {
            client_->ReportException(e, 1);
        }
    } catch (const std::exception &e) {
        if (client_ != nullptr) {
            client_->ReportException(CException(e.what()), 1);
        }
    }
}

QtHost::QtHost() {
    previousHost_ = SetHost(this);
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
        loop_.SetTimerDue();
        SchedulePump();
    });
}

QtHost::~QtHost() {
    quitNotifier_.reset();
    if (mainWindow_ != nullptr) {
        mainWindow_->removeEventFilter(this);
    }
    if (QCoreApplication *app = QCoreApplication::instance()) {
        app->removeEventFilter(this);
    }
    SetHost(previousHost_);
}

void QtHost::SetMainWindow(QWidget *window) {
    if (mainWindow_ != nullptr) {
        mainWindow_->removeEventFilter(this);
    }
    mainWindow_ = window;
    hasMainWindow_ = window != nullptr;
    lastActive_ = false;
    assumedActive_ = false;
    if (window != nullptr) {
        window->installEventFilter(this);
    }
    // Dialogs closing anywhere hand the keys back to the main window.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        app->removeEventFilter(this);
        if (window != nullptr) {
            app->installEventFilter(this);
        }
    }
}

void QtHost::ActivateMainWindow() {
    if (mainWindow_ == nullptr || !mainWindow_->isVisible() ||
        QApplication::activeModalWidget() != nullptr) {
        return;
    }
    mainWindow_->raise();
    mainWindow_->activateWindow();
    if (view_ != nullptr) {
        view_->setFocus(Qt::OtherFocusReason);
    }
    ApplyCursor();
    if (!mainWindow_->isActiveWindow()) {
        assumedActive_ = true;
        NoteActivation();
    }
}

void QtHost::NoteActivation() {
    const bool active = IsMainWindowActive();
    if (active == lastActive_) {
        return;
    }
    lastActive_ = active;
    if (client_ != nullptr) {
        Guarded([&] { client_->OnActivate(active); });
    }
    SchedulePump();
}

int QtHost::Run() {
    SchedulePump();
    if (loop_.IsRunning()) {
        inRun_ = true;
        QCoreApplication::exec();
        inRun_ = false;
    }
    timer_.stop();
    return loop_.GetExitCode();
}

void QtHost::ListenForQuitSignals(QuitSignals *quitSignals) {
    quitNotifier_.reset();
    quitSignals_ = quitSignals;
    if (quitSignals == nullptr || quitSignals->GetWakeFd() < 0) {
        return;
    }
    quitNotifier_ =
        std::make_unique<QSocketNotifier>(quitSignals->GetWakeFd(), QSocketNotifier::Read);
    QObject::connect(quitNotifier_.get(), &QSocketNotifier::activated, this, [this] {
        if (quitSignals_ != nullptr && quitSignals_->TakeSignal() != 0) {
            EndForSystem();
        }
    });
}

void QtHost::EndForSystem() {
    if (ending_) {
        return;
    }
    ending_ = true;
    RejectOpenDialogs();
    // The program's own dialog loops see it at their next pass; the quit waits for them.
    loop_.PostQuit(0);
    SchedulePump();
}

void QtHost::RejectOpenDialogs() {
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QDialog *>(widget);
            dialog != nullptr && dialog->isVisible()) {
            dialog->reject();
        }
    }
}

void QtHost::Wake() {
    // From the UI thread the end of the current turn sets the wake; from another thread the
    // turn must come first.
    if (QThread::currentThread() != thread()) {
        loop_.SetTimerDue();
        SchedulePump();
    }
}

void QtHost::ScheduleWake() {
    if (!loop_.IsRunning()) {
        timer_.stop();
        return;
    }
    const uint32_t delay = loop_.GetWakeDelay(client_, kTimerPeriodMs, modalDepth_ == 0);
    if (delay == LoopClient::kNothingDue) {
        timer_.stop();
        return;
    }
    // Something waiting now is the pump's; the timer comes a tick later at the soonest.
    const int ms = static_cast<int>(
        std::min<uint32_t>(std::max<uint32_t>(delay, kTimerPeriodMs), 24u * 3600u * 1000u));
    if (timer_.isActive() && timer_.remainingTime() <= ms) {
        return;
    }
    timer_.start(ms);
}

void QtHost::PostMessage(uint32_t message, uint32_t wParam, int32_t lParam) {
    if (!hasMainWindow_) {
        return;
    }
    loop_.Post(HostMessage{message, wParam, lParam, TickCount()});
    SchedulePump();
}

bool QtHost::IsMainWindowActive() const {
    return mainWindow_ != nullptr &&
           (mainWindow_->isActiveWindow() || (assumedActive_ && mainWindow_->isVisible()));
}

void QtHost::RequestPresent() {
    if (inPaint_) {
        return;
    }
    presentPending_ = true;
    if (view_ != nullptr) {
        view_->update();
    }
}

void QtHost::Quit(int exitCode) {
    loop_.PostQuit(exitCode);
    SchedulePump();
}

// A busy wait handles no message, but what was drawn meanwhile (a fade's step) is shown.
void QtHost::Wait(uint32_t ms) {
    if (presentPending_ && !inPaint_ && view_ != nullptr && view_->isVisible()) {
        presentPending_ = false;
        view_->repaint();
    }
    SleepMs(ms);
}

int QtHost::MessageBox(const std::string &text, uint32_t style) {
    if (ending_) {
        return IDCANCEL;
    }
    QMessageBox box(IconForStyle(style), QCoreApplication::applicationName(),
                    QString::fromLocal8Bit(text.c_str()), ButtonsForStyle(style), mainWindow_);
    // Over a window that covers the screen a window manager may stack a new box beneath it; it
    // is shown, raised and given the keys before its loop runs.
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    box.raise();
    box.activateWindow();
    box.exec();
    return AnswerForButton(box.standardButton(box.clickedButton()));
}

void QtHost::RunModalLoop(ModalLoop &loop) {
    ++modalDepth_;
    struct Leave {
        int &depth;
        ~Leave() { --depth; }
    } leave{modalDepth_};
    QEventLoop events;
    while (!loop.IsModalDone()) {
        if (ending_) {
            Guarded([&] { loop.EndAsCancel(); });
            if (loop.IsModalDone()) {
                break;
            }
        }
        if (!loop_.IsRunning()) {
            throw CException("A modal loop cannot run after the message loop has ended.");
        }
        HostMessage message;
        while (loop_.IsRunning() && loop_.Take(&message, false)) {
            Deliver(message);
        }
        Guarded([&] { loop.ModalIdle(); });
        if (loop.IsModalDone()) {
            break;
        }
        // The tick timer wakes the wait when the dialog's timers or callbacks are due.
        ScheduleWake();
        events.processEvents(QEventLoop::WaitForMoreEvents);
    }
    // What the nested loop left queued (a module switch) is the main loop's now.
    SchedulePump();
}

bool QtHost::ChooseFile(bool save, std::string *path) {
    if (ending_) {
        return false;
    }
    const QString chosen =
        save ? QFileDialog::getSaveFileName(mainWindow_, QCoreApplication::applicationName())
             : QFileDialog::getOpenFileName(mainWindow_, QCoreApplication::applicationName());
    if (chosen.isEmpty()) {
        return false;
    }
    *path = chosen.toLocal8Bit().toStdString();
    return true;
}

void QtHost::TakeInput(const HostMessage &message) {
    // A press in the view is the person at the game: with no window manager to activate the
    // window on a click, the host does.
    if ((message.message == WM_LBUTTONDOWN || message.message == WM_RBUTTONDOWN ||
         message.message == WM_MBUTTONDOWN) &&
        !IsMainWindowActive()) {
        ActivateMainWindow();
    }
    loop_.Post(message);
    SchedulePump();
}

void QtHost::NotePointerLeft() {
    // The view hears nothing more until the pointer comes back: where it went is asked once,
    // by a turn of the loop now, as a move would, so a poll of the pointer that sleeps while it
    // stands still (the tool tips') sees it gone.
    pointer_.reset();
    SchedulePump();
}

void QtHost::RemoveMessages(uint32_t first, uint32_t last) {
    // Qt hands over the input it holds; the loop is not pumped meanwhile, so nothing of the
    // program runs but a repaint.
    if (!collecting_) {
        collecting_ = true;
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
        collecting_ = false;
        // A paint Qt delivered meanwhile showed the screen as it was; the panes' area waiting
        // for it gets a paint of its own, or nothing shows it until something else is drawn.
        if (paintDeferred_) {
            paintDeferred_ = false;
            UpdateViewArea();
        }
    }
    loop_.RemoveMessages(first, last);
    if (pumpDeferred_) {
        pumpDeferred_ = false;
        SchedulePump();
    }
}

void QtHost::IgnoreEarlyClicks() {
    loop_.IgnoreEarlyClicks(TickCount());
}

int QtHost::PumpOneMessage() {
    QCoreApplication::sendPostedEvents();
    HostMessage message;
    if (!loop_.IsRunning()) {
        return 0;
    }
    if (!loop_.Take(&message, false)) {
        return loop_.IsQuitPending() ? 2 : 0;
    }
    Deliver(message);
    return 1;
}

void QtHost::InvalidateRect(const IntRect &rect) {
    if (!updateArea_.Add(rect)) {
        return;
    }
    UpdateView(rect);
}

void QtHost::UpdateView(const IntRect &rect) {
    if (view_ != nullptr) {
        const int f = view_->GetFactor();
        view_->update(QRect(rect.left * f, rect.top * f, (rect.right - rect.left) * f,
                            (rect.bottom - rect.top) * f));
    }
}

void QtHost::UpdateViewArea() {
    if (!updateArea_.IsEmpty()) {
        UpdateView(updateArea_.GetBounds());
    }
}

void QtHost::ValidateRect(const IntRect &rect) {
    updateArea_.Remove(rect);
}

void QtHost::GetWindowOrigin(int32_t *x, int32_t *y) const {
    const QPoint origin = view_ != nullptr ? view_->mapToGlobal(QPoint(0, 0)) : QPoint();
    *x = origin.x();
    *y = origin.y();
}

void QtHost::GetMousePosition(int32_t *x, int32_t *y) const {
    if (view_ == nullptr) {
        *x = 0;
        *y = 0;
        return;
    }
    if (!pointer_) {
        pointer_ = view_->mapFromGlobal(QCursor::pos());
    }
    // As the view's input has it: points left of or above the view stay outside it.
    const auto packed = static_cast<uint32_t>(ScreenPointParam(*pointer_, view_->GetFactor()));
    *x = static_cast<int16_t>(packed & 0xFFFF);
    *y = static_cast<int16_t>(packed >> 16);
}

bool QtHost::IsPrimaryButtonDown() const {
    // Qt reports the buttons as the window system maps them, so a swapped mouse already gives
    // its primary button as the left one.
    return (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0;
}

void QtHost::SetCapture() {
    capture_ = true;
    if (view_ != nullptr && view_->isVisible()) {
        view_->grabMouse();
        grabbed_ = QWidget::mouseGrabber() == view_;
    }
}

void QtHost::ReleaseCapture() {
    if (grabbed_ && view_ != nullptr) {
        view_->releaseMouse(); // only when the view still holds the grab
    }
    capture_ = false;
    grabbed_ = false;
}

void QtHost::CheckCapture() {
    if (!capture_ || !grabbed_ || (view_ != nullptr && QWidget::mouseGrabber() == view_)) {
        return;
    }
    grabbed_ = false;
    if (client_ != nullptr) {
        Guarded([this] { client_->OnCaptureLost(); });
    }
    capture_ = false;
}

void QtHost::Beep() {
    ++beeps_;
    QApplication::beep();
}

bool QtHost::GetClipboardText(std::string *text) const {
    const QClipboard *clipboard = QGuiApplication::clipboard();
    // The text alone, not first whether there is any: under X that question lists every format
    // the clipboard could be read as, which loads all of Qt's image plugins for the session.
    const QString content = clipboard != nullptr ? clipboard->text() : QString();
    if (content.isEmpty()) {
        return false;
    }
    // Back to the Western code page the framework's text is in; what it cannot hold becomes
    // "?", as the system's own conversion of clipboard text did.
    *text = UnicodeTextToAnsi(content.toStdU32String());
    return true;
}

uint32_t QtHost::GetCaretBlinkTime() const {
    // Qt's flash time is a whole cycle, shown and hidden.
    const int cycle = QGuiApplication::styleHints()->cursorFlashTime();
    return cycle > 0 ? static_cast<uint32_t>(cycle / 2) : 530u;
}

void QtHost::AddProgramCursor(uint32_t id, int width, int height, int hotX, int hotY,
                              const uint8_t *pixels) {
    if (width <= 0 || height <= 0 || pixels == nullptr) {
        return;
    }
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t pixel = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) +
                                         static_cast<size_t>(x)];
            image.setPixel(x, y, pixel == 1 ? 0xFF000000u : pixel == 2 ? 0xFFFFFFFFu : 0u);
        }
    }
    programCursors_[id] = QCursor(QPixmap::fromImage(image), std::clamp(hotX, 0, width - 1),
                                  std::clamp(hotY, 0, height - 1));
}

bool QtHost::SetCursor(uint32_t id) {
    if (id < IDC_ARROW || id > IDC_CROSS) {
        // The program's own cursors are those it gave the host.
        if (programCursors_.count(id) == 0) {
            return false;
        }
    }
    cursor_ = id;
    ApplyCursor();
    return true;
}

int QtHost::ShowCursor(bool show) {
    cursorCount_ += show ? 1 : -1;
    ApplyCursor();
    return cursorCount_;
}

void QtHost::ApplyCursor() {
    if (view_ == nullptr) {
        return;
    }
    if (cursorCount_ >= 0) {
        const auto program = programCursors_.find(cursor_);
        if (program != programCursors_.end()) {
            SetViewCursor(program->second);
            return;
        }
    }
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (cursor_) {
    case IDC_IBEAM:
        shape = Qt::IBeamCursor;
        break;
    case IDC_WAIT:
        shape = Qt::WaitCursor;
        break;
    case IDC_CROSS:
        shape = Qt::CrossCursor;
        break;
    default:
        break;
    }
    SetViewCursor(cursorCount_ < 0 ? QCursor(Qt::BlankCursor) : QCursor(shape));
}

void QtHost::SetViewCursor(const QCursor &cursor) {
    view_->setCursor(cursor);
    // Qt shows a child widget's cursor only after the pointer moves over it; the native window
    // under the pointer takes it at once, so a busy cursor does not outlive the wait.
    if (QWindow *window = view_->window()->windowHandle();
        window != nullptr && view_->rect().contains(view_->mapFromGlobal(QCursor::pos()))) {
        window->setCursor(cursor);
    }
}

bool QtHost::IsKeyDown(uint32_t key) const {
    const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
    switch (key) {
    case VK_SHIFT:
        return mods.testFlag(Qt::ShiftModifier);
    case VK_CONTROL:
        return mods.testFlag(Qt::ControlModifier);
    case VK_MENU:
        return mods.testFlag(Qt::AltModifier);
    default:
        return false;
    }
}

void QtHost::GetScreenSize(int32_t *width, int32_t *height, int32_t *bitsPerPixel) const {
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        Host::GetScreenSize(width, height, bitsPerPixel);
        return;
    }
    const double ratio = screen->devicePixelRatio();
    *width = static_cast<int32_t>(std::lround(screen->size().width() * ratio));
    *height = static_cast<int32_t>(std::lround(screen->size().height() * ratio));
    *bitsPerPixel = screen->depth();
}

void QtHost::PaintPending() {
    presentPending_ = false;
    // While queued input is being collected the program is in the middle of its work: the
    // screen shows as it is and the panes paint once the collecting is over.
    if (collecting_ && !updateArea_.IsEmpty()) {
        paintDeferred_ = true;
    }
    if (inPaint_ || collecting_ || updateArea_.IsEmpty() || client_ == nullptr) {
        return;
    }
    inPaint_ = true;
    Guarded([this] { client_->OnPaint(); });
    inPaint_ = false;
}

bool QtHost::eventFilter(QObject *watched, QEvent *event) {
    if (ending_ && event->type() == QEvent::Show) {
        // A dialog that opens while the program ends is cancelled once its loop runs.
        if (auto *dialog = qobject_cast<QDialog *>(watched)) {
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        }
    }
    if (event->type() == QEvent::Hide && watched != mainWindow_ && watched->isWidgetType()) {
        const auto *widget = static_cast<QWidget *>(watched);
        if (widget->isWindow() && widget->isModal()) {
            // Once the dialog has gone, so that the one under it (if any) is known.
            QMetaObject::invokeMethod(
                this, [this] { ActivateMainWindow(); }, Qt::QueuedConnection);
        }
    }
    if (watched == mainWindow_ && event->type() == QEvent::ActivationChange) {
        // A loss reported while the host's own request is pending is the hiding that came
        // before it, not another window taking over.
        const QWidget *activeWindow = QApplication::activeWindow();
        if (mainWindow_->isActiveWindow() ||
            (activeWindow != nullptr && activeWindow != mainWindow_)) {
            assumedActive_ = false;
        }
        NoteActivation();
    }
    return QObject::eventFilter(watched, event);
}

void QtHost::SchedulePump() {
    if (pumpScheduled_.exchange(true)) {
        return;
    }
    QMetaObject::invokeMethod(
        this, [this] { Pump(); }, Qt::QueuedConnection);
}

void QtHost::Pump() {
    pumpScheduled_ = false;
    if (collecting_) {
        pumpDeferred_ = true;
        return;
    }
    CheckCapture();
    HostMessage message;
    const bool mainLoop = modalDepth_ == 0;
    while (loop_.IsRunning() && loop_.Take(&message, mainLoop)) {
        Deliver(message);
    }
    if (!loop_.IsRunning()) {
        timer_.stop();
        if (inRun_) {
            QCoreApplication::exit(loop_.GetExitCode());
        }
        return;
    }
    // In a nested loop the dialog's own idle runs instead.
    if (mainLoop && loop_.IsIdleDue()) {
        Guarded([this] { loop_.IdlePass(client_, IsMainWindowActive()); });
        if (loop_.HasWaiting()) {
            SchedulePump();
        }
    }
    ScheduleWake();
}

void QtHost::Deliver(const HostMessage &message) {
    Guarded([&] { loop_.Handle(client_, message, IsMainWindowActive()); });
}

} // namespace platform::qt
