/*
 * Holds the table that gives each button slot its command, pictures, sounds, place, tip and
 * presence bits, and hands out one row at a time by slot number. The presence bits join the modes
 * a button stands in with the conditions it also needs: the word list's are 2 + 64 = 66, play mode
 * and American only. The table is built on the first call and lives on, so a returned reference
 * stays valid.
 */
#include "activities/rebus/pane/RebusPaneLayout.h"

#include "game/FWSharedIds.h"

namespace {

constexpr FWButtonSounds kBoardSounds{501500, 501501};
constexpr FWButtonSounds kEaselSounds{501509, 501510};

} // namespace

const RebusPaneLayout::ButtonLook &RebusPaneLayout::LookOf(size_t slot) {
    // Rows must keep the order of the Slot enum, since the slot is the index. Word list and answer
    // overlap on screen, at 262 and 270, but never share a mode.
    static const std::array<ButtonLook, kSlotCount> looks{{
        {kLeave,
         {500270, 500249, 500269, 0, 0},
         &fw::kExitSounds,
         {9, 430},
         fw::kExitTip,
         kInEdit | kInPlay | kInChallenge},
        {kCheck,
         {500312, 500313, 500314, 0, 0},
         &kBoardSounds,
         {14, 165},
         591006,
         kInPlay | kInChallenge},
        {kHint,
         {500315, 500316, 500317, 0, 0},
         &kBoardSounds,
         {14, 213},
         591005,
         kInPlay | kInChallenge},
        {kGrowSlide,
         {500198, 500197, 0, 0, 0},
         &fw::kGrowSlideSounds,
         {10, 406},
         fw::kGrowSlideTip,
         kInPlay | kNeedsGrowSlides | kAmericanOnly},
        {kHelp,
         {500183, 500182, 500181, 0, 0},
         &fw::kModeSounds,
         {85, 378},
         591032,
         kInEdit | kInPlay},
        {kEasel, {500211, 500210, 0, 0, 0}, &kEaselSounds, {51, 302}, 591008, kInEdit},
        {kWordList,
         {500113, 500114, 500320, 0, 0},
         &kBoardSounds,
         {14, 262},
         591004,
         kInPlay | kAmericanOnly},
        {kAnswer, {500167, 500166, 500310, 0, 0}, &kBoardSounds, {14, 270}, 591031, kInChallenge},
        {kPrint,
         {500186, 500185, 500184, 0, 0},
         &kBoardSounds,
         {},
         591033,
         kInEdit | kInPlay | kInChallenge | kNeedsPrinting},
        {kNew, {500195, 500194, 500193, 0, 0}, &kBoardSounds, {}, 591035, kInEdit},
        {kSample, {500208, 500207, 500206, 0, 0}, &kBoardSounds, {}, 591036, kInEdit},
        {kSave, {500189, 500188, 500187, 0, 0}, &kBoardSounds, {}, 591037, kInEdit | kNeedsSaving},
        {kOpen, {500192, 500191, 500190, 0, 0}, &kBoardSounds, {}, 591034, kInEdit | kInChallenge},
    }};
    // A slot of kSlotCount or more throws std::out_of_range.
    return looks.at(slot);
}
