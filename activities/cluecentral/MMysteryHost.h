#pragma once
// MMysteryHost: the pane a mystery is loaded on. Loading a mystery brings the pane's stage,
// solved flag, picker and results display in line with the child's stored progress.

#include <cstdint>

class CCMystery;
class MAttrPicker;
class MSearchResults;

class MMysteryHost {
public:
    virtual ~MMysteryHost() = default;
    virtual void CreateAttrSpecifier(bool show) = 0;
    virtual void CreateSearchResults(bool show) = 0;
    virtual MAttrPicker *GetAttrSpecifier() const = 0;
    virtual MSearchResults *GetSearchResults() const = 0;
    virtual void SetStage(int32_t stage) = 0;
    virtual int32_t GetStage() const = 0;
    virtual void SetSolved(bool solved) = 0;
    virtual bool IsSolved() const = 0;
    virtual void ShowStageBackground(int32_t stage) = 0;
    virtual void PlayMysteryIntro(int32_t doneCommand, bool longIntro) = 0;
    virtual void SetClueCounter(int32_t total, int32_t found) = 0;
    // Sends the application to another module (the island when no mystery is left).
    virtual void GoToModule(int32_t moduleId) = 0;
    // The mystery made last on this host and still alive, or null: a mystery being loaded is
    // current (its picker and results read it) before the pane keeps it.
    virtual CCMystery *GetCurrentMystery() const = 0;
    virtual void SetCurrentMystery(CCMystery *mystery) = 0;
};
