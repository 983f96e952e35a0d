/*
 * Collects the machine's figures as finished strings and puts them into a dialog built from a
 * template. LoadTexts fills a SysInfoTexts from the probe, and ShowTexts copies it into the labels
 * and the volume list; the constructor and OnRefresh both run the two in that order. Exceptions
 * are caught close to each query, so a failed one costs only the texts made from it.
 */
#include "shell/CDlgSysInfo.h"

#include "framework/core/XSysInfo.h"
#include "platform/System.h"
#include "platform/qt/dialogs/QtDialogBuilder.h"
#include "resources/GameDialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <cstdio>
#include <exception>
#include <functional>

namespace {

constexpr double kMegabyte = 1048576.0;

// The arguments go straight to snprintf, so each must match its specifier and strings must come as
// char pointers. Output over 255 characters is cut off.
template <typename... Args> std::string Format(const char *format, Args... args) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

std::string Str(const XString &text) {
    return std::string(text.CStr());
}

// One line: the probe's answer, or "?" when it cannot give one.
void Fill(std::string *line, const std::function<std::string(const XSysInfo &)> &make) {
    // The line is assigned only after make has returned, so a throw leaves no half-made text.
    try {
        const XSysInfo info;
        *line = make(info);
    } catch (const std::exception &) {
        *line = CDlgSysInfo::kUnknown;
    }
}

// "<mount point> <<type>>", with the space figures of a volume that has them.
std::string DriveEntry(const XSysInfo &sysInfo, const XString &volume) {
    std::string entry = Str(volume);
    try {
        int32_t type = 0;
        const XString typeText = sysInfo.GetDriveTypeText(volume, &type);
        // Set before the space query, so the entry keeps its type if GetDiskSpace throws.
        entry = Format("%s <%s>", volume.CStr(), typeText.CStr());
        uint64_t freeBytes = 0;
        uint64_t totalBytes = 0;
        if (type != platform::kDriveUnknown && type != platform::kDriveNoRootDir &&
            type != platform::kDriveRemovable && type != platform::kDriveCdRom &&
            sysInfo.GetDiskSpace(volume, &freeBytes, &totalBytes)) {
            entry += " " + CDlgSysInfo::MemoryText(freeBytes, totalBytes);
        }
    } catch (const std::exception &) {
        // The volume is listed by its name alone.
    }
    return entry;
}

void LoadDrives(SysInfoTexts *texts) {
    try {
        const XSysInfo sysInfo;
        std::vector<XString> volumes;
        XSysInfo::ListDriveLetters(&volumes, 0, 0);
        std::string current;
        try {
            current = platform::GetSystemProbe().GetCurrentVolume();
        } catch (const std::exception &) {
            // Nothing is current: the first volume is selected.
        }
        for (const XString &volume : volumes) {
            // The size before the push below is the index this volume is about to take. Once set
            // it stays, so the first match wins.
            if (texts->selectedDrive < 0 && !current.empty() && Str(volume) == current) {
                texts->selectedDrive = static_cast<int>(texts->drives.size());
            }
            texts->drives.push_back(DriveEntry(sysInfo, volume));
        }
    } catch (const std::exception &) {
        // The list keeps what it got.
    }
    // Outside the try, so a list cut short by an exception still gets a selection.
    if (texts->selectedDrive < 0 && !texts->drives.empty()) {
        texts->selectedDrive = 0;
    }
}

} // namespace

CDlgSysInfo::CDlgSysInfo(QWidget *parent) : QDialog(parent) {
    const QtDialogBuilder layout(*resources::FindGameDialog(resources::kSysInfoDialog));
    // The controls must exist before ShowTexts looks them up by id. A template without the Refresh
    // id makes at() throw, and the cast below is unchecked, so that control has to be a
    // QPushButton.
    const std::map<int, QWidget *> controls = layout.Build(this);
    QObject::connect(static_cast<QPushButton *>(controls.at(kRefresh)), &QPushButton::clicked, this,
                     [this] { OnRefresh(); });
    texts_ = LoadTexts();
    ShowTexts();
}

void CDlgSysInfo::OnRefresh() {
    // Replaces the whole struct, so the selection is worked out afresh and a volume the user had
    // picked is not kept.
    texts_ = LoadTexts();
    ShowTexts();
}

int CDlgSysInfo::PercentUsed(uint64_t available, uint64_t total) {
    const uint64_t totalKb = total / 1024;
    if (totalKb == 0) {
        return 0;
    }
    // For 8 MB of 32 MB, 8192 * 100 + 16384 = 835584, and dividing by 32768 gives 25, so 75 is
    // used. Capping the available part at the total keeps the result from going below 0.
    const uint64_t availableKb = std::min(available / 1024, totalKb);
    // MulDiv(available, 100, total), rounded to the nearest; no overflow below 2^57 KB.
    const uint64_t share = (availableKb * 100 + totalKb / 2) / totalKb;
    return 100 - static_cast<int>(share);
}

std::string CDlgSysInfo::MemoryText(uint64_t available, uint64_t total) {
    return Format("%.1f / %.1f MB (%d%% used)", static_cast<double>(available) / kMegabyte,
                  static_cast<double>(total) / kMegabyte, PercentUsed(available, total));
}

std::string CDlgSysInfo::ColoursText(int32_t bitsPerPixel) {
    if (bitsPerPixel < 1) {
        return kUnknown;
    }
    // 8 bits give 256; 32 bits are capped and read 16777216. The shift is done in long long to
    // match %lld.
    const int32_t bits = std::min(bitsPerPixel, 24);
    return Format("%lld", 1LL << bits);
}

SysInfoTexts CDlgSysInfo::LoadTexts() {
    SysInfoTexts texts;
    try {
        const XSysInfo info;
        uint64_t total = 0;
        uint64_t available = 0;
        uint64_t load = 0;
        uint64_t totalPhysical = 0;
        uint64_t availPhysical = 0;
        uint64_t totalPageFile = 0;
        uint64_t availPageFile = 0;
        // One call answers all four memory lines, so they fail together. The virtual memory line
        // is made from the page file figures.
        info.GetMemoryStatus(&total, &available, &load, &totalPhysical, &availPhysical,
                             &totalPageFile, &availPageFile);
        texts.physical = MemoryText(availPhysical, totalPhysical);
        texts.virtualMemory = MemoryText(availPageFile, totalPageFile);
        texts.total = MemoryText(available, total);
        texts.load = Format("%llu%%", static_cast<unsigned long long>(load));
    } catch (const std::exception &) {
        texts.physical = texts.virtualMemory = texts.total = texts.load = kUnknown;
    }
    Fill(&texts.resolution,
         [](const XSysInfo &info) { return Str(info.GetScreenSizeText()) + " pixels"; });
    Fill(&texts.colours,
         [](const XSysInfo &info) { return ColoursText(info.GetScreenBitsPerPixel()); });
    // An empty model name is not an error: the line then falls back to GetProcessorText with
    // "Intel " in front.
    Fill(&texts.processor, [](const XSysInfo &info) -> std::string {
        const XString model = info.GetProcessorModelName();
        return model.GetLength() != 0 ? Str(model) : "Intel " + Str(info.GetProcessorText());
    });
    Fill(&texts.windows, [](const XSysInfo &info) { return Str(info.GetWindowsVersionText()); });
    Fill(&texts.win32s, [](const XSysInfo &info) { return Str(info.GetWin32sText()); });
    Fill(&texts.sound, [](const XSysInfo &info) {
        std::string text = Str(info.GetSoundDriverText());
        if (info.IsDirectSoundUsable()) {
            text += " (DS)";
        }
        return text;
    });
    Fill(&texts.video, [](const XSysInfo &info) { return Str(info.GetVideoText()); });
    LoadDrives(&texts);
    return texts;
}

void CDlgSysInfo::ShowTexts() {
    const std::pair<int, const std::string *> lines[] = {
        {kPhysical, &texts_.physical},
        {kTotal, &texts_.total},
        {kVirtual, &texts_.virtualMemory},
        {kResolution, &texts_.resolution},
        {kColours, &texts_.colours},
        {kProcessor, &texts_.processor},
        {kWindows, &texts_.windows},
        {kWin32s, &texts_.win32s},
        {kLoad, &texts_.load},
        {kSound, &texts_.sound},
        {kVideo, &texts_.video},
    };
    for (const auto &[id, text] : lines) {
        if (auto *label = QtDialogBuilder::Control<QLabel>(this, id); label != nullptr) {
            label->setText(QString::fromStdString(*text));
        }
    }
    if (auto *drives = QtDialogBuilder::Control<QComboBox>(this, kDrives); drives != nullptr) {
        // Refresh runs this again, and without the clear each run would append the volumes once
        // more. An index of -1 leaves nothing selected.
        drives->clear();
        for (const std::string &entry : texts_.drives) {
            drives->addItem(QString::fromStdString(entry));
        }
        drives->setCurrentIndex(texts_.selectedDrive);
    }
}
