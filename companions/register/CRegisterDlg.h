#pragma once
// register's main dialog (template 102): what registering brings, "Online Registration" and
// "Exit".
//
// "Online Registration" (OnOK) hides the dialog, asks whether to go on when no default printer
// is installed, runs the wizard, and then sends the record by modem unless the registration was
// printed; last it offers the restart when the installer asked for one, and the dialog ends with
// IDOK whatever happened. "Exit" (OnCancel, also Escape and the close box) offers the restart
// the same way and ends with IDCANCEL.
//
// After the wizard the answers are saved to Tovane.ini whether they were printed or written to
// the record file; a record file that cannot be written is named in a box, and nothing is sent.
//
// The product's name comes from Product.dat, one level above register's folder when that folder's
// name begins with "register" (in any case): the first token starting "ProductName" (in any case)
// and the words after it up to a ';'. The file is read whole (at most kProductFileMax bytes), so
// a name that straddles any block boundary is read like any other; a missing file, or one without
// the key, gives an empty name without a word.

#include "companions/register/ModemSend.h"
#include "companions/register/RegAnswers.h"

#include <QDialog>

#include <cstddef>
#include <filesystem>
#include <string>

class CRegisterApp;
struct WizardAnswers;

class CRegisterDlg : public QDialog {
public:
    static constexpr int kTemplateId = 102;
    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;
    static constexpr size_t kProductFileMax = 64 * 1024;

    explicit CRegisterDlg(CRegisterApp &app, QWidget *parent = nullptr);
    ~CRegisterDlg() override;

    // Runs the dialog; IDOK or IDCANCEL.
    int DoModal();

    void OnInitDialog();
    void OnOK();
    void OnCancel();
    void LoadProductName();
    // 0 when the wizard finished and its result was printed or written to the record file; 1
    // when the wizard was not shown, was cancelled, or the record file could not be written.
    int RunRegistrationWizard();

    // Product.dat for register's folder `registerFolder`.
    static std::filesystem::path ProductDatPathFor(const std::filesystem::path &registerFolder);
    // The product's name in Product.dat `text`.
    static std::string ParseProductName(std::string_view text);

    const std::string &ProductName() const { return productName_; }
    const std::filesystem::path &RegisterFolder() const { return registerFolder_; }
    const std::filesystem::path &DataFilePath() const { return dataFilePath_; }
    const std::filesystem::path &PipelineIniPath() const { return pipelineIniPath_; }
    int Printed() const { return printed_; }
    const RegAnswers &Answers() const { return answers_; }
    ModemSend &Send() { return modemSend_; }

    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

protected:
    // The wizard sheet, run modally: 0 with the pages' answers in `pages` after Finish, 1 when
    // the sheet could not be set up or was cancelled.
    virtual int RunSheet(WizardAnswers &pages);
    // The modem send of the record file at `dataFilePath`.
    virtual void SendByModem(const std::filesystem::path &dataFilePath);
    // The printed form of the answers.
    virtual void PrintForm();

private:
    std::filesystem::path RegisterDat() const;

    CRegisterApp &app_;
    RegAnswers answers_;
    ModemSend modemSend_;
    int printed_ = 0;
    std::string productName_;
    std::filesystem::path registerFolder_;
    std::filesystem::path dataFilePath_;
    std::filesystem::path pipelineIniPath_;
};
