#include "framework/core/XCommand.h"

#include "framework/core/XCommandQueue.h"

#include <memory>

XCommand::XCommand() {
    SetDeleteAfterRun(0);
}

void XCommand::Execute() {
    try {
        DoIt();
    } catch (...) {
        // Not recorded, so nobody owns the command any more.
        std::unique_ptr<XCommand> self(this);
        throw;
    }
    XCommandQueue::Get().AddDone(this);
}

void XCommand::DoIt() {
    Do();
}

void XCommand::Discard() {}
