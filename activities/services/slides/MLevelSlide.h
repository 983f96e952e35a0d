#pragma once
// MLevelSlide: what the grow slide's bar, its selector's drag and its topic list tell the slide
// they belong to: the level the child points at, with whether the bar and the topics follow.

#include <cstdint>

class MLevelSlide {
public:
    virtual ~MLevelSlide() = default;

    virtual void SetLevel(int16_t level, int32_t moveBar, int32_t moveTopics) = 0;
};
