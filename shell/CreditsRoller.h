#pragma once
// CreditsRoller: rolls the credits text ("CREDITS", a raw data resource of plain lines) upward
// through a window of the about box until its last line has passed the window's top, or until
// the first mouse press or key anywhere in the program stops it.
//
// The roll steps on a timer (25 ms) inside a nested event loop, so the rest of the program
// keeps running; an application-wide event filter takes the press or key that stops the roll
// and consumes it, so it reaches no control. Each step draws the whole text, centred, black on
// yellow in the system face, into an off-screen picture of the window's size and shows it; the
// text moves 1 pixel a step, 2 on a probe that answers 486 or lower.
//
// The text's length is the resource's size: a text without its zero byte ends with the
// resource, and what follows a zero byte is not read.

#include "platform/Fonts.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QEventLoop;

class CreditsRoller : public QObject {
public:
    // What steps the roll: the real one is a precise QTimer; tests give one they drive.
    class StepTimer {
    public:
        virtual ~StepTimer() = default;
        virtual void Start(int32_t periodMs, std::function<void()> step) = 0;
        virtual void Stop() = 0;
    };

    static constexpr int32_t kDefaultStepDelay = 25;

    explicit CreditsRoller(int32_t stepDelay = kDefaultStepDelay);
    ~CreditsRoller() override;

    bool IsRunning() const { return running_; }
    int32_t GetStepDelay() const { return stepDelay_; }
    QColor GetTextColour() const { return textColour_; }
    QColor GetBackColour() const { return backColour_; }

    // The text of the raw data resource `name`, as many bytes as the resource holds up to its
    // first zero byte; nothing when there is no such resource.
    static std::optional<std::string> LoadText(const char *name);

    // Rolls the text `name` through `target`: 1 after it has rolled or was stopped; 0 when a
    // roll is running already, there is no target, the text is missing, the font or the
    // picture cannot be made, or the roll failed.
    int RunCredits(const char *name, QWidget *target);
    // Ends a running roll (the box closes, the program ends).
    void Stop();

    // Replaces the step timer (null: the real one).
    void SetStepTimer(std::unique_ptr<StepTimer> timer);
    // The pixels moved each step, from the processor class.
    static int32_t StepSize();
    // The last picture shown and the text's current rectangle, for tests.
    const QImage &GetPicture() const { return picture_; }
    int32_t GetTextTop() const { return textTop_; }
    int32_t GetTextHeight() const { return textHeight_; }
    int32_t GetStepCount() const { return steps_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Step();
    void Draw();

    bool running_ = false;
    bool failed_ = false;
    int32_t stepDelay_;
    platform::LogFont font_;
    QColor textColour_{0, 0, 0};
    QColor backColour_{255, 255, 0};

    std::unique_ptr<StepTimer> timer_;
    QEventLoop *loop_ = nullptr;
    QPointer<QWidget> target_;
    platform::FontHandle fontHandle_;
    platform::TextLayout layout_;
    QImage picture_;
    int32_t textTop_ = 0;
    int32_t textHeight_ = 0;
    int32_t stepSize_ = 1;
    int32_t steps_ = 0;
};
