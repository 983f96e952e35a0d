/*
 * Paints the palette display into a widget at a whole scale and turns Qt's mouse and key events
 * into host messages. A paint first tries PaintInPlace, which writes into the window's own image;
 * when that answers -1, Render updates frame_ and the painter copies it. lookup_ remembers the
 * colours frame_ was made with, so a changed palette forces a full conversion. The input handlers
 * each build a message, and Take stamps it and passes it to the host.
 */
#include "platform/qt/QtScreenView.h"

#include "platform/Clock.h"
#include "platform/PaletteDisplay.h"
#include "platform/ProcessStats.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/QtInput.h"
#include "platform/qt/ScreenScale.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace platform::qt {

QtScreenView::QtScreenView(QtHost *host, QWidget *parent) : QWidget(parent), host_(host) {
    // Every pixel is painted from the display; nothing behind needs drawing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt reports moves only while a button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void QtScreenView::SetFactor(int factor) {
    factor_ = std::max(1, factor);
    update();
}

const QImage &QtScreenView::RenderFrame() {
    // The region covers the whole scaled screen, so the answer is current even if nothing was
    // painted before.
    Render(QRegion(0, 0, PaletteDisplay::Instance().Width() * factor_,
                   PaletteDisplay::Instance().Height() * factor_));
    return frame_;
}

int64_t QtScreenView::Render(const QRegion &area) {
    const PaletteDisplay &display = PaletteDisplay::Instance();
    IndexedScreen screen{display.Pixels(), display.Width(), display.Height(), display.Width(),
                         display.RgbLookup()};
    const QRect whole(0, 0, screen.width, screen.height);
    // The tables are compared by content. A new colour can change pixels whose stored values did
    // not, so the damaged area is no guide and everything is converted.
    if (screen.lookup != lookup_) {
        lookup_ = screen.lookup;
        return ScaleIndexed(screen, factor_, whole, frame_);
    }
    int64_t converted = 0;
    for (const QRect &r : area) {
        // The screen pixels under the view's rectangle, partly covered ones included.
        const int left = r.left() / factor_;
        const int top = r.top() / factor_;
        // The far edges round up. At factor 3, a rectangle from 4 with width 4 covers view pixels
        // 4 to 7: left is 1 and right is (4 + 4 + 2) / 3 = 3, so screen pixels 1 and 2 are
        // converted.
        const int right = (r.left() + r.width() + factor_ - 1) / factor_;
        const int bottom = (r.top() + r.height() + factor_ - 1) / factor_;
        converted +=
            ScaleIndexed(screen, factor_, QRect(left, top, right - left, bottom - top), frame_);
    }
    return converted;
}

void QtScreenView::paintEvent(QPaintEvent *event) {
    if (host_ != nullptr) {
        // Must come before any conversion, so that this paint already shows what the host draws
        // now.
        host_->PaintPending();
    }
    QPainter painter(this);
    const QRect area = event->rect();
    const int64_t converted = PaintInPlace(painter, event->region());
    // Zero is a success with nothing to convert; only a negative answer asks for the kept image.
    if (converted >= 0) {
        lastPaintConverted_ = converted;
    } else {
        lastPaintConverted_ = Render(event->region());
        for (const QRect &r : event->region()) {
            // The frame is already scaled, so source and destination share the same coordinates.
            painter.drawImage(r.topLeft(), frame_, r);
        }
    }
    // Beyond the screen (a widget larger than the scaled screen) is black.
    const QRegion outside =
        QRegion(area) - QRegion(0, 0, PaletteDisplay::Instance().Width() * factor_,
                                PaletteDisplay::Instance().Height() * factor_);
    // Qt clears nothing behind an opaque widget, so these strips would otherwise keep old pixels.
    for (const QRect &r : outside) {
        painter.fillRect(r, Qt::black);
    }
    platform::ReportFirstPaint();
}

int64_t QtScreenView::PaintInPlace(QPainter &painter, const QRegion &region) {
    QPaintEngine *engine = painter.paintEngine();
    QPaintDevice *device = engine != nullptr ? engine->paintDevice() : nullptr;
    const QTransform &toDevice = painter.deviceTransform();
    // The device type makes the cast to QImage below valid. Anything beyond a translation, such as
    // a scale or rotation, cannot be written pixel by pixel.
    if (device == nullptr || device->devType() != QInternal::Image ||
        toDevice.type() > QTransform::TxTranslate) {
        return -1;
    }
    auto &target = *static_cast<QImage *>(device);
    const PaletteDisplay &display = PaletteDisplay::Instance();
    const IndexedScreen screen{display.Pixels(), display.Width(), display.Height(), display.Width(),
                               display.RgbLookup()};
    // Where the view's corner lies in the store: a view at (10, 20) in its window starts there.
    const QPoint origin(qRound(toDevice.dx()), qRound(toDevice.dy()));
    const QRect scaled(origin, QSize(screen.width * factor_, screen.height * factor_));
    if (screen.pixels == nullptr || !CanScaleInto(target, scaled)) {
        return -1;
    }
    // The kept image is no longer what shows.
    lookup_ = {};
    // A null image no longer matches the scaled size, so the next Render allocates it anew and
    // converts it whole.
    frame_ = QImage();
    int64_t converted = 0;
    for (const QRect &r : region) {
        // These writes bypass the painter and its clipping; the region's rectangles alone keep
        // them off neighbouring widgets.
        converted += ScaleIndexedInto(screen, factor_, r, target, origin);
    }
    return converted;
}

void QtScreenView::mousePressEvent(QMouseEvent *event) {
    TakeMouse(event, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN);
}

void QtScreenView::mouseDoubleClickEvent(QMouseEvent *event) {
    // Qt sends this event in place of the second press, so with double clicks off it has to be
    // turned back into a press or that click would be lost.
    if (doubleClicks_) {
        TakeMouse(event, WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK);
    } else {
        TakeMouse(event, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN);
    }
}

void QtScreenView::mouseReleaseEvent(QMouseEvent *event) {
    TakeMouse(event, WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP);
}

void QtScreenView::enterEvent(QEnterEvent *event) {
    if (host_ != nullptr) {
        host_->NotePointer(event->position().toPoint());
    }
}

void QtScreenView::leaveEvent(QEvent *) {
    if (host_ != nullptr) {
        host_->NotePointerLeft();
    }
}

void QtScreenView::mouseMoveEvent(QMouseEvent *event) {
    if (host_ != nullptr) {
        host_->NotePointer(event->position().toPoint());
    }
    // Built here and not in TakeMouse, because a move carries no button and would be ignored
    // there.
    HostMessage message;
    message.message = WM_MOUSEMOVE;
    message.lParam = ScreenPointParam(event->position().toPoint(), factor_);
    message.keyState = KeyStateFor(event->modifiers());
    Take(message);
    event->accept();
}

void QtScreenView::TakeMouse(QMouseEvent *event, uint32_t left, uint32_t right, uint32_t middle) {
    HostMessage message;
    switch (event->button()) {
    case Qt::LeftButton:
        message.message = left;
        break;
    case Qt::RightButton:
        message.message = right;
        break;
    case Qt::MiddleButton:
        message.message = middle;
        break;
    default:
        // Other buttons are left to the parent widget and send the host nothing.
        event->ignore();
        return;
    }
    if (host_ != nullptr) {
        host_->NotePointer(event->position().toPoint());
    }
    // At factor 2 the view point (101, 51) becomes screen point (50, 25).
    message.lParam = ScreenPointParam(event->position().toPoint(), factor_);
    message.keyState = KeyStateFor(event->modifiers());
    Take(message);
    event->accept();
}

void QtScreenView::keyPressEvent(QKeyEvent *event) {
    TakeKey(event, true);
}

void QtScreenView::keyReleaseEvent(QKeyEvent *event) {
    TakeKey(event, false);
}

void QtScreenView::TakeKey(QKeyEvent *event, bool down) {
    HostMessage message;
    message.message = down ? WM_KEYDOWN : WM_KEYUP;
    message.wParam = VirtualKeyFor(event->key(), event->modifiers().testFlag(Qt::KeypadModifier));
    // The repeat count 1; bit 30 the key was down before, bit 31 it goes up.
    uint32_t flags = 1;
    // A first press gives 1, an auto-repeat 0x40000001 and a release 0xC0000001, which is negative
    // once cast to the signed lParam.
    if (event->isAutoRepeat() || !down) {
        flags |= 1u << 30;
    }
    if (!down) {
        flags |= 1u << 31;
    }
    message.lParam = static_cast<int32_t>(flags);
    message.keyState = KeyStateFor(event->modifiers());
    // Only a press types; a release keeps the message's initial character.
    if (down) {
        message.character = CharacterFor(event->text());
    }
    Take(message);
    event->accept();
}

void QtScreenView::Take(const HostMessage &incoming) {
    // A view without a host drops its input, though the handlers still accept the event.
    if (host_ == nullptr) {
        return;
    }
    HostMessage message = incoming;
    message.time = TickCount();
    host_->TakeInput(message);
}

} // namespace platform::qt
