#pragma once
// What the Stadium pane hears from its animation manager when a batch of animations ends.

class MStadiumAnimationPane {
public:
    virtual ~MStadiumAnimationPane() = default;

    // At least one animation of the batch was cut short; told just before OnAnimationsDone.
    virtual void OnAnimationsCancelled() = 0;
    // Every animation of the batch has ended.
    virtual void OnAnimationsDone() = 0;
};
