/*
 * Drives a page's life and moves values between its fields and its controls. The constructor
 * builds the controls, the first activation goes through OnInitDialog, and later ones only load
 * again. Loads and stores both pass through UpdateData to the derived page's DoDataExchange, which
 * calls the DDX helpers with the same direction flag. A helper whose control is absent leaves the
 * value alone.
 */
#include "shell/CPropertyPage.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>

CPropertyPage::CPropertyPage(const resources::DialogTemplate &dialog)
    : dialog_(dialog), layout_(dialog) {
    layout_.BuildControls(this);
    resize(layout_.DialogSize());
}

CPropertyPage::~CPropertyPage() = default;

bool CPropertyPage::OnSetActive() {
    // A derived OnInitDialog is expected to call the base, which does the first load; that is why
    // this branch does not call UpdateData itself.
    if (!initialised_) {
        initialised_ = true;
        return OnInitDialog();
    }
    return UpdateData(false);
}

bool CPropertyPage::OnKillActive() {
    return UpdateData(true);
}

bool CPropertyPage::UpdateData(bool saveAndValidate) {
    DoDataExchange(saveAndValidate);
    return true;
}

bool CPropertyPage::OnInitDialog() {
    UpdateData(false);
    return true;
}

void CPropertyPage::DoDataExchange(bool) {}

void CPropertyPage::DDX_Check(bool saveAndValidate, int id, int32_t &value) {
    auto *box = Control<QAbstractButton>(id);
    if (box == nullptr) {
        return;
    }
    if (saveAndValidate) {
        value = box->isChecked() ? 1 : 0;
    } else {
        box->setChecked(value != 0);
    }
}

void CPropertyPage::DDX_Radio(bool saveAndValidate, int firstId, int32_t &value) {
    auto *first = Control<QRadioButton>(firstId);
    if (first == nullptr || first->group() == nullptr) {
        return;
    }
    const QList<QAbstractButton *> buttons = first->group()->buttons();
    if (saveAndValidate) {
        // With nothing checked, checkedButton is null and indexOf gives -1, the same value that
        // unchecks every button on a load.
        value = static_cast<int32_t>(buttons.indexOf(first->group()->checkedButton()));
        return;
    }
    if (value >= 0 && value < buttons.size()) {
        buttons[value]->setChecked(true);
        return;
    }
    // None checked: an exclusive group must let go for a moment.
    first->group()->setExclusive(false);
    for (QAbstractButton *button : buttons) {
        button->setChecked(false);
    }
    first->group()->setExclusive(true);
}
