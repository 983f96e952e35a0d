/*
 * Chooses the answer to a wrong word without touching the box: Check marks the word as wrong and
 * passes it to one of two methods, whose Reply the caller carries out. CheckPrefix depends on the
 * two texts alone. CheckLetters also depends on earlier calls, through the try and letter counters
 * it moves along.
 */
#include "activities/rebus/words/WordHints.h"

#include "game/FFarwindApp.h"

#include <algorithm>

WordHints::Reply WordHints::Check(const CTextBuffer &text, const CTextBuffer &answer,
                                  int32_t boardMode, const std::function<bool()> &showNextCaption,
                                  int16_t captionHints) {
    checkedWrong_ = 1;
    if (boardMode == kChallengeMode || gNonAmericanText != 0) {
        return CheckPrefix(text, answer);
    }
    return CheckLetters(text, answer, showNextCaption, captionHints);
}

WordHints::Reply WordHints::CheckPrefix(const CTextBuffer &text, const CTextBuffer &answer) {
    // For the answer "cat", typed "cart" agrees for 2 letters, so the reply keeps "ca" and adds
    // 't'. Typed "cats" agrees for all 3, so it is cut to "cat" and nothing is added.
    const int32_t shorter = std::min(text.GetLength(), answer.GetLength());
    int32_t agreed = 0;
    while (agreed < shorter && text.GetAt(agreed) == answer.GetAt(agreed)) {
        ++agreed;
    }
    Reply reply;
    reply.text = Reply::Text::kCutTyped;
    reply.count = agreed;
    if (agreed == answer.GetLength()) {
        reply.prompt = kTooLongPrompt;
    } else {
        reply.prompt = agreed == 0 ? kFirstLetterPrompt : kSomeLettersPrompt;
        reply.added = answer.GetAt(agreed);
    }
    return reply;
}

WordHints::Reply WordHints::CheckLetters(const CTextBuffer &text, const CTextBuffer &answer,
                                         const std::function<bool()> &showNextCaption,
                                         int16_t captionHints) {
    auto say = [](int32_t prompt) {
        Reply reply;
        reply.prompt = prompt;
        return reply;
    };
    auto give = [](int32_t letters, int32_t prompt) {
        Reply reply;
        reply.prompt = prompt;
        reply.text = Reply::Text::kAnswerLetters;
        reply.count = letters;
        return reply;
    };
    // tries_ stays 0 while captions can still be shown. The first failure sets it to 1 and falls
    // through, so the same check still gets a letter hint.
    if (tries_ == 0) {
        if (showNextCaption()) {
            Reply reply = say(captionHints == 0 ? kFirstCaptionPrompt : kLaterCaptionPrompt);
            reply.captionShown = true;
            return reply;
        }
        tries_ = 1;
    }
    const int32_t tl = text.GetLength();
    const int32_t al = answer.GetLength();
    if (tl == 0) {
        // Empty text has no letter to call wrong, so the first is given at once. The 2 also makes
        // a wrong first letter next time be given straight away.
        firstHints_ = 2;
        secondHints_ = 0;
        thirdHints_ = 0;
        return give(1, kFirstLetterPrompt);
    }
    const bool first = al > 0 && text.GetAt(0) == answer.GetAt(0);
    // Letters the answer lacks count as right: with a one-letter answer, second and third are both
    // true.
    const bool second = (tl > 1 && al > 1 && text.GetAt(1) == answer.GetAt(1)) || al == 1;
    const bool third = (tl > 2 && al > 2 && text.GetAt(2) == answer.GetAt(2)) || al <= 2;
    if (first && second && third) {
        return say(kLettersRightPrompt);
    }
    // Each letter is said wrong once (when typed) before it is given.
    Reply reply;
    if (!first) {
        reply = firstHints_ < 1 ? say(kFirstWrongPrompt) : give(1, kFirstLetterPrompt);
        ++firstHints_;
        // Clearing the later counters means those letters are said wrong again before they are
        // given.
        secondHints_ = 0;
        thirdHints_ = 0;
    } else if (!second) {
        reply = secondHints_ < 1 && tl > 1 ? say(kSecondWrongPrompt) : give(2, kTwoLettersPrompt);
        ++secondHints_;
        thirdHints_ = 0;
    } else {
        reply = thirdHints_ < 1 && tl > 2 ? say(kThirdWrongPrompt) : give(3, kThreeLettersPrompt);
        ++thirdHints_;
    }
    return reply;
}
