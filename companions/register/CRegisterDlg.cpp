/*
 * Shows the main dialog and carries a registration from the wizard either to paper or to a record
 * file for the modem. The pages' answers are copied into answers_, from which the form or the
 * record is built and Tovane.ini is saved. The wizard's return value and printed_ together tell
 * OnOK whether there is a record to send. DoModal loads the product name before the dialog is
 * shown, because RunSheet passes it on to the wizard. The sheet, the send and the printing are
 * virtual, so a subclass can replace them without touching the flow.
 */
#include "companions/register/CRegisterDlg.h"

#include "companions/register/CMyPropertySheet.h"
#include "companions/register/CRegisterApp.h"
#include "companions/register/DialogTemplateBuilder.h"
#include "companions/register/RegisterMessageBox.h"
#include "companions/register/RegisterMessages.h"
#include "companions/register/RegistrationForm.h"
#include "companions/register/RegistrationRecord.h"
#include "companions/register/WizardAnswers.h"
#include "platform/FileHandle.h"
#include "platform/FileSystem.h"
#include "platform/Print.h"
#include "resources/WizardDialogs.h"

#include <QIcon>
#include <QPushButton>

#include <cctype>
#include <string_view>

namespace {

using Box = RegisterMessageBox;

constexpr std::string_view kProductKey = "ProductName";
constexpr std::string_view kFolderWord = "REGISTER";

bool IsTokenBreak(char c) {
    // Every blank breaks a token (a carriage return too, so CR LF lines read the same), so the
    // name never starts with a blank that its end would have been trimmed of.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        // The casts matter: toupper is undefined for a negative char, which a byte above 127 can
        // be.
        if (std::toupper(static_cast<unsigned char>(text[i])) !=
            std::toupper(static_cast<unsigned char>(prefix[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

CRegisterDlg::CRegisterDlg(CRegisterApp &app, QWidget *parent) : QDialog(parent), app_(app) {
    // The template must exist in the wizard resources, since the pointer is dereferenced at once.
    const resources::DialogTemplate &dialog = *resources::FindWizardDialog(kTemplateId);
    const DialogTemplateBuilder builder(dialog);
    const auto controls = builder.BuildControls(this);
    setWindowTitle(QString::fromUtf8(dialog.caption));
    setFixedSize(builder.DialogSize());
    // These casts are unchecked, so the template must keep both controls as push buttons.
    auto *online = static_cast<QPushButton *>(controls.at(IDOK));
    auto *exit = static_cast<QPushButton *>(controls.at(IDCANCEL));
    online->setDefault(true);
    online->setAutoDefault(true);
    connect(online, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(exit, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CRegisterDlg::~CRegisterDlg() = default;

int CRegisterDlg::DoModal() {
    OnInitDialog();
    return exec();
}

void CRegisterDlg::OnInitDialog() {
    LoadProductName();
    setWindowIcon(QIcon(DialogTemplateBuilder::ProgramIcon()));
}

std::filesystem::path CRegisterDlg::ProductDatPathFor(const std::filesystem::path &registerFolder) {
    const std::string folder = registerFolder.generic_string();
    std::string cut = folder;
    // Searches from the end, so the last folder name that begins with the word decides:
    // "/opt/Tovane/Register/bin" is cut to "/opt/Tovane" and "/data/register/REGISTER1" to
    // "/data/register". The slash at index 0 is never tried, and a path without a match is kept
    // whole.
    for (size_t at = folder.size(); at-- > 1;) {
        if (folder[at] == '/' &&
            StartsWithIgnoringCase(std::string_view(folder).substr(at + 1), kFolderWord)) {
            cut = folder.substr(0, at);
            break;
        }
    }
    return platform::ResolvePath(cut + "/Product.dat");
}

// Collects blank-separated tokens after the key and joins them with single spaces, so line ends
// and runs of blanks inside the name collapse. From "ProductName Tovane  Office; 1" it makes
// "Tovane Office". Without a ';' everything up to the end of the text belongs to the name.
std::string CRegisterDlg::ParseProductName(std::string_view text) {
    // The file is text: a zero byte ends it.
    text = text.substr(0, text.find('\0'));
    std::string name;
    bool inValue = false;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsTokenBreak(text[at])) {
            ++at;
        }
        const size_t start = at;
        while (at < text.size() && !IsTokenBreak(text[at])) {
            ++at;
        }
        const std::string_view token = text.substr(start, at - start);
        // An empty token can only mean that trailing blanks led to the end of the text.
        if (token.empty()) {
            break;
        }
        if (!inValue) {
            // The whole token with the key is dropped, so anything joined to it without a blank is
            // not part of the name.
            inValue = StartsWithIgnoringCase(token, kProductKey);
            continue;
        }
        // The last ';' of the token ends the name: "A;B;rest" contributes "A;B", and later tokens
        // are not read.
        const size_t semicolon = token.rfind(';');
        if (semicolon != std::string_view::npos) {
            name.append(token.substr(0, semicolon));
            break;
        }
        name.append(token);
        name.push_back(' ');
    }
    // Removes the space added after the last token when no ';' was found, or when the ';' stood
    // alone as its own token.
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) {
        name.pop_back();
    }
    return name;
}

void CRegisterDlg::LoadProductName() {
    registerFolder_ = app_.Folders().RegisterFolder();
    pipelineIniPath_ = app_.Folders().PipelineIniPath();
    // Cleared up front, so each early return below leaves an empty name and not one from an
    // earlier load.
    productName_.clear();
    const std::filesystem::path productDat = ProductDatPathFor(registerFolder_);
    int err = 0;
    const std::shared_ptr<platform::FileHandle> file = platform::FileHandle::Open(
        productDat.string(), platform::FileHandle::Access::read, false, err);
    if (!file) {
        // A missing file leaves the name empty without a word.
        return;
    }
    // Only the head of an oversized file is read: the name stands at its top.
    std::string bytes(kProductFileMax, '\0');
    const int64_t read = file->ReadAt(0, bytes.data(), bytes.size(), err);
    if (read < 0) {
        GetRegisterMessageBox().Show(this,
                                     std::string(reg::RegisterString(reg::kStrFailedToLoadFile)),
                                     app_.Title(), Box::Buttons::kOk, Box::Icon::kNone);
        return;
    }
    // Cuts the buffer from its full size down to the bytes that were really read.
    bytes.resize(static_cast<size_t>(read));
    productName_ = ParseProductName(bytes);
}

void CRegisterDlg::OnOK() {
    // Hiding a dialog also tells its exec loop to quit, but the loop can only return once this
    // handler is done. The steps below therefore still run first, and the result set by done is
    // the one DoModal gives.
    app_.HideMainWindow();
    bool goOn = true;
    if (platform::DefaultPrinterName().empty()) {
        // Answering No skips both the wizard and the send, but not the restart offer.
        goOn = GetRegisterMessageBox().Show(
                   this, std::string(reg::RegisterString(reg::kStrNoDefaultPrinter)), app_.Title(),
                   Box::Buttons::kYesNo, Box::Icon::kNone) == Box::IDYES;
    }
    // This system is always of major version 4 (CSystemInventory), so the record goes by modem.
    if (goOn && RunRegistrationWizard() == 0 && printed_ == 0) {
        // A printed registration also makes the wizard return 0, so printed_ is what keeps it from
        // being sent.
        SendByModem(dataFilePath_);
    }
    if (app_.RebootFlag() != 0) {
        app_.RestartWindows();
    }
    // Must be done and not accept: accept is overridden to call OnOK and would start the whole
    // sequence again.
    done(IDOK);
}

void CRegisterDlg::OnCancel() {
    if (app_.RebootFlag() != 0) {
        app_.RestartWindows();
    }
    // Calls done for the same reason as OnOK, since reject leads back here.
    done(IDCANCEL);
}

// The printed form and the record are both built with this path, so the two ways of registering
// draw on the same file.
std::filesystem::path CRegisterDlg::RegisterDat() const {
    return platform::ResolvePath(
        (app_.Folders().RegistrationDataFolder() / "register.dat").string());
}

int CRegisterDlg::RunSheet(WizardAnswers &pages) {
    CMyPropertySheet sheet(app_.Folders(), app_.Palette());
    // Checked before the sheet is run, so a sheet that failed to set itself up is never shown.
    if (sheet.SetupError() != 0) {
        return 1;
    }
    sheet.SetProductName(productName_);
    if (sheet.DoModal() != CMyPropertySheet::ID_WIZFINISH) {
        return 1;
    }
    // Taken before FreeAnswers is called. On the paths that return 1, `pages` is left as the
    // caller passed it.
    pages = sheet.Answers();
    sheet.FreeAnswers();
    return 0;
}

int CRegisterDlg::RunRegistrationWizard() {
    WizardAnswers pages;
    if (RunSheet(pages) != 0) {
        return 1;
    }
    CopyWizardAnswers(pages, answers_);
    int result = 0;
    if (pages.submit.print != 0) {
        // The print answers are copied only on this path, and before PrintForm, which reads them
        // from answers_.
        CopyPrintAnswers(pages, answers_);
        PrintForm();
        printed_ = 1;
    } else {
        const std::string record = BuildRegistrationRecord(answers_, RegisterDat());
        std::filesystem::path written;
        std::string error;
        if (WriteRegistrationDataFile(record, app_.Folders().RecordFolder(), written, error)) {
            dataFilePath_ = written;
        } else {
            // Nothing can be sent without the file; the answers are still saved below.
            dataFilePath_.clear();
            reg::ShowRegisterMessage(reg::FormatRegisterString(
                reg::kStrFailedToOpenFile, app_.Folders().RecordFilePath().string()));
            result = 1;
        }
    }
    std::string error;
    // Runs after the record is written because the paths depend on dataFilePath_, and before the
    // answers are cleared. A failed save is shown but leaves the result alone, so a written record
    // can still be sent.
    if (!SaveRegistrationIni(answers_, app_.Folders().IniPaths(dataFilePath_), error)) {
        reg::ShowRegisterMessage(error);
    }
    ClearAnswers(answers_);
    return result;
}

void CRegisterDlg::SendByModem(const std::filesystem::path &dataFilePath) {
    modemSend_.SendRegistrationByModem(dataFilePath, pipelineIniPath_, answers_.DialingPrefix);
}

void CRegisterDlg::PrintForm() {
    RegistrationForm form(answers_, RegisterDat());
    form.PrintRegistrationForm();
}
