/*
 * Builds the about box from its template, connects two of its buttons and rolls the credits within
 * it.
 */
#include "shell/CDlgAbout.h"

#include "platform/qt/dialogs/QtDialogBuilder.h"
#include "resources/GameDialogs.h"
#include "shell/CDlgSysInfo.h"

#include <QPointer>
#include <QPushButton>

CDlgAbout::CDlgAbout(QWidget *parent) : QDialog(parent), roller_(CreditsRoller::kDefaultStepDelay) {
    const QtDialogBuilder layout(*resources::FindGameDialog(resources::kAboutDialog));
    const std::map<int, QWidget *> controls = layout.Build(this);
    // The at() lookup throws if the template has no control with this id.
    QObject::connect(static_cast<QPushButton *>(controls.at(kSystemInfo)), &QPushButton::clicked,
                     this, [this] { OnSystemInfo(); });
    QObject::connect(static_cast<QPushButton *>(controls.at(kCredits)), &QPushButton::clicked, this,
                     [this] { OnCredits(); });
}

void CDlgAbout::OnSystemInfo() {
    CDlgSysInfo dialog(nullptr);
    dialog.DoModal();
}

int CDlgAbout::OnCredits() {
    // The button can be pressed again while an earlier RunCredits call has yet to return; this
    // keeps a second roll from starting.
    if (roller_.IsRunning()) {
        return 0;
    }
    QWidget *frame = QtDialogBuilder::Control<QWidget>(this, kCreditsFrame);
    QWidget *window = QtDialogBuilder::Control<QWidget>(this, kCreditsWindow);
    if (frame == nullptr || window == nullptr) {
        return 0;
    }
    // The guard turns null if the frame is destroyed during the roll, so hide is not called on a
    // dead widget.
    QPointer<QWidget> guard(frame);
    frame->show();
    // The window lies inside the frame: raise it so the roll shows above the frame.
    window->raise();
    const int result = roller_.RunCredits(kCreditsName, window);
    if (guard != nullptr) {
        guard->hide();
    }
    return result;
}

// Accepting and rejecting the dialog both come through here, so the roll is stopped before the box
// ends, whichever way it closes.
void CDlgAbout::done(int result) {
    roller_.Stop();
    QDialog::done(result);
}
