/*
 * Gathers facts about the machine, lists them as label and value rows, and turns the purchaser's
 * choice into answers. OnInitDialog probes into probed_, copies the results to the answers and
 * fills the list; OnWizardNext then fills the answers from probed_ again or empties them, without
 * probing. The RAM and disk figures take the same path in two separate strings. The delegate
 * measures the list's own texts to place the values, so the TABs in the rows act as separators,
 * not as spacing.
 */
#include "companions/register/CMyPropertyPage10.h"

#include "companions/register/CSystemInventory.h"
#include "platform/qt/dialogs/ReadableListDelegate.h"

#include <QListWidget>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kInventoryList = 1042;
constexpr int kMemoryTotalPhysical = 3;

// Draws an item as a label and a value: the text before its first TAB, then the text after its
// last TAB at one column for every row, past the widest label. Tab stops every 32 dialog units
// would start the values at two columns, as the labels' widths fall.
class LabelValueDelegate : public ReadableListDelegate {
public:
    LabelValueDelegate(QListWidget *list) : ReadableListDelegate(list), list_(list) {}

    // The text is split into fields at the TABs: "Total RAM:\t\t64 MB" has its label as field 0,
    // an empty field 1, and "64 MB" as field -1, the last one. Rows with one TAB or two therefore
    // split alike.
    static QString Label(const QString &text) { return text.section(QLatin1Char('\t'), 0, 0); }
    static QString Value(const QString &text) {
        // Without a TAB the last field is the whole text, which would draw the label a second time
        // as its value.
        return text.contains(QLatin1Char('\t')) ? text.section(QLatin1Char('\t'), -1) : QString();
    }

    // Where the values start, from the item's left edge.
    int ValueColumn() const {
        // Measured afresh on each call, so the column follows changes of font or rows. With a
        // widest label of 110 pixels and an x 6 pixels wide, it is 2 + 110 + 12 = 124.
        const QFontMetrics metrics(list_->font());
        int widest = 0;
        for (int i = 0; i < list_->count(); ++i) {
            widest = std::max(widest, metrics.horizontalAdvance(Label(list_->item(i)->text())));
        }
        return kIndent + widest + metrics.horizontalAdvance(QLatin1Char('x')) * 2;
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        // Only the height is taken from Qt; its width would measure the raw text, TABs included,
        // not the two columns PaintRow draws.
        const QSize base = QStyledItemDelegate::sizeHint(option, index);
        const QString text = index.data(Qt::DisplayRole).toString();
        const int width =
            ValueColumn() + QFontMetrics(list_->font()).horizontalAdvance(Value(text)) + kIndent;
        return {width, base.height()};
    }

protected:
    void PaintRow(QPainter *painter, const QStyleOptionViewItem &option,
                  const QModelIndex &index) const override {
        DrawBackground(painter, option, index);
        const QString text = index.data(Qt::DisplayRole).toString();
        painter->save();
        painter->setPen(TextColour(option));
        const QRect row = option.rect;
        const int column = ValueColumn();
        painter->drawText(row.adjusted(kIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          Label(text));
        painter->drawText(row.adjusted(column, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          Value(text));
        painter->restore();
    }

private:
    static constexpr int kIndent = 2;
    QListWidget *list_;
};

} // namespace

CMyPropertyPage10::CMyPropertyPage10(const RegisterFolders &folders)
    : CWizardPage(kTemplateId, folders) {
    auto *list = Item<QListWidget>(kInventoryList);
    ReadableListDelegate::Install(list, new LabelValueDelegate(list));
    // Five rows fit the box; a bar shows only for a value too wide for it.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

int CMyPropertyPage10::ValueColumn() const {
    auto *list = Item<QListWidget>(kInventoryList);
    const auto *delegate = dynamic_cast<const LabelValueDelegate *>(list->itemDelegate());
    return delegate != nullptr ? delegate->ValueColumn() : -1;
}

// Leaves probed_ alone, so the gathered figures survive a reset.
void CMyPropertyPage10::ResetAnswers() {
    answers_ = {};
    answers_.includeInventory = 1;
    ramNumber_.clear();
    diskNumber_.clear();
}

void CMyPropertyPage10::OnInitDialog() {
    CWizardPage::OnInitDialog();
    ResetAnswers();
    SetChecked(1044, true);

    const InventorySource running;
    // The source is used only during this call, so SetInventorySource has to come before the page
    // is initialised.
    const CSystemInventory inventory(source_ != nullptr ? *source_ : running);
    probed_ = {};
    probed_.processor = inventory.GetProcessorName();
    probed_.displayResolution = inventory.GetDisplayResolution();
    probed_.operatingSystem = inventory.GetOperatingSystemName();
    probed_.platformCode = CSystemInventory::PlatformCode(CSystemInventory::GetVersionWord());
    probed_.totalRam =
        CSystemInventory::ToMegabytes(inventory.GetMemoryValue(kMemoryTotalPhysical));
    probed_.totalDisk = CSystemInventory::ToMegabytes(inventory.GetTotalFixedDiskBytes());

    // Copied field by field because ResetAnswers has set includeInventory to 1, which a copy of
    // the whole struct would overwrite.
    answers_.processor = probed_.processor;
    answers_.displayResolution = probed_.displayResolution;
    answers_.operatingSystem = probed_.operatingSystem;
    answers_.platformCode = probed_.platformCode;
    ramNumber_ = probed_.totalRam;
    diskNumber_ = probed_.totalDisk;

    auto *list = Item<QListWidget>(kInventoryList);
    // A second initialisation would otherwise add the five rows again.
    list->clear();
    const std::string lines[] = {
        "Processor:\t\t" + probed_.processor,
        "Total RAM:\t\t" + ramNumber_ + " MB",
        "Total Hard Disk Space:\t" + diskNumber_ + " MB",
        "Display Resolution:\t\t" + probed_.displayResolution,
        "Operating System:\t\t" + probed_.operatingSystem,
    };
    for (const std::string &line : lines) {
        list->addItem(QString::fromStdString(line));
    }
}

int CMyPropertyPage10::OnWizardNext() {
    if (IsChecked(1044)) {
        // Filled from what the probes gave at every Next, so a "&No" taken back costs nothing.
        answers_ = probed_;
        // Set after the copy, which also brings over probed_'s own flag; the probes never set that
        // one.
        answers_.includeInventory = 1;
        ramNumber_ = probed_.totalRam;
        diskNumber_ = probed_.totalDisk;
    } else {
        answers_ = {};
        answers_.includeInventory = 0;
        ramNumber_.clear();
        diskNumber_.clear();
    }
    return 0;
}
