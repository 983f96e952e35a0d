#pragma once
// The program's application object: the game's own (FFarwindApp), which opens "Harrowme.ORB"
// from the data folder it is given and makes the modules, with the program's reports on the
// terminal for whoever runs it: the archive opened (each of its resources when verbose), the
// language text, and each module as it opens (for the island also its colours and picture).

#include "game/FFarwindApp.h"

class HarrowmereApp : public FFarwindApp {
public:
    HarrowmereApp() = default;
    explicit HarrowmereApp(const XDirSpec &dataFolder) : FFarwindApp(dataFolder) {}
    ~HarrowmereApp() override;

    void SetVerbose(bool on) { verbose_ = on; }

    void Startup() override;
    void InstallModule(XModule *module) override;
    // Not only a dialog box: the person running the program sees it on the terminal.
    void ShowMessage(const XString &text) override;

private:
    void ReportArchive();

    bool verbose_ = false;
};
