#pragma once
// CDlgSysInfo: the system information dialog (template 1015), which shows the machine's
// configuration for support: processor, system versions, memory, display, volumes and the
// multimedia drivers. Every text comes from XSysInfo; "&Refresh" (8048) asks again, "&OK" (2)
// closes.
//
// The texts are made by functions that need no widget, so they can be checked over a fake
// probe. Each line is asked on its own: a figure the probe cannot give leaves its line at "?"
// and the other lines still fill. Figures are 64-bit; a total of 0 reads as 0% used. Volumes
// are listed by mount point, with their figures unless they are CD-ROM, removable or unknown;
// the one holding the current folder is selected, else the first.

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QComboBox;

// The dialog's eleven texts and its volume list.
struct SysInfoTexts {
    std::string physical;
    std::string total;
    std::string virtualMemory;
    std::string resolution;
    std::string colours;
    std::string processor;
    std::string windows;
    std::string win32s;
    std::string load;
    std::string sound;
    std::string video;
    std::vector<std::string> drives;
    int selectedDrive = -1; // -1 with no volumes
};

class CDlgSysInfo : public QDialog {
public:
    static constexpr int kOk = 2;
    static constexpr int kRefresh = 8048;
    static constexpr int kDrives = 8047;
    static constexpr int kPhysical = 8036;
    static constexpr int kVirtual = 8037;
    static constexpr int kTotal = 8038;
    static constexpr int kLoad = 8039;
    static constexpr int kResolution = 8040;
    static constexpr int kColours = 8041;
    static constexpr int kProcessor = 8042;
    static constexpr int kWindows = 8043;
    static constexpr int kWin32s = 8044;
    static constexpr int kSound = 8045;
    static constexpr int kVideo = 8046;
    // The text of a line the probe could not give.
    static constexpr const char *kUnknown = "?";

    explicit CDlgSysInfo(QWidget *parent = nullptr);

    // Runs the dialog modally.
    int DoModal() { return exec(); }

    // "&Refresh": asks the probe again and shows the new texts.
    void OnRefresh();

    // Every text, from XSysInfo.
    static SysInfoTexts LoadTexts();
    // The percentage used: 100 less the available share, computed in kilobytes as the system
    // did; 0 for a total under a kilobyte.
    static int PercentUsed(uint64_t available, uint64_t total);
    // "8.0 / 32.0 MB (75% used)".
    static std::string MemoryText(uint64_t available, uint64_t total);
    // 2 to the bits per pixel, 16777216 from 24 bits up; "?" for a depth below 1.
    static std::string ColoursText(int32_t bitsPerPixel);

private:
    // Puts the texts into their controls.
    void ShowTexts();

    SysInfoTexts texts_;
};
