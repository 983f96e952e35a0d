/*
 * Checks the undo history that XCommandQueue keeps of posted commands. A test command is allocated
 * on the heap, posted and run by the callback queue; after a successful Do the history owns it,
 * and Undo and Redo move it between two lists. Each command logs its calls and its own deletion,
 * so the expected lists show when the history lets go of it as well as what it ran. Transactions
 * put marks into the same lists, and the marks count as entries. The queue is one shared object,
 * so the fixture resets it around each test.
 */
#include "framework/core/XCommandQueue.h"
#include "framework/core/XException.h"
#include "framework/core/XPostedCallback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A command that records what happens to it, and throws where told.
class Cmd : public XCommand {
public:
    Cmd(std::string name, Log &log) : name_(std::move(name)), log_(log) {}
    // The log entry is the proof of deletion, so the log must still exist whenever the queue
    // deletes a command.
    ~Cmd() override { log_.push_back(name_ + " deleted"); }

    bool throwInDo = false;
    bool throwInUndo = false;
    bool throwInRedo = false;
    bool throwInDiscard = false;
    bool inHandDuringUndo = false;

    void Do() override {
        log_.push_back(name_ + ".Do");
        if (throwInDo) {
            throw XDomainException("do failed");
        }
    }
    void Undo() override {
        log_.push_back(name_ + ".Undo");
        // Asks the queue from inside Undo, when the command is being moved and a test outside
        // could not look.
        inHandDuringUndo = XCommandQueue::Get().Contains(this);
        if (throwInUndo) {
            throw XDomainException("undo failed");
        }
    }
    void Redo() override {
        log_.push_back(name_ + ".Redo");
        if (throwInRedo) {
            throw XDomainException("redo failed");
        }
    }
    void Discard() override {
        log_.push_back(name_ + ".Discard");
        if (throwInDiscard) {
            throw XDomainException("discard failed");
        }
    }

private:
    std::string name_;
    Log &log_;
};

class XCommandQueueTest : public ::testing::Test {
protected:
    // The queue is shared by the whole process, so history and depth are put back before the test
    // as well as after it.
    void SetUp() override {
        queue.ClearAll();
        queue.SetUndoDepth(1);
        ASSERT_EQ(queue.GetTransactionDepth(), 0);
    }
    // Commands left in the history must be deleted here, while log is still alive, because their
    // destructors write to it.
    void TearDown() override {
        queue.ClearAll();
        queue.SetUndoDepth(1);
        EXPECT_EQ(queue.GetTransactionDepth(), 0);
    }

    // Posts a new command and lets the callback queue run it, as the program does.
    Cmd *Run(const std::string &name) {
        // The pointer returned is borrowed and valid only while the history keeps the command. At
        // depth 1 the next Run deletes it.
        auto *command = new Cmd(name, log);
        command->Post();
        RunPostedCallbacks();
        return command;
    }

    XCommandQueue &queue = XCommandQueue::Get();
    Log log;
};

TEST_F(XCommandQueueTest, UndoDepthOneKeepsOnlyTheLastCommand) {
    Run("A");
    Cmd *b = Run("B");
    // The old command is trimmed only after the new one has been done, so B.Do comes before the
    // deletion of A.
    EXPECT_EQ(log, (Log{"A.Do", "B.Do", "A deleted"})) << "trimmed without Discard";
    EXPECT_EQ(queue.GetUndoCount(), 1);
    EXPECT_TRUE(queue.Contains(b)) << "the callback queue did not delete it";

    log.clear();
    queue.Undo();
    EXPECT_EQ(log, (Log{"B.Undo"}));
    EXPECT_EQ(queue.CanUndo(), 0);
    EXPECT_EQ(queue.CanRedo(), 1);

    log.clear();
    queue.Redo();
    EXPECT_EQ(log, (Log{"B.Redo"}));
    EXPECT_EQ(queue.CanUndo(), 1);
    EXPECT_EQ(queue.CanRedo(), 0);
}

// The two undos put B and then A on the redo list, and it is emptied in that same order. The
// deletion waits until C.Do has succeeded.
TEST_F(XCommandQueueTest, NewCommandAfterUndoDeletesTheRedoList) {
    queue.SetUndoDepth(5);
    Run("A");
    Run("B");
    queue.Undo();
    queue.Undo();
    EXPECT_EQ(queue.GetRedoCount(), 2);
    log.clear();
    Run("C");
    EXPECT_EQ(log, (Log{"C.Do", "B deleted", "A deleted"}));
    EXPECT_EQ(queue.CanRedo(), 0);
    EXPECT_EQ(queue.GetUndoCount(), 1);
}

TEST_F(XCommandQueueTest, EmptyListsMakeUndoAndRedoDoNothing) {
    queue.Undo();
    queue.Redo();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(queue.CanUndo(), 0);
    EXPECT_EQ(queue.CanRedo(), 0);
}

// The history holds X, begin mark, A, B, end mark: five entries. One Undo moves the last four to
// the redo list and leaves X, and one Redo brings the four back.
TEST_F(XCommandQueueTest, TransactionIsUndoneAndRedoneAsOne) {
    queue.SetUndoDepth(10);
    Run("X");
    queue.BeginTransaction();
    Run("A");
    EXPECT_EQ(queue.CanUndo(), 0) << "a transaction is open";
    Run("B");
    queue.EndTransaction();
    EXPECT_EQ(queue.CanUndo(), 1);
    EXPECT_EQ(queue.GetUndoCount(), 5) << "X and both marks around A and B";

    log.clear();
    queue.Undo();
    EXPECT_EQ(log, (Log{"B.Undo", "A.Undo"})) << "newest first; X stays";
    EXPECT_EQ(queue.GetUndoCount(), 1);
    EXPECT_EQ(queue.GetRedoCount(), 4);
    EXPECT_EQ(queue.CanRedo(), 1);

    log.clear();
    queue.Redo();
    EXPECT_EQ(log, (Log{"A.Redo", "B.Redo"})) << "in the order first done";
    EXPECT_EQ(queue.GetUndoCount(), 5);
    EXPECT_EQ(queue.GetTransactionDepth(), 0);

    log.clear();
    queue.Undo();
    // The first call undid the transaction; this one reaches X.
    queue.Undo();
    EXPECT_EQ(log, (Log{"B.Undo", "A.Undo", "X.Undo"}));
}

// Seven entries are made: three commands and four marks. Undo must count the nested marks, or it
// would stop at the inner begin mark and leave A done.
TEST_F(XCommandQueueTest, NestedTransactionsUndoToTheOutermostMark) {
    queue.SetUndoDepth(20);
    queue.BeginTransaction();
    Run("A");
    queue.BeginTransaction();
    Run("B");
    queue.EndTransaction();
    Run("C");
    queue.EndTransaction();
    queue.Undo();
    EXPECT_EQ(log, (Log{"A.Do", "B.Do", "C.Do", "C.Undo", "B.Undo", "A.Undo"}));
    EXPECT_EQ(queue.GetUndoCount(), 0);
}

TEST_F(XCommandQueueTest, TransactionCutByTheUndoDepthDoesNotDisableUndo) {
    // At depth 1 the begin mark is trimmed away, so the end mark has no partner.
    queue.BeginTransaction();
    Run("A");
    queue.EndTransaction();
    queue.Undo();
    // CanUndo answers 0 while a transaction is open, so a depth left above zero by the lone mark
    // would block undo from here on.
    EXPECT_EQ(queue.GetTransactionDepth(), 0);
    queue.Redo();
    EXPECT_EQ(queue.GetTransactionDepth(), 0);
    queue.Undo();

    log.clear();
    Run("D");
    EXPECT_EQ(queue.CanUndo(), 1);
    queue.Undo();
    EXPECT_EQ(log, (Log{"D.Do", "D.Undo"}));
}

// Discarding works from the newest entry back and deletes each command right after its Discard,
// without calling Undo. The marks go too, which leaves X alone.
TEST_F(XCommandQueueTest, DiscardLastTakesALoneCommandOrAWholeTransaction) {
    queue.SetUndoDepth(10);
    Run("X");
    queue.BeginTransaction();
    Run("A");
    Run("B");
    queue.EndTransaction();

    log.clear();
    queue.DiscardLast();
    EXPECT_EQ(log, (Log{"B.Discard", "B deleted", "A.Discard", "A deleted"}));
    EXPECT_EQ(queue.GetUndoCount(), 1);
    EXPECT_EQ(queue.GetTransactionDepth(), 0);

    log.clear();
    queue.DiscardLast();
    EXPECT_EQ(log, (Log{"X.Discard", "X deleted"}));
    EXPECT_EQ(queue.GetUndoCount(), 0);
}

TEST_F(XCommandQueueTest, DiscardErrorsAreDropped) {
    Cmd *a = Run("A");
    a->throwInDiscard = true;
    // The command is deleted even though its Discard threw, so a must not be used after this line.
    EXPECT_NO_THROW(queue.DiscardLast());
    EXPECT_EQ(queue.GetUndoCount(), 0);
    EXPECT_EQ(log.back(), "A deleted");
}

// A command that fails halfway ends up in neither list and is deleted, while the exception still
// reaches the caller. Both a and b dangle after their failing calls.
TEST_F(XCommandQueueTest, FailedUndoOrRedoForgetsTheCommand) {
    Cmd *a = Run("A");
    a->throwInUndo = true;
    EXPECT_THROW(queue.Undo(), XDomainException);
    EXPECT_EQ(log.back(), "A deleted");
    EXPECT_EQ(queue.GetUndoCount(), 0);
    EXPECT_EQ(queue.GetRedoCount(), 0);
    EXPECT_FALSE(queue.Contains(nullptr));

    Cmd *b = Run("B");
    queue.Undo();
    b->throwInRedo = true;
    EXPECT_THROW(queue.Redo(), XDomainException);
    EXPECT_EQ(log.back(), "B deleted");
    EXPECT_EQ(queue.GetUndoCount(), 0);
    EXPECT_EQ(queue.GetRedoCount(), 0);
}

TEST_F(XCommandQueueTest, CommandWhoseDoThrowsIsNotRecordedAndNotLeaked) {
    Run("A");
    auto *b = new Cmd("B", log);
    b->throwInDo = true;
    b->Post();
    // The exception stays inside the callback queue, and the answer 0 is the sign that the command
    // did not count as run.
    EXPECT_EQ(RunPostedCallbacks(), 0);
    EXPECT_EQ(log, (Log{"A.Do", "B.Do", "B deleted"}));
    // B was never recorded, so even at depth 1 it did not push A out.
    EXPECT_EQ(queue.GetUndoCount(), 1) << "A is still the one to undo";
}

TEST_F(XCommandQueueTest, CommandInHandCountsAsContained) {
    Cmd *a = Run("A");
    queue.Undo();
    EXPECT_TRUE(a->inHandDuringUndo);
    EXPECT_TRUE(queue.Contains(a));
}

TEST_F(XCommandQueueTest, ContextIsSavedAndBroughtBack) {
    queue.SetUndoDepth(5);
    Cmd *a = Run("A");
    Run("B");
    queue.Undo();

    // Puts away undo list {A} and redo list {B} together and starts with both empty. PopContext
    // deletes what was done since, here C, and brings the pair back.
    queue.PushContext();
    EXPECT_EQ(queue.CanUndo(), 0);
    EXPECT_EQ(queue.CanRedo(), 0);
    Run("C");
    log.clear();
    queue.PopContext();
    EXPECT_EQ(log, (Log{"C deleted"}));
    EXPECT_EQ(queue.GetUndoCount(), 1);
    EXPECT_EQ(queue.GetRedoCount(), 1);
    EXPECT_TRUE(queue.Contains(a));

    log.clear();
    queue.PopContext();
    EXPECT_TRUE(log.empty()) << "no saved context: nothing changes";
    EXPECT_EQ(queue.GetUndoCount(), 1);
    EXPECT_EQ(queue.GetRedoCount(), 1);
}

// When the Forget calls begin, A and B lie in the saved context and C in the current one. All
// three are taken out, so PopContext brings back two empty lists.
TEST_F(XCommandQueueTest, ForgetDeletesACommandWhereverTheHistoryKeepsIt) {
    queue.SetUndoDepth(5);
    Cmd *a = Run("A");
    Cmd *b = Run("B");
    queue.Undo(); // B to the redo list
    queue.PushContext();
    Cmd *c = Run("C");
    log.clear();
    queue.Forget(b);
    queue.Forget(a); // in a saved context
    EXPECT_EQ(log, (Log{"B deleted", "A deleted"})) << "deleted without Undo or Discard";
    EXPECT_TRUE(queue.Contains(c));
    queue.Forget(c);
    EXPECT_EQ(queue.CanUndo(), 0);
    log.clear();
    // Lives on the stack, so Forget must not delete a command that it doesn't find in the history.
    Cmd outside("D", log);
    queue.Forget(&outside); // not in the history: nothing
    queue.Forget(nullptr);
    queue.PopContext();
    EXPECT_EQ(queue.GetUndoCount(), 0);
    EXPECT_EQ(queue.GetRedoCount(), 0);
    EXPECT_TRUE(log.empty());
}

} // namespace
