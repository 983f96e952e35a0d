#pragma once
// ClueGame: the state of the child's work on the current mystery, as Clue Central's pane holds
// it: the mystery with its clues, the attribute picker (from the first opened clue), the
// search-results display (from the first search) with the population it browses, the pane's
// stage and whether the mystery is solved. The stage is 1 clues only, 2 the picker exists,
// 3 the results display exists; 0 only names the opening picture of a first visit.
//
// Replacing a piece lets the old one go first: it stores what it keeps (the open clue, the
// rows' turn counts) before the new one reads the same keys.

#include "activities/cluecentral/search/MAttrPicker.h"
#include "activities/cluecentral/search/MSearchResults.h"

#include <cstdint>
#include <memory>

class CCDatabase;
class CCMystery;

class ClueGame {
public:
    ClueGame();
    ~ClueGame();
    ClueGame(const ClueGame &) = delete;
    ClueGame &operator=(const ClueGame &) = delete;

    CCMystery *GetMystery() const { return mystery_.get(); }
    MAttrPicker *GetPicker() const { return picker_.get(); }
    MSearchResults *GetResults() const { return results_.get(); }
    // Made with the first search-results display; null before.
    CCDatabase *GetDatabase() const { return database_.get(); }

    void SetMystery(std::unique_ptr<CCMystery> mystery);
    void SetPicker(std::unique_ptr<MAttrPicker> picker);
    void SetResults(std::unique_ptr<MSearchResults> results);
    void DropMystery() { mystery_.reset(); }
    void DropPicker() { picker_.reset(); }
    void DropResults() { results_.reset(); }
    // The population, made and cleared the first time it is asked for.
    CCDatabase &NeedDatabase();
    // The picker, the display and the mystery's clues go first: they take their tips off the
    // pane's tool tips while the tips' other animations still live.
    void DropBoard();
    void DropDatabase();

    int32_t GetStage() const { return stage_; }
    void SetStage(int32_t stage) { stage_ = stage; }
    bool IsSolved() const { return solved_; }
    void SetSolved(bool solved) { solved_ = solved; }

private:
    std::unique_ptr<MSearchResults> results_;
    std::unique_ptr<CCDatabase> database_;
    std::unique_ptr<CCMystery> mystery_;
    std::unique_ptr<MAttrPicker> picker_;
    int32_t stage_ = 0;
    bool solved_ = false;
};
