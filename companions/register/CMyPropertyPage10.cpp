#include "companions/register/CMyPropertyPage10.h"

#include "companions/register/CSystemInventory.h"

#include <QApplication>
#include <QListWidget>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextOption>

namespace {

constexpr int kInventoryList = 1042;
constexpr int kMemoryTotalPhysical = 3;

// Draws an item's TABs at the list box's tab stops: every 32 dialog units.
class TabStopDelegate : public QStyledItemDelegate {
public:
    TabStopDelegate(qreal tabStop, QObject *parent)
        : QStyledItemDelegate(parent), tabStop_(tabStop) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        const QString text = plain.text;
        plain.text.clear();
        // The style draws the background and selection; the text is drawn below with tab stops.
        const QWidget *view = option.widget;
        QStyle *style = view != nullptr ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, view);
        QTextOption textOption(Qt::AlignLeft | Qt::AlignVCenter);
        textOption.setTabStopDistance(tabStop_);
        textOption.setWrapMode(QTextOption::NoWrap);
        painter->save();
        painter->setPen(option.palette.color((option.state & QStyle::State_Selected) != 0
                                                 ? QPalette::HighlightedText
                                                 : QPalette::Text));
        painter->drawText(QRectF(option.rect).adjusted(2, 0, 0, 0), text, textOption);
        painter->restore();
    }

private:
    qreal tabStop_;
};

} // namespace

CMyPropertyPage10::CMyPropertyPage10(const RegisterFolders &folders)
    : CWizardPage(kTemplateId, folders) {
    auto *list = Item<QListWidget>(kInventoryList);
    // 32 dialog units are eight average characters.
    const qreal tabStop = QFontMetricsF(font()).horizontalAdvance(QLatin1Char('x')) * 8;
    list->setItemDelegate(new TabStopDelegate(tabStop, list));
}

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
    const CSystemInventory inventory(source_ != nullptr ? *source_ : running);
    probed_ = {};
    probed_.processor = inventory.GetProcessorName();
    probed_.displayResolution = inventory.GetDisplayResolution();
    probed_.operatingSystem = inventory.GetOperatingSystemName();
    probed_.platformCode = CSystemInventory::PlatformCode(CSystemInventory::GetVersionWord());
    probed_.totalRam =
        CSystemInventory::ToMegabytes(inventory.GetMemoryValue(kMemoryTotalPhysical));
    probed_.totalDisk = CSystemInventory::ToMegabytes(inventory.GetTotalFixedDiskBytes());

    answers_.processor = probed_.processor;
    answers_.displayResolution = probed_.displayResolution;
    answers_.operatingSystem = probed_.operatingSystem;
    answers_.platformCode = probed_.platformCode;
    ramNumber_ = probed_.totalRam;
    diskNumber_ = probed_.totalDisk;

    auto *list = Item<QListWidget>(kInventoryList);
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
