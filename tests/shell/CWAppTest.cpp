// The start-up on a fake machine: each check that ends it, the archive search over the mounted
// volumes with the person's answers scripted, the sound device, and the splash or logo movie.

#include "shell/CWApp.h"
#include "framework/core/XPrefs.h"
#include "framework/sound/CMilesSound.h"
#include "framework/sound/CNoSound.h"
#include "game/FFarwindApp.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/SingleInstance.h"
#include "shell/CAdultDialog.h"
#include "shell/CDlgAbout.h"
#include "shell/CDlgSysInfo.h"
#include "shell/CSplash.h"
#include "shell/CWMainFrame.h"
#include "shell/HelpWindow.h"
#include "tests/framework/core/PrefsTestSupport.h"
#include "tests/support/FakeSystemProbe.h"
#include "tests/support/QtModal.h"
#include "tests/support/QtPump.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/WaitUntil.h"

#include "tools/orblib/OrbArchiveWriter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <QTextBrowser>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A device that counts how often it gave the output up and took it back.
class CountingDevice : public CNoSound {
public:
    // Static because the start-up makes the device itself through the class record, so a test has
    // no pointer to the object. They outlive each device and must be zeroed before a run that
    // reads them.
    static inline int releases = 0;
    static inline int reacquires = 0;
    static CSoundDevice *Make() { return new CountingDevice; }
    int32_t ReleaseDevice() override {
        ++releases;
        return kSoundOk;
    }
    int32_t ReacquireDevice() override {
        ++reacquires;
        return kSoundOk;
    }
};
// The address of this record is what SetDefaultSoundDeviceClass takes, so it lives at namespace
// scope and stays valid for as long as a test may leave it installed.
const CSoundDeviceClass kCountingClass{"CountingDevice", &CountingDevice::Make};

// A sound output that will not open.
class FailingDevice : public CMilesSound {
public:
    static CSoundDevice *Make() { return new FailingDevice; }
    // Make has already returned an object by the time this reports failure, so the start-up holds
    // a device it cannot use and has to replace it.
    int32_t Open() override { return kSoundFailed; }
};
const CSoundDeviceClass kFailingClass{"FailingDevice", &FailingDevice::Make};

// What a help window showed, noted while it showed.
struct HelpShown {
    bool seen = false;
    QWidget *parent = nullptr;
    QString title;
    QString text;
};

// Runs `open`, then the event loop until a help window has shown; closes it.
HelpShown ShowHelp(const std::function<void()> &open) {
    // Shared rather than a plain local: the handler holds its own reference, so the notes stay
    // valid for as long as the handler does.
    auto shown = std::make_shared<HelpShown>();
    // Registered before `open` runs, so a window that shows inside `open` itself is caught too.
    // The name keeps the watcher in place through the wait below.
    const auto watcher = testsupport::OnModal<HelpWindow>([shown](HelpWindow &help) {
        shown->seen = true;
        shown->parent = help.parentWidget();
        shown->title = help.windowTitle();
        shown->text = help.GetBrowser()->toPlainText();
        // Comes last in the handler: the title and text are copied by now, and the test reads only
        // those copies after the window has closed.
        help.reject();
    });
    open();
    // The condition pumps the events itself, since a help window that opens without blocking needs
    // the loop to show. EXPECT is used because ASSERT cannot return from a function with a result;
    // on a timeout `seen` stays false and ExpectTheAdultHelp stops on it.
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        QCoreApplication::processEvents();
        return shown->seen;
    }));
    return *shown;
}

// The adult help as a person reads it: the sheet's pages and buttons, and no file or path.
void ExpectTheAdultHelp(const HelpShown &shown, const std::string &installPath) {
    // An ASSERT here leaves only this helper, not the test that called it, so the test's own
    // checks and clean-up still run.
    ASSERT_TRUE(shown.seen);
    EXPECT_EQ(shown.title, "Harrowmere Mysteries Help");
    for (const char *words : {"Adult Options", "Play", "About", "Help", "Quit", "Preferences",
                              "Grow Slides", "Users", "Ctrl+Alt+A"}) {
        EXPECT_TRUE(shown.text.contains(words)) << words;
    }
    // QString::contains is true for an empty string, so an empty path would make the loop below
    // fail with a message that points at the help text instead of the missing setting.
    ASSERT_FALSE(installPath.empty());
    // The bare "/" forbids a forward slash anywhere in the title or text, not just in paths. New
    // help wording such as "and/or" would fail here.
    for (const QString &never : {QString::fromStdString(installPath), QString(".hlp"), QString("/"),
                                 QString("cannot be opened")}) {
        EXPECT_FALSE(shown.text.contains(never) || shown.title.contains(never))
            << never.toStdString();
    }
}

// The start-up with the person's answers scripted and the logo runs recorded.
class ScriptedApp : public CWApp {
public:
    using CWApp::CWApp;

    // Taken from the front, one for each box. An answer is a function, not a number, so it can
    // change the machine while the box is notionally up, as the test that mounts a disc does.
    std::deque<std::function<int()>> answers;
    std::vector<std::string> boxes;
    // One entry for each RunLogo call, in order. An empty list means the start-up never tried to
    // play a movie, which differs from a movie that failed.
    std::vector<int> logoResults;

protected:
    // Notes the text first, so a box without a scripted answer is still counted. Such a box gets
    // Cancel: the disc prompt comes back after Retry, so a default of Retry could keep the
    // start-up asking without end.
    int MessageBox(const std::string &text, uint32_t) override {
        boxes.push_back(text);
        if (answers.empty()) {
            return platform::IDCANCEL;
        }
        // Copied out before pop_front, which destroys the element that front() refers to.
        const std::function<int()> answer = answers.front();
        answers.pop_front();
        return answer();
    }
    // Runs the real logo code and only notes its result, so the movie tests exercise actual
    // playback and the start-up sees the true answer.
    int RunLogo(const std::string &path) override {
        logoResults.push_back(CWApp::RunLogo(path));
        return logoResults.back();
    }
};

// Gives each test a temporary install folder, a scripted system probe, a real Qt host and the
// counting sound device. A test arranges files, settings and probe answers first, then calls
// MakeApp, InitApplication and InitInstance in that order, and after a start that succeeded
// ExitInstance.
class CWAppTest : public testsupport::PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        testsupport::EnsureQtApp();
        // Reads memory_ at the moment of the call, so a test changes the answer by assigning
        // memory_ and need not touch the probe again.
        probe_.availableMemory = [this] { return memory_; };
        fs::create_directories(DataFolder());
        // 1 GiB and 2 GiB, far above the 0x80000 bytes at which the disk check passes, so the disk
        // does not end a start-up unless a test lowers the free space.
        probe_.space[DataFolder().string()] = {1u << 30, 1u << 31};
        fs::create_directories(Install());
        // The default class is process-wide, so the earlier one is kept for TearDown to put back;
        // otherwise later tests in the same program would inherit the counting device.
        previousClass_ = SetDefaultSoundDeviceClass(&kCountingClass);
        CountingDevice::releases = CountingDevice::reacquires = 0;
    }
    void TearDown() override {
        SetDefaultSoundDeviceClass(previousClass_);
        PrefsTest::TearDown();
    }

    fs::path Install() const { return tempDir_.Path() / "install"; }
    // Writes the smallest archive these tests need, with a single "TEX " resource, under the file
    // name the start-up looks for. An archive already in that folder is replaced, which is how a
    // damaged one is made good again.
    void PutArchive(const fs::path &folder) {
        fs::create_directories(folder);
        orb::OrbArchiveWriter archive;
        archive.Add(MakeFourCharCode("TEX "), 1, std::string_view("text"));
        archive.Write((folder / "Harrowme.ORB").string());
    }
    // Mounts a volume at `point` (a folder of the temporary folder) in the fake mount table.
    void Mount(const std::string &point) {
        fs::create_directories(tempDir_.Path() / point);
        // One line in the layout of /proc/self/mounts: device, mount point, file system, options
        // and two numbers. The first Mount("vol1") adds "/dev/fake1 <temporary folder>/vol1 ext4
        // rw 0 0"; the counter keeps the device names distinct.
        mounts_ += "/dev/fake" + std::to_string(++disks_) + " " +
                   (tempDir_.Path() / point).string() + " ext4 rw 0 0\n";
        // The table is handed over whole each time, with the earlier volumes still in it and in
        // the order they were mounted.
        probe_.files["/proc/self/mounts"] = mounts_;
    }
    void SetSpecial(const char *key, int value) {
        // The key selects the store, so it has to be set before the write. Tests call this before
        // the start-up, which then reads the value from the same store.
        XPrefs::SetRegistryKey("Tovane");
        GetAppPrefs().WriteProfileInt("Special", key, value);
    }
    std::unique_ptr<ScriptedApp> MakeApp() {
        auto app = std::make_unique<ScriptedApp>(nullptr, &host_, XString(Install().c_str()));
        // The host keeps pointing at the application, and as a member of the fixture it outlives
        // it. Tests that go through InitApplication therefore set the loop client back to null
        // before the application is destroyed.
        host_.SetLoopClient(app.get());
        return app;
    }

    testsupport::FakeSystemProbe probe_;
    // Must be declared after probe_, which it refers to: members are built in this order and
    // destroyed in reverse, so the probe is there for the whole life of the scope.
    testsupport::ScopedSystemProbe scoped_{probe_};
    platform::qt::QtHost host_;
    uint64_t memory_ = 1u << 30;
    std::string mounts_;
    int disks_ = 0;
    const CSoundDeviceClass *previousClass_ = nullptr;
};

// Each check that ends the start-up, just under and at its limit.
TEST_F(CWAppTest, TheChecksEndTheStartUpJustUnderTheirLimits) {
    struct Case {
        const char *what;
        // Applied on top of a passing machine, so a row states only what differs from it.
        std::function<void()> arrange;
        bool initApplication;
        bool initInstance;
        const char *says; // on stderr
    };
    // Builds the arranging function for one version word, with the major number in the low byte
    // and the minor in the next: 0x0503 gives 3 and 5. The word is captured by value because the
    // inner function runs long after this call has returned.
    const auto nt = [this](uint32_t word) {
        return [this, word] {
            probe_.versionWord = word;
            probe_.osVersion = platform::OsVersion{true, word & 0xFF, (word >> 8) & 0xFF, 0, 2};
        };
    };
    // The set top bit marks a host that is not NT, so 0x0103 is reported as 0x80000103 for version
    // 3.1. The version record stays at its defaults here.
    const auto win32s = [this](uint32_t word) {
        return [this, word] {
            probe_.versionWord = 0x80000000u | word;
            probe_.osVersion = platform::OsVersion{};
            // Memory there is the utility library's, which is missing here.
            SetSpecial("Ignore Memory Requirements", 1);
        };
    };
    // Mostly pairs around a limit: for the disk, 0x7FFFF (524,287 bytes) fails and 0x80000
    // (524,288) passes. Version and colour faults already stop InitApplication, while memory and
    // disk faults pass it and stop InitInstance, so the two flags also pin where each check sits.
    const Case cases[] = {
        {"NT 3.4", nt(0x0403), false, false, "too old"},
        {"NT 3.5", nt(0x0503), true, true, ""},
        {"3.x host 3.0", win32s(0x0003), false, false, "too old"},
        {"3.x host 3.1", win32s(0x0103), true, true, ""},
        {"16 colours", [this] { probe_.screen.bitsPerPixel = 4; }, false, false, ""},
        {"memory under", [this] { memory_ = CWApp::kMemoryRequirement - 1; }, true, false,
         "memory check failed"},
        {"memory at", [this] { memory_ = CWApp::kMemoryRequirement; }, true, true, ""},
        {"memory under, ignored",
         [this] {
             memory_ = CWApp::kMemoryRequirement - 1;
             SetSpecial("Ignore Memory Requirements", 1);
         },
         true, true, ""},
        {"disk under", [this] { probe_.space[DataFolder().string()].freeBytes = 0x7FFFF; }, true,
         false, "disk space check failed"},
        {"disk at", [this] { probe_.space[DataFolder().string()].freeBytes = 0x80000; }, true, true,
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Assigned in place, so scoped_ still refers to a live object, but this wipes what SetUp
        // had put in. The memory function and the disk space have to be supplied again below.
        probe_ = testsupport::FakeSystemProbe();
        probe_.availableMemory = [this] { return memory_; };
        probe_.space[DataFolder().string()] = {1u << 30, 1u << 31};
        memory_ = 1u << 30;
        // The settings store lasts through the whole loop, so the 1 that some rows write must be
        // cleared or it would hide the memory check in the rows after them.
        SetSpecial("Ignore Memory Requirements", 0);
        SetSpecial("Skip Splash Screen", 1);
        PutArchive(Install());
        // Runs after all the defaults are back; any earlier and they would overwrite the row's own
        // values.
        c.arrange();
        platform::SetSystemProbe(&probe_); // the new answers, afresh
        std::unique_ptr<ScriptedApp> app = MakeApp();
        testing::internal::CaptureStderr();
        const bool applicationOk = app->InitApplication();
        // InitInstance is attempted only when InitApplication succeeded, so a row refused in the
        // first step expects false for both.
        const bool instanceOk = applicationOk && app->InitInstance();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(applicationOk, c.initApplication);
        EXPECT_EQ(instanceOk, c.initInstance);
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        // Compared as a std::string because `what` is a plain pointer. Too few colours is the one
        // refusal here that opens a box; the others show up on stderr alone.
        if (std::string(c.what) == "16 colours") {
            EXPECT_EQ(app->boxes, std::vector<std::string>{CWApp::kVideoText});
        } else {
            EXPECT_TRUE(app->boxes.empty());
        }
        app->ExitInstance();
        host_.SetLoopClient(nullptr);
    }
}

TEST_F(CWAppTest, ASecondCopyBringsTheFirstForwardAndEnds) {
    platform::qt::SingleInstance first("harrowmere", tempDir_.Path().string());
    ASSERT_TRUE(first.Claim());
    bool raised = false;
    first.SetRaiseHandler([&] { raised = true; });
    // Same name and folder as `first`, which has already claimed them, so this guard's claim must
    // fail. It is declared before the application, which is given a pointer to it, and so outlives
    // it.
    platform::qt::SingleInstance second("harrowmere", tempDir_.Path().string());
    std::unique_ptr<ScriptedApp> app = MakeApp();
    app->SetInstanceGuard(&second);
    EXPECT_FALSE(app->InitApplication());
    // Tells this quiet end apart from a failed check, since InitApplication returns false for
    // both.
    EXPECT_TRUE(app->FoundOtherInstance());
    // The request to come forward reaches the first copy through the event loop, so it has to be
    // pumped before the handler can run.
    EXPECT_TRUE(testsupport::PumpUntil([&] { return raised; }));
    host_.SetLoopClient(nullptr);
}

TEST_F(CWAppTest, TheArchiveIsFoundInTheDataFolderOrOnAVolume) {
    std::unique_ptr<ScriptedApp> app = MakeApp();
    // LocateResourceArchive is called directly here, without InitApplication or InitInstance, so
    // the test prepares the settings itself: the key first, then the defaults, then whatever the
    // store holds over them.
    XPrefs::SetRegistryKey("Tovane");
    app->GetPrefs().SetDefaults();
    app->GetPrefs().Load();

    // In the data folder: nothing else is looked at.
    PutArchive(Install());
    EXPECT_TRUE(app->LocateResourceArchive());
    // A single entry shows that the search stopped at the data folder and did not go on to the
    // volumes.
    EXPECT_EQ(app->GetSearchedFolders().size(), 1u);
    // Without this the next search would end in the data folder again and never reach the volumes.
    fs::remove(Install() / "Harrowme.ORB");

    // Only on the second volume, in its "ResourceDirectory": that volume becomes the path.
    Mount("vol1");
    // The first volume stays empty, so the search has to go past a volume without the archive
    // instead of giving up there.
    Mount("vol2");
    PutArchive(tempDir_.Path() / "vol2/Data");
    EXPECT_TRUE(app->LocateResourceArchive());
    EXPECT_TRUE(app->boxes.empty());
    EXPECT_STREQ(app->GetPrefs().GetResourcePath().CStr(), (tempDir_.Path() / "vol2").c_str());
    // The path set above is the root of the volume; the resource folder adds the directory to it
    // and ends in a separator, which is why the file name is appended directly.
    EXPECT_TRUE(FileExists(XString(
        (std::string(app->GetPrefs().GetResourceFolder().CStr()) + "Harrowme.ORB").c_str())));
}

TEST_F(CWAppTest, NoArchiveAsksForTheDiscAndRetriesOnTheVolumesAsTheyAreNow) {
    SetSpecial("Skip Splash Screen", 1);
    Mount("vol1");
    std::unique_ptr<ScriptedApp> app = MakeApp();
    // The disc goes in while the box is up: a new volume.
    app->answers.push_back([this] {
        Mount("disc");
        // Lower case here, "Data" in the other tests: the folder on the disc has to be found in
        // either spelling, even on a file system that tells them apart.
        PutArchive(tempDir_.Path() / "disc/data");
        // Installed again after the mount table has changed, so that the retry asks for the
        // volumes anew and sees the disc.
        platform::SetSystemProbe(&probe_);
        return platform::IDRETRY;
    });
    ASSERT_TRUE(app->InitApplication());
    EXPECT_TRUE(app->InitInstance());
    EXPECT_EQ(app->boxes, std::vector<std::string>{"Please insert the CD-ROM."});
    EXPECT_STREQ(app->GetPrefs().GetResourcePath().CStr(), (tempDir_.Path() / "disc").c_str());
    app->ExitInstance();
    host_.SetLoopClient(nullptr);
}

TEST_F(CWAppTest, CancelAtTheDiscPromptSavesTheSettingsAndNamesTheFolders) {
    Mount("vol1");
    std::unique_ptr<ScriptedApp> app = MakeApp();
    app->answers.push_back([] { return platform::IDRETRY; });
    app->answers.push_back([] { return platform::IDCANCEL; });
    ASSERT_TRUE(app->InitApplication());
    // Makes the later check mean something: the value is absent before InitInstance, so finding it
    // afterwards proves that the cancelled start saved it.
    ASSERT_FALSE(GetAppPrefs().HasValue("1.0", "ResourceDirectory"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(app->InitInstance());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(app->boxes.size(), 2u) << "Retry asks again";
    EXPECT_TRUE(GetAppPrefs().HasValue("1.0", "ResourceDirectory")) << "the settings were saved";
    EXPECT_NE(err.find("no Harrowme.ORB in " + Install().string()), std::string::npos) << err;
    EXPECT_NE(err.find((tempDir_.Path() / "vol1").string()), std::string::npos) << err;
    EXPECT_EQ(app->GetFrame(), nullptr);
    host_.SetLoopClient(nullptr);
}

// A folder the person named without the archive is reported by name, and no disc is asked for
// even where a volume would have it.
TEST_F(CWAppTest, ANamedDataFolderWithoutTheArchiveIsReportedByName) {
    Mount("vol1");
    PutArchive(tempDir_.Path() / "vol1/Data");
    std::unique_ptr<ScriptedApp> app = MakeApp();
    // The only difference from a start that would search the volumes: with this set, the archive
    // put on vol1 above must stay unused.
    app->SetDataFolderNamed(true);
    ASSERT_TRUE(app->InitApplication());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(app->InitInstance());
    const std::string err = testing::internal::GetCapturedStderr();
    // Install() has no trailing slash, but the message shows the folder with one, so it is added
    // here. Box and stderr are held to the same sentence.
    const std::string text = "The data folder " + Install().string() + "/ holds no Harrowme.ORB.";
    EXPECT_EQ(app->boxes, std::vector<std::string>{text});
    EXPECT_NE(err.find(text), std::string::npos) << err;
    EXPECT_EQ(app->GetFrame(), nullptr);
    host_.SetLoopClient(nullptr);
}

// A damaged archive is explained as a missing one is: one box with the reason and the same
// line on stderr, before any frame is made; the start-up then ends (the program's status 1).
TEST_F(CWAppTest, ADamagedArchiveIsReportedWithItsReasonInABox) {
    orb::OrbArchiveWriter writer;
    writer.Add(MakeFourCharCode("TEX "), 1, std::string_view("some text"));
    const std::vector<uint8_t> whole = writer.Build();
    std::string impossible(whole.begin(), whole.end());
    // Four equal bytes read the same in either byte order: 0x7F7F7F7F, or 2,139,062,143, which is
    // positive even as a signed 32-bit number. A check for negative counts alone would therefore
    // not catch it.
    impossible[16] = impossible[17] = impossible[18] = impossible[19] = '\x7f'; // the count
    const struct {
        const char *what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut inside its header", std::string(whole.begin(), whole.begin() + 40)},
        {"cut inside its data", std::string(whole.begin(), whole.end() - 4)},
        {"impossible counts", impossible},
    };
    SetSpecial("Skip Splash Screen", 1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        tempDir_.Write("install/Harrowme.ORB", c.bytes);
        std::unique_ptr<ScriptedApp> app = MakeApp();
        ASSERT_TRUE(app->InitApplication());
        testing::internal::CaptureStderr();
        EXPECT_FALSE(app->InitInstance());
        const std::string err = testing::internal::GetCapturedStderr();
        // ASSERT, because boxes[0] is read next and does not exist if no box was shown.
        ASSERT_EQ(app->boxes.size(), 1u);
        const std::string &box = app->boxes[0];
        // rfind with position 0 can match only at the very start, so this is a test for a prefix.
        EXPECT_EQ(box.rfind("Harrowme.ORB in " + Install().string() + "/ cannot be used: ", 0), 0u)
            << box;
        // 16 is the length of "cannot be used: ". What follows must be longer than the install
        // folder's path, so a message that merely repeated the path there would not count as a
        // reason.
        EXPECT_GT(box.size(), box.find("cannot be used: ") + 16 + Install().string().size())
            << "the reason follows: " << box;
        EXPECT_NE(err.find(box), std::string::npos) << err;
        EXPECT_EQ(app->GetFrame(), nullptr);
        host_.SetLoopClient(nullptr);
    }
}

// A start refused for a damaged archive is bad input, not a missing disc: the settings store is
// left as it was, absent (the developer file's seeds are not written either) or unchanged.
TEST_F(CWAppTest, AStartRefusedForADamagedArchiveWritesNothing) {
    const fs::path store = ConfigFolder() / "machine.reg";
    tempDir_.Write("install/Harrowme.ORB", std::string("damaged"));
    // One refused start from beginning to end, used once with no store and once with an existing
    // one. It returns nothing, so ASSERT may be used inside it.
    const auto refused = [&] {
        std::unique_ptr<ScriptedApp> app = MakeApp();
        ASSERT_TRUE(app->InitApplication());
        testing::internal::CaptureStderr();
        EXPECT_FALSE(app->InitInstance());
        // The text is not needed, but the capture has to be ended: Google Test allows only one
        // stderr capture at a time, and the next run starts another.
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(app->boxes.size(), 1u);
        host_.SetLoopClient(nullptr);
    };
    // No setting may be written before this point, as SetSpecial would create the very file whose
    // absence is being tested.
    ASSERT_FALSE(fs::exists(store));
    refused();
    EXPECT_FALSE(fs::exists(store)) << testsupport::ReadFileText(store);

    SetSpecial("Skip Splash Screen", 1);
    const std::string before = testsupport::ReadFileText(store);
    refused();
    EXPECT_EQ(testsupport::ReadFileText(store), before);

    // Once the archive is good the start goes on, and the seeds are written.
    PutArchive(Install());
    std::unique_ptr<ScriptedApp> app = MakeApp();
    ASSERT_TRUE(app->InitApplication());
    ASSERT_TRUE(app->InitInstance());
    EXPECT_TRUE(GetAppPrefs().HasValue("1.0", "Install Path"));
    app->ExitInstance();
    host_.SetLoopClient(nullptr);
}

TEST_F(CWAppTest, AFailingSoundOutputGivesTheSilentDevice) {
    SetSpecial("Skip Splash Screen", 1);
    // Replaces the counting device from SetUp and must come before the start-up makes its device.
    // TearDown restores the class saved in SetUp, so nothing has to be undone here.
    SetDefaultSoundDeviceClass(&kFailingClass);
    PutArchive(Install());
    std::unique_ptr<ScriptedApp> app = MakeApp();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(app->InitApplication());
    ASSERT_TRUE(app->InitInstance());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(dynamic_cast<CNoSound *>(app->GetSoundDevice()), nullptr);
    EXPECT_NE(err.find("runs silent"), std::string::npos) << err;
    EXPECT_EQ(GetOwnSampleFormat(), 1) << "sounds play in their own format";
    // The start-up hands the game the maker of the adult options' module 90000.
    auto *const registered = FFarwindApp::SetAdultModuleMaker(nullptr);
    // The setter returns the maker it replaces, so the call above both reads what the start-up
    // registered and leaves none behind for later tests.
    EXPECT_NE(registered, nullptr);
    app->ExitInstance();
    // The sample format is process-wide too, and this start switched it to 1; it goes back to 0 so
    // that later tests are unaffected.
    SetOwnSampleFormat(0);
    host_.SetLoopClient(nullptr);
}

// The logo movie: skipped when asked, absent, good (plays to its end with the device released)
// or broken (ends at once); the start goes on in every case.
TEST_F(CWAppTest, TheLogoMoviePlaysUnlessSkippedOrMissingAndABrokenOneEndsAtOnce) {
    struct Case {
        const char *what;
        const char *clip; // copied to "Logo.avi"; null: none
        int skip;
        // The expected RunLogo results. The length matters as well: it is the number of times the
        // sound device should have been released.
        std::vector<int> results;
    };
    const Case cases[] = {
        {"skipped", "cinepak.avi", 1, {}},
        {"none", nullptr, 0, {}},
        {"good", "cinepak.avi", 0, {platform::IDOK}},
        {"foreign", "broken.avi", 0, {platform::IDCANCEL}},
        {"truncated", "truncated", 0, {platform::IDCANCEL}},
    };
    // The good clip cut short after its headers.
    {
        std::string bytes = testsupport::ReadFileText(fs::path(HARROW_TEST_MOVIES) / "cinepak.avi");
        bytes.resize(600);
        tempDir_.Write("truncated", bytes);
    }
    PutArchive(Install());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // copy_file refuses to overwrite, so the clip of the previous case has to go first, and
        // the case without a clip needs the folder clear. Removing a file that is not there is no
        // error.
        fs::remove(Install() / "Logo.avi");
        if (c.clip != nullptr) {
            const fs::path from = std::string(c.clip) == "truncated"
                                      ? tempDir_.Path() / c.clip
                                      : fs::path(HARROW_TEST_MOVIES) / c.clip;
            fs::copy_file(from, Install() / "Logo.avi");
        }
        // Written in each case, 0 included, because the 1 from the first case would otherwise stay
        // in the store and skip the movies after it.
        SetSpecial("Skip Splash Screen", c.skip);
        CountingDevice::releases = CountingDevice::reacquires = 0;
        std::unique_ptr<ScriptedApp> app = MakeApp();
        testing::internal::CaptureStderr();
        ASSERT_TRUE(app->InitApplication());
        EXPECT_TRUE(app->InitInstance());
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(app->logoResults, c.results);
        // One release for each movie started, even one that turns out to be broken, and none when
        // no movie runs. The next check demands that each release was followed by a reacquire, or
        // the game would be left without sound output.
        EXPECT_EQ(CountingDevice::releases, static_cast<int>(c.results.size()));
        EXPECT_EQ(CountingDevice::reacquires, CountingDevice::releases);
        EXPECT_EQ(app->GetSplash(), nullptr);
        app->ExitInstance();
        host_.SetLoopClient(nullptr);
    }
}

// Under the 3.x host the bitmap splash shows instead, for three seconds, and no movie plays.
TEST_F(CWAppTest, TheOldHostShowsTheBitmapSplash) {
    probe_.AnswerAsWin32s(false);
    platform::SetSystemProbe(&probe_);
    // As in the 3.x rows of the limits test, the memory check cannot pass on this host, and it
    // would end the start-up before the splash.
    SetSpecial("Ignore Memory Requirements", 1);
    PutArchive(Install());
    // A movie that plays elsewhere is put in place on purpose: logoResults staying empty then
    // shows that the host kept it from running, not a missing file.
    fs::copy_file(fs::path(HARROW_TEST_MOVIES) / "cinepak.avi", Install() / "Logo.avi");
    std::unique_ptr<ScriptedApp> app = MakeApp();
    ASSERT_TRUE(app->InitApplication());
    ASSERT_TRUE(app->InitInstance());
    // ASSERT, since the lines below use the pointer.
    ASSERT_NE(app->GetSplash(), nullptr);
    EXPECT_TRUE(app->GetSplash()->IsOpen());
    EXPECT_EQ(app->GetSplash()->GetBitmapId(), CWApp::kSplashBitmap);
    EXPECT_EQ(app->GetSplash()->GetHoldTime(), CWApp::kSplashHoldMs);
    EXPECT_EQ(app->GetSplash()->GetMinimumTime(), 0);
    EXPECT_TRUE(app->logoResults.empty());
    app->ExitInstance();
    EXPECT_EQ(app->GetSplash(), nullptr);
    host_.SetLoopClient(nullptr);
}

TEST_F(CWAppTest, TheApplicationsCommandsWorkTheSettingsAndExplainHelp) {
    std::unique_ptr<ScriptedApp> app = MakeApp();
    XPrefs::SetRegistryKey("Tovane");
    app->GetPrefs().SetDefaults();
    app->GetPrefs().Load();
    // 0 differs from the default of 1, so the steps can be told apart: save writes 0, reset brings
    // back 1 in memory only, and reload returns to 0, which proves that the reset left the store
    // alone.
    app->GetPrefs().SetResolutionSwitcher(0);
    EXPECT_TRUE(app->OnCommand(CWApp::kSaveSettingsCommand));
    // The fallback 7 is neither value the setting takes in this test, so an entry that was never
    // written could not pass for a saved 0.
    EXPECT_EQ(GetAppPrefs().GetProfileInt("Special", "Display Resolution Switcher", 7), 0);
    EXPECT_TRUE(app->OnCommand(CWApp::kResetSettingsCommand));
    EXPECT_EQ(app->GetPrefs().GetResolutionSwitcher(), 1);
    EXPECT_TRUE(app->OnCommand(CWApp::kReloadSettingsCommand));
    EXPECT_EQ(app->GetPrefs().GetResolutionSwitcher(), 0);
    for (const uint32_t help :
         {CWApp::kHelpContentsCommand, CWApp::kHelpIndexCommand, CWApp::kHelpFinderCommand}) {
        const HelpShown shown = ShowHelp([&] { EXPECT_TRUE(app->OnCommand(help)); });
        ExpectTheAdultHelp(shown, app->GetPrefs().GetInstallPath().CStr());
    }
    // front() on an empty list is not reached: Google Test evaluates the streamed message only
    // when the check fails.
    EXPECT_TRUE(app->boxes.empty()) << app->boxes.front();
    EXPECT_FALSE(app->OnCommand(4242));
    host_.SetLoopClient(nullptr);
}

// 57664 and 5006 run the about box and the system information dialog over the main window.
TEST_F(CWAppTest, TheAboutAndSystemInformationCommandsRunTheirDialogs) {
    SetSpecial("Skip Splash Screen", 1);
    PutArchive(Install());
    std::unique_ptr<ScriptedApp> app = MakeApp();
    ASSERT_TRUE(app->InitApplication());
    ASSERT_TRUE(app->InitInstance());
    for (const uint32_t command : {CWApp::kAboutCommand, CWApp::kSystemInfoCommand}) {
        // What showed, noted while it shows: the dialog is gone once the command returns.
        QWidget *parent = nullptr;
        bool about = false;
        bool sysInfo = false;
        // The handler may capture locals by reference because the command does not return before
        // the dialog has closed. If no dialog shows, the three values keep their initial state and
        // the checks below fail.
        const auto answer = testsupport::OnModal<QDialog>([&](QDialog &box) {
            parent = box.parentWidget();
            about = dynamic_cast<CDlgAbout *>(&box) != nullptr;
            sysInfo = dynamic_cast<CDlgSysInfo *>(&box) != nullptr;
            // Ends the dialog's own event loop; without it DispatchMessage would not return.
            box.accept();
        });
        // Sent as a host message instead of through OnCommand, so the routing from WM_COMMAND to
        // the handler is covered as well.
        app->DispatchMessage(platform::HostMessage{platform::WM_COMMAND, command, 0, 0});
        EXPECT_EQ(parent, app->GetFrame()) << command;
        EXPECT_EQ(about, command == CWApp::kAboutCommand);
        EXPECT_EQ(sysInfo, command == CWApp::kSystemInfoCommand);
    }
    app->ExitInstance();
    host_.SetLoopClient(nullptr);
}

// The adult options' "&Help" is not the sheet's: it reaches the application's help command,
// which shows the adult help over the sheet.
TEST_F(CWAppTest, TheAdultOptionsHelpButtonShowsTheAdultHelpOverTheSheet) {
    SetSpecial("Skip Splash Screen", 1);
    PutArchive(Install());
    std::unique_ptr<ScriptedApp> app = MakeApp();
    ASSERT_TRUE(app->InitApplication());
    ASSERT_TRUE(app->InitInstance());
    {
        // Holds a pointer to the application's settings, so the enclosing block destroys the sheet
        // before ExitInstance runs.
        CAdultDialog sheet("Options", nullptr, 0, &app->GetPrefs());
        // Set by hand and shown with show(), as exec() would block here and leave no chance to
        // click the button.
        sheet.setWindowModality(Qt::ApplicationModal);
        sheet.show();
        const HelpShown shown = ShowHelp([&] { sheet.GetButton(CAdultDialog::kHelp)->click(); });
        // The parent must be the sheet, not the main frame, or the help could open behind the
        // modal sheet and be out of reach.
        EXPECT_EQ(shown.parent, &sheet);
        ExpectTheAdultHelp(shown, app->GetPrefs().GetInstallPath().CStr());
        EXPECT_TRUE(sheet.isVisible()) << "the options stay up under the help";
    }
    EXPECT_TRUE(app->boxes.empty()) << app->boxes.front();
    app->ExitInstance();
    host_.SetLoopClient(nullptr);
}

// A damaged settings store: the start-up goes on with the defaults.
TEST_F(CWAppTest, ADamagedStoreGivesTheDefaults) {
    fs::create_directories(ConfigFolder());
    // Put in place before the application exists. SetSpecial is not used in this test, because it
    // would write to the store that is meant to be damaged; with no Logo.avi installed there is no
    // movie to skip anyway.
    tempDir_.Write("config/Tovane/machine.reg", std::string("\x01\xFFgarbage[[[\n=\n"));
    PutArchive(Install());
    std::unique_ptr<ScriptedApp> app = MakeApp();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(app->InitApplication());
    EXPECT_TRUE(app->InitInstance());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(app->GetPrefs().GetFullScreen(), 1);
    EXPECT_EQ(app->GetPrefs().GetSoundSal(), -1);
    // The escaped literal is \Data\, the directory under which the other tests put the archive on
    // a volume.
    EXPECT_STREQ(app->GetPrefs().GetResourceDirectory().CStr(), "\\Data\\");
    app->ExitInstance();
    host_.SetLoopClient(nullptr);
}

} // namespace
