// tovanedxsetup: the multimedia set-up launcher.
//
//   tovanedxsetup [--data DIR]
//
// It checks the components the game needs and shows a box only for a known failure; it always
// exits 0 after that. `--data DIR` is accepted like the game's (the set-up reads nothing from
// it). Without a display it says so on stderr and exits 1.

#include "companions/dxsetup/CDXSetupApp.h"
#include "platform/qt/DisplayCheck.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

bool OptionsAreValid(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
            ++i;
        } else if (std::strncmp(argv[i], "--data=", 7) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (!OptionsAreValid(argc, argv)) {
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
