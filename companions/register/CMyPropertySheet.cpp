/*
 * Joins Qt's wizard to WizardFlow, which decides the page order and calls back into the pages. On
 * Next, validateCurrentPage lets the flow move first, and nextId then sends Qt to the same page.
 * On Back and on jumps Qt moves first, and OnCurrentIdChanged brings the flow along. Page numbers
 * double as Qt page ids, and the school flag selects the path. The answers stay in the pages until
 * Answers gathers them.
 */
#include "companions/register/CMyPropertySheet.h"

#include "companions/register/CCancelDlg.h"
#include "companions/register/CDIBPalette.h"
#include "companions/register/CMessageDlg.h"
#include "companions/register/CMyPropertyPage1.h"
#include "companions/register/CMyPropertyPage10.h"
#include "companions/register/CMyPropertyPage11.h"
#include "companions/register/CMyPropertyPage2.h"
#include "companions/register/CMyPropertyPage3.h"
#include "companions/register/CMyPropertyPage4.h"
#include "companions/register/CMyPropertyPage5.h"
#include "companions/register/CMyPropertyPage6.h"
#include "companions/register/CMyPropertyPage7.h"
#include "companions/register/CMyPropertyPage8.h"
#include "companions/register/CMyPropertyPage9.h"
#include "companions/register/RegisterFolders.h"
#include "companions/register/RegisterMessages.h"
#include "companions/register/WizardStrings.h"
#include "platform/FileSystem.h"
#include "platform/ProfileFile.h"

namespace {

constexpr size_t kMaxPathChars = 260;

} // namespace

// The flow receives the sheet before pages_ is filled, so it must not call a page until the body
// below has built that table.
CMyPropertySheet::CMyPropertySheet(const RegisterFolders &folders, CDIBPalette &appPalette,
                                   QWidget *parent)
    : QWizard(parent), page1_(new CMyPropertyPage1(folders)), page2_(new CMyPropertyPage2(folders)),
      page3_(new CMyPropertyPage3(folders)), page4_(new CMyPropertyPage4(folders)),
      page5_(new CMyPropertyPage5(folders)), page6_(new CMyPropertyPage6(folders)),
      page7_(new CMyPropertyPage7(folders)), page8_(new CMyPropertyPage8(folders)),
      page9_(new CMyPropertyPage9(folders)), page10_(new CMyPropertyPage10(folders)),
      page11_(new CMyPropertyPage11(folders)), flow_(*this) {
    setWindowTitle(QString::fromUtf8(reg::RegisterString(reg::kStrWizardCaption).data()));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::HaveHelpButton, false);
    // Slot 0 is a null filler, so that page n is found at index n.
    pages_ = {nullptr, page1_, page2_, page3_, page4_,  page5_,
              page6_,  page7_, page8_, page9_, page10_, page11_};
    for (int n = 1; n <= WizardFlow::kPageCount; ++n) {
        setPage(n, pages_[static_cast<size_t>(n)]);
    }
    setStartId(1);
    // Qt shows the start page without calling validateCurrentPage, so the flow learns of that page
    // through this signal.
    connect(this, &QWizard::currentIdChanged, this, [this](int id) { OnCurrentIdChanged(id); });

    // The registration data folder holds register.dat, which names the art.
    const std::filesystem::path folder = folders.RegistrationDataFolder();
    const std::string dataFile = folder.string() + "/register.dat";
    if (!platform::Exists(dataFile)) {
        reg::ShowRegisterMessage(reg::FormatRegisterString(reg::kStrFailedToOpenFile, dataFile));
        // Leaving here also skips the palette, so appPalette keeps what it held. A failed art load
        // carries on and still makes one.
        setupError_ = 1;
        return;
    }
    const std::string artName = platform::ProfileFile(platform::ResolvePath(dataFile))
                                    .GetString("Tovane Info", "ArtFileName", "", kMaxPathChars);
    const std::string artPath = folder.string() + "/" + artName;
    if (dib_.Load(artPath) == 0) {
        reg::ShowRegisterMessage(reg::FormatRegisterString(reg::kStrFailedToOpenFile, artPath));
        setupError_ = 2;
    }
    // After a failed load the picture is the default one, so the palette is a ramp of greys.
    appPalette.Create(dib_);
}

CMyPropertySheet::~CMyPropertySheet() = default;

int CMyPropertySheet::DoModal() {
    return exec() == QDialog::Accepted ? ID_WIZFINISH : IDCANCEL;
}

CWizardPage *CMyPropertySheet::Page(int n) const {
    return n >= 1 && n <= WizardFlow::kPageCount ? pages_[static_cast<size_t>(n)] : nullptr;
}

int CMyPropertySheet::GoToPage(int n) {
    if (n < 1 || n > WizardFlow::kPageCount) {
        return 0;
    }
    // Qt has no current page outside a run, so just the flow moves and its own result is returned.
    if (currentId() == -1) {
        return flow_.GoToPage(n);
    }
    // Qt moves only along its history: back to a page met before, forward to any other.
    forcing_ = true;
    if (visitedIds().contains(n)) {
        // With a history of 1, 2, 4 and n = 1 this goes back twice. The loop ends because n is
        // known to be in the history.
        while (currentId() != n) {
            back();
        }
    } else if (currentId() != n) {
        // next() asks nextId for its destination, which answers with this value while it is set:
        // on page 3, GoToPage(7) goes straight to 7. It is cleared at once so that the next
        // ordinary step follows the table again.
        forcedTarget_ = n;
        next();
        forcedTarget_ = 0;
    }
    forcing_ = false;
    return currentId() == n ? 1 : 0;
}

void CMyPropertySheet::ShowMessage(const std::string &text) {
    CMessageDlg dialog(this);
    dialog.SetText(text);
    dialog.DoModal();
}

bool CMyPropertySheet::ConfirmCancel() {
    CCancelDlg dialog(this);
    return dialog.DoModal() == CCancelDlg::IDOK;
}

void CMyPropertySheet::SetProductName(const std::string &name) {
    page5_->SetProductName(name);
}

void CMyPropertySheet::SetInventorySource(const InventorySource *source) {
    page10_->SetInventorySource(source);
}

WizardAnswers CMyPropertySheet::Answers() const {
    WizardAnswers answers;
    answers.schoolUse = schoolUse_;
    answers.schoolVersion = schoolVersion_;
    answers.home = page2_->Answers();
    answers.school = page3_->Answers();
    answers.children = page4_->Answers();
    answers.titles = page5_->Answers();
    answers.internet = page6_->Answers();
    answers.homeSurvey = page7_->Answers();
    answers.schoolSurvey = page8_->Answers();
    answers.schoolRequests = page9_->Answers();
    answers.inventory = page10_->Answers();
    answers.submit = page11_->Answers();
    return answers;
}

void CMyPropertySheet::FreeAnswers() {
    // Page 1 is passed over: its two flags are held by the sheet, and Answers takes nothing from
    // the page itself.
    for (int n = 2; n <= WizardFlow::kPageCount; ++n) {
        pages_[static_cast<size_t>(n)]->FreeAnswers();
    }
}

int CMyPropertySheet::nextId() const {
    if (forcedTarget_ != 0) {
        return forcedTarget_;
    }
    // Asks from Qt's current page, not the flow's. After validateCurrentPage the flow already
    // stands on the target, so asking from there would answer one step too far.
    const int target = WizardFlow::NextStep(currentId(), schoolUse_).target;
    // The flow's 0 for no target becomes Qt's -1, which marks the final page.
    return target != 0 ? target : -1;
}

bool CMyPropertySheet::validateCurrentPage() {
    if (forcing_) {
        return true;
    }
    // The flow runs the page's handler, passes the via page and activates the target; Qt then
    // shows the same target, which nextId answers from the same table.
    return flow_.Next(schoolUse_) != 0;
}

void CMyPropertySheet::reject() {
    CWizardPage *page = Page(currentId());
    // A zero answer keeps the wizard open. With no current page there is nobody to ask, and the
    // wizard closes.
    if (page != nullptr && page->OnQueryCancel() == 0) {
        return;
    }
    QWizard::reject();
}

void CMyPropertySheet::OnCurrentIdChanged(int id) {
    if (id == -1) {
        // The run is over: the next one initialises its pages afresh.
        flow_.Reset();
        return;
    }
    // After an ordinary Next the flow got here first, and going on would activate the page a
    // second time.
    if (flow_.Current() == id) {
        return;
    }
    // The flow still stands on the page being left, so a move that matches its back step is taken
    // as the Back button. A forced jump can land on that same page, hence the test of forcing_; it
    // goes through GoToPage instead.
    if (!forcing_ && WizardFlow::BackStep(flow_.Current(), schoolUse_).target == id) {
        flow_.Back(schoolUse_);
    } else {
        flow_.GoToPage(id);
    }
}

int CMyPropertySheet::OnWizardNext(int page) {
    // The flow must pass a number from 1 to 11 here and in the three callbacks below, as Page
    // returns null for others and the result is used directly.
    return Page(page)->OnWizardNext();
}

void CMyPropertySheet::OnWizardBack(int page) {
    Page(page)->OnWizardBack();
}

void CMyPropertySheet::OnInitDialog(int page) {
    Page(page)->OnInitDialog();
}

void CMyPropertySheet::OnSetActive(int page) {
    Page(page)->OnSetActive();
}
