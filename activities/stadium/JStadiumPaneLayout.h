/*
 * Holds the pane's geometry and control tables as compile-time constants, with no state. Two
 * constexpr builders turn row tables entered by hand into flat arrays of 49 cells, numbered row by
 * row from the top left. StadiumModel numbers its cell marks over the same range, and its palette
 * cells 0 to 5 match the palette arrays. Cell and palette places are relative to their grid's
 * origin, which must be added before drawing or hit testing. The control tables hold one row per
 * control, read by position into ControlLayout.
 */
#pragma once
// The fixed layout of the Stadium pane: the two grids (the 7 x 7 stadium drawn in perspective
// and the 3 x 2 machine palette), the other fixed places, and the tables of the main controls
// (made by the set-up) and of the guide's controls. Everything is in the pane's coordinates.

#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"
#include "game/FWButton.h"
#include "game/FWSharedIds.h"

#include <array>
#include <cstdint>

namespace stadiumlayout {

// Also the size StadiumModel gives every StadiumAutomata. The edge and anchor tables below are
// written out for 7, so a larger value would leave their new entries zero and a smaller one would
// not compile.
inline constexpr int32_t kSide = 7;
inline constexpr int32_t kCellCount = kSide * kSide;
inline constexpr int32_t kPaletteColumns = 3;
inline constexpr int32_t kPaletteRows = 2;
inline constexpr int32_t kPaletteCount = kPaletteColumns * kPaletteRows;

// A cell picture's size and corner relative to its anchor, and the further offset of its centre.
inline constexpr XRect kModelRect{-27, -37, 86, 52};
// Read as left, top, right and bottom, like the cell rects, the rect above is 113 wide and 89
// high. That is larger than a cell, so a picture reaches over its neighbours.
inline constexpr XPoint kModelOffset{0, 23};

// Added to a cell's rect or anchor to get its place in the pane: cell 0 starts at (24, 0) in the
// grid, so at (179, 66) in the pane.
inline constexpr XPoint kCellOrigin{155, 66};
inline constexpr XPoint kPaletteOrigin{1, 45};

namespace detail {

// Each row is 52 high; a cell's right edge is the next cell's left edge.
inline constexpr int32_t kRowHeight = 52;
// Eight edges bound seven cells. Cells widen towards the bottom to give the perspective, from 62
// in row 0 to 68 in row 6. In rows 1, 3 and 5 the middle cell is one narrower than the rest, as in
// row 1, where 210 to 272 is 62 and the others are 63.
inline constexpr int32_t kRowEdges[kSide][kSide + 1] = {
    {24, 86, 148, 210, 272, 334, 396, 458}, {21, 84, 147, 210, 272, 335, 398, 461},
    {16, 80, 144, 208, 272, 336, 400, 464}, {13, 78, 143, 208, 272, 337, 402, 467},
    {8, 74, 140, 206, 272, 338, 404, 470},  {5, 72, 139, 206, 272, 339, 406, 473},
    {0, 68, 136, 204, 272, 340, 408, 476},
};
// One below the top of each row, row x 52 + 1, so a change of kRowHeight must be made here too.
inline constexpr int32_t kAnchorY[kSide] = {1, 53, 105, 157, 209, 261, 313};
// Each anchor lies a little right of its cell's left edge, by 1, 1, 2, 2, 3, 3 and 4 for rows 0 to
// 6. Row 6 column 1, for example, is 72 against an edge of 68. Changed edges need changed anchors.
inline constexpr int32_t kAnchorX[kSide][kSide] = {
    {25, 87, 149, 211, 273, 335, 397}, {22, 85, 148, 211, 273, 336, 399},
    {18, 82, 146, 210, 274, 338, 402}, {15, 80, 145, 210, 274, 339, 404},
    {11, 77, 143, 209, 275, 341, 407}, {8, 75, 142, 209, 275, 342, 409},
    {4, 72, 140, 208, 276, 344, 412},
};

// Must be defined before kCellRects, which is evaluated at compile time.
constexpr std::array<XRect, kCellCount> MakeCellRects() {
    std::array<XRect, kCellCount> rects{};
    for (int32_t row = 0; row < kSide; ++row) {
        for (int32_t column = 0; column < kSide; ++column) {
            // Row 2, column 3 is cell 17 and gets (208, 104, 272, 156).
            rects[static_cast<size_t>(row * kSide + column)] =
                XRect(kRowEdges[row][column], row * kRowHeight, kRowEdges[row][column + 1],
                      (row + 1) * kRowHeight);
        }
    }
    return rects;
}

constexpr std::array<XPoint, kCellCount> MakeCellAnchors() {
    std::array<XPoint, kCellCount> anchors{};
    for (int32_t row = 0; row < kSide; ++row) {
        for (int32_t column = 0; column < kSide; ++column) {
            anchors[static_cast<size_t>(row * kSide + column)] =
                XPoint(kAnchorX[row][column], kAnchorY[row]);
        }
    }
    return anchors;
}

} // namespace detail

// Relative to kCellOrigin, cell = column + row x 7.
inline constexpr std::array<XRect, kCellCount> kCellRects = detail::MakeCellRects();
// Uses the same index as kCellRects, so cell 17 has its anchor at (210, 105), just inside its
// rect's corner.
inline constexpr std::array<XPoint, kCellCount> kCellAnchors = detail::MakeCellAnchors();

// Relative to kPaletteOrigin.
inline constexpr std::array<XRect, kPaletteCount> kPaletteRects = {
    XRect(0, 20, 54, 79),  XRect(55, 10, 109, 69),  XRect(110, 0, 164, 59),
    XRect(0, 80, 54, 139), XRect(55, 70, 109, 129), XRect(110, 60, 164, 119),
};
// Each x is the left edge of the cell's rect, but the y follows no fixed offset: it is 12 below
// the rect's top in cell 2 and 2 above it in cell 3. These values therefore can't be computed from
// the rects.
inline constexpr std::array<XPoint, kPaletteCount> kPaletteAnchors = {
    XPoint(0, 24), XPoint(55, 21), XPoint(110, 12), XPoint(0, 78), XPoint(55, 70), XPoint(110, 63),
};

inline constexpr XRect kProblemTextBox{187, 5, 605, 55};
inline constexpr XPoint kOdometerPosition{64, 182};
inline constexpr XPoint kHintPosition{54, 175};
inline constexpr int32_t kHintPicture = 100238;
// Control 20020 in kMainControls repeats this place and the picture below as plain numbers, so
// keep them in step.
inline constexpr XPoint kButtonFaderPosition{178, 1};
inline constexpr int32_t kButtonFaderPicture = 100241;
inline constexpr XPoint kGuideBackdropPosition{160, 14};
inline constexpr int32_t kGuideBackdropPicture = 100172;
inline constexpr int32_t kThumbnailSide = 64;
inline constexpr XSize kThumbnailSource{471, 362};

// What a control is.
enum class ControlKind : int32_t { kButton, kModeRadio, kKindRadio, kGuideRadio };

// What the set-up does right after making a control.
inline constexpr int32_t kHide = 1;
// Each flag is a bit of its own, so they combine with |: control 20006 has all three, which makes
// 7. A new flag needs the next free bit, 8.
inline constexpr int32_t kDim = 2;
inline constexpr int32_t kTipOff = 4;
// The control has no tip.
inline constexpr int32_t kNoTip = 0;

// The tables fill these fields by position, so their order is part of the tables. The tip and
// afterMaking are both int32_t, and swapping them would still compile. Some rows share a place,
// such as 20006 and 20007 at (113, 183); both are made hidden, and showing them together would
// overlap them.
struct ControlLayout {
    int32_t command;
    ControlKind kind;
    XPoint position;
    FWButtonImages images;
    FWButtonSounds sounds;
    int32_t tip;
    int32_t afterMaking;
};

inline constexpr FWButtonSounds kRunSounds{180003, 180004};
inline constexpr FWButtonSounds kFileSounds{180005, 180006};
inline constexpr FWButtonSounds kKindSounds{180007, 180008};
inline constexpr FWButtonSounds kPlaySounds{180009, 180010};
inline constexpr FWButtonSounds kGuidePageSounds{180014, 180015};

// The main controls, in the order the set-up makes them (each radio group right before its
// first member).
inline constexpr std::array<ControlLayout, 21> kMainControls = {{
    {20001,
     ControlKind::kButton,
     {9, 428},
     {100122, 100123, 100121, 0, 0},
     fw::kExitSounds,
     fw::kExitTip,
     0},
    {20002,
     ControlKind::kModeRadio,
     {10, 326},
     {100113, 100114, 100112, 0, 100114},
     fw::kModeSounds,
     191012,
     kTipOff},
    {20003,
     ControlKind::kModeRadio,
     {10, 348},
     {100131, 100132, 100130, 0, 100132},
     fw::kModeSounds,
     191013,
     kTipOff},
    {20004,
     ControlKind::kButton,
     {83, 242},
     {100253, 100254, 100256, 0, 0},
     kRunSounds,
     191003,
     kDim | kTipOff},
    {20005,
     ControlKind::kButton,
     {290, 433},
     {100119, 100120, 100118, 0, 0},
     kFileSounds,
     191008,
     kHide},
    {20006,
     ControlKind::kButton,
     {113, 183},
     {100248, 100249, 100251, 0, 0},
     kPlaySounds,
     191001,
     kHide | kDim | kTipOff},
    {20007,
     ControlKind::kButton,
     {113, 183},
     {100228, 100229, 100231, 0, 0},
     kRunSounds,
     191005,
     kHide},
    {20008,
     ControlKind::kButton,
     {0, 183},
     {100223, 100224, 100226, 0, 0},
     kRunSounds,
     191014,
     kHide},
    {20009,
     ControlKind::kButton,
     {362, 433},
     {100146, 100147, 100145, 0, 0},
     kFileSounds,
     191010,
     kHide},
    {20010,
     ControlKind::kButton,
     {433, 433},
     {100125, 100126, 100124, 0, 0},
     kFileSounds,
     191009,
     kHide},
    {20011,
     ControlKind::kButton,
     {10, 304},
     {100158, 100159, 100157, 0, 0},
     fw::kModeSounds,
     191016,
     kDim | kTipOff},
    {20013,
     ControlKind::kButton,
     {0, 183},
     {100243, 100244, 100246, 0, 0},
     kRunSounds,
     191004,
     kHide},
    {20018,
     ControlKind::kButton,
     {362, 433},
     {100116, 100117, 100115, 0, 0},
     kFileSounds,
     191011,
     kHide},
    {20019,
     ControlKind::kButton,
     {10, 404},
     {100149, 100150, 100148, 0, 0},
     fw::kGrowSlideSounds,
     fw::kGrowSlideTip,
     kHide},
    {20020, ControlKind::kButton, {178, 1}, {100241, 100242, 0, 0, 0}, {0, 0}, kNoTip, kHide},
    {20021,
     ControlKind::kButton,
     {0, 183},
     {100266, 100267, 100268, 0, 0},
     kRunSounds,
     191007,
     kDim | kTipOff},
    {20022,
     ControlKind::kButton,
     {0, 183},
     {100243, 100244, 100246, 100247, 0},
     kRunSounds,
     191004,
     kHide},
    {20026,
     ControlKind::kButton,
     {7, 242},
     {100233, 100234, 100236, 0, 0},
     kPlaySounds,
     191002,
     kDim | kTipOff},
    {20023, ControlKind::kButton, {71, 8}, {100140, 100141, 100139, 0, 0}, kRunSounds, 191006, 0},
    {20014,
     ControlKind::kKindRadio,
     {103, 4},
     {100137, 100138, 100136, 0, 100138},
     kKindSounds,
     191000,
     kTipOff},
    {20015,
     ControlKind::kKindRadio,
     {16, 5},
     {100134, 100135, 100133, 0, 100135},
     kKindSounds,
     191000,
     kTipOff},
}};

// The guide's controls: radios of the guide's group at drawing order 1001, buttons at 1002
// except the closing one (1001).
inline constexpr int32_t kGuideRadioOrder = 1001;
inline constexpr int32_t kGuideButtonOrder = 1002;
// The size must match the rows: a missing row would leave a zeroed entry with command 0. Radios
// 17701 to 17706 and 17707 to 17712 are two sets of six along the same strip. Buttons 17722 and
// 17721 reuse the pictures of the main kind radios 20014 and 20015.
inline constexpr std::array<ControlLayout, 16> kGuideControls = {{
    {17701, ControlKind::kGuideRadio, {211, 34}, {100191, 100192, 0, 0, 0}, kGuidePageSounds, 0, 0},
    {17702, ControlKind::kGuideRadio, {255, 43}, {100169, 100170, 0, 0, 0}, kGuidePageSounds, 0, 0},
    {17703, ControlKind::kGuideRadio, {319, 34}, {100188, 100189, 0, 0, 0}, kGuidePageSounds, 0, 0},
    {17704, ControlKind::kGuideRadio, {394, 41}, {100185, 100186, 0, 0, 0}, kGuidePageSounds, 0, 0},
    {17705, ControlKind::kGuideRadio, {455, 38}, {100173, 100174, 0, 0, 0}, kGuidePageSounds, 0, 0},
    {17706, ControlKind::kGuideRadio, {513, 35}, {100176, 100177, 0, 0, 0}, kGuidePageSounds, 0, 0},
    {17707, ControlKind::kGuideRadio, {198, 37}, {100166, 100167, 0, 0, 0}, kGuidePageSounds, 0, 0},
    {17708, ControlKind::kGuideRadio, {271, 37}, {100194, 100195, 0, 0, 0}, kGuidePageSounds, 0, 0},
    {17709, ControlKind::kGuideRadio, {345, 37}, {100160, 100161, 0, 0, 0}, kGuidePageSounds, 0, 0},
    {17710, ControlKind::kGuideRadio, {408, 37}, {100163, 100164, 0, 0, 0}, kGuidePageSounds, 0, 0},
    {17711, ControlKind::kGuideRadio, {473, 55}, {100179, 100180, 0, 0, 0}, kGuidePageSounds, 0, 0},
    {17712, ControlKind::kGuideRadio, {523, 38}, {100182, 100183, 0, 0, 0}, kGuidePageSounds, 0, 0},
    {17723, ControlKind::kButton, {172, 230}, {100142, 100143, 0, 0, 0}, kRunSounds, 0, 0},
    {17722,
     ControlKind::kButton,
     {560, 412},
     {100137, 100138, 100136, 0, 100138},
     kKindSounds,
     0,
     0},
    {17721,
     ControlKind::kButton,
     {170, 412},
     {100134, 100135, 100133, 0, 100135},
     kKindSounds,
     0,
     0},
    {17720, ControlKind::kButton, {365, 432}, {100199, 100198, 0, 0, 0}, kRunSounds, 0, 0},
}};

} // namespace stadiumlayout
