#pragma once
// TopicsDialog: the Grow Slides page's topic chooser (template 136), titled for its activity
// (strings 1086-1089). Its picture (TopicDib) moves the activity's bar as topics are picked;
// "&OK" keeps the level, "&Cancel" puts the bar back at the level it had when the dialog opened.

#include "shell/TopicDib.h"

#include <QDialog>

#include <cstdint>

class CGrowBar;

class TopicsDialog : public QDialog {
public:
    static constexpr uint32_t kFirstTitle = 1086;

    TopicsDialog(int32_t kind, CGrowBar *bar, QWidget *parent);

    int DoModal() { return exec(); }
    TopicDib &GetTopicDib() { return dib_; }

    void reject() override;

private:
    int32_t kind_;
    TopicDib dib_;
};
