// register: the product-registration program.
//
//   register [--data DIR] [RebootTRUE]
//
// The data folder holds register's folder ("register": register.dat, pipeline.32, the art) and
// Product.dat: DIR when given, else $HARROWMERE_DATA, else the sample data built with the
// program. Any other argument is passed on; "RebootTRUE" in one asks for a restart at the end.
// The program exits 0 after its dialog; without a display it says so on stderr and exits 1.

#include "companions/register/CRegisterApp.h"
#include "companions/register/RegisterFolders.h"
#include "companions/register/RegisterMessageBox.h"
#include "companions/register/RegisterMessages.h"
#include "platform/DataFolderOption.h"
#include "platform/FileSystem.h"
#include "platform/Print.h"
#include "platform/qt/DisplayCheck.h"
#include "platform/qt/QtPrintBackend.h"
#include "platform/qt/QtPrintDialog.h"

#include <QApplication>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kFailed = 1;

} // namespace

int main(int argc, char **argv) {
    const platform::DataFolderOption option = platform::ParseDataFolderOption(argc, argv);
    const std::vector<std::string> &arguments = option.rest;
    const std::string folder = option.Folder(HARROW_SAMPLE_DATA_DIR);
    if (!platform::IsDirectory(folder)) {
        std::fprintf(stderr, "register: no data folder %s; name one with --data DIR\n",
                     folder.c_str());
        return kFailed;
    }
    std::string reason;
    if (!platform::CanOpenDisplay(reason)) {
        std::fprintf(stderr, "register: %s\n", reason.c_str());
        return kFailed;
    }

    QApplication qtApp(argc, argv);
    platform::QtPrintBackend printBackend;
    platform::QtPrintDialog printDialog;
    platform::SetPrintBackend(&printBackend);
    platform::SetPrintDialog(&printDialog);

    CRegisterApp app{RegisterFolders(folder)};
    reg::SetRegisterMessageHandler([&app](const std::string &text) {
        GetRegisterMessageBox().Show(nullptr, text, app.Title(), RegisterMessageBox::Buttons::kOk,
                                     RegisterMessageBox::Icon::kNone);
    });
    app.InitInstance(arguments);
    const int status = app.ExitInstance();

    reg::SetRegisterMessageHandler({});
    platform::SetPrintDialog(nullptr);
    platform::SetPrintBackend(nullptr);
    return status;
}
