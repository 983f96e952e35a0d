/*
 * Lists the titles named in register.dat, selects the one matching the product being registered,
 * and gathers the selected titles on Next. The product name sits in the same answers as the
 * titles, so it must be set after the last reset and before the list is built.
 */
#include "companions/register/CMyPropertyPage5.h"

#include "companions/register/RegisterFolders.h"
#include "companions/register/RegisterMessages.h"
#include "companions/register/WizardStrings.h"
#include "platform/FileSystem.h"
#include "platform/ProfileFile.h"

#include <QLabel>
#include <QListWidget>

#include <algorithm>

namespace {

constexpr int kTitleList = 1069;
constexpr size_t kMaxTitleChars = 80;

} // namespace

CMyPropertyPage5::CMyPropertyPage5(const RegisterFolders &folders)
    : CWizardPage(kTemplateId, folders) {
    // Emptied here, not at initialisation: the product name is set before the run.
    ResetAnswers();
}

void CMyPropertyPage5::OnInitDialog() {
    CWizardPage::OnInitDialog();
    Item<QLabel>(1109)->setText(QString::fromStdString(
        reg::FormatRegisterString(reg::kStrRegisteringTitles, answers_.productName)));

    const platform::ProfileFile registerDat(
        platform::ResolvePath((folders_.RegistrationDataFolder() / "register.dat").string()));
    // A damaged count can neither hang the page nor fill memory.
    const int32_t count =
        std::clamp<int32_t>(registerDat.GetInt("Titles", "NumTitles", 0), 0, kMaxTitles);
    auto *list = Item<QListWidget>(kTitleList);
    // Running the initialisation again rebuilds the list instead of adding the titles twice.
    list->clear();
    for (int32_t i = 0; i < count; ++i) {
        // Keys count from zero: a NumTitles of 3 reads Title0, Title1 and Title2. A missing key
        // still adds an empty row.
        const std::string title =
            registerDat.GetString("Titles", "Title" + std::to_string(i), "", kMaxTitleChars);
        list->addItem(QString::fromStdString(title));
    }
    // An empty name would begin every title: nothing is chosen for the purchaser then.
    if (!answers_.productName.empty()) {
        const QString name = QString::fromStdString(answers_.productName);
        for (int i = 0; i < list->count(); ++i) {
            // The listed title may be longer than the product name, but not the reverse. The first
            // match wins.
            if (list->item(i)->text().startsWith(name, Qt::CaseInsensitive)) {
                list->item(i)->setSelected(true);
                break;
            }
        }
    }
}

int CMyPropertyPage5::OnWizardNext() {
    // Next can run again after Back, and without this the earlier choices would be appended to.
    answers_.titles.clear();
    const auto *list = Item<QListWidget>(kTitleList);
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->isSelected()) {
            answers_.titles.push_back(list->item(i)->text().toStdString());
        }
    }
    return 0;
}
