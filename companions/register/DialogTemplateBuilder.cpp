#include "companions/register/DialogTemplateBuilder.h"

#include "platform/Fonts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using resources::DialogItem;
using resources::DialogItemKind;

// MulDiv: the product divided, rounded to the nearest.
int MulDiv(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : -((-product + half) / denominator));
}

bool HasMnemonic(const char *text) {
    for (const char *p = text; *p != 0; ++p) {
        if (*p == '&') {
            if (p[1] != '&') {
                return true;
            }
            ++p;
        }
    }
    return false;
}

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

QWidget *MakeItem(const DialogItem &item, QWidget *parent) {
    const QString text = QString::fromUtf8(item.text);
    switch (item.kind) {
    case DialogItemKind::Static: {
        auto *label = new QLabel(text, parent);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setTextFormat(Qt::PlainText);
        return label;
    }
    case DialogItemKind::Icon: {
        auto *label = new QLabel(parent);
        label->setPixmap(DialogTemplateBuilder::ProgramIcon());
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    case DialogItemKind::Picture:
        return new QWidget(parent);
    case DialogItemKind::Edit:
        return new QLineEdit(parent);
    case DialogItemKind::MultiLineEdit: {
        auto *edit = new QPlainTextEdit(parent);
        edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setTabChangesFocus(true);
        return edit;
    }
    case DialogItemKind::PushButton:
    case DialogItemKind::DefPushButton: {
        auto *button = new QPushButton(text, parent);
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
        return list;
    }
    case DialogItemKind::DropDownList: {
        auto *combo = new QComboBox(parent);
        combo->setEditable(false);
        for (const char *entry : item.initialData) {
            combo->addItem(QString::fromUtf8(entry));
        }
        combo->setCurrentIndex(-1);
        return combo;
    }
    case DialogItemKind::EtchedLine: {
        auto *line = new QFrame(parent);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    }
    }
    return new QWidget(parent);
}

} // namespace

DialogTemplateBuilder::DialogTemplateBuilder(const resources::DialogTemplate &dialog)
    : dialog_(dialog) {
    font_ = QFont(QString::fromStdString(platform::MapFaceName(dialog.face)));
    font_.setPointSize(dialog.pointSize);
    const QFontMetrics metrics(font_);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    baseX_ = std::max(1, (letters / 26 + 1) / 2);
    baseY_ = std::max(1, metrics.height());
}

QRect DialogTemplateBuilder::MapDialogRect(int x, int y, int cx, int cy) const {
    const int left = MulDiv(x, baseX_, 4);
    const int top = MulDiv(y, baseY_, 8);
    const int right = MulDiv(x + cx, baseX_, 4);
    const int bottom = MulDiv(y + cy, baseY_, 8);
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

QSize DialogTemplateBuilder::DialogSize() const {
    return MapDialogRect(0, 0, dialog_.cx, dialog_.cy).size();
}

std::map<int, QWidget *> DialogTemplateBuilder::Build(QWidget *parent) const {
    parent->setFont(font_);
    parent->setMinimumSize(DialogSize());
    std::map<int, QWidget *> controls;
    QButtonGroup *radioGroup = nullptr;
    QLabel *pendingBuddy = nullptr;
    for (const DialogItem &item : dialog_.items) {
        QWidget *widget = MakeItem(item, parent);
        QRect rect = MapDialogRect(item.x, item.y, item.cx, item.cy);
        if (item.kind == DialogItemKind::EtchedLine) {
            rect.setHeight(2);
        } else if (item.kind == DialogItemKind::DropDownList) {
            // The template's height is the open list's; the closed box is one line high.
            rect.setHeight(MapDialogRect(0, 0, 0, 12).height());
        }
        widget->setGeometry(rect);
        if (item.id != resources::kStaticId) {
            widget->setObjectName(QString::number(item.id));
            controls[item.id] = widget;
        }
        if (item.kind == DialogItemKind::RadioButton) {
            if ((item.flags & resources::kItemGroup) != 0 || radioGroup == nullptr) {
                radioGroup = new QButtonGroup(parent);
            }
            radioGroup->addButton(static_cast<QRadioButton *>(widget), item.id);
        } else if ((item.flags & resources::kItemGroup) != 0) {
            radioGroup = nullptr;
        }
        if (pendingBuddy != nullptr && TakesFocus(item.kind)) {
            pendingBuddy->setBuddy(widget);
            pendingBuddy = nullptr;
        }
        if (item.kind == DialogItemKind::Static && HasMnemonic(item.text)) {
            auto *label = static_cast<QLabel *>(widget);
            label->setTextFormat(Qt::PlainText);
            pendingBuddy = label;
        }
    }
    return controls;
}

QPixmap DialogTemplateBuilder::ProgramIcon() {
    // A drawn stand-in for the program's icon: a blue disc with a white T.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0, 64, 160));
    painter.setPen(QPen(QColor(0, 32, 96), 1));
    painter.drawEllipse(1, 1, 30, 30);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRect(8, 8, 16, 4);
    painter.drawRect(14, 8, 4, 17);
    return pixmap;
}
