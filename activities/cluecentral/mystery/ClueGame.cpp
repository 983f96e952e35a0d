/*
 * Owns the pieces of the board and settles the order in which they are replaced and destroyed.
 */
#include "activities/cluecentral/mystery/ClueGame.h"

#include "activities/cluecentral/mystery/CCDatabase.h"
#include "activities/cluecentral/mystery/CCMystery.h"

#include <utility>

ClueGame::ClueGame() = default;

ClueGame::~ClueGame() {
    // Member order alone would destroy the results display last, after the database.
    DropBoard();
}

void ClueGame::SetMystery(std::unique_ptr<CCMystery> mystery) {
    // Plain assignment would store the new pointer before destroying the old mystery.
    mystery_.reset();
    mystery_ = std::move(mystery);
}

void ClueGame::SetPicker(std::unique_ptr<MAttrPicker> picker) {
    picker_.reset();
    picker_ = std::move(picker);
}

void ClueGame::SetResults(std::unique_ptr<MSearchResults> results) {
    results_.reset();
    results_ = std::move(results);
}

CCDatabase &ClueGame::NeedDatabase() {
    if (!database_) {
        database_ = std::make_unique<CCDatabase>();
        database_->ResetResults();
    }
    return *database_;
}

void ClueGame::DropBoard() {
    picker_.reset();
    results_.reset();
    mystery_.reset();
}

void ClueGame::DropDatabase() {
    database_.reset();
}
