#pragma once
// StadiumGuide: the guide of the machines over the Stadium pane. It shows a backdrop, the six
// page radios of one kind with a button to the other kind, the kind's picture, a read-aloud and
// a closing button, and the page picture of the radio chosen. The guide posts its first kind and
// first page to the pane as commands, so they come in the pane's order of commands.

#include <cstdint>
#include <memory>
#include <vector>

class FWButton;
class FWRadioGroup;
class FarwindPane;
class MStadiumGuidePane;
class StadiumActionQueue;
class StadiumModel;
class XSpriteAnimation;

class StadiumGuide {
public:
    StadiumGuide(FarwindPane &pane, StadiumModel &model, StadiumActionQueue &queue,
                 MStadiumGuidePane &owner);
    ~StadiumGuide();
    StadiumGuide(const StadiumGuide &) = delete;
    StadiumGuide &operator=(const StadiumGuide &) = delete;

    // The guide's commands (its kinds, pages, read-aloud and closing); false for any other.
    bool HandleCommand(int32_t command);
    void Open();
    void ShowKind(int32_t kind);
    // Page commands 16601, 16607 and 17701 to 17712; false for any other command.
    bool ShowPage(int32_t command);
    void Close();
    // The controls, pictures and backdrop.
    void Delete();

    XSpriteAnimation *GetBackdrop() const { return backdrop_.get(); }
    XSpriteAnimation *GetPagePicture() const { return pagePicture_.get(); }
    XSpriteAnimation *GetKindPicture() const { return kindPicture_.get(); }
    int32_t GetPageMedia() const { return pageMedia_; }
    // The guide's control of the command; null when it is not shown.
    FWButton *GetControl(int32_t command) const;

private:
    void DeleteControls();

    FarwindPane &pane_;
    StadiumModel &model_;
    StadiumActionQueue &queue_;
    MStadiumGuidePane &owner_;
    std::unique_ptr<XSpriteAnimation> backdrop_;
    std::vector<std::unique_ptr<FWButton>> controls_;
    std::unique_ptr<XSpriteAnimation> kindPicture_;
    std::unique_ptr<FWRadioGroup> radioGroup_;
    int32_t pageMedia_ = 0;
    std::unique_ptr<XSpriteAnimation> pagePicture_;
};
