/*
 * Runs a settings page that edits the kid tracker's users and one stored flag. Showing the page
 * creates the preferences and then loads the flag, the list and the button states. Each button
 * handler runs its dialog, applies an accepted change through the list box, and ends in
 * AfterChange, which reads everything back from the tracker and reports a failure. The flag takes
 * another path: it is stored only when the page's data is saved.
 */
#include "shell/CUsersPage.h"

#include "framework/core/CAdultPrefs.h"
#include "framework/core/XKidTracker.h"
#include "platform/Exceptions.h"
#include "resources/AdultPageDialogs.h"
#include "shell/AddUserDialog.h"
#include "shell/AnsiText.h"
#include "shell/RemoveUserDialog.h"
#include "shell/RenameUserDialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include <cstring>
#include <exception>

namespace {

bool CanEditUsers() {
    const XKidTracker *tracker = GetKidTracker();
    return tracker != nullptr && tracker->OwnsUserList() != 0;
}

QString Quoted(const XString &name) {
    return QStringLiteral("\"%1\"").arg(QStringFromAnsi(name));
}

// Why the tracker's last write of a child's files failed, as " (<cause>)"; empty when it gave
// none (a refusal that wrote nothing).
QString Cause() {
    // The tracker holds just its last failure, so this is asked right after the call that was
    // refused.
    const XKidTracker *tracker = GetKidTracker();
    if (tracker == nullptr || tracker->GetLastFailure().IsEmpty()) {
        return QString();
    }
    return QStringLiteral(" (%1)").arg(QStringFromAnsi(tracker->GetLastFailure()));
}

} // namespace

CUsersPage::CUsersPage(const XString &signedInName)
    : CPropertyPage(*resources::FindAdultPageDialog(resources::kUsersPage)),
      signedInName_(signedInName) {
    // The list is attached before the connections are made, because the last of them takes the
    // widget from userList_.
    userList_.Attach(Control<QListWidget>(kList));
    add_ = Control<QPushButton>(kAdd);
    rename_ = Control<QPushButton>(kRename);
    delete_ = Control<QPushButton>(kDelete);
    allowAddBox_ = Control<QCheckBox>(kAllowAdd);
    connect(add_, &QPushButton::clicked, this, [this] { OnAddUser(); });
    connect(rename_, &QPushButton::clicked, this, [this] { OnRename(); });
    connect(delete_, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(userList_.GetList(), &QListWidget::itemSelectionChanged, this,
            [this] { OnSelChange(); });
}

// Defined here, where CAdultPrefs is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
CUsersPage::~CUsersPage() = default;

bool CUsersPage::OnInitDialog() {
    // Has to exist before the base class loads the controls, since DoDataExchange does nothing
    // without it.
    prefs_ = std::make_unique<CAdultPrefs>();
    allowAddBox_->setEnabled(CanEditUsers());
    return CPropertyPage::OnInitDialog();
}

void CUsersPage::DoDataExchange(bool saveAndValidate) {
    if (prefs_ == nullptr) {
        return; // never shown: nothing to load or store
    }
    if (!saveAndValidate) {
        allowAdd_ = prefs_->GetAllowAdd();
        userList_.Refill();
        UpdateAddButton();
    }
    // Works in both directions, so its place matters: on loading allowAdd_ must be read from the
    // store before it, and on saving the store may take the value only after it.
    DDX_Check(saveAndValidate, kAllowAdd, allowAdd_);
    if (saveAndValidate) {
        prefs_->SetAllowAdd(allowAdd_);
    }
}

void CUsersPage::UpdateAddButton() {
    const XKidTracker *tracker = GetKidTracker();
    // At 99 users one more can be added; at 100 the button goes off.
    add_->setEnabled(tracker != nullptr && tracker->GetUserCount() < kMaxUsers && CanEditUsers());
    UpdateRenameDelete();
}

void CUsersPage::UpdateRenameDelete() {
    // CanEditUsers is true only with a tracker, so the guest's name can be asked for below without
    // another null test.
    bool enable = userList_.HasSelection() && CanEditUsers();
    if (enable) {
        const XString selected = userList_.GetSelectedText();
        enable = std::strcmp(selected.CStr(), signedInName_.CStr()) != 0 &&
                 std::strcmp(selected.CStr(), GetKidTracker()->GetGuestName().CStr()) != 0;
    }
    rename_->setEnabled(enable);
    delete_->setEnabled(enable);
}

void CUsersPage::OnSelChange() {
    UpdateRenameDelete();
}

// Runs after a failure too, as the tracker may have changed before it failed. The list and the
// buttons are brought up to date before the message box, which blocks until it is closed.
void CUsersPage::AfterChange(const QString &failure) {
    userList_.Refill();
    UpdateAddButton();
    if (!failure.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), failure,
                        QMessageBox::Ok, this);
        box.exec();
    }
}

void CUsersPage::OnAddUser() {
    AddUserDialog dialog(this);
    if (dialog.DoModal() != QDialog::Accepted) {
        return;
    }
    const XString name = dialog.GetAnsiName();
    QString failure;
    try {
        // A refusal comes back as -1 and a failure may also come as an exception; both end as text
        // for AfterChange. The two values go to a single arg call, which fills them in one pass,
        // so a name containing %2 is not taken for a placeholder. Cause brings its own leading
        // space, so the sentence still reads well when it is empty.
        if (userList_.AddUser(name) < 0) {
            failure = QStringLiteral("The user %1 could not be added: a folder for the user's "
                                     "work could not be made%2.")
                          .arg(Quoted(TrimmedUserName(name)), Cause());
        }
    } catch (const std::exception &e) {
        failure = QStringLiteral("The user %1 could not be added: %2")
                      .arg(Quoted(TrimmedUserName(name)), QString::fromLocal8Bit(e.what()));
    }
    AfterChange(failure);
}

void CUsersPage::OnRename() {
    // Read before the change because the dialog and both messages need the old name.
    const XString oldName = userList_.GetSelectedText();
    RenameUserDialog dialog(this, oldName);
    if (dialog.DoModal() != QDialog::Accepted) {
        return;
    }
    const XString newName = dialog.GetAnsiName();
    QString failure;
    try {
        // The selection is looked up again by name here, so the list must not be refilled between
        // reading the old name and this call.
        if (userList_.RenameSelected(newName) < 0) {
            failure = QStringLiteral("The user %1 could not be renamed to %2: the user's files "
                                     "could not be renamed%3. Nothing was changed.")
                          .arg(Quoted(oldName), Quoted(TrimmedUserName(newName)), Cause());
        }
    } catch (const std::exception &e) {
        failure = QStringLiteral("The user %1 could not be renamed: %2")
                      .arg(Quoted(oldName), QString::fromLocal8Bit(e.what()));
    }
    AfterChange(failure);
}

void CUsersPage::OnDelete() {
    const XString name = userList_.GetSelectedText();
    RemoveUserDialog dialog(this, name);
    if (dialog.DoModal() != QDialog::Accepted) {
        return;
    }
    QString failure;
    try {
        userList_.RemoveSelected();
    } catch (const std::exception &e) {
        // The tracker's exceptions pass through RemoveSelected, so they are caught here and the
        // page goes on to refill its list.
        failure = QStringLiteral("The user %1 could not be removed: %2")
                      .arg(Quoted(name), QString::fromLocal8Bit(e.what()));
    }
    AfterChange(failure);
}
