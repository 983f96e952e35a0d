/*
 * Runs the DirectX set-up once and turns a listed failure code into a message box. The set-up call
 * and the box are both held as functions: the default constructor supplies the real ones, the
 * other takes replacements. InitInstance passes the result through SetupErrorMessage, and a null
 * answer means no box.
 */
#include "companions/dxsetup/CDXSetupApp.h"

#include "platform/DirectXSetup.h"

#include <QMessageBox>

#include <utility>

namespace {

struct SetupError {
    int32_t result;
    const char *message;
};

// The codes skip -10, so a search by value is needed; the position in the table does not follow
// from the code.
constexpr SetupError kMessages[] = {
    {-1, "DirectX does not support the Windows version on the system."},
    {-2, "One of the required source files could not be found."},
    {-3, "A file's size could not be verified or was incorrect."},
    {-4, "A file's date and time could not be verified or were incorrect."},
    {-5, "A file's version could not be verified or was incorrect."},
    {-6, "The setup program ran out of disk space during installation."},
    {-7, "A required .inf file could not be found."},
    {-8, "The setup program could not find the working directory."},
    {-9, "An internal error occurred."},
    {-11, "The operating system on your system is not currently supported."},
    {-12, "The Cancel button was pressed before the application was fully installed."},
    {-13, "The version of Windows NT on the system does not have all the DirectX 3 components "
          "installed."},
};

void ShowStopBox(const std::string &text) {
    QMessageBox box(QMessageBox::Critical, CDXSetupApp::kErrorCaption, QString::fromStdString(text),
                    QMessageBox::Ok);
    // Blocks until the box is dismissed, so InitInstance returns only afterwards. A QApplication
    // must already exist.
    box.exec();
}

} // namespace

CDXSetupApp::CDXSetupApp() : CDXSetupApp(platform::DirectXSetupA, ShowStopBox) {}

CDXSetupApp::CDXSetupApp(SetupFunction setup, ErrorBox box)
    : setup_(std::move(setup)), box_(std::move(box)) {}

const char *CDXSetupApp::SetupErrorMessage(int32_t result) {
    for (const SetupError &entry : kMessages) {
        if (entry.result == result) {
            return entry.message;
        }
    }
    return nullptr;
}

bool CDXSetupApp::InitInstance() {
    // Both functions must be set: calling an empty std::function throws.
    const int32_t result = setup_(nullptr, "", kSetupFlags);
    if (const char *message = SetupErrorMessage(result)) {
        box_(message);
    }
    return false;
}
