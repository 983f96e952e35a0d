/*
 * Builds Qt widgets from a dialog template. The constructor measures the template's font once, and
 * the units it stores drive every later conversion to pixels, so the controls and the dialog share
 * one scale. Build prepares the window and calls BuildControls, which walks the items in template
 * order, makes each widget through MakeItem and carries the open radio group and the waiting label
 * from one item to the next. The maps returned hold plain pointers to widgets that the parent
 * owns. ReplaceControl works on the finished widgets afterwards and deletes the old one, so an
 * entry for it in an earlier map must not be used again.
 */
#include "platform/qt/dialogs/QtDialogBuilder.h"

#include "platform/Fonts.h"
#include "platform/MulDiv.h"
#include "platform/qt/dialogs/DibImage.h"
#include "platform/qt/dialogs/ReadableListDelegate.h"
#include "resources/IconTable.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using resources::DialogItem;
using resources::DialogItemKind;

// The system's base units for a dialog whose font cannot be had: those of its 8-point face.
constexpr int kFallbackBaseX = 6;
constexpr int kFallbackBaseY = 13;
// Fixed, whatever the real screen has: 8 points come to 8 * 96 / 72, about 10.7 pixels, before
// MulDiv makes them whole.
constexpr int kScreenDpi = 96;
// The letters measured for the average character width: A-Z and a-z.
constexpr int kLetterCount = 52;

bool HasMnemonic(const char *text) {
    for (const char *p = text; *p != 0; ++p) {
        if (*p == '&') {
            if (p[1] != '&') {
                return true;
            }
            // With the loop's own step this passes both characters of a literal ampersand. Without
            // it "R&&D" would seem to have a mnemonic at its second one.
            ++p;
        }
    }
    return false;
}

// Decides which items can become a label's buddy. BuildControls lets a waiting label pass over the
// kinds that answer false here.
bool TakesFocus(DialogItemKind kind) {
    switch (kind) {
    case DialogItemKind::Static:
    case DialogItemKind::Icon:
    case DialogItemKind::Picture:
    case DialogItemKind::GroupBox:
    case DialogItemKind::EtchedLine:
        return false;
    default:
        return true;
    }
}

// The parent owns the widget; its geometry, id and visibility are left to BuildControls. A kind
// without a case ends as a bare QWidget, so the caller can use the result without a null check.
QWidget *MakeItem(const DialogItem &item, QWidget *parent, QtDialogBuilder::IconLoader loadIcon) {
    const QString text = QString::fromUtf8(item.text);
    switch (item.kind) {
    case DialogItemKind::Static: {
        // A carriage return breaks the line, as the system's statics draw it.
        QString lines = text;
        // The pair must go first: with lone returns replaced before it, "\r\n" would turn into two
        // line breaks.
        lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        lines.replace(QChar('\r'), QChar('\n'));
        auto *label = new QLabel(lines, parent);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Left to itself, a QLabel guesses whether its text is rich text and could take part of it
        // for markup.
        label->setTextFormat(Qt::PlainText);
        return label;
    }
    case DialogItemKind::Icon: {
        auto *label = new QLabel(parent);
        // The text of an icon item is its resource number in decimal, such as "1100", and is not
        // shown.
        label->setPixmap(loadIcon(std::atoi(item.text)));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    case DialogItemKind::Picture: {
        auto *frame = new QFrame(parent);
        if ((item.flags & resources::kItemWhiteFrame) != 0) {
            QPalette palette = frame->palette();
            palette.setColor(QPalette::Window, Qt::white);
            frame->setPalette(palette);
            // A child widget does not fill its background by default, so the white set above would
            // not show without this.
            frame->setAutoFillBackground(true);
        }
        if ((item.flags & resources::kItemSunken) != 0) {
            frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            frame->setLineWidth(1);
        }
        return frame;
    }
    case DialogItemKind::Edit:
        return new QLineEdit(parent);
    case DialogItemKind::MultiLineEdit: {
        auto *edit = new QPlainTextEdit(parent);
        edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Otherwise Tab would be typed into the text and could not move on to the next control.
        edit->setTabChangesFocus(true);
        return edit;
    }
    case DialogItemKind::PushButton:
    case DialogItemKind::DefPushButton: {
        auto *button = new QPushButton(text, parent);
        // Push buttons in a QDialog are auto-default: the one with the focus would take Enter away
        // from the template's default button.
        button->setAutoDefault(false);
        button->setDefault(item.kind == DialogItemKind::DefPushButton);
        return button;
    }
    case DialogItemKind::RadioButton:
        return new QRadioButton(text, parent);
    case DialogItemKind::CheckBox:
        return new QCheckBox(text, parent);
    case DialogItemKind::GroupBox:
        return new QGroupBox(text, parent);
    case DialogItemKind::ListBox: {
        auto *list = new QListWidget(parent);
        list->setSelectionMode((item.flags & resources::kItemMultiSelect) != 0
                                   ? QAbstractItemView::MultiSelection
                                   : QAbstractItemView::SingleSelection);
        list->setUniformItemSizes(true);
        ReadableListDelegate::Install(list);
        return list;
    }
    case DialogItemKind::DropDownList: {
        auto *combo = new QComboBox(parent);
        combo->setEditable(false);
        for (const char *entry : item.initialData) {
            combo->addItem(QString::fromUtf8(entry));
        }
        // Adding the first entry to an empty box selects it, so the selection is cleared after the
        // filling.
        combo->setCurrentIndex(-1);
        return combo;
    }
    case DialogItemKind::EtchedLine: {
        auto *line = new QFrame(parent);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    }
    case DialogItemKind::ScrollBar:
        return new QScrollBar(Qt::Horizontal, parent);
    }
    return new QWidget(parent);
}

} // namespace

// Only a reference to the template is kept, so the template must outlive the builder.
QtDialogBuilder::QtDialogBuilder(const resources::DialogTemplate &dialog, IconLoader iconLoader)
    : dialog_(dialog), iconLoader_(iconLoader) {
    platform::LogFont logFont;
    logFont.height = -MulDiv(dialog.pointSize, kScreenDpi, 72);
    logFont.faceName = dialog.face;
    const platform::FontHandle font = platform::CreateFontIndirect(logFont);
    if (font == nullptr) {
        baseX_ = kFallbackBaseX;
        baseY_ = kFallbackBaseY;
        // Keeps MapDialogRect in step with the fallback unit: 6 * 52 = 312, and 312 / (4 * 52) is
        // 1.5 pixels, a quarter of 6.
        lettersWidth_ = kFallbackBaseX * kLetterCount;
        font_.setPixelSize(-logFont.height);
        return;
    }
    baseY_ = std::max(1, static_cast<int>(font->GetTextMetrics().height));
    font_ = QFont(QString::fromStdString(font->GetFamilyName()));
    font_.setPixelSize(std::max(1, static_cast<int>(font->GetPixelSize())));
    // The letters as Qt sets the controls' texts, at the face's own advances (the game's one bit
    // a pixel text parts letters its hinting runs together, and is wider).
    const int letters = QFontMetrics(font_).horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Half the width of a capital and small letter pair, rounded: 333 pixels give 333 / 26 = 12,
    // then 13 / 2 = 6. MapDialogRect works from the 333 itself.
    baseX_ = std::max(1, (letters / 26 + 1) / 2);
    lettersWidth_ = std::max(kLetterCount, letters);
}

QRect QtDialogBuilder::MapDialogRect(int x, int y, int cx, int cy) const {
    // A quarter of the face's exact average width: the whole-pixel unit the system rounds to
    // suited its bitmap face, but the scalable face standing in for it is wider, and a rounded
    // unit (6 for its 6.4) would leave the controls too narrow for its texts.
    const int left = MulDiv(x, lettersWidth_, 4 * kLetterCount);
    const int top = MulDiv(y, baseY_, 8);
    // The far edges are converted and the sizes taken as differences, so items that touch in
    // dialog units touch in pixels too. At 1.5 pixels a unit, x 62 and cx 150 give the edges 93
    // and 318 and a width of 225.
    const int right = MulDiv(x + cx, lettersWidth_, 4 * kLetterCount);
    const int bottom = MulDiv(y + cy, baseY_, 8);
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

QRect QtDialogBuilder::ItemRect(const DialogItem &item) const {
    const int cy = item.kind == DialogItemKind::DropDownList ? 12 : item.cy;
    QRect rect = MapDialogRect(item.x, item.y, item.cx, cy);
    if (item.kind == DialogItemKind::EtchedLine) {
        // In pixels, not units: the sunken line is one dark and one light row, whatever the font.
        rect.setHeight(2);
    }
    return rect;
}

QSize QtDialogBuilder::DialogSize() const {
    return MapDialogRect(0, 0, dialog_.cx, dialog_.cy).size();
}

std::map<int, QWidget *> QtDialogBuilder::BuildControls(QWidget *parent) const {
    parent->setFont(font_);
    parent->setMinimumSize(DialogSize());
    std::map<int, QWidget *> controls;
    QButtonGroup *radioGroup = nullptr;
    QLabel *pendingBuddy = nullptr;
    // Qt's tab order follows the order in which the children are made, so the items must not be
    // sorted or made in separate passes.
    for (const DialogItem &item : dialog_.items) {
        QWidget *widget = MakeItem(item, parent, iconLoader_);
        widget->setGeometry(ItemRect(item));
        if ((item.flags & resources::kItemHidden) != 0) {
            // An explicit hide lasts when the parent is shown later.
            widget->setHidden(true);
        }
        if (item.id != resources::kStaticId) {
            widget->setObjectName(QString::number(item.id));
            // If two items share an id, the later one stays in the map.
            controls[item.id] = widget;
        }
        if (item.kind == DialogItemKind::RadioButton) {
            // A marked radio button opens a group, an unmarked one joins the open group or opens
            // one if there is none, and a marked item of another kind closes it.
            if ((item.flags & resources::kItemGroup) != 0 || radioGroup == nullptr) {
                radioGroup = new QButtonGroup(parent);
            }
            // The group's checkedId thus answers with the template's id.
            radioGroup->addButton(static_cast<QRadioButton *>(widget), item.id);
        } else if ((item.flags & resources::kItemGroup) != 0) {
            radioGroup = nullptr;
        }
        if (pendingBuddy != nullptr && TakesFocus(item.kind)) {
            pendingBuddy->setBuddy(widget);
            pendingBuddy = nullptr;
        }
        // The label waits for the next item that takes the focus. A second label with a mnemonic
        // before such an item takes its place, and the first gets no buddy.
        if (item.kind == DialogItemKind::Static && HasMnemonic(item.text)) {
            pendingBuddy = static_cast<QLabel *>(widget);
        }
    }
    return controls;
}

// To be called before the dialog is shown, since setting window flags hides a visible window.
std::map<int, QWidget *> QtDialogBuilder::Build(QDialog *dialog) const {
    dialog->setWindowTitle(QString::fromUtf8(dialog_.caption));
    // A modal frame with a caption and a system menu.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    std::map<int, QWidget *> controls = BuildControls(dialog);
    dialog->setFixedSize(DialogSize());
    for (const auto &[id, widget] : controls) {
        auto *button = qobject_cast<QAbstractButton *>(widget);
        if (button == nullptr) {
            continue;
        }
        if (id == 1) {
            QObject::connect(button, &QAbstractButton::clicked, dialog, &QDialog::accept);
        } else if (id == 2) {
            QObject::connect(button, &QAbstractButton::clicked, dialog, &QDialog::reject);
        }
    }
    return controls;
}

void QtDialogBuilder::ReplaceControl(QWidget *control, QWidget *replacement) {
    QWidget *parent = control->parentWidget();
    // Comes first because changing the parent hides a widget, and because the geometry copied next
    // is relative to the parent.
    replacement->setParent(parent);
    replacement->setGeometry(control->geometry());
    replacement->setObjectName(control->objectName());
    replacement->setEnabled(control->isEnabled());
    // isHidden gives the control's own state; isVisible would be false for every control while the
    // dialog is still closed.
    replacement->setHidden(control->isHidden());
    replacement->setFont(control->font());
    replacement->stackUnder(control);
    // Puts the replacement right behind the control in the tab order, so it has that place once
    // the control is gone.
    QWidget::setTabOrder(control, replacement);
    if (parent != nullptr) {
        for (QLabel *label : parent->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            if (label->buddy() == control) {
                label->setBuddy(replacement);
            }
        }
    }
    // Comes last, as everything above reads from the control. It goes at once, so this must not be
    // called from one of the control's own signals.
    delete control;
}

QPixmap QtDialogBuilder::LoadIcon(int id) {
    const std::string name = "#" + std::to_string(id);
    const resources::BitmapResource icon = resources::FindIcon(name.c_str());
    const QImage image = ImageFromDib(icon.data, icon.size);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}
