/*
 * Keeps done commands in two owning lists and moves them between these as they are undone and
 * redone. AddDone is the entry for new commands and for transaction marks alike; Replay serves
 * both directions and lets the marks steer it through the shared transactionDepth_. While a
 * command's own code runs it is in neither list, so inHand_ stands for it and Contains and Forget
 * can still recognise it. Commands are taken out of their list before they are deleted, so a
 * destructor that calls back finds the lists consistent.
 */
#include "framework/core/XCommandQueue.h"

#include "platform/Exceptions.h"

namespace {

// Marks a command as the one in hand for the length of a scope, also when it throws.
class InHand {
public:
    InHand(XCommand *&slot, XCommand *command) : slot_(slot) { slot_ = command; }
    ~InHand() { slot_ = nullptr; }
    InHand(const InHand &) = delete;
    InHand &operator=(const InHand &) = delete;

private:
    XCommand *&slot_;
};

// The list must not be empty, since back() and pop_back() are undefined then; callers test this
// first.
std::unique_ptr<XCommand> TakeNewest(std::vector<std::unique_ptr<XCommand>> &list) {
    std::unique_ptr<XCommand> command = std::move(list.back());
    list.pop_back();
    return command;
}

} // namespace

XCommandQueue &XCommandQueue::Get() {
    static XCommandQueue queue;
    return queue;
}

void XCommandQueue::AddDone(XCommand *command) {
    undo_.emplace_back(command);
    ClearRedo();
    // Marks count towards the depth as well. With depth 1, begin, A, end leaves only the end mark;
    // its Undo raises the transaction depth from 0 to 1, Replay runs out of commands and puts 0
    // back. With depth 0 even the command just added is deleted here.
    while (static_cast<int>(undo_.size()) > undoDepth_ && !undo_.empty()) {
        std::unique_ptr<XCommand> oldest = std::move(undo_.front());
        undo_.erase(undo_.begin());
    }
}

// Undoing begin, A, B, end takes the end mark (depth 0 to 1), B, A, then the begin mark (1 to 0)
// and stops. The other list then has the begin mark newest, which is why Redo can run the same
// loop. A plain command outside a transaction leaves the depth at 0 and ends the loop after one
// pass.
template <typename Step> void XCommandQueue::Replay(List &from, List &to, Step step) {
    const int depthBefore = transactionDepth_;
    while (!from.empty()) {
        // On a throw the command dies with `command` and is in neither list.
        std::unique_ptr<XCommand> command = TakeNewest(from);
        {
            InHand inHand(inHand_, command.get());
            step(*command);
        }
        to.push_back(std::move(command));
        if (transactionDepth_ == 0) {
            return;
        }
    }
    // Ran out inside a transaction whose other mark was trimmed away.
    transactionDepth_ = depthBefore;
}

void XCommandQueue::Undo() {
    Replay(undo_, redo_, [](XCommand &command) { command.Undo(); });
}

void XCommandQueue::Redo() {
    Replay(redo_, undo_, [](XCommand &command) { command.Redo(); });
}

int XCommandQueue::CanUndo() const {
    return !undo_.empty() && transactionDepth_ == 0 ? 1 : 0;
}

int XCommandQueue::CanRedo() const {
    return !redo_.empty() && transactionDepth_ == 0 ? 1 : 0;
}

void XCommandQueue::DiscardLast() {
    const int depthBefore = transactionDepth_;
    while (!undo_.empty()) {
        std::unique_ptr<XCommand> command = TakeNewest(undo_);
        {
            InHand inHand(inHand_, command.get());
            // Only a CException is swallowed; anything else leaves the method, and unwinding
            // deletes the command.
            try {
                command->Discard();
            } catch (const CException &) {
                // Nothing to tell anyone: the command is going away.
            }
        }
        // Deleted after inHand_ is cleared, so the command's destructor finds it neither listed
        // nor in hand, and before the depth decides whether another command follows.
        command.reset();
        if (transactionDepth_ == 0) {
            return;
        }
    }
    transactionDepth_ = depthBefore;
}

void XCommandQueue::BeginTransaction() {
    AddDone(new ZBeginTransaction(&transactionDepth_));
    ++transactionDepth_;
}

void XCommandQueue::EndTransaction() {
    AddDone(new ZEndTransaction(&transactionDepth_));
    --transactionDepth_;
}

void XCommandQueue::ClearRedo() {
    // Moved out first: a dying command may ask the queue about itself.
    List doomed = std::move(redo_);
    redo_.clear();
}

void XCommandQueue::ClearAll() {
    ClearRedo();
    List doomed = std::move(undo_);
    undo_.clear();
}

void XCommandQueue::Forget(const XCommand *command) {
    if (command == nullptr || command == inHand_) {
        return;
    }
    // Declared outside the lambda so that the command dies when Forget returns, after the erase,
    // and not in the middle of changing the list.
    std::unique_ptr<XCommand> doomed;
    const auto takeFrom = [&](List &list) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == command) {
                doomed = std::move(*it);
                list.erase(it);
                return true;
            }
        }
        return false;
    };
    if (takeFrom(undo_) || takeFrom(redo_)) {
        return;
    }
    for (auto &context : contexts_) {
        if (takeFrom(context.first) || takeFrom(context.second)) {
            return;
        }
    }
}

void XCommandQueue::PushContext() {
    contexts_.emplace_back(std::move(undo_), std::move(redo_));
    undo_.clear();
    redo_.clear();
}

void XCommandQueue::PopContext() {
    if (contexts_.empty()) {
        return;
    }
    std::pair<List, List> saved = std::move(contexts_.back());
    contexts_.pop_back();
    ClearAll();
    undo_ = std::move(saved.first);
    redo_ = std::move(saved.second);
}

bool XCommandQueue::Contains(const XCommand *command) const {
    if (command == nullptr) {
        return false;
    }
    if (command == inHand_) {
        return true;
    }
    // Saved contexts are not searched here, although Forget does search them.
    for (const List *list : {&undo_, &redo_}) {
        for (const auto &entry : *list) {
            if (entry.get() == command) {
                return true;
            }
        }
    }
    return false;
}
