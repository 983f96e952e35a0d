#pragma once
// An undoable command. It is a posted callback: the code that wants the action done makes the
// command and posts it; when the callback queue runs it, the command does its work (Do) and
// hands itself to the command queue, which keeps it for undo and redo (XCommandQueue).
//
// The callback queue never deletes a command: from the moment it was done the command queue
// owns it. A command whose Do throws is recorded nowhere; it deletes itself before the
// exception goes on, since nothing else holds it by then.

#include "framework/core/XPostedCallback.h"

class XCommand : public XPostedCallback {
public:
    XCommand();

    // DoIt, then the command queue's AddDone (this command).
    void Execute() override;
    virtual void DoIt();
    virtual void Do() = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    // Told when the command leaves the history without being undone.
    virtual void Discard();
};
