// The about box offscreen: its buttons, and the credits roll under a step timer the test
// drives, with the presses and keys that stop it, the box closing under it and broken texts.

#include "shell/CDlgAbout.h"
#include "framework/core/MProgramResources.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/dialogs/QtDialogBuilder.h"
#include "resources/ProgramResources.h"
#include "shell/CDlgSysInfo.h"
#include "shell/CWApp.h"
#include "shell/CWMainFrame.h"
#include "shell/CWXApp.h"
#include "tests/support/FakeSystemProbe.h"
#include "tests/support/QtModal.h"
#include "tests/support/QtPump.h"
#include "tests/support/QtTestApp.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// Steps the roll as fast as the event loop turns, and lets the test act after each step.
class FakeStepTimer : public CreditsRoller::StepTimer {
public:
    // An empty function is allowed here: tests pass nullptr when they only want the roll to run,
    // and Schedule checks before calling it.
    explicit FakeStepTimer(std::function<void(int)> afterStep) : afterStep_(std::move(afterStep)) {}
    // No step is taken inside Start. The first one comes from the event loop, so the roll advances
    // only while somebody turns that loop after starting the timer.
    void Start(int32_t periodMs, std::function<void()> step) override {
        period = periodMs;
        step_ = std::move(step);
        running_ = true;
        Schedule();
    }
    // Clearing the flag is enough: a single shot that is already queued still arrives, finds
    // running_ false and returns without stepping.
    void Stop() override { running_ = false; }
    int32_t period = 0;

private:
    void Schedule() {
        // The zero delay puts each step in its own turn of the event loop, so other events get in
        // between. With context_ as the receiver, Qt drops a pending shot when this timer is
        // destroyed, and the captured this is not used after its end.
        QTimer::singleShot(0, &context_, [this] {
            if (!running_) {
                return;
            }
            step_();
            // Counted after the step, so the callback sees 1 once the first step is done. The
            // callback also runs after the step that ends the roll, because running_ is not tested
            // in between.
            ++fired_;
            if (afterStep_) {
                afterStep_(fired_);
            }
            // The step or the callback may have called Stop, so the flag is read again before
            // queueing. A stop during callback 3 therefore leaves exactly three steps taken.
            if (running_) {
                Schedule();
            }
        });
    }
    std::function<void(int)> afterStep_;
    std::function<void()> step_;
    QObject context_;
    bool running_ = false;
    int fired_ = 0;
};

// The program's resources with a credits text of the test's.
class Credits : public MProgramResources {
public:
    // The members are initialised in the order they are declared, so the object installs itself
    // only once bytes_ and present_ are ready to answer.
    explicit Credits(std::vector<uint8_t> bytes, bool present = true)
        : bytes_(std::move(bytes)), present_(present), previous_(SetProgramResources(this)) {}
    // The extra one takes in the closing zero byte: "One\n" becomes five bytes. The tests for
    // unterminated text use the vector constructor instead.
    explicit Credits(const char *text)
        : Credits(std::vector<uint8_t>(text, text + std::strlen(text) + 1)) {}
    // Puts back whatever was installed before, so objects of this class must end in the reverse
    // order of their creation, as nested scopes do.
    ~Credits() override { SetProgramResources(previous_); }
    XProgramData FindRawData(const char *name) override {
        // A name other than CREDITS gets the same empty answer as a missing credits text.
        if (!present_ || std::strcmp(name, "CREDITS") != 0) {
            return {};
        }
        return {bytes_.data(), bytes_.size()};
    }

private:
    std::vector<uint8_t> bytes_;
    bool present_;
    MProgramResources *previous_;
};

// Counts the times a widget is shown and hidden.
class ShowCounter : public QObject {
public:
    int shown = 0;
    int hidden = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        // The comparison adds 0 or 1.
        shown += event->type() == QEvent::Show;
        hidden += event->type() == QEvent::Hide;
        // Returning false passes the event on, so counting does not change how the widget behaves.
        return false;
    }
};

QWidget *Control(CDlgAbout &dialog, int id) {
    return QtDialogBuilder::Control<QWidget>(&dialog, id);
}

// The steps a whole roll takes: until the text's bottom passes the window's top.
int WholeRoll(const CreditsRoller &roller, int windowHeight, int step) {
    // Adding step - 1 rounds the division up, since a last partial step still has to be taken. A
    // window of 60 and a text of 41 at step 2 give (60 + 41 + 1) / 2 = 51 steps, where plain
    // division would give 50.
    return (windowHeight + roller.GetTextHeight() + step - 1) / step;
}

TEST(CDlgAboutTest, TheBoxAndItsButtons) {
    testsupport::EnsureQtApp();
    testsupport::FakeSystemProbe probe;
    // Declared after the probe it installs, so it is destroyed first and the probe outlives its
    // installation.
    const testsupport::ScopedSystemProbe installed(probe);
    CDlgAbout dialog;
    EXPECT_EQ(dialog.windowTitle(), "About Brainwick Harrowmere Mysteries");
    struct Button {
        int id;
        const char *text;
    };
    for (const Button b :
         {Button{1, "&OK"}, Button{5006, "&System Info..."}, Button{1083, "&Credits"}}) {
        auto *button = QtDialogBuilder::Control<QPushButton>(&dialog, b.id);
        ASSERT_NE(button, nullptr) << b.id;
        EXPECT_EQ(button->text(), b.text);
    }
    // A child of a hidden dialog always reports itself as not visible, so without this call the
    // two checks below would prove nothing.
    dialog.show();
    EXPECT_FALSE(Control(dialog, CDlgAbout::kCreditsFrame)->isVisible());
    EXPECT_FALSE(Control(dialog, CDlgAbout::kCreditsWindow)->isVisible());
    EXPECT_EQ(dialog.GetRoller().GetStepDelay(), 25);
    EXPECT_EQ(dialog.GetRoller().GetBackColour(), QColor(255, 255, 0));
    EXPECT_EQ(dialog.GetRoller().GetTextColour(), QColor(0, 0, 0));

    // "&System Info..." runs the system information dialog modally.
    QString opened;
    // Set up before the click, because click() does not return until the modal dialog has ended,
    // and it is the reject() in here that ends it.
    const auto answer = testsupport::OnModal<CDlgSysInfo>([&](CDlgSysInfo &sysInfo) {
        opened = sysInfo.windowTitle();
        sysInfo.reject();
    });
    QtDialogBuilder::Control<QPushButton>(&dialog, CDlgAbout::kSystemInfo)->click();
    EXPECT_EQ(opened, "System Information");
    EXPECT_TRUE(dialog.isVisible());
    QtDialogBuilder::Control<QPushButton>(&dialog, CDlgAbout::kOk)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(CDlgAboutTest, TheRollRunsUntilTheTextHasPassedThenHides) {
    testsupport::EnsureQtApp();
    const Credits credits("First line\n\nSecond line\nThird line\n");
    for (const int32_t processorClass : {586, 486, 386, 686}) {
        testsupport::FakeSystemProbe probe;
        probe.processorClass = processorClass;
        const testsupport::ScopedSystemProbe installed(probe);
        // The expected step is two pixels for classes up to 486 and one above that. A window of 60
        // with a text of 40 would take 50 steps on a 486 and 100 on a 586.
        const int step = processorClass <= 486 ? 2 : 1;

        CDlgAbout dialog;
        dialog.show();
        QWidget *frame = Control(dialog, CDlgAbout::kCreditsFrame);
        QWidget *window = Control(dialog, CDlgAbout::kCreditsWindow);
        bool frameShown = false;
        int inkSteps = 0;
        CreditsRoller &roller = dialog.GetRoller();
        // The frame's visibility has to be sampled from inside the roll, since it is hidden again
        // by the time OnCredits returns.
        auto timer = std::make_unique<FakeStepTimer>([&](int) {
            frameShown = frameShown || (frame->isVisible() && window->isVisible());
            // Black text on yellow, nothing else.
            const QImage &picture = roller.GetPicture();
            bool ink = false;
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    const QRgb pixel = picture.pixel(x, y);
                    // The match is exact, so a blended pixel from a smoothed glyph edge would
                    // fail. In a lambda a failed ASSERT leaves only the lambda: the failure is
                    // recorded and the roll goes on.
                    ASSERT_TRUE(pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 255, 0));
                    ink = ink || pixel == qRgb(0, 0, 0);
                }
            }
            // Counts steps whose picture holds at least one black pixel. Steps with the text
            // outside the window may be plain yellow, which is why the check below asks only for
            // more than none.
            inkSteps += ink;
        });
        // Ownership moves to the roller on the next line, so a plain pointer is kept for reading
        // the period after the roll.
        FakeStepTimer *fake = timer.get();
        roller.SetStepTimer(std::move(timer));

        // Returns only when the roll is over, so the checks that follow look at its final state.
        EXPECT_EQ(dialog.OnCredits(), 1) << processorClass;
        EXPECT_EQ(fake->period, 25);
        EXPECT_TRUE(frameShown);
        EXPECT_GT(inkSteps, 0);
        EXPECT_EQ(roller.GetStepCount(), WholeRoll(roller, window->height(), step))
            << processorClass;
        EXPECT_LE(roller.GetTextTop() + roller.GetTextHeight(), 0);
        EXPECT_FALSE(roller.IsRunning());
        EXPECT_FALSE(frame->isVisible());
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(dialog.isVisible());
    }
}

TEST(CDlgAboutTest, AKeyOrAClickStopsTheRollAtOnceAndNeverReachesOk) {
    testsupport::EnsureQtApp();
    const Credits credits("One\nTwo\nThree\n");
    testsupport::FakeSystemProbe probe;
    const testsupport::ScopedSystemProbe installed(probe);
    enum class Input { Key, Click, RightClick };
    for (const Input input : {Input::Key, Input::Click, Input::RightClick}) {
        CDlgAbout dialog;
        dialog.show();
        auto *ok = QtDialogBuilder::Control<QPushButton>(&dialog, CDlgAbout::kOk);
        ok->setFocus();
        int okClicks = 0;
        QObject::connect(ok, &QPushButton::clicked, [&] { ++okClicks; });
        dialog.GetRoller().SetStepTimer(std::make_unique<FakeStepTimer>([&](int fired) {
            // Acts once, on the third step. If the input failed to stop the roll, later callbacks
            // would do nothing and the roll would run to its end, so the test would fail on the
            // step count and not hang.
            if (fired != 3) {
                return;
            }
            const QPointF at(5, 5);
            if (input == Input::Key) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
                // sendEvent delivers at once, so press and release are both handled before this
                // callback returns and no fourth step can come in between. Space pressed and
                // released on a push button is a click in Qt, which is what must not get through.
                QApplication::sendEvent(ok, &press);
                QApplication::sendEvent(ok, &release);
            } else {
                const Qt::MouseButton button =
                    input == Input::Click ? Qt::LeftButton : Qt::RightButton;
                QMouseEvent press(QEvent::MouseButtonPress, at, ok->mapToGlobal(at), button, button,
                                  Qt::NoModifier);
                // The held buttons are empty because at the moment of release the button is
                // already up, while the press names it both as its cause and as held.
                QMouseEvent release(QEvent::MouseButtonRelease, at, ok->mapToGlobal(at), button,
                                    Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(ok, &press);
                QApplication::sendEvent(ok, &release);
            }
        }));
        EXPECT_EQ(dialog.OnCredits(), 1);
        // Lets anything still queued run first, so a late step or click would show in the counts
        // below.
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.GetRoller().GetStepCount(), 3) << "stopped at once";
        EXPECT_EQ(okClicks, 0);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(Control(dialog, CDlgAbout::kCreditsFrame)->isVisible());

        // Afterwards presses and keys reach the box again.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
        QApplication::sendEvent(ok, &press);
        QApplication::sendEvent(ok, &release);
        // The same keys now click OK, which also shows that the zero above came from the roll
        // taking them and not from keys that have no effect.
        EXPECT_EQ(okClicks, 1);
    }
}

TEST(CDlgAboutTest, CreditsWhileRollingDoesNothingMoreAndClosingStopsTheRoll) {
    testsupport::EnsureQtApp();
    const Credits credits("One\nTwo\nThree\nFour\nFive\n");
    testsupport::FakeSystemProbe probe;
    const testsupport::ScopedSystemProbe installed(probe);
    {
        CDlgAbout dialog;
        dialog.show();
        QWidget *frame = Control(dialog, CDlgAbout::kCreditsFrame);
        bool frameStayed = true;
        dialog.GetRoller().SetStepTimer(std::make_unique<FakeStepTimer>([&](int fired) {
            if (fired == 2) {
                // This click arrives while the outer OnCredits is still waiting for its roll.
                QtDialogBuilder::Control<QPushButton>(&dialog, CDlgAbout::kCredits)->click();
            } else if (fired > 2) {
                // Watched from the third step on, because a second call that hid the frame on its
                // way out would show only after the click.
                frameStayed = frameStayed && frame->isVisible();
            }
        }));
        EXPECT_EQ(dialog.OnCredits(), 1);
        EXPECT_TRUE(frameStayed);
        EXPECT_EQ(
            dialog.GetRoller().GetStepCount(),
            WholeRoll(dialog.GetRoller(), Control(dialog, CDlgAbout::kCreditsWindow)->height(), 1))
            << "one roll, to its end";
    }
    {
        CDlgAbout dialog;
        dialog.show();
        dialog.GetRoller().SetStepTimer(std::make_unique<FakeStepTimer>([&](int fired) {
            if (fired == 2) {
                // Closes the box from inside its own roll. The dialog lives on the stack, so it
                // still exists when OnCredits returns and can be asked for its state.
                dialog.reject();
            }
        }));
        // A roll that was cut short still answers 1; the 0 further down belongs to a roll that
        // could not start.
        EXPECT_EQ(dialog.OnCredits(), 1);
        EXPECT_EQ(dialog.GetRoller().GetStepCount(), 2);
        EXPECT_FALSE(dialog.GetRoller().IsRunning());
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
}

TEST(CDlgAboutTest, MissingOrBrokenCreditsText) {
    testsupport::EnsureQtApp();
    testsupport::FakeSystemProbe probe;
    const testsupport::ScopedSystemProbe installed(probe);
    {
        // Missing: the frame shows and hides at once, answer 0.
        const Credits credits({}, false);
        CDlgAbout dialog;
        dialog.show();
        ShowCounter counter;
        // Installed after the dialog is shown, so only what OnCredits does to the frame is
        // counted.
        Control(dialog, CDlgAbout::kCreditsFrame)->installEventFilter(&counter);
        EXPECT_EQ(dialog.OnCredits(), 0);
        EXPECT_EQ(counter.shown, 1);
        EXPECT_EQ(counter.hidden, 1);
        EXPECT_FALSE(dialog.GetRoller().IsRunning());
    }
    {
        // No zero byte: the text ends with the resource, whatever lies after it in memory.
        const uint8_t bytes[] = {'A', 'B', '\n', 'C', 'D', 'E', 'F'};
        // Takes only A, B, newline and C, with no closing zero, so the size is all that marks the
        // end of the text.
        std::vector<uint8_t> data(bytes, bytes + 4);
        const Credits credits(data);
        EXPECT_EQ(CreditsRoller::LoadText("CREDITS"), std::string("AB\nC"));
        CDlgAbout dialog;
        dialog.show();
        dialog.GetRoller().SetStepTimer(std::make_unique<FakeStepTimer>(nullptr));
        EXPECT_EQ(dialog.OnCredits(), 1);
    }
    {
        // Stray bytes: control and high characters roll; nothing after the zero is read.
        const std::vector<uint8_t> data = {'A', 0x01, 0xFF, '\r', '\n', 0x7F,
                                           'B', '\t', 'C',  0,    'X',  'Y'};
        const Credits credits(data);
        // The literal is split after \x7F because a hex escape takes in every hex digit that
        // follows, and the B would become part of it. Nine bytes are expected: all those before
        // the zero.
        EXPECT_EQ(CreditsRoller::LoadText("CREDITS"), std::string("A\x01\xFF\r\n\x7F"
                                                                  "B\tC"));
        CDlgAbout dialog;
        dialog.show();
        dialog.GetRoller().SetStepTimer(std::make_unique<FakeStepTimer>(nullptr));
        EXPECT_EQ(dialog.OnCredits(), 1);
        EXPECT_GT(dialog.GetRoller().GetTextHeight(), 0);
    }
    EXPECT_EQ(CreditsRoller().RunCredits("CREDITS", nullptr), 0) << "no target";
}

TEST(CDlgAboutTest, TheProgramsCreditsAndTheToolBarsAbout) {
    testsupport::EnsureQtApp();
    resources::ProgramResources tables;
    MProgramResources *previous = SetProgramResources(&tables);
    const std::optional<std::string> text = CreditsRoller::LoadText("CREDITS");
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("Harrowmere"), std::string::npos);
    EXPECT_EQ(text->find('\0'), std::string::npos);
    {
        // The program's text on the real step timer, with no delay between steps.
        testsupport::FakeSystemProbe probe;
        const testsupport::ScopedSystemProbe installed(probe);
        // No step timer is set here, so the roller uses its own, and the target is a plain widget
        // instead of the dialog's credits window.
        CreditsRoller roller(0);
        QWidget window;
        window.resize(200, 60);
        EXPECT_EQ(roller.RunCredits("CREDITS", &window), 1);
        // At one pixel a step the roll takes the window's 60 rows plus the height of the text.
        EXPECT_EQ(roller.GetStepCount(), 60 + roller.GetTextHeight());
        EXPECT_FALSE(window.isVisible());
    }

    testsupport::FakeSystemProbe probe;
    const testsupport::ScopedSystemProbe installed(probe);
    platform::qt::QtHost host;
    CWApp app(nullptr, &host, XString());
    host.SetLoopClient(&app);
    CWMainFrame frame(&host, &app, false, true, true);
    QAction *about = nullptr;
    for (QAction *action : frame.GetToolBar()->actions()) {
        if (action->text() == "About") {
            about = action;
        }
    }
    // Stops the test here if no such action was found, since trigger() below needs one.
    ASSERT_NE(about, nullptr);
    // The action posts the application's command 57664; the loop runs it.
    QString opened;
    const auto answer = testsupport::OnModal<CDlgAbout>([&](CDlgAbout &box) {
        opened = box.windowTitle();
        box.accept();
    });
    about->trigger();
    // trigger() only posts the command, so the loop must turn until the handler above has stored
    // the title.
    testsupport::PumpUntil([&] { return !opened.isEmpty(); });
    // The application is destroyed before the host, being declared after it, so the host must let
    // go of it first.
    host.SetLoopClient(nullptr);
    EXPECT_EQ(opened, "About Brainwick Harrowmere Mysteries");
    // The tables are local to this test, so the earlier resources go back before they are
    // destroyed.
    SetProgramResources(previous);
}

} // namespace
