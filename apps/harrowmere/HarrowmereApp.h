#pragma once
// The game's application object, as far as the game is built so far: it names the archive
// ("Harrowme.ORB"), takes the folder in which the start-up found the archive (SetDataFolder,
// before it is launched) as its application folder, and after the framework's start-up reads the
// language text and asks for the island (module 20000). The island itself is still to come;
// SampleModule stands in for it.

#include "framework/core/XApplication.h"
#include "framework/core/XDirSpec.h"

#include <cstdint>

class HarrowmereApp : public XApplication {
public:
    static constexpr int32_t kIslandModule = 20000;
    static constexpr int32_t kLanguageText = 555555;

    HarrowmereApp() = default;
    ~HarrowmereApp() override;

    XString GetArchiveName() override { return XString("Harrowme.ORB"); }
    void SetDataFolder(const XDirSpec &folder) { dataFolder_ = folder; }
    void SetAppFolder() override { appFolder_ = dataFolder_; }
    void Startup() override;
    XModule *CreateModule(XWindow *window, int32_t moduleId) override;
    // Not only a dialog box: the person running the program sees it on the terminal.
    void ShowMessage(const XString &text) override;

    // 1 when the language text is present and not exactly "AMERICAN".
    int IsNonAmerican() const { return nonAmerican_; }

private:
    void ReportArchive();

    XDirSpec dataFolder_;
    int nonAmerican_ = 0;
};
