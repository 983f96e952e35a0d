// tovanedxsetup: the multimedia set-up launcher.
//
//   tovanedxsetup [--data DIR]
//
// It checks the components the game needs and shows a box only for a known failure; it always
// exits 0 after that. `--data DIR` is accepted like the game's (the set-up reads nothing from
// it). Without a display it says so on stderr and exits 1.

#include "companions/dxsetup/CDXSetupApp.h"
#include "platform/DataFolderOption.h"
#include "platform/qt/DisplayCheck.h"

#include <QApplication>

#include <cstdio>
#include <string>

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

} // namespace

int main(int argc, char **argv) {
    if (!platform::ParseDataFolderOption(argc, argv).rest.empty()) {
        std::fputs("usage: tovanedxsetup [--data DIR]\n", stderr);
        return kUsage;
    }
    std::string reason;
    if (!platform::CanOpenDisplay(reason)) {
        std::fprintf(stderr, "tovanedxsetup: %s\n", reason.c_str());
        return kFailed;
    }
    QApplication qtApp(argc, argv);
    CDXSetupApp app;
    app.InitInstance();
    return 0;
}
