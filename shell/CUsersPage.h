#pragma once
// CUsersPage: the adult options' "Users" page (template 1089). It lists the kid tracker's
// children, adds, renames and deletes them through the user dialogs, and sets whether children
// may add themselves at sign-in ("Allow Add"). Every change goes to the tracker at once, and the
// list is refilled from it afterwards, with the current child selected. The signed-in child and
// the guest can be neither renamed nor deleted here; while the children come from NestPad
// nothing can be changed.
//
// A change the tracker refuses (a folder that cannot be made, a file that cannot be renamed)
// or fails with shows a message naming the child; the list always shows the tracker's state.
//
// As a page of the sheet it loads its controls when it is shown and stores the check box when
// it is left or the sheet ends.

#include "framework/core/XString.h"
#include "shell/CPropertyPage.h"
#include "shell/CUserListBox.h"

#include <cstdint>
#include <memory>

class CAdultPrefs;
class QCheckBox;
class QPushButton;

class CUsersPage : public CPropertyPage {
public:
    static constexpr int kList = 8074;
    static constexpr int kAdd = 8075;
    static constexpr int kRename = 8030;
    static constexpr int kDelete = 8077;
    static constexpr int kAllowAdd = 8078;
    static constexpr int32_t kMaxUsers = 100;

    explicit CUsersPage(const XString &signedInName);
    ~CUsersPage() override;

    void OnAddUser();
    void OnRename();
    void OnDelete();
    void OnSelChange();
    void UpdateAddButton();
    void UpdateRenameDelete();

    CUserListBox &GetUserList() { return userList_; }
    const XString &GetSignedInName() const { return signedInName_; }
    int32_t GetAllowAdd() const { return allowAdd_; }

protected:
    // Makes the preferences, enables the check box and loads the controls.
    bool OnInitDialog() override;
    // Loading: the flag from the store, the list refilled, the buttons updated; saving: the
    // flag from the check box to the store and the running tracker.
    void DoDataExchange(bool saveAndValidate) override;

private:
    // The list refilled from the tracker, the buttons updated, and the failure, if any, shown.
    void AfterChange(const QString &failure);

    int32_t allowAdd_ = 0;
    CUserListBox userList_;
    std::unique_ptr<CAdultPrefs> prefs_;
    XString signedInName_;
    QPushButton *add_ = nullptr;
    QPushButton *rename_ = nullptr;
    QPushButton *delete_ = nullptr;
    QCheckBox *allowAddBox_ = nullptr;
};
