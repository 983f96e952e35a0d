#pragma once
// CAttrSpecifier: the attribute picker, the upper right panel of Clue Central where the child
// describes the suspect. One row per attribute of the mystery (up to five): the attribute's
// name and a value button (CCAttrButton). The search button sends the chosen values to the
// results display. Rows the mystery does not use are covered by plates.
//
// A press anywhere in a row (its name included) turns that row's button.

#include "activities/cluecentral/search/MAttrPicker.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XCmdTarget.h"
#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"
#include "framework/core/XString.h"
#include "framework/display/XSpriteAnimation.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CCAttrButton;
class CTextBox;
class FWButton;
class MCluePane;
class TSequenceAnimation;

class CAttrSpecifier : public XCmdTarget, public XSpriteAnimation, public MAttrPicker {
public:
    static constexpr int32_t kSearch = MakeFourCharCode("Srch");
    static constexpr int32_t kIntroDone = MakeFourCharCode("CAMC");
    static constexpr int32_t kIntro = 710001;
    static constexpr int32_t kPanelPicture = 700006;
    static constexpr int32_t kPlateSprite = 700057;
    static constexpr int32_t kAllTextId = 740101;
    static constexpr int32_t kRowTip = 740006;
    static constexpr int32_t kSearchTip = 740008;
    static constexpr int32_t kLabelFont = 700035;
    static constexpr int32_t kRows = 5;
    static constexpr std::array<XPoint, kRows> kRowPoints = {
        XPoint(459, 36), XPoint(458, 69), XPoint(458, 104), XPoint(458, 139), XPoint(459, 174)};

    // On `pane` (may be null, not owned), which outlives the picker.
    CAttrSpecifier(XAnimationLayer *layer, MSearchResults *display, bool intro, MCluePane *pane);
    ~CAttrSpecifier() override;
    CAttrSpecifier(const CAttrSpecifier &) = delete;
    CAttrSpecifier &operator=(const CAttrSpecifier &) = delete;

    int HandleCommand(int32_t command, XCmdTarget *sender) override;

    // MAttrPicker
    void Show(bool stageBackground) override;
    void RemovePanelPicture() override;
    void DimSearchButton() override;
    void RevealAnswer(MSearchResults *display) override;
    void RunSearch(bool animate) override;
    void SetDisplay(MSearchResults *display) override;
    void HiliteAnswerButtons() override;
    void UnhiliteAnswerButtons() override;
    void HiliteAllButtons() override;
    void UnhiliteAllButtons() override;
    int32_t CountAnswerValues() override;
    bool HandleMouseDown(const XEvent &event) override;

    // Normal again after a value changed, unless the mystery is solved.
    void EnableSearchButton() override;
    // Attribute and value of each button in row order; value 0 restricts nothing.
    std::vector<int32_t> BuildCriteria() const;

    const std::vector<std::unique_ptr<CCAttrButton>> &GetButtons() const { return buttons_; }
    const std::vector<std::unique_ptr<CTextBox>> &GetLabels() const { return labels_; }
    const std::vector<XRect> &GetRowRects() const { return rowRects_; }
    FWButton *GetSearchButton() const { return searchButton_.get(); }
    XSpriteAnimation *GetPlate(int32_t row) const {
        return row == 4 ? plate4_.get() : row == 5 ? plate5_.get() : nullptr;
    }
    const XString &GetAllText() const { return allText_; }

private:
    void BuildButtons();
    std::unique_ptr<CCAttrButton> MakeAttrButton(int32_t attribute, const XPoint &point,
                                                 int32_t row, const std::vector<int32_t> &offered,
                                                 int32_t answerValue);

    std::vector<std::unique_ptr<CCAttrButton>> buttons_;
    std::vector<std::unique_ptr<CTextBox>> labels_;
    std::vector<XRect> rowRects_;
    std::unique_ptr<FWButton> searchButton_;
    MSearchResults *display_;
    MCluePane *pane_;
    XString allText_;
    std::unique_ptr<XSpriteAnimation> plate4_;
    std::unique_ptr<XSpriteAnimation> plate5_;
    std::unique_ptr<TSequenceAnimation> intro_;
};
