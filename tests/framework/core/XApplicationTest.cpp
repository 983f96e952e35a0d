/*
 * Checks the application object from launch to finish: the undo, redo and exit commands, posted
 * quit and module requests, timers and idle hooks, and the services started and stopped with it. A
 * headless host stands in for the window system and handles posted messages only when told to, so
 * the tests can look at the state before and after the loop runs. The current application, the
 * command queue and the service hooks are global, so the fixtures set what they need and put it
 * back.
 */
#include "framework/core/XApplication.h"

#include "framework/core/XAppLoopClient.h"
#include "framework/core/XCommand.h"
#include "framework/core/XCommandQueue.h"
#include "framework/core/XIdler.h"
#include "framework/core/XPostedCallback.h"
#include "framework/core/XTimer.h"
#include "framework/core/ZReadStreamThread.h"
#include "platform/HeadlessHost.h"
#include "platform/Messages.h"
#include "tests/support/TestApplication.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::TestApplication;

constexpr int32_t kUndo = 0xE12B;
constexpr int32_t kRedo = 0xE12C;
constexpr int32_t kExit = 0xE141;

// Adds to a total, and takes it back.
class AddCommand : public XCommand {
public:
    // Keeps a reference to the total, which must therefore outlive any command still held in the
    // undo history.
    AddCommand(int &total, int amount) : total_(total), amount_(amount) {}
    void Do() override { total_ += amount_; }
    void Undo() override { total_ -= amount_; }
    void Redo() override { total_ += amount_; }

private:
    int &total_;
    int amount_;
};

// The command queue belongs to the whole process, so its history and depth are reset both before
// and after each test. Otherwise a depth of 3 set by one test would change how undo behaves in the
// next.
class ApplicationTest : public ::testing::Test {
protected:
    ApplicationTest() {
        host_.SetLoopClient(&loop_);
        XCommandQueue::Get().ClearAll();
        XCommandQueue::Get().SetUndoDepth(1);
    }
    ~ApplicationTest() override {
        // Runs before the members are destroyed, while the total that the remaining commands refer
        // to still exists.
        XCommandQueue::Get().ClearAll();
        XCommandQueue::Get().SetUndoDepth(1);
    }

    // Posting only queues the command; running the posted callbacks right away means the total has
    // changed by the time this returns.
    void Do(int amount) {
        (new AddCommand(total_, amount))->Post();
        RunPostedCallbacks();
    }

    platform::HeadlessHost host_;
    XAppLoopClient loop_;
    TestApplication app_;
    int total_ = 0;
};

// With a depth of one, the undo command swaps between the two states of the last command: 5, 0, 5,
// 0.
TEST_F(ApplicationTest, UndoCommandTogglesAtUndoDepthOne) {
    app_.Launch();
    Do(5);
    EXPECT_EQ(total_, 5);
    app_.SendCommand(kUndo);
    EXPECT_EQ(total_, 0);
    app_.SendCommand(kUndo); // nothing left to undo: it redoes
    EXPECT_EQ(total_, 5);
    app_.SendCommand(kUndo);
    EXPECT_EQ(total_, 0);
    app_.SendCommand(kRedo);
    EXPECT_EQ(total_, 5);
}

// With more than one level, undo never turns into redo. The total goes 1, 11, then back to 1 and
// 0; the third undo changes nothing, and a redo brings back the first command, giving 1.
TEST_F(ApplicationTest, DeeperHistoriesOnlyUndo) {
    app_.Launch();
    XCommandQueue::Get().SetUndoDepth(3);
    Do(1);
    Do(10);
    app_.SendCommand(kUndo);
    app_.SendCommand(kUndo);
    EXPECT_EQ(total_, 0);
    app_.SendCommand(kUndo); // an empty history stays empty; nothing is redone
    EXPECT_EQ(total_, 0);
    app_.SendCommand(kRedo);
    EXPECT_EQ(total_, 1);
}

TEST_F(ApplicationTest, TheApplicationEndsEveryChain) {
    // The pane passes on to the application what it doesn't handle itself. 1234 is unknown to both
    // and ends as 0, while redo is answered by the application although it was sent to the pane.
    // The application has no next handler, so the search stops there.
    XCmdTarget pane(&app_);
    EXPECT_EQ(app_.HandleCommand(1234, nullptr), 0);
    EXPECT_EQ(pane.ProcessCommand(1234, &pane), 0);
    EXPECT_EQ(pane.ProcessCommand(kRedo, &pane), 1);
    EXPECT_EQ(app_.GetNextHandler(), nullptr);
}

TEST_F(ApplicationTest, ExitEndsTheLoopThroughTheHost) {
    app_.Launch();
    app_.SendCommand(kExit);
    EXPECT_TRUE(host_.IsRunning()); // only posted so far
    host_.RunPending();
    EXPECT_FALSE(host_.IsRunning());
    EXPECT_EQ(host_.GetExitCode(), 0);
}

// Two parties can refuse: the game, and the module, which may not be left. Each is tried alone,
// with the other one agreeing.
TEST_F(ApplicationTest, ExitIsRefusedWhileTheGameOrItsModuleSaysNo) {
    app_.Launch();
    app_.gameAllowsQuit = false;
    app_.SendCommand(kExit);
    host_.RunPending();
    EXPECT_TRUE(host_.IsRunning());

    app_.gameAllowsQuit = true;
    app_.moduleMayLeave = false;
    EXPECT_EQ(app_.Quit(), 0);
    host_.RunPending();
    EXPECT_TRUE(host_.IsRunning());

    // Allowed when asked, refused when the loop asks again before it ends.
    app_.moduleMayLeave = true;
    // The 1 only says that the request was posted. The module changes its mind before the loop
    // gets to it, and the loop must respect the newer answer.
    EXPECT_EQ(app_.Quit(), 1);
    app_.moduleMayLeave = false;
    host_.RunPending();
    EXPECT_TRUE(host_.IsRunning());

    // No main window: nothing to post to.
    app_.moduleMayLeave = true;
    host_.SetHasMainWindow(false);
    // Quit still answers 1, since nobody objected. The window returns before the pending messages
    // run, so a request that had been posted after all would show itself by ending the loop.
    EXPECT_EQ(app_.Quit(), 1);
    host_.SetHasMainWindow(true);
    host_.RunPending();
    EXPECT_TRUE(host_.IsRunning());
}

TEST_F(ApplicationTest, RelaysTimerAndIdleHooks) {
    // Creating a timer or idler is enough to register it; the test never adds them anywhere.
    struct Ticker : XTimer {
        Ticker() : XTimer(100) {}
        void Fire() override { ++fired; }
        int fired = 0;
    } ticker;
    struct Watcher : XIdler {
        void Idle() override { log.push_back("idle"); }
        void IdleBegin() override { log.push_back("begin"); }
        void IdleEnd() override { log.push_back("end"); }
        std::vector<std::string> log;
    } watcher;

    app_.Launch();
    host_.Advance(250);
    // 250 units hold two full periods of 100; the remaining 50 don't fire the timer.
    EXPECT_EQ(ticker.fired, 2);
    // An idle stretch logs one begin and then repeated idle calls. Its end is not logged until a
    // message arrives, which is why the last entry is still idle.
    ASSERT_FALSE(watcher.log.empty());
    EXPECT_EQ(watcher.log.front(), "begin");
    EXPECT_EQ(watcher.log.back(), "idle");

    // Any message that arrives ends the idle stretch; a key press serves here.
    host_.PostMessage(platform::WM_KEYDOWN, 'A', 0);
    host_.PumpMessage();
    EXPECT_EQ(watcher.log.back(), "end");

    // While another window is active, timers stand still.
    host_.SetActive(false);
    // Long enough for three more periods if the timer were still running.
    host_.Advance(300);
    EXPECT_EQ(ticker.fired, 2);
}

TEST_F(ApplicationTest, ModuleRequestsArePostedToTheMainWindow) {
    app_.Launch();
    EXPECT_EQ(app_.GoToModule(20000), 1);
    EXPECT_TRUE(app_.createdIds.empty()); // the switch happens in the loop, later
    host_.RunPending();
    EXPECT_EQ(app_.createdIds, std::vector<int32_t>{20000});
}

TEST(ApplicationLifetime, RunningOnlyBetweenLaunchAndFinish) {
    EXPECT_EQ(XApplication::GetApplication(), nullptr);
    {
        TestApplication app;
        // Building the object isn't enough to make it the running application; only Launch does
        // that, and the same object can be launched again after Finish.
        EXPECT_EQ(XApplication::GetApplication(), nullptr);
        app.Launch();
        EXPECT_EQ(XApplication::GetApplication(), &app);
        EXPECT_EQ(XCmdTarget::GetCurrentTarget(), &app);
        app.Finish();
        EXPECT_EQ(XApplication::GetApplication(), nullptr);
        EXPECT_EQ(XCmdTarget::GetCurrentTarget(), nullptr);
        // Not finished by hand: leaving the block has to do it, or the global pointers would refer
        // to a destroyed object.
        app.Launch();
    }
    EXPECT_EQ(XApplication::GetApplication(), nullptr);
    EXPECT_EQ(XCmdTarget::GetCurrentTarget(), nullptr);
}

// A gate that holds a reader until the test opens it; it counts the reads that pass.
struct ReadGate {
    // Waits on the flag and not just on the signal, so it also returns at once if the reader got
    // to the gate first.
    void WaitUntilReading() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return reading; });
    }
    // The gate stays open for good, so later reads would pass without waiting and be counted.
    void Open() {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }

    // Guards the flags and the counter below, which the worker and the test's threads share.
    std::mutex mutex;
    std::condition_variable changed;
    bool reading = false;
    bool open = false;
    int reads = 0;
};

// A raw stream whose every read waits at the gate. The worker owns it, so the test keeps its
// state in the gate.
class GatedStream : public XInStream {
public:
    explicit GatedStream(ReadGate &gate) : XInStream(true), gate_(gate) {}

    // Never reports an end, so the stream itself can't be the reason why a read stops early.
    bool AtEnd() override { return false; }
    int32_t GetPosition() override { return 0; }
    void SetPosition(int32_t) override {}

protected:
    // Announces that a read is in progress, then waits; the wait gives up the mutex, so the test
    // can open the gate. The count rises only after the gate, once per read that went through.
    void ReadBytes(void *buffer, int32_t count) override {
        std::unique_lock lock(gate_.mutex);
        gate_.reading = true;
        gate_.changed.notify_all();
        gate_.changed.wait(lock, [&] { return gate_.open; });
        std::memset(buffer, 0, static_cast<size_t>(count));
        ++gate_.reads;
    }

private:
    ReadGate &gate_;
};

class CountingCallback : public XPostedCallback {
public:
    explicit CountingCallback(std::atomic<int> &runs) : runs_(runs) {}
    void Execute() override { ++runs_; }

private:
    std::atomic<int> &runs_;
};

// Finishes the application while a worker is in the middle of a read. The chunk in flight may
// complete, but the other two must not start and the completion callback must never run.
TEST(ApplicationLifetime, FinishingCancelsReadsInFlight) {
    TestApplication app;
    app.Launch();

    // A read of three chunks, held inside its first chunk.
    std::vector<char> buffer(3 * ZReadStreamThread::kChunkSize);
    std::atomic<int> callbackRuns{0};
    ReadGate gate;
    ZReadStreamThread::Start(
        std::make_unique<GatedStream>(gate), buffer.data(), static_cast<int32_t>(buffer.size()),
        std::make_unique<XPostedCallbackFunctor>(new CountingCallback(callbackRuns)));
    // Without this wait Finish could come before the worker has read anything, and no read would
    // be in flight.
    gate.WaitUntilReading();

    // The chunk in flight ends once the shutdown has begun; the rest of the read never starts.
    std::atomic<bool> finished{false};
    // A second thread is needed because Finish waits for the worker, which in turn stands at the
    // gate. The gate opens only once cancelling has begun, since opening it earlier would let
    // further chunks through. The finished flag lets this thread end even if Finish returns
    // without cancelling.
    std::thread opener([&] {
        testsupport::WaitUntil([&] { return ZReadStreamThread::IsCancelling() || finished; });
        gate.Open();
    });
    app.Finish();
    // Taken before the threads below are joined, so it shows what Finish itself achieved and not
    // what the later waiting did.
    const int32_t pendingAfterFinish = ZReadStreamThread::PendingReadCount();
    finished = true;
    opener.join();
    ZReadStreamThread::WaitForPendingReads(); // the buffer must outlive any worker

    EXPECT_EQ(pendingAfterFinish, 0) << "no worker outlives the shutdown";
    EXPECT_EQ(gate.reads, 1);
    // Nothing was left in the queue either, so the completion can't run later.
    EXPECT_EQ(RunPostedCallbacks(), 0);
    EXPECT_EQ(callbackRuns, 0) << "the read's completion never runs";
}

// The sound layer and the scanning manager, as the application sees them.
struct FakeServices : MSoundChannels {
    // Records the call before it throws, so a refused call still appears in the list.
    void SetDeviceChannelCount(int32_t count) override {
        calls.push_back("device " + std::to_string(count));
        if (refuse) {
            throw CException("the sound device refused");
        }
    }
    void SetSoundChannelTableSize(int32_t count) override {
        calls.push_back("table " + std::to_string(count));
    }
    void FreeSoundChannelTable() override { calls.push_back("free"); }
    std::vector<std::string> calls;
    bool refuse = false;
};

// The application makes and owns these objects, so the test can't hold on to one. The static count
// shows whether it was created and later destroyed.
struct FakeScanMgr : MScanMgr {
    FakeScanMgr() { ++alive; }
    ~FakeScanMgr() override { --alive; }
    void StopScanning() override {}
    void AttachWindow(XWindow *) override {}
    static inline int alive = 0;
};

// Puts fake sound channels and a fake scanning manager in place before the application is
// launched. The setters hand back what was installed before, and the destructor restores it, as
// the global pointer must not go on referring to services_ after the fixture is gone.
class ApplicationServicesTest : public ::testing::Test {
protected:
    ApplicationServicesTest() {
        previousChannels_ = XApplication::SetSoundChannels(&services_);
        previousMaker_ = XApplication::SetScanMgrMaker(
            []() -> std::unique_ptr<MScanMgr> { return std::make_unique<FakeScanMgr>(); });
    }
    ~ApplicationServicesTest() override {
        XApplication::SetSoundChannels(previousChannels_);
        XApplication::SetScanMgrMaker(previousMaker_);
    }

    FakeServices services_;
    MSoundChannels *previousChannels_;
    XApplication::ScanMgrMaker previousMaker_;
};

TEST_F(ApplicationServicesTest, StartupAndShutdownInOrder) {
    TestApplication app;
    app.Launch();
    // The device is set up before the channel table, with 8 channels for the first and 4 entries
    // for the second.
    EXPECT_EQ(services_.calls, (std::vector<std::string>{"device 8", "table 4"}));
    EXPECT_EQ(app.GetAppFolder(), XDirSpec::GetAppDirectory());
    ASSERT_NE(XApplication::GetScanMgr(), nullptr);
    EXPECT_EQ(FakeScanMgr::alive, 1);

    app.Finish();
    EXPECT_EQ(XApplication::GetScanMgr(), nullptr);
    EXPECT_EQ(FakeScanMgr::alive, 0);
    EXPECT_EQ(services_.calls.back(), "free");
}

TEST_F(ApplicationServicesTest, AFailedLaunchFinishesBeforeTheExceptionLeaves) {
    // The very first sound call throws, so Launch stops partway. It must still run the shutdown
    // before passing the exception on, which shows in the final free and in no scanning manager
    // being left.
    services_.refuse = true;
    TestApplication app;
    EXPECT_THROW(app.Launch(), CException);
    EXPECT_EQ(XApplication::GetApplication(), nullptr);
    EXPECT_EQ(XCmdTarget::GetCurrentTarget(), nullptr);
    EXPECT_EQ(services_.calls.back(), "free");
    EXPECT_EQ(FakeScanMgr::alive, 0);
}

} // namespace
