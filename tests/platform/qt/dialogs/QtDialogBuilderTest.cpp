// Every registered dialog template, built offscreen: ids unique, every control inside its
// dialog, object names the ids, and the buttons that answer IDOK and IDCANCEL.

#include "platform/qt/dialogs/QtDialogBuilder.h"
#include "resources/GameDialogs.h"
#include "resources/WizardDialogs.h"
#include "tests/support/QtTestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <set>
#include <vector>

namespace {

// The tests keep using these pointers after the loops end, so the templates must live in storage
// that outlasts the sets returned here.
std::vector<const resources::DialogTemplate *> RegisteredTemplates() {
    std::vector<const resources::DialogTemplate *> all;
    for (const auto &dialog : resources::GameDialogs()) {
        all.push_back(&dialog);
    }
    for (const auto &dialog : resources::WizardDialogs()) {
        all.push_back(&dialog);
    }
    return all;
}

TEST(QtDialogBuilderTest, EveryRegisteredTemplateBuildsWithUniqueIdsInsideItsDialog) {
    testsupport::EnsureQtApp();
    std::set<uint32_t> templateIds;
    for (const resources::DialogTemplate *dialog : RegisteredTemplates()) {
        SCOPED_TRACE(dialog->id);
        // One id set spans both the game's and the wizard's templates, so an id shared between the
        // two groups fails just as one repeated inside a group does.
        EXPECT_TRUE(templateIds.insert(dialog->id).second) << "template id used twice";
        const QtDialogBuilder layout(*dialog);
        QDialog built;
        const std::map<int, QWidget *> controls = layout.Build(&built);
        EXPECT_EQ(built.size(), layout.DialogSize());
        EXPECT_EQ(built.windowTitle(), QString::fromUtf8(dialog->caption));

        std::set<int> ids;
        const QRect client(QPoint(0, 0), layout.DialogSize());
        for (const resources::DialogItem &item : dialog->items) {
            SCOPED_TRACE(item.id);
            // Statics sharing kStaticId are left out here because a map keyed by id can hold just
            // one of them; their bounds are still checked below.
            if (item.id != resources::kStaticId) {
                EXPECT_TRUE(ids.insert(item.id).second) << "control id used twice";
                ASSERT_EQ(QtDialogBuilder::Control<QWidget>(&built, item.id), controls.at(item.id));
                EXPECT_EQ(controls.at(item.id)->geometry(), layout.ItemRect(item));
            }
            // In dialog units, and again in pixels.
            const int cy = item.kind == resources::DialogItemKind::DropDownList ? 12 : item.cy;
            // A drop-down list counts as 12 units high, since its height in a dialog template
            // includes the opened list, which may reach below the dialog's edge.
            EXPECT_GE(item.x, 0);
            EXPECT_GE(item.y, 0);
            EXPECT_LE(item.x + item.cx, dialog->cx);
            EXPECT_LE(item.y + cy, dialog->cy);
            EXPECT_TRUE(client.contains(layout.ItemRect(item)));
        }
    }
}

TEST(QtDialogBuilderTest, DialogUnitsFollowTheTemplateFontAndButtonsOneAndTwoClose) {
    testsupport::EnsureQtApp();
    const QtDialogBuilder layout(*resources::FindGameDialog(resources::kAboutDialog));
    // An 8-point face gives units of a few pixels; four horizontal units are one average
    // character, eight vertical units one line.
    EXPECT_GE(layout.BaseUnitX(), 4);
    EXPECT_LE(layout.BaseUnitX(), 9);
    EXPECT_GE(layout.BaseUnitY(), 10);
    EXPECT_LE(layout.BaseUnitY(), 18);
    // Vertical units are eighths of the base unit, so 8 of them must come to exactly one
    // BaseUnitY, both as an offset and as a height.
    EXPECT_EQ(layout.MapDialogRect(0, 8, 4, 8).y(), layout.BaseUnitY());
    EXPECT_EQ(layout.MapDialogRect(0, 8, 4, 8).height(), layout.BaseUnitY());
    // 52 average characters are the 52 letters' width, not 52 rounded units.
    const int letters =
        QFontMetrics(layout.Font())
            .horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Scaling by a rounded base unit would repeat the rounding error 52 times: with a true average
    // of 5.4 pixels, rounding to 5 loses about 21 pixels, far beyond the 4 allowed.
    EXPECT_NEAR(layout.MapDialogRect(0, 0, 4 * 52, 8).width(), letters, 4);
    EXPECT_NEAR(layout.MapDialogRect(4, 0, 4, 8).width(), letters / 52.0, 1.0);
    EXPECT_EQ(layout.DialogSize(), layout.MapDialogRect(0, 0, 282, 122).size());
    EXPECT_FALSE(QtDialogBuilder::LoadIcon(1000).isNull()) << "icon 1000";
    EXPECT_TRUE(QtDialogBuilder::LoadIcon(4242).isNull());

    struct Case {
        uint32_t dialog;
        int button;
        int result;
    };
    for (const Case c : {Case{resources::kAboutDialog, 1, QDialog::Accepted},
                         Case{resources::kSysInfoDialog, 2, QDialog::Rejected}}) {
        QDialog built;
        // The builder is a temporary that is gone after this statement, so the widgets and their
        // click handling must work without it.
        QtDialogBuilder(*resources::FindGameDialog(c.dialog)).Build(&built);
        // A new dialog's result is already 0, the value of Rejected. Starting from -1 shows that
        // the click itself set the result, and showing the dialog first gives the visibility check
        // below something to detect.
        built.setResult(-1);
        built.show();
        QtDialogBuilder::Control<QPushButton>(&built, c.button)->click();
        EXPECT_EQ(built.result(), c.result) << c.dialog;
        EXPECT_FALSE(built.isVisible());
    }
}

} // namespace
