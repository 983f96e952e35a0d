#pragma once
// StadiumVisit: what holds for one visit of the Stadium apart from the run and the problem. The
// options the set-up reads (the adult's saving, the child's grow slides), what is open over the
// pane and locks its controls (the guide, a file dialog), the way back to the island once asked
// for, the spoken hints about a drop after the run started (once a visit) and the sample set-up
// last shown.

#include "activities/stadium/StadiumPaneIds.h"

#include <cstdint>

class StadiumVisit {
public:
    int32_t IsSavingAllowed() const { return savingAllowed_; }
    void SetSavingAllowed(int32_t allowed) { savingAllowed_ = allowed; }
    int32_t AreGrowSlidesAllowed() const { return growSlidesAllowed_; }
    void SetGrowSlidesAllowed(int32_t allowed) { growSlidesAllowed_ = allowed; }

    int32_t IsGuideOpen() const { return guideOpen_; }
    void SetGuideOpen(int32_t open) { guideOpen_ = open; }
    int32_t IsFileDialogOpen() const { return fileDialogOpen_; }
    void SetFileDialogOpen(int32_t open) { fileDialogOpen_ = open; }
    // Nothing queued runs once the child has asked to go back to the island.
    int32_t IsLeaving() const { return leaving_; }
    void SetLeaving(int32_t leaving) { leaving_ = leaving; }

    // True the first time a visit asks; the hint is given then.
    bool FirstProblemDropHint() { return First(problemDropHintGiven_); }
    bool FirstFreeDropHint() { return First(freeDropHintGiven_); }

    // The sample after the last one shown (or before it), wrapping round the samples.
    int32_t NextSample(bool backwards) {
        sampleSetUp_ += backwards ? -1 : 1;
        if (sampleSetUp_ < stadiumids::kFirstSampleSetUp ||
            sampleSetUp_ > stadiumids::kLastSampleSetUp) {
            sampleSetUp_ = backwards ? stadiumids::kLastSampleSetUp : stadiumids::kFirstSampleSetUp;
        }
        return sampleSetUp_;
    }
    int32_t GetSampleSetUp() const { return sampleSetUp_; }
    void SetSampleSetUp(int32_t id) { sampleSetUp_ = id; }

private:
    static bool First(int32_t &given) {
        const bool first = given == 0;
        given = 1;
        return first;
    }

    int32_t savingAllowed_ = 1;
    int32_t growSlidesAllowed_ = 1;
    int32_t guideOpen_ = 0;
    int32_t fileDialogOpen_ = 0;
    int32_t leaving_ = 0;
    int32_t problemDropHintGiven_ = 0;
    int32_t freeDropHintGiven_ = 0;
    int32_t sampleSetUp_ = stadiumids::kFirstSampleSetUp;
};
