#pragma once
// CDlgAbout: the program's about box (template 1002, "About Brainwick Harrowmere Mysteries").
// Besides "&OK" it has "&System Info..." (5006), which runs the system information dialog,
// and "&Credits" (1083), which shows the sunken frame 8200, rolls the credits through the
// window 8035 and hides the frame again. "&Credits" while the credits roll does nothing more;
// closing the box stops the roll.

#include "shell/CreditsRoller.h"

#include <QDialog>

class CDlgAbout : public QDialog {
public:
    static constexpr int kOk = 1;
    static constexpr int kSystemInfo = 5006;
    static constexpr int kCredits = 1083;
    static constexpr int kCreditsFrame = 8200;
    static constexpr int kCreditsWindow = 8035;
    static constexpr const char *kCreditsName = "CREDITS";

    explicit CDlgAbout(QWidget *parent = nullptr);

    int DoModal() { return exec(); }

    // "&System Info...": the system information dialog, modal, without a parent.
    virtual void OnSystemInfo();
    // "&Credits": RunCredits' answer, 0 without a roll.
    int OnCredits();

    CreditsRoller &GetRoller() { return roller_; }

    void done(int result) override;

private:
    CreditsRoller roller_;
};
