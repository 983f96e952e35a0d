/*
 * Keeps the commands in a linked list and reads them through last_, the command last answered, or
 * end() before the first. A std::list keeps its iterators valid when a node is added, so Append
 * never disturbs the cursor.
 */
#include "activities/airshow/engine/AGameCommandList.h"

AGameCommandList::AGameCommandList() : last_(nodes_.end()) {}

void AGameCommandList::Append(const AGameCommand &command) {
    nodes_.push_back(command);
    ++count_;
}

// Leaves restart_ as it was; Clear also sets it, through Rewind.
void AGameCommandList::RemoveAll() {
    nodes_.clear();
    count_ = 0;
    // Clearing destroyed the node last_ may have pointed at.
    last_ = nodes_.end();
}

void AGameCommandList::Clear() {
    RemoveAll();
    Rewind();
}

void AGameCommandList::Rewind() {
    last_ = nodes_.end();
    restart_ = true;
}

AGameCommandList::Nodes::iterator AGameCommandList::NextNode() {
    if (last_ == nodes_.end()) {
        return nodes_.begin();
    }
    return std::next(last_);
}

AGameCommand *AGameCommandList::Next() {
    const Nodes::iterator next = NextNode();
    if (next == nodes_.end()) {
        return nullptr;
    }
    last_ = next;
    restart_ = false;
    return &*next;
}

AGameCommand *AGameCommandList::PeekNext() {
    const Nodes::iterator next = NextNode();
    return next == nodes_.end() ? nullptr : &*next;
}

AGameCommand *AGameCommandList::GetLastTaken() {
    return last_ == nodes_.end() ? nullptr : &*last_;
}

std::vector<AGameCommand> AGameCommandList::GetCommands() const {
    return std::vector<AGameCommand>(nodes_.begin(), nodes_.end());
}
