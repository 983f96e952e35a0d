#pragma once
// The command queue: the history of done commands for undo and redo.
//
// Done commands go to the undo list (oldest first), which keeps at most the undo depth of
// them (1 unless changed: the oldest are deleted, without Discard, as new ones arrive). Undo
// moves the newest to the redo list, Redo moves it back; a new command clears the redo list.
//
// Transactions: BeginTransaction and EndTransaction record marks (ZBeginTransaction,
// ZEndTransaction) around the commands that count as one, and keep a depth of open levels.
// Undoing an end mark raises the depth, undoing a begin mark lowers it, and Undo goes on while
// the depth is not 0, so one Undo takes back a whole transaction, newest first, and one Redo
// does it again from its begin mark. While a transaction is open, CanUndo and CanRedo say no.
// A transaction survives only when the undo depth holds it with both marks; when trimming has
// cut its begin mark away, an Undo or Redo that runs out of commands puts the depth back to
// what it was, so undo is not left disabled for good.
//
// PushContext saves the history and starts afresh (a modal dialog's own history); PopContext
// throws the current history away and brings the saved one back.
//
// A command whose Undo or Redo throws is deleted and forgotten before the exception goes on.
// User-interface thread only; exactly one queue exists (Get).

#include "framework/core/XCommand.h"

#include <memory>
#include <utility>
#include <vector>

class XCommandQueue {
public:
    static XCommandQueue &Get();

    XCommandQueue(const XCommandQueue &) = delete;
    XCommandQueue &operator=(const XCommandQueue &) = delete;

    // Records a command that has just been done; the queue owns it from now on.
    void AddDone(XCommand *command);
    void Undo();
    void Redo();
    int CanUndo() const;
    int CanRedo() const;
    // Removes the newest command or transaction from the undo list without undoing it.
    void DiscardLast();
    void BeginTransaction();
    void EndTransaction();
    void ClearRedo();
    void ClearAll();
    // Deletes the command wherever the history (saved contexts included) holds it, without
    // undoing or discarding it: for commands whose object is being destroyed. Nothing for a
    // command the history does not hold or that is being undone or redone right now.
    void Forget(const XCommand *command);
    void SetUndoDepth(int depth) { undoDepth_ = depth; }
    int GetUndoDepth() const { return undoDepth_; }
    void PushContext();
    // Without a saved context, does nothing.
    void PopContext();
    // True when the command is in either list or is the one being undone, redone or discarded.
    bool Contains(const XCommand *command) const;

    int GetUndoCount() const { return static_cast<int>(undo_.size()); }
    int GetRedoCount() const { return static_cast<int>(redo_.size()); }
    int GetTransactionDepth() const { return transactionDepth_; }

private:
    using List = std::vector<std::unique_ptr<XCommand>>;

    XCommandQueue() = default;

    // Moves the newest command of `from` through `step` to `to`, again while the transaction
    // depth is not 0.
    template <typename Step> void Replay(List &from, List &to, Step step);

    List undo_;
    List redo_;
    XCommand *inHand_ = nullptr;
    int undoDepth_ = 1;
    int transactionDepth_ = 0;
    std::vector<std::pair<List, List>> contexts_;
};

// The transaction marks. Each holds the queue's transaction depth and moves it as it is
// undone, redone or discarded.
class ZBeginTransaction : public XCommand {
public:
    explicit ZBeginTransaction(int *depth) : depth_(depth) {}
    void Do() override {}
    void Undo() override { --*depth_; }
    void Redo() override { ++*depth_; }
    void Discard() override { --*depth_; }

private:
    int *depth_;
};

class ZEndTransaction : public XCommand {
public:
    explicit ZEndTransaction(int *depth) : depth_(depth) {}
    void Do() override {}
    void Undo() override { ++*depth_; }
    void Redo() override { --*depth_; }
    void Discard() override { ++*depth_; }

private:
    int *depth_;
};
