/*
 * Checks how XCmdTarget passes commands, keys and set-up calls along a chain of next handlers, and
 * how targets hand one shared current-target role to each other. Probes linked into a chain write
 * to one log, so a comparison with an exact list shows both the order of the calls and where the
 * trip ended. The current target is static and outlives a test, so a test that sets it must end
 * with none current, either through SwitchTarget(nullptr) or because its targets die. Probes are
 * declared from the end of the chain towards its start, so that a probe dies before the one it
 * points to.
 */
#include "framework/core/XCmdTarget.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A target that records every call made to it and answers as it is told.
class Probe : public XCmdTarget {
public:
    // The log is held by reference and must outlive the probe, since a dying current target can
    // still cause entries from its successors. The accepts value is what CanBeTarget will answer.
    Probe(std::string name, Log &log, XCmdTarget *next = nullptr, int accepts = 0)
        : XCmdTarget(next), name_(std::move(name)), log_(log), accepts_(accepts) {}

    // No test sends command -1, so a probe left at this default lets each command pass.
    int32_t handledCommand = -1;
    int handlesKeys = 0;
    // Gives up the role by default; set it to 0 to make a switch away from this probe fail.
    int resigns = 1;
    bool throwInSetup = false;
    XCmdTarget *lastSender = nullptr;
    XEvent *lastEvent = nullptr;
    // Compared only as an address: in one test the object it points to is already destroyed, so it
    // must not be followed.
    XCmdTarget *lastPrevious = nullptr;

    // The answer steers the chain: 1 ends the trip here, 0 sends the command on to the next
    // handler.
    int HandleCommand(int32_t command, XCmdTarget *sender) override {
        log_.push_back(name_ + ".HandleCommand");
        lastSender = sender;
        return command == handledCommand ? 1 : 0;
    }
    // Logs before it throws, so a failing target is still the last entry in the list.
    void SetupCommands() override {
        log_.push_back(name_ + ".SetupCommands");
        if (throwInSetup) {
            throw std::runtime_error("setup failed");
        }
    }
    int CanBeTarget() override {
        log_.push_back(name_ + ".CanBeTarget");
        return accepts_;
    }
    void BecomeTarget(XCmdTarget *previous) override {
        log_.push_back(name_ + ".BecomeTarget");
        lastPrevious = previous;
    }
    int CanResign(XCmdTarget *) override {
        log_.push_back(name_ + ".CanResign");
        return resigns;
    }
    // Keeps the pointer itself, which lets a test prove that the same event object, not a copy,
    // reached the handler.
    int HandleKeyDown(XEvent *event) override {
        log_.push_back(name_ + ".HandleKeyDown");
        lastEvent = event;
        return handlesKeys;
    }
    int HandleKeyUp(XEvent *event) override {
        log_.push_back(name_ + ".HandleKeyUp");
        lastEvent = event;
        return handlesKeys;
    }

private:
    std::string name_;
    Log &log_;
    int accepts_;
};

class XCmdTargetTest : public ::testing::Test {
protected:
    // Runs after the locals of the test body are gone, so it also covers the role being handed on
    // by destructors.
    void TearDown() override { EXPECT_EQ(XCmdTarget::GetCurrentTarget(), nullptr); }

    Log log;
};

// The run-time chain: pane, parent pane, window, module, application. The application and the
// module accept the current-target role; the others don't.
struct Chain {
    // Members are built in the order of their declaration, not of this list, so each next pointer
    // refers to a probe that already exists.
    explicit Chain(Log &log)
        : app("app", log, nullptr, 1), module("module", log, &app, 1),
          window("window", log, &module), parent("parent", log, &window),
          pane("pane", log, &parent) {}
    // Keep app first and pane last: construction runs in this order and destruction in reverse, so
    // no probe outlives its next handler.
    Probe app, module, window, parent, pane;
};

TEST_F(XCmdTargetTest, CommandTravelsTheChainToItsHandlerWithTheSenderUnchanged) {
    Chain chain(log);
    chain.module.handledCommand = 5001;
    // Stands outside the chain but shares the log, so it would show up there if it were asked.
    Probe sender("sender", log);

    EXPECT_EQ(chain.pane.ProcessCommand(5001, &sender), 1);
    EXPECT_EQ(log, (Log{"pane.HandleCommand", "parent.HandleCommand", "window.HandleCommand",
                        "module.HandleCommand"}));
    EXPECT_EQ(chain.module.lastSender, &sender);
    EXPECT_EQ(chain.app.lastSender, nullptr) << "the chain stops at the handler";
}

// The result of SendCommand can't be used to find out whether a command was handled: it is 1 here
// although all five probes answered 0.
TEST_F(XCmdTargetTest, UnhandledCommandAnswersZeroButSendCommandAnswersOne) {
    Chain chain(log);
    EXPECT_EQ(chain.pane.ProcessCommand(0x43434E4C, nullptr), 0);
    EXPECT_EQ(log.size(), 5u) << "every target of the chain was asked";

    log.clear();
    EXPECT_EQ(chain.pane.SendCommand(0x43434E4C), 1);
    EXPECT_EQ(chain.app.lastSender, &chain.pane) << "the one-argument form sends as itself";
}

// The pane would answer 1 to command 0 if asked. The result 0 and the empty log show that
// ProcessCommand gives up before it calls a handler.
TEST_F(XCmdTargetTest, CommandZeroIsNeverHandled) {
    Chain chain(log);
    chain.pane.handledCommand = 0;
    EXPECT_EQ(chain.pane.ProcessCommand(0, nullptr), 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(XCmdTargetTest, NextHandlerIsReadBeforeTheHandlerRuns) {
    Log other;
    Probe first("first", log), second("second", log), stranger("stranger", other);
    first.SetNextHandler(&second);

    // A handler that rewires its own chain does not redirect the command in hand.
    class Rewirer : public XCmdTarget {
    public:
        Rewirer(XCmdTarget *next, XCmdTarget *replacement)
            : XCmdTarget(next), replacement_(replacement) {}
        // Answers 0 so that the command has to travel on after the chain has been changed under
        // it.
        int HandleCommand(int32_t, XCmdTarget *) override {
            SetNextHandler(replacement_);
            return 0;
        }

    private:
        XCmdTarget *replacement_;
    } rewirer(&first, &stranger);

    // The chain is rewirer, first, second. If the next handler were read after HandleCommand, the
    // command would reach stranger, and its separate log would not stay empty.
    rewirer.ProcessCommand(7, nullptr);
    EXPECT_EQ(log, (Log{"first.HandleCommand", "second.HandleCommand"}));
    EXPECT_TRUE(other.empty());
}

TEST_F(XCmdTargetTest, KeysTravelTheChainWithTheSameEvent) {
    Chain chain(log);
    chain.window.handlesKeys = 1;
    XEvent event;
    event.message = 0x100;
    event.wParam = 0x20;

    EXPECT_EQ(chain.pane.ProcessKeyDown(&event), 1);
    EXPECT_EQ(log, (Log{"pane.HandleKeyDown", "parent.HandleKeyDown", "window.HandleKeyDown"}));
    EXPECT_EQ(chain.window.lastEvent, &event);

    log.clear();
    chain.window.handlesKeys = 0;
    // Starting at the parent leaves the pane out; with no taker the event goes on to the
    // application and the answer is 0.
    EXPECT_EQ(chain.parent.ProcessKeyUp(&event), 0);
    EXPECT_EQ(log, (Log{"parent.HandleKeyUp", "window.HandleKeyUp", "module.HandleKeyUp",
                        "app.HandleKeyUp"}));
    EXPECT_EQ(event.wParam, 0x20u);
}

TEST_F(XCmdTargetTest, UpdateCommandsSetsUpFromTheEndOfTheChainInward) {
    Chain chain(log);
    chain.pane.UpdateCommands();
    EXPECT_EQ(log, (Log{"app.SetupCommands", "module.SetupCommands", "window.SetupCommands",
                        "parent.SetupCommands", "pane.SetupCommands"}));

    log.clear();
    chain.window.throwInSetup = true;
    // The exception leaves UpdateCommands at once: app and module are already set up, while parent
    // and pane are never reached.
    EXPECT_THROW(chain.pane.UpdateCommands(), std::runtime_error);
    EXPECT_EQ(log, (Log{"app.SetupCommands", "module.SetupCommands", "window.SetupCommands"}));
}

// Walks through the order of a switch: the candidate is asked first, then the current target, and
// only when both agree does the candidate learn of its role and its predecessor. A refusal at
// either step leaves the role where it was.
TEST_F(XCmdTargetTest, SwitchTargetNegotiates) {
    Probe old("old", log, nullptr, 1), candidate("candidate", log, nullptr, 1),
        shy("shy", log, nullptr, 0);

    ASSERT_EQ(XCmdTarget::SwitchTarget(&old), 1);
    EXPECT_EQ(old.lastPrevious, nullptr);
    log.clear();

    // Switching to the current target asks and tells nobody.
    EXPECT_EQ(XCmdTarget::SwitchTarget(&old), 1);
    EXPECT_TRUE(log.empty());

    // A candidate that refuses is asked before the old target.
    EXPECT_EQ(XCmdTarget::SwitchTarget(&shy), 0);
    EXPECT_EQ(log, (Log{"shy.CanBeTarget"}));
    log.clear();

    // The old target may hold on.
    old.resigns = 0;
    EXPECT_EQ(XCmdTarget::SwitchTarget(&candidate), 0);
    EXPECT_EQ(XCmdTarget::GetCurrentTarget(), &old);
    log.clear();

    old.resigns = 1;
    EXPECT_EQ(XCmdTarget::SwitchTarget(&candidate), 1);
    EXPECT_EQ(log, (Log{"candidate.CanBeTarget", "old.CanResign", "candidate.BecomeTarget"}))
        << "the old target is not told that it lost the role";
    EXPECT_EQ(candidate.lastPrevious, &old);
    log.clear();

    // Switching to none asks the current target to resign.
    candidate.resigns = 0;
    EXPECT_EQ(XCmdTarget::SwitchTarget(nullptr), 0);
    candidate.resigns = 1;
    // With no candidate there is nobody to ask or tell except the target that resigns.
    EXPECT_EQ(XCmdTarget::SwitchTarget(nullptr), 1);
    EXPECT_EQ(XCmdTarget::GetCurrentTarget(), nullptr);
}

TEST_F(XCmdTargetTest, IsOnTargetChainFollowsNextHandlersFromTheCurrentTarget) {
    Chain chain(log);
    Probe outsider("outsider", log);
    EXPECT_FALSE(chain.app.IsOnTargetChain()) << "no current target";
    // The role is not given back here: as the chain dies, module hands it to app, and app's own
    // end leaves none.
    ASSERT_EQ(XCmdTarget::SwitchTarget(&chain.module), 1);
    EXPECT_TRUE(chain.module.IsOnTargetChain());
    EXPECT_TRUE(chain.app.IsOnTargetChain());
    EXPECT_FALSE(chain.window.IsOnTargetChain()) << "behind the current target, not on its chain";
    EXPECT_FALSE(outsider.IsOnTargetChain());
}

TEST_F(XCmdTargetTest, DyingCurrentTargetHandsTheRoleDownItsChain) {
    Probe app("app", log, nullptr, 1);
    Probe window("window", log, &app, 0);
    XCmdTarget *dead = nullptr;
    {
        Probe box("box", log, &window, 1);
        dead = &box;
        ASSERT_EQ(XCmdTarget::SwitchTarget(&box), 1);
        log.clear();
    }
    EXPECT_EQ(XCmdTarget::GetCurrentTarget(), &app);
    // The search starts at the next handler of the dying target: window refuses with 0, app
    // accepts with 1, and the search ends.
    EXPECT_EQ(log, (Log{"window.CanBeTarget", "app.CanBeTarget", "app.BecomeTarget"}))
        << "nobody is asked to resign, and the successor is told once";
    EXPECT_EQ(app.lastPrevious, dead);
}

// The one probe behind box refuses and has no next handler, so the search runs out.
TEST_F(XCmdTargetTest, DyingCurrentTargetWithNoTakerLeavesNoneCurrent) {
    Probe window("window", log, nullptr, 0);
    {
        Probe box("box", log, &window, 1);
        ASSERT_EQ(XCmdTarget::SwitchTarget(&box), 1);
    }
    EXPECT_EQ(XCmdTarget::GetCurrentTarget(), nullptr);
}

TEST_F(XCmdTargetTest, DyingTargetThatIsNotCurrentChangesNothing) {
    Probe app("app", log, nullptr, 1);
    ASSERT_EQ(XCmdTarget::SwitchTarget(&app), 1);
    { Probe pane("pane", log, &app, 1); }
    EXPECT_EQ(XCmdTarget::GetCurrentTarget(), &app);
    log.clear();
    // Gives the role back while app is still alive, since app accepts to resign by default.
    ASSERT_EQ(XCmdTarget::SwitchTarget(nullptr), 1);
}

} // namespace
