/*
 * Builds the topic chooser from its template, lays the topic picture in it with the keyboard
 * focus, and undoes the live bar changes when the dialog is cancelled.
 */
#include "shell/TopicsDialog.h"

#include "platform/qt/dialogs/QtDialogBuilder.h"
#include "resources/AdultPageDialogs.h"
#include "resources/StringTable.h"

TopicsDialog::TopicsDialog(int32_t kind, CGrowBar *bar, QWidget *parent)
    : QDialog(parent), kind_(kind), dib_(kind, bar) {
    const QtDialogBuilder layout(*resources::FindAdultPageDialog(resources::kTopicsDialog));
    layout.Build(this);
    const char *title = resources::FindString(kFirstTitle + static_cast<uint32_t>(kind_));
    setWindowTitle(QString::fromLatin1(title != nullptr ? title : ""));
    dib_.Create(this, TopicDib::kId);
    dib_.setFocus();
}

void TopicsDialog::reject() {
    // Selecting a topic also moves the bar, so this restores it.
    dib_.Select(dib_.GetOpeningSelection(), 1);
    QDialog::reject();
}
