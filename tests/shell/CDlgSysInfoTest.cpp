// The system information dialog's texts over a fake probe, and the dialog offscreen.

#include "shell/CDlgSysInfo.h"
#include "platform/qt/dialogs/QtDialogBuilder.h"
#include "tests/support/FakeSystemProbe.h"
#include "tests/support/QtTestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <stdexcept>

namespace {

using testsupport::FakeSystemProbe;
using testsupport::ScopedSystemProbe;

constexpr uint64_t kMB = 1024 * 1024;
// 2^20 times 2^20 is 2^40, which needs the 64-bit type.
constexpr uint64_t kTB = kMB * kMB;

// A probe with a volume list of its own, and figures that can fail to be read.
class Probe : public FakeSystemProbe {
public:
    // The starting figures that tests rely on: 8 of 32 MB available, which reads as 75% used, no
    // swap at all, and a 16-bit screen, which gives 65536 colours.
    Probe() {
        files["/proc/meminfo"] = "MemTotal: 32768 kB\nMemAvailable: 8192 kB\n"
                                 "SwapTotal: 0 kB\nSwapFree: 0 kB\n";
        screen = {1024, 768, 16};
        soundOutputs = {"Dummy Output"};
    }
    std::vector<platform::Volume> volumes;
    bool memoryUnreadable = false;
    bool screenUnreadable = false;

    std::vector<platform::Volume> GetVolumes() const override { return volumes; }
    platform::MemoryStatus GetMemoryStatus() const override {
        // The flag is read at each call, so a test can set it after construction. Failure is
        // reported by throwing, which is different from a figure of zero.
        if (memoryUnreadable) {
            throw std::runtime_error("meminfo");
        }
        return FakeSystemProbe::GetMemoryStatus();
    }
    platform::ScreenInfo GetScreen() const override {
        if (screenUnreadable) {
            throw std::runtime_error("screen");
        }
        return screen;
    }
};

TEST(CDlgSysInfoTest, MemoryAndColourTexts) {
    struct Memory {
        uint64_t available;
        uint64_t total;
        const char *text;
    };
    // The percentage is the part not available: (32 - 8) / 32 is 75%. A total of zero must not be
    // divided by, and 64 available of 32 must give 0%, although the unsigned subtraction would
    // wrap. The large case is 1.5 of 6 TB, again 75%.
    for (const Memory m : {
             Memory{8 * kMB, 32 * kMB, "8.0 / 32.0 MB (75% used)"},
             // No swap: nothing used, not 101%.
             Memory{0, 0, "0.0 / 0.0 MB (0% used)"},
             Memory{32 * kMB, 32 * kMB, "32.0 / 32.0 MB (0% used)"},
             Memory{0, 32 * kMB, "0.0 / 32.0 MB (100% used)"},
             // Beyond 32 bits, and a garbled figure above its total.
             Memory{kTB + kTB / 2, 6 * kTB, "1572864.0 / 6291456.0 MB (75% used)"},
             Memory{64 * kMB, 32 * kMB, "64.0 / 32.0 MB (0% used)"},
         }) {
        EXPECT_EQ(CDlgSysInfo::MemoryText(m.available, m.total), m.text);
    }
    struct Colours {
        int32_t bits;
        const char *text;
    };
    // The count is two to the power of the depth up to 24 bits. A depth of 32 shows the same
    // number as 24, and a depth of 0 has no count to show.
    for (const Colours c : {Colours{8, "256"}, Colours{16, "65536"}, Colours{24, "16777216"},
                            Colours{32, "16777216"}, Colours{0, "?"}}) {
        EXPECT_EQ(CDlgSysInfo::ColoursText(c.bits), c.text) << c.bits;
    }
}

TEST(CDlgSysInfoTest, TextsComeFromTheProbe) {
    Probe probe;
    // The name is followed by two spaces and its key by a tab; the expected text below has
    // neither.
    probe.files["/proc/cpuinfo"] = "processor\t: 0\nvendor_id\t: Test\n"
                                   "model name\t: Test CPU 3000  \nflags\t\t: fpu\n";
    probe.volumes = {
        {"/", "/dev/sda1", "ext4", platform::kDriveFixed},
        {"/media/cd", "/dev/sr0", "iso9660", platform::kDriveCdRom},
        {"/media/stick", "/dev/sdb1", "vfat", platform::kDriveRemovable},
        {"/mnt/odd", "odd", "oddfs", platform::kDriveUnknown},
        {"/srv", "/dev/sdc1", "xfs", platform::kDriveFixed},
    };
    // Every volume could answer; only the fixed ones show their figures.
    for (const auto &volume : probe.volumes) {
        probe.space[volume.mountPoint] = {10 * kMB, 40 * kMB};
    }
    // Must come after the loop, which has just given this volume the same small figures as the
    // others.
    probe.space["/srv"] = {kTB + kTB / 2, 6 * kTB};
    probe.currentVolume = "/srv";
    // The probe stays open to changes while installed: the edits further down are seen by the next
    // LoadTexts.
    const ScopedSystemProbe installed(probe);

    const SysInfoTexts texts = CDlgSysInfo::LoadTexts();
    EXPECT_EQ(texts.physical, "8.0 / 32.0 MB (75% used)");
    EXPECT_EQ(texts.virtualMemory, "0.0 / 0.0 MB (0% used)");
    // Physical memory and swap together. With no swap this equals the physical line.
    EXPECT_EQ(texts.total, "8.0 / 32.0 MB (75% used)");
    EXPECT_EQ(texts.load, "75%");
    EXPECT_EQ(texts.resolution, "1024 x 768 pixels");
    EXPECT_EQ(texts.colours, "65536");
    EXPECT_EQ(texts.processor, "Test CPU 3000");
    EXPECT_EQ(texts.windows, "Linux v6.1");
    EXPECT_EQ(texts.win32s, "Not applicable");
    // DirectSound never answers here: no " (DS)".
    EXPECT_EQ(texts.sound, "Dummy Output v2.26");
    EXPECT_EQ(texts.video, "Not detected");
    const std::vector<std::string> drives = {
        "/ <Fixed> 10.0 / 40.0 MB (75% used)",
        "/media/cd <CD-ROM>",
        "/media/stick <Removable>",
        "/mnt/odd <Undefined>",
        "/srv <Fixed> 1572864.0 / 6291456.0 MB (75% used)",
    };
    EXPECT_EQ(texts.drives, drives);
    // An index into the drive list, counted from zero, so /srv as the fifth entry is 4.
    EXPECT_EQ(texts.selectedDrive, 4) << "the current folder's volume";

    probe.currentVolume = "/elsewhere";
    EXPECT_EQ(CDlgSysInfo::LoadTexts().selectedDrive, 0) << "else the first";
    // With no volumes there is no first one to fall back on, and the index becomes -1.
    probe.volumes.clear();
    EXPECT_EQ(CDlgSysInfo::LoadTexts().selectedDrive, -1);
}

TEST(CDlgSysInfoTest, ProcessorWithoutAModelNameAndOtherSystems) {
    struct Case {
        int32_t processorClass;
        const char *cpuinfo; // null: unreadable
        const char *text;
    };
    // The first three cases fall back on a name made from the processor class: no file, an empty
    // file, and a model name that is only blanks. The last has no model name, but its Processor
    // line is used ahead of the class, so 586 does not show as Intel Pentium.
    for (const Case c : {Case{586, nullptr, "Intel Pentium"}, Case{486, "", "Intel 486"},
                         Case{686, "processor : 0\nmodel name :   \n", "Intel 686"},
                         Case{586, "Processor : ARMv7 rev 5\n", "ARMv7 rev 5"}}) {
        Probe probe;
        probe.processorClass = c.processorClass;
        // A null leaves the file out of the probe altogether, whereas an empty string adds a file
        // with nothing in it.
        if (c.cpuinfo != nullptr) {
            probe.files["/proc/cpuinfo"] = c.cpuinfo;
        }
        const ScopedSystemProbe installed(probe);
        EXPECT_EQ(CDlgSysInfo::LoadTexts().processor, c.text);
    }
    Probe probe;
    probe.AnswerAsWin32s(true);
    const ScopedSystemProbe installed(probe);
    const SysInfoTexts texts = CDlgSysInfo::LoadTexts();
    EXPECT_EQ(texts.windows, "v3.10");
    EXPECT_EQ(texts.win32s, "v1.30, build #166");
}

TEST(CDlgSysInfoTest, AFigureThatCannotBeReadShowsAQuestionMark) {
    Probe probe;
    probe.memoryUnreadable = true;
    probe.screenUnreadable = true;
    // No space figures are set for this volume, so its line in the list ends after the type.
    probe.volumes = {{"/", "/dev/sda1", "ext4", platform::kDriveFixed}};
    const ScopedSystemProbe installed(probe);
    const SysInfoTexts texts = CDlgSysInfo::LoadTexts();
    // The memory failure accounts for the first four lines and the screen failure for the last
    // two.
    for (const std::string *line : {&texts.physical, &texts.virtualMemory, &texts.total,
                                    &texts.load, &texts.resolution, &texts.colours}) {
        EXPECT_EQ(*line, "?");
    }
    // One failed reading must not take the others with it: the processor and sound lines are still
    // filled in.
    EXPECT_EQ(texts.processor, "Intel Pentium");
    EXPECT_EQ(texts.sound, "Dummy Output v2.26");
    // A volume without figures is listed by its type.
    EXPECT_EQ(texts.drives, std::vector<std::string>{"/ <Fixed>"});
}

TEST(CDlgSysInfoTest, RefreshShowsTheNewFiguresAndReturnsToTheCurrentVolume) {
    testsupport::EnsureQtApp();
    Probe probe;
    probe.volumes = {{"/", "/dev/sda1", "ext4", platform::kDriveFixed},
                     {"/home", "/dev/sda2", "ext4", platform::kDriveFixed}};
    probe.currentVolume = "/home";
    // Installed before the dialog is built, because its labels already hold the probe's figures
    // before any refresh.
    const ScopedSystemProbe installed(probe);

    CDlgSysInfo dialog;
    EXPECT_EQ(dialog.windowTitle(), "System Information");
    // Looks the label up and reads its text on each call, so it serves both before and after the
    // refresh.
    const auto label = [&](int id) {
        return QtDialogBuilder::Control<QLabel>(&dialog, id)->text().toStdString();
    };
    auto *drives = QtDialogBuilder::Control<QComboBox>(&dialog, CDlgSysInfo::kDrives);
    EXPECT_EQ(label(CDlgSysInfo::kPhysical), "8.0 / 32.0 MB (75% used)");
    EXPECT_EQ(label(CDlgSysInfo::kProcessor), "Intel Pentium");
    EXPECT_EQ(label(CDlgSysInfo::kColours), "65536");
    ASSERT_EQ(drives->count(), 2);
    EXPECT_EQ(drives->currentIndex(), 1);

    // Now 16 of 32 MB are available, which is 50% used, and there are 8 MB of swap, all free,
    // which is 0% used.
    probe.files["/proc/meminfo"] = "MemTotal: 32768 kB\nMemAvailable: 16384 kB\n"
                                   "SwapTotal: 8192 kB\nSwapFree: 8192 kB\n";
    // One of 4 MB free gives 75% used. This volume had no figures before, so its list entry has to
    // be rebuilt for them to show.
    probe.space["/"] = {1 * kMB, 4 * kMB};
    // Moves the selection off /home, so that finding index 1 again below can only be the work of
    // the refresh.
    drives->setCurrentIndex(0);
    QtDialogBuilder::Control<QPushButton>(&dialog, CDlgSysInfo::kRefresh)->click();
    EXPECT_EQ(label(CDlgSysInfo::kPhysical), "16.0 / 32.0 MB (50% used)");
    EXPECT_EQ(label(CDlgSysInfo::kVirtual), "8.0 / 8.0 MB (0% used)");
    EXPECT_EQ(drives->itemText(0).toStdString(), "/ <Fixed> 1.0 / 4.0 MB (75% used)");
    EXPECT_EQ(drives->currentIndex(), 1);

    // "&OK" is id 2: it closes without saving anything.
    dialog.show();
    // The dialog is shown just before this, since one that was never shown would pass the check
    // below without closing.
    QtDialogBuilder::Control<QPushButton>(&dialog, CDlgSysInfo::kOk)->click();
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
