/*
 * Runs print jobs against a recording backend and a scripted dialog, and checks the exact order of
 * the printer calls. A job's content is a function that gets the page number and says whether
 * another page follows. The chosen printer is shared by all jobs through XAppPrinter, so the
 * fixture clears it before and after each test. Other tests cover failures, cancelling, the
 * fallback to the default printer and page geometry.
 */
#include "framework/media/XPrinter.h"

#include "framework/media/XPrinterDrawer.h"
#include "platform/Exceptions.h"
#include "tests/framework/media/RecordingPrinter.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace testsupport;
using platform::PrinterChoice;
using Calls = std::vector<std::string>;

namespace {

// Pages as a function says: the page number in, "another page follows" out.
class TestJob : public XPrinter {
public:
    explicit TestJob(std::function<bool(int32_t)> content) : content_(std::move(content)) {}
    bool PrintContent(XPrinterDrawer &, int32_t page) override {
        // The page is noted before the content runs, so a page whose content throws or aborts is
        // listed too.
        pages.push_back(page);
        return content_(page);
    }
    std::vector<int32_t> pages;

private:
    std::function<bool(int32_t)> content_;
};

class ScriptedDialog final : public platform::PrintDialog {
public:
    bool Run(PrinterChoice &choice, bool setupOnly) override {
        // The incoming choice is saved before the answer overwrites it, since choice is both input
        // and output. On a cancel it is left untouched.
        openedOn = choice;
        wasSetup = setupOnly;
        if (!answer) {
            return false;
        }
        choice = *answer;
        return true;
    }
    std::optional<PrinterChoice> answer; // none: the user cancels
    std::optional<PrinterChoice> openedOn;
    bool wasSetup = false;
};

class XPrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetPrintBackend(&backend_);
        platform::SetPrintDialog(&dialog_);
        XAppPrinter::Forget();
    }
    void TearDown() override {
        // The backend and dialog belong to the fixture, so the global pointers to them are cleared
        // before they are destroyed.
        platform::SetPrintBackend(nullptr);
        platform::SetPrintDialog(nullptr);
        XAppPrinter::Forget();
    }

    RecordingPrintBackend backend_;
    ScriptedDialog dialog_;
};

// Returns the text of a thrown CException, or a fixed phrase if nothing was thrown, so a missing
// exception shows up as a wrong message. Other exception types pass through.
std::string MessageOf(const std::function<void()> &action) {
    try {
        action();
    } catch (const CException &e) {
        return e.what();
    }
    return "(nothing thrown)";
}

} // namespace

TEST_F(XPrinterTest, PagesRunWhileTheContentAsksForMore) {
    TestJob one([](int32_t) { return false; });
    one.Print();
    EXPECT_EQ(one.pages, (std::vector<int32_t>{1}));
    EXPECT_EQ(backend_.last->calls, (Calls{"StartDoc", "StartPage", "EndPage", "EndDoc"}));

    // Pages count from 1: pages 1 and 2 answer true, page 3 answers false and is the last.
    TestJob three([](int32_t page) { return page < 3; });
    three.Print();
    EXPECT_EQ(three.pages, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(backend_.last->calls, (Calls{"StartDoc", "StartPage", "EndPage", "StartPage",
                                           "EndPage", "StartPage", "EndPage", "EndDoc"}));

    // A job prints again on the same printer.
    three.Print();
    // Two jobs have printed, and each opened a printer once. The second run of the same job adds
    // its 8 calls to the same record, which makes 16.
    EXPECT_EQ(backend_.opened.size(), 2u);
    EXPECT_EQ(backend_.last->calls.size(), 16u);
}

TEST_F(XPrinterTest, ContentThatThrowsEndsThePageAndTheDocument) {
    TestJob job([](int32_t page) -> bool {
        if (page == 2) {
            throw CFileException(CFileException::fileNotFound, "board.reb");
        }
        return true;
    });
    EXPECT_THROW(job.Print(), CFileException);
    // The second page was started before its content threw, so it is ended, and then the document,
    // before the exception reaches the caller.
    EXPECT_EQ(backend_.last->calls,
              (Calls{"StartDoc", "StartPage", "EndPage", "StartPage", "EndPage", "EndDoc"}));
}

TEST_F(XPrinterTest, PrinterFailuresReachTheCaller) {
    struct Case {
        const char *failing;
        Calls calls;
    };
    // The refused call is recorded as well. What had been started is still closed: a refused
    // StartPage needs no EndPage but does need EndDoc, and a refused EndPage or EndDoc is not
    // tried again.
    const Case cases[] = {
        {"StartDoc", {"StartDoc"}},
        {"StartPage", {"StartDoc", "StartPage", "EndDoc"}},
        {"EndPage", {"StartDoc", "StartPage", "EndPage", "EndDoc"}},
        {"EndDoc", {"StartDoc", "StartPage", "EndPage", "EndDoc"}},
    };
    for (const Case &c : cases) {
        TestJob job([](int32_t) { return false; });
        dialog_.answer = PrinterChoice{"office", "", 0};
        // Choosing a printer opens it at once, which gives the test a job to plant the failure in
        // before Print runs.
        ASSERT_TRUE(job.ChoosePrinter());
        backend_.last->failing.insert(c.failing);
        EXPECT_EQ(MessageOf([&] { job.Print(); }),
                  std::string("The test printer refused ") + c.failing + ".");
        EXPECT_EQ(backend_.last->calls, c.calls) << c.failing;
    }
}

TEST_F(XPrinterTest, PrinterChoiceIsSharedThroughTheApplication) {
    TestJob job([](int32_t) { return false; });
    // Without a choice the system's default printer is used.
    job.Print();
    EXPECT_EQ(backend_.opened.back(), PrinterChoice{});

    // Cancelled: nothing changes.
    EXPECT_FALSE(job.ChoosePrinter());
    EXPECT_FALSE(dialog_.wasSetup);
    EXPECT_EQ(backend_.opened.size(), 1u);

    // Confirmed: the job prints there, and the application's printer is the choice.
    const PrinterChoice office{"office", "", 0};
    dialog_.answer = office;
    EXPECT_TRUE(job.ChoosePrinter());
    // The printer is already open here, although this job has not printed again.
    EXPECT_EQ(backend_.opened.back(), office);
    PrinterChoice shared;
    EXPECT_TRUE(XAppPrinter::CopyPrinterInto(shared));
    EXPECT_EQ(shared, office);

    // Later dialogs open on it; the set-up dialog changes only the application's printer.
    TestJob other([](int32_t) { return false; });
    const PrinterChoice file{"", "/tmp/board.pdf", 300};
    dialog_.answer = file;
    EXPECT_TRUE(other.PrintSetup());
    EXPECT_TRUE(dialog_.wasSetup);
    EXPECT_EQ(dialog_.openedOn, office);
    // Set-up opens no printer for the job itself; the job takes the application's choice when
    // Print is called.
    EXPECT_EQ(other.GetJob(), nullptr);
    other.Print();
    EXPECT_EQ(backend_.opened.back(), file);
}

TEST_F(XPrinterTest, ApplicationPrinterThatCannotBeOpenedFallsBackToTheDefault) {
    XAppPrinter::SelectPrinter(PrinterChoice{"gone", "", 0});
    backend_.unusable.insert("gone");
    TestJob job([](int32_t) { return false; });
    job.Print();
    // Both attempts are recorded, first the printer that fails and then the default, and the job
    // still prints without an error.
    ASSERT_EQ(backend_.opened.size(), 2u);
    EXPECT_EQ(backend_.opened[0].printerName, "gone");
    EXPECT_EQ(backend_.opened[1], PrinterChoice{});
}

TEST_F(XPrinterTest, AbortDropsTheDocumentQuietly) {
    // The content has to reach the job that it is part of, so it goes through a pointer filled in
    // after construction and before Print.
    TestJob *self = nullptr;
    TestJob job([&](int32_t) {
        self->Abort();
        return true;
    });
    self = &job;
    job.Print();
    EXPECT_EQ(job.pages, (std::vector<int32_t>{1}));
    // AbortDoc takes the place of both EndPage and EndDoc, and the content's answer of true starts
    // no second page.
    EXPECT_EQ(backend_.last->calls, (Calls{"StartDoc", "StartPage", "AbortDoc"}));
}

TEST_F(XPrinterTest, PageGeometryFromThePrinter) {
    TestJob job([](int32_t) { return false; });
    // Starting from -1 shows that GetDPI really writes a 0 when there is no printer.
    int32_t dpiX = -1, dpiY = -1;
    job.GetDPI(dpiX, dpiY); // no printer yet
    EXPECT_EQ(dpiX, 0);
    EXPECT_EQ(job.GetPageRect(), XRect(0, 0, 0, 0));
    // Raw holds the whole number in its upper 16 bits, so this is 600 * 65536 = 39321600. The
    // resolution falls back to 600 although GetDPI reports 0.
    EXPECT_EQ(job.GetResolution().Raw(), 600 << 16);

    struct Case {
        platform::PrintPageInfo info;
        XRect pageRect;
        bool portrait;
    };
    // The page rectangle is passed on unchanged. A page as wide as it is high counts as portrait,
    // so only the 3300 by 2550 page is not.
    const Case cases[] = {
        {{600, 600, 5100, 6600, 75, 50, 4950, 6500}, XRect(75, 50, 4950, 6500), true},
        {{300, 150, 3300, 2550, 0, 0, 3300, 2550}, XRect(0, 0, 3300, 2550), false},
        {{72, 72, 500, 500, 10, 10, 480, 480}, XRect(10, 10, 480, 480), true}, // square
    };
    for (const Case &c : cases) {
        backend_.info = c.info;
        dialog_.answer = PrinterChoice{"p", "", 0};
        // The same job chooses again for each case, so its geometry must follow the newly opened
        // printer and not the earlier one.
        ASSERT_TRUE(job.ChoosePrinter());
        job.GetDPI(dpiX, dpiY);
        EXPECT_EQ(dpiX, c.info.dpiX);
        EXPECT_EQ(dpiY, c.info.dpiY);
        EXPECT_EQ(job.GetPageRect(), c.pageRect);
        EXPECT_EQ(job.IsPortrait(), c.portrait);
    }
}

TEST_F(XPrinterTest, WithoutAPrintingSystemPrintingFailsWithAMessage) {
    platform::SetPrintBackend(nullptr);
    TestJob job([](int32_t) { return false; });
    EXPECT_NE(MessageOf([&] { job.Print(); }).find("cannot print"), std::string::npos);
    // The failure comes before the first page, so the content is never asked for anything.
    EXPECT_TRUE(job.pages.empty());
}
