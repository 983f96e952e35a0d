#pragma once
// MTextHiliteBox: what a word-light box's delayed command asks of its box once it has posted
// its command: to cancel it, which deletes the command.

class MTextHiliteBox {
public:
    virtual ~MTextHiliteBox() = default;

    virtual void CancelCommand() = 0;
};
