#pragma once
// WordHints: how a word box answers a wrong word. In play the hints are graded: the strip's
// captions first, then the first, second and third letter, each letter said wrong once before it
// is given; in challenge mode (and in the edition that always checks this way) the typed word is
// cut back to the letters that agree and the next right letter is added. The hints keep the try
// and letter-hint counters; the box they belong to changes its text and speaks the prompt.

#include "text/CTextBuffer.h"

#include <cstdint>
#include <functional>

class WordHints {
public:
    // Board modes a check is given.
    static constexpr int32_t kPlayMode = 1;
    static constexpr int32_t kChallengeMode = 2;
    // Spoken prompts.
    static constexpr int32_t kFirstCaptionPrompt = 520029;
    static constexpr int32_t kLaterCaptionPrompt = 520062;
    static constexpr int32_t kFirstLetterPrompt = 520030;
    static constexpr int32_t kSomeLettersPrompt = 520097;
    static constexpr int32_t kTooLongPrompt = 520102;
    static constexpr int32_t kLettersRightPrompt = 520050;
    static constexpr int32_t kFirstWrongPrompt = 520065;
    static constexpr int32_t kSecondWrongPrompt = 520070;
    static constexpr int32_t kTwoLettersPrompt = 520069;
    static constexpr int32_t kThirdWrongPrompt = 520096;
    static constexpr int32_t kThreeLettersPrompt = 520095;

    // What the box does with a wrong word: speak the prompt and, by the text change, keep its
    // text, cut it back (the first count typed characters, then the added letter when not 0) or
    // show the answer's first count letters. A caption hint is counted on the board.
    struct Reply {
        enum class Text { kKeep, kCutTyped, kAnswerLetters };
        int32_t prompt = 0;
        Text text = Text::kKeep;
        int32_t count = 0;
        char added = 0;
        bool captionShown = false;
    };

    // The hint for a wrong word; text and answer come case-folded. showNextCaption shows the
    // strip's next caption (false when none is left); captionHints is how many caption hints
    // the board has given, which picks the caption prompt.
    Reply Check(const CTextBuffer &text, const CTextBuffer &answer, int32_t boardMode,
                const std::function<bool()> &showNextCaption, int16_t captionHints);

    bool IsCheckedWrong() const { return checkedWrong_ != 0; }
    void ClearCheckedWrong() { checkedWrong_ = 0; }
    int16_t GetTries() const { return tries_; }
    // A snapshot brings the try count back.
    void SetTries(int16_t tries) { tries_ = tries; }
    int16_t GetFirstLetterHints() const { return firstHints_; }
    int16_t GetSecondLetterHints() const { return secondHints_; }
    int16_t GetThirdLetterHints() const { return thirdHints_; }

private:
    static Reply CheckPrefix(const CTextBuffer &text, const CTextBuffer &answer);
    Reply CheckLetters(const CTextBuffer &text, const CTextBuffer &answer,
                       const std::function<bool()> &showNextCaption, int16_t captionHints);

    int32_t checkedWrong_ = 0;
    int16_t tries_ = 0;
    int16_t firstHints_ = 0;
    int16_t secondHints_ = 0;
    int16_t thirdHints_ = 0;
};
