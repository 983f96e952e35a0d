#pragma once
// register's registration wizard: eleven pages on a wizard sheet, the product art and the
// application's palette made from it.
//
// The main dialog makes one sheet, checks SetupError (0: ready; 1: register.dat is missing; 2:
// the art can't be loaded; the purchaser has already been told), hands the product name to the
// titles page, runs DoModal, and after ID_WIZFINISH reads Answers and calls FreeAnswers:
//
//   CMyPropertySheet sheet(folders, appPalette);
//   if (sheet.SetupError() != 0) return 1;
//   sheet.SetProductName(productName);
//   if (sheet.DoModal() != CMyPropertySheet::ID_WIZFINISH) return 1;
//   CopyWizardAnswers(sheet.Answers(), answers);
//
// The page order lives in WizardFlow; the sheet feeds it Qt's Next, Back, Finish and Cancel.
// Next asks the page's handler first, and a page that refuses (-1) keeps the wizard where it is.
// Cancel, Escape and the close box all ask the page, which asks the purchaser (CCancelDlg).
// The screen is true colour, so the palette messages have nothing to do; the palette is still
// made, as the art controls and the printed form select it.

#include "companions/register/CDIB.h"
#include "companions/register/WizardAnswers.h"
#include "companions/register/WizardFlow.h"

#include <QWizard>

#include <array>
#include <string>

class CDIBPalette;
class CMyPropertyPage1;
class CMyPropertyPage2;
class CMyPropertyPage3;
class CMyPropertyPage4;
class CMyPropertyPage5;
class CMyPropertyPage6;
class CMyPropertyPage7;
class CMyPropertyPage8;
class CMyPropertyPage9;
class CMyPropertyPage10;
class CMyPropertyPage11;
class CWizardPage;
class InventorySource;
class RegisterFolders;

class CMyPropertySheet : public QWizard, private WizardFlow::Pages {
public:
    static constexpr int ID_WIZFINISH = 12325;
    static constexpr int IDCANCEL = 2;

    // Builds the sheet and its pages, finds register.dat and loads the art; makes `appPalette`
    // from the art's colours (greys when it could not be loaded). `folders` and `appPalette`
    // must outlive the sheet.
    CMyPropertySheet(const RegisterFolders &folders, CDIBPalette &appPalette,
                     QWidget *parent = nullptr);
    ~CMyPropertySheet() override;

    int SetupError() const { return setupError_; }

    // Runs the wizard: ID_WIZFINISH after Finish on page 11, IDCANCEL after a confirmed cancel.
    int DoModal();

    // Makes page n (1 to 11) the current page; 0 for any other n, else 1.
    int GoToPage(int n);
    // The message dialog, run modally with the text.
    void ShowMessage(const std::string &text);
    // The cancel confirmation: true for "&Yes".
    bool ConfirmCancel();

    int SchoolUse() const { return schoolUse_; }
    int SchoolVersion() const { return schoolVersion_; }
    void SetSchoolUse(int value) { schoolUse_ = value; }
    void SetSchoolVersion(int value) { schoolVersion_ = value; }

    // The product being registered, shown and preselected on the titles page.
    void SetProductName(const std::string &name);
    // Where page 10 reads the machine; the running machine when not set. Must outlive the sheet.
    void SetInventorySource(const InventorySource *source);

    // Every page's answers and the two flags.
    WizardAnswers Answers() const;
    // Releases the pages' answers once they have been copied.
    void FreeAnswers();

    const CDIB &Art() const { return dib_; }
    const WizardFlow &Flow() const { return flow_; }
    CWizardPage *Page(int n) const;

    CMyPropertyPage1 &Page1() const { return *page1_; }
    CMyPropertyPage2 &Page2() const { return *page2_; }
    CMyPropertyPage3 &Page3() const { return *page3_; }
    CMyPropertyPage4 &Page4() const { return *page4_; }
    CMyPropertyPage5 &Page5() const { return *page5_; }
    CMyPropertyPage6 &Page6() const { return *page6_; }
    CMyPropertyPage7 &Page7() const { return *page7_; }
    CMyPropertyPage8 &Page8() const { return *page8_; }
    CMyPropertyPage9 &Page9() const { return *page9_; }
    CMyPropertyPage10 &Page10() const { return *page10_; }
    CMyPropertyPage11 &Page11() const { return *page11_; }

    int nextId() const override;
    bool validateCurrentPage() override;
    void reject() override;

private:
    int OnWizardNext(int page) override;
    void OnWizardBack(int page) override;
    void OnInitDialog(int page) override;
    void OnSetActive(int page) override;

    void OnCurrentIdChanged(int id);

    int schoolUse_ = 0;
    int schoolVersion_ = 0;
    // Owned by the wizard once added.
    CMyPropertyPage1 *page1_;
    CMyPropertyPage2 *page2_;
    CMyPropertyPage3 *page3_;
    CMyPropertyPage4 *page4_;
    CMyPropertyPage5 *page5_;
    CMyPropertyPage6 *page6_;
    CMyPropertyPage7 *page7_;
    CMyPropertyPage8 *page8_;
    CMyPropertyPage9 *page9_;
    CMyPropertyPage10 *page10_;
    CMyPropertyPage11 *page11_;
    std::array<CWizardPage *, WizardFlow::kPageCount + 1> pages_{};
    CDIB dib_;
    int setupError_ = 0;
    WizardFlow flow_;
    // A jump asked for from outside a step: Qt's Next goes there without asking the page.
    int forcedTarget_ = 0;
    bool forcing_ = false;
};
