#pragma once
// MAttrPicker: what the pane and the mystery ask of the attribute picker (stage 2 onwards).

#include <cstdint>

class MSearchResults;
struct XEvent;

class MAttrPicker {
public:
    virtual ~MAttrPicker() = default;
    virtual void Show(bool show) = 0;
    virtual void RemovePanelPicture() = 0;
    virtual void DimSearchButton() = 0;
    // A row changed: the search button may be pressed again.
    virtual void EnableSearchButton() = 0;
    // Sets the rows to the mystery's answer, shown in the results display.
    virtual void RevealAnswer(MSearchResults *display) = 0;
    virtual void RunSearch(bool announce) = 0;
    virtual void SetDisplay(MSearchResults *display) = 0;
    virtual void HiliteAnswerButtons() = 0;
    virtual void UnhiliteAnswerButtons() = 0;
    virtual void HiliteAllButtons() = 0;
    virtual void UnhiliteAllButtons() = 0;
    virtual int32_t CountAnswerValues() = 0;
    // Whether the picker took the event.
    virtual bool HandleMouseDown(const XEvent &event) = 0;
};
