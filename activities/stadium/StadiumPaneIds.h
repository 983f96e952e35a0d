#pragma once
// The numbers the Stadium pane and its parts share: its clock, the commands it posts to itself and
// its controls' commands, the resources it reads, and the action codes that mean something to more
// than the queue.

#include <cstdint>

namespace stadiumids {

inline constexpr int32_t kTimerMs = 750;
// Posted to itself: run the next queued action.
inline constexpr int32_t kRunQueue = 16102;
// The done command of the queue's media sequences.
inline constexpr int32_t kQueueMediaDone = 16101;
inline constexpr int32_t kStepControl = 20004;
inline constexpr int32_t kProblemRewindControl = 20022;
inline constexpr int32_t kBackground = 100222;
inline constexpr int32_t kSetUpFolderText = 180010;
inline constexpr int32_t kNameText = 180011;
inline constexpr int32_t kExtensionText = 180012;
inline constexpr int32_t kFirstSampleSetUp = 191001;
inline constexpr int32_t kDragOrder = 149;
// The spoken answers to refused drops.
inline constexpr int32_t kSeatTaken = 54;
inline constexpr int32_t kRunStartedInProblem = 55;
inline constexpr int32_t kRunStartedInFreePlay = 56;
// Actions that are spoken feedback a click may skip.
inline constexpr int32_t kLastUnskippable = 34;
inline constexpr int32_t kHostHintPlaced = 61;
inline constexpr int32_t kHostHintEmpty = 43;
// The run's buttons.
inline constexpr int32_t kPlayControl = 20006;
inline constexpr int32_t kStopControl = 20007;
inline constexpr int32_t kProblemControl = 20020;
// The generation that is shown: a click never drops it, or the grid and its pictures part.
inline constexpr int32_t kShowStepAction = 36;
inline constexpr int32_t kBackToIsland = 20001;
inline constexpr int32_t kLastSampleSetUp = 191012;
inline constexpr int32_t kBadSetUpText = 180110;
inline constexpr int32_t kFileDialogText = 104040;
// Posted by the guide to itself: the first page of each kind, and each kind's pages.
inline constexpr int32_t kGuideFirstPage1 = 16601;
inline constexpr int32_t kGuideFirstPage2 = 16607;
inline constexpr int32_t kGuideKind1 = 16621;
inline constexpr int32_t kGuideKind2 = 16622;
inline constexpr int32_t kOpenGuide = 20023;
inline constexpr int32_t kCloseGuide = 17720;
inline constexpr int32_t kReadPageAloud = 17723;

} // namespace stadiumids
