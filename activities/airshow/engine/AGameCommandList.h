#pragma once
// AGameCommandList: the commands of a show in order, each a copy of its own, with a reading
// cursor. The engine keeps the show (or the live commands) here and takes them one by one with
// Next; a reader that reached the end picks up the commands appended after it, so live commands
// queue behind those already flown.

#include "activities/airshow/engine/AGameCommand.h"

#include <cstdint>
#include <list>
#include <vector>

class AGameCommandList {
public:
    AGameCommandList();
    ~AGameCommandList() = default;
    AGameCommandList(const AGameCommandList &) = delete;
    AGameCommandList &operator=(const AGameCommandList &) = delete;

    // Appends a copy of the command after the last one.
    void Append(const AGameCommand &command);
    // Deletes every command; the cursor is left at the start.
    void RemoveAll();
    void Clear();
    // The next Next answers the first command.
    void Rewind();
    // The command after the one last answered (the first after a rewind), or null at the end,
    // where the cursor stays.
    AGameCommand *Next();
    // What Next would answer, without moving.
    AGameCommand *PeekNext();
    // The command Next answered last; null while none has been since the start.
    AGameCommand *GetLastTaken();
    // From Rewind until the first Next that answers a command.
    bool IsRewound() const { return restart_; }
    int32_t GetCount() const { return count_; }
    // Copies of the commands from first to last; the cursor does not move.
    std::vector<AGameCommand> GetCommands() const;

private:
    using Nodes = std::list<AGameCommand>;

    Nodes::iterator NextNode();

    Nodes nodes_;
    int32_t count_ = 0;
    // The command last answered; the end while none has been since the start.
    Nodes::iterator last_;
    bool restart_ = true;
};
