/*
 * Checks how a command keeps its planes, kind and status, and how a command list hands its
 * commands out through a cursor. Next returns the command at the cursor and steps past it,
 * PeekNext returns the same one without stepping, and Rewind and Clear put the cursor back at the
 * start. The trick number given to the helper comes back through GetArg, which tells a test which
 * entry it received.
 */
#include "activities/airshow/engine/AGameCommandList.h"

#include <gtest/gtest.h>

namespace {

AGameCommand Trick(uint16_t trick) {
    AGameCommand command(AGameCommand::CmdTrick, trick);
    command.AddPlane(0);
    return command;
}

TEST(AGameCommandTest, PlanesKindsAndStatus) {
    AGameCommand command;
    EXPECT_FALSE(command.AnyPlane());
    EXPECT_FALSE(command.HasEffect()) << "a blank row";
    command.SetKind(AGameCommand::CmdRefuel);
    EXPECT_TRUE(command.HasEffect()) << "a kind without planes still has an effect";

    // 5 is the highest plane number a command takes: 6 and -1 are ignored, and IsPlane answers
    // false for them.
    command.AddPlane(5);
    command.AddPlane(6);
    command.AddPlane(-1);
    EXPECT_TRUE(command.IsPlane(5));
    EXPECT_FALSE(command.IsPlane(6));
    EXPECT_FALSE(command.IsPlane(-1));
    EXPECT_TRUE(command.AnyPlane());

    command.SetStatus(AGameCommand::kRefused);
    EXPECT_TRUE(command.IsFailed());
    EXPECT_FALSE(command.IsCutShort());
    command.SetStatus(AGameCommand::kCutShort);
    EXPECT_TRUE(command.IsCutShort());

    AGameCommand copy;
    copy = command;
    EXPECT_EQ(copy, command);
}

TEST(AGameCommandListTest, NextAtTheEndPicksUpWhatIsAppendedLater) {
    AGameCommandList list;
    EXPECT_EQ(list.Next(), nullptr) << "empty";
    list.Append(Trick(1));
    ASSERT_NE(list.Next(), nullptr);
    EXPECT_EQ(list.Next(), nullptr) << "past the end";
    EXPECT_EQ(list.Next(), nullptr) << "the cursor stays at the end";

    // The cursor stopped behind trick 1, so the appended trick 2 is next without a Rewind. The
    // extra calls above must not have pushed it further.
    list.Append(Trick(2));
    const AGameCommand *next = list.Next();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetArg(), 2);
    EXPECT_EQ(list.GetCount(), 2);
}

TEST(AGameCommandListTest, PeekNextLeavesTheCursor) {
    AGameCommandList list;
    list.Append(Trick(1));
    list.Append(Trick(2));
    list.Next();
    EXPECT_EQ(list.GetCommands().size(), 2u);
    AGameCommand *peeked = list.PeekNext();
    ASSERT_NE(peeked, nullptr);
    EXPECT_EQ(peeked->GetArg(), 2);
    EXPECT_EQ(list.PeekNext(), peeked);
    EXPECT_EQ(list.Next(), peeked);
    EXPECT_EQ(list.PeekNext(), nullptr);
}

TEST(AGameCommandListTest, RewindHoldsUntilACommandIsTaken) {
    AGameCommandList list;
    list.Rewind();
    EXPECT_TRUE(list.IsRewound());
    EXPECT_EQ(list.Next(), nullptr);
    // Only handing out a command ends the rewound state; a call that finds the list empty does
    // not.
    EXPECT_TRUE(list.IsRewound()) << "a Next that answers nothing";

    list.Append(Trick(1));
    list.Append(Trick(2));
    EXPECT_EQ(list.Next()->GetArg(), 1);
    EXPECT_FALSE(list.IsRewound());
    list.Next();
    list.Rewind();
    EXPECT_TRUE(list.IsRewound());
    EXPECT_EQ(list.Next()->GetArg(), 1) << "from the first again";

    // Takes trick 2, so the cursor is at the end when Clear runs. Clear must reset it too, or
    // trick 3 would not be found from a fresh start.
    list.Next();
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_TRUE(list.IsRewound());
    list.Append(Trick(3));
    EXPECT_EQ(list.Next()->GetArg(), 3);
}

} // namespace
