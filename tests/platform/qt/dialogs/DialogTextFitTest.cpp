// Every label, check box and radio button of every dialog template (the game's, the adult
// pages', the companions') shows its whole text in the rectangle its dialog units give it, at
// the font the dialog is drawn with.

#include "platform/qt/dialogs/QtDialogBuilder.h"
#include "resources/AdultPageDialogs.h"
#include "resources/GameDialogs.h"
#include "resources/WizardDialogs.h"
#include "tests/support/QtTestApp.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QRegularExpression>

#include <span>
#include <vector>

namespace {

TEST(DialogTextFitTest, EveryLabelAndCheckTextFitsItsControl) {
    testsupport::EnsureQtApp();
    std::vector<std::span<const resources::DialogTemplate>> sets = {
        resources::GameDialogs(), resources::WizardDialogs(), resources::AdultPageDialogs()};
    int checked = 0;
    for (const std::span<const resources::DialogTemplate> set : sets) {
        for (const resources::DialogTemplate &dialog : set) {
            const QtDialogBuilder layout(dialog);
            QDialog built;
            layout.Build(&built);
            // Statics without an id share one; their widgets are found by their rectangle.
            for (const resources::DialogItem &item : dialog.items) {
                const bool check = item.kind == resources::DialogItemKind::CheckBox ||
                                   item.kind == resources::DialogItemKind::RadioButton;
                if ((!check && item.kind != resources::DialogItemKind::Static) ||
                    *item.text == '\0') {
                    continue;
                }
                SCOPED_TRACE(testing::Message()
                             << "dialog " << dialog.id << " \"" << item.text << "\"");
                const QRect rect = layout.ItemRect(item);
                QWidget *widget = nullptr;
                for (QWidget *child : built.findChildren<QWidget *>()) {
                    if (child->geometry() == rect &&
                        (qobject_cast<QLabel *>(child) != nullptr ||
                         qobject_cast<QAbstractButton *>(child) != nullptr)) {
                        widget = child;
                    }
                }
                ASSERT_NE(widget, nullptr);
                // A bare button, its text left out of its rectangle as the template has it.
                if (check && item.cx <= 12) {
                    continue;
                }
                if (check) {
                    EXPECT_LE(widget->sizeHint().width(), rect.width());
                } else {
                    auto *label = static_cast<QLabel *>(widget);
                    // Wrapped as the label wraps it, every line shows.
                    EXPECT_LE(label->heightForWidth(rect.width()), rect.height());
                    for (const QString &word : label->text().split(QRegularExpression("\\s+"))) {
                        EXPECT_LE(label->fontMetrics().horizontalAdvance(word), rect.width())
                            << word.toStdString();
                    }
                }
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 20);
}

} // namespace
