#pragma once
// EmbedHyperLink ("link"): stands just before the characters it covers and takes no room. It
// recolours and underlines them through its link map, shows its clicked map while pressed, and
// posts its command to the current command target when the child clicks on them. A link whose
// link map is empty never changes its look but still posts its command.
//
// Markup: "link LinkMap(k=v,...) ClickedOnMap(k=v,...) Chars=n XCmdID=c"; only the order
// counts, the words are ignored. Keys and values are stored as bytes (300 becomes 44).

#include "text/CTextCharMap.h"
#include "text/EmbedObj.h"

class CTextBox;

class EmbedHyperLink : public EmbedObj {
public:
    // How long a press keeps its pressed look at least.
    static constexpr uint32_t kPressedMs = 133;

    // The reader's empty object.
    EmbedHyperLink();
    EmbedHyperLink(uint32_t command, int32_t charCount, const CTextCharMap &linkMap,
                   const CTextCharMap &clickedMap, int32_t underline);
    ~EmbedHyperLink() override = default;

    void Read(const CTextBuffer &content, int32_t &position) override;
    void Write(CTextBuffer &out) const override;
    const CTextCharMap *GetCharMap() const override;

    // Returns the previous state. Releasing within 133 ms of the press waits out the rest first.
    virtual int16_t SetPressed(CTextBox *box, bool pressed);
    // Posts the command to the current command target.
    virtual void Activate();
    virtual uint32_t GetCommand() const { return command_; }

    int16_t GetPressedState() const { return pressed_; }
    bool IsEnabled() const { return enabled_ != 0; }
    const CTextCharMap &GetLinkMap() const { return linkMap_; }
    const CTextCharMap &GetClickedMap() const { return clickedMap_; }
    void NotePress();
    int32_t GetPressTime() const { return pressTime_; }

private:
    void SetUnderlineOnMaps();

    uint32_t command_ = 0;
    int16_t pressed_ = 0;
    CTextCharMap linkMap_;
    CTextCharMap clickedMap_;
    int32_t enabled_ = 1;
    int32_t underline_ = 1;
    int32_t pressTime_ = -1;
};
