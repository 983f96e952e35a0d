/*
 * Carries the colour maps, character count and command of a link inside a text. The link state
 * selects which map GetCharMap hands out, so a press or release changes the look only once
 * SetPressed has had the box redraw. NotePress records the time separately from SetPressed, and
 * the release uses it to hold the pressed look for a minimum time. Activate is independent of both
 * and just posts the command. Read and Write are counterparts and must keep the same field order.
 */
#include "text/EmbedHyperLink.h"

#include "framework/core/XCmdTarget.h"
#include "framework/core/XPostedCmd.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/display/XLayerPane.h"
#include "platform/Clock.h"
#include "platform/Host.h"
#include "text/CTextBox.h"
#include "text/CTextBuffer.h"
#include "text/CTextScanner.h"

#include <cstdlib>
#include <string>

namespace {

const uint32_t kLinkKind = MakeFourCharCode("link");

// Reads the half-open range [from, to). Parsing stops at the first character that is no digit, and
// a range without a number gives 0.
int32_t LeadingNumber(const CTextBuffer &text, int32_t from, int32_t to) {
    std::string digits(text.GetChars() + from, static_cast<size_t>(std::max(to - from, 0)));
    return static_cast<int32_t>(std::strtol(digits.c_str(), nullptr, 10));
}

// Pairs "k=v,k=v" into the map; a key runs to the next "=", a value to the next "," or the end.
void ReadPairs(const CTextBuffer &section, CTextCharMap &map) {
    const int32_t length = section.GetLength();
    int32_t at = 0;
    while (at < length) {
        int32_t equals = at;
        while (equals < length && section.GetAt(equals) != '=') {
            ++equals;
        }
        // A tail without "=" is dropped, and the pairs already stored stay.
        if (equals >= length) {
            break;
        }
        int32_t comma = equals + 1;
        while (comma < length && section.GetAt(comma) != ',') {
            ++comma;
        }
        // In "5=12,7=200" the first pass finds equals at 1 and comma at 4, stores 5 as 12 and goes
        // on at 5; the second stores 7 as 200.
        const auto key = static_cast<int16_t>(LeadingNumber(section, at, equals));
        const auto value = static_cast<int16_t>(LeadingNumber(section, equals + 1, comma));
        map.Set(static_cast<uint8_t>(key), static_cast<uint8_t>(value));
        at = comma + 1;
    }
}

// The token's text after its first "=" (all of it when it has none).
CTextBuffer AfterEquals(const CTextBuffer &token) {
    for (int32_t i = 0; i < token.GetLength(); ++i) {
        if (token.GetAt(i) == '=') {
            return CTextBuffer(token, i + 1, token.GetLength() - i - 1);
        }
    }
    return token;
}

void WriteMap(CTextBuffer &out, const CTextCharMap &map) {
    std::string s = "(";
    for (int32_t i = 0; i < map.GetCount(); ++i) {
        s += std::to_string(map.GetKeyAt(i)) + "=" + std::to_string(map.GetValueAt(i)) + ",";
    }
    // Drops the comma after the last pair. An empty map has only the bracket, which must stay, and
    // is written as "()".
    if (s.size() > 1) {
        s.pop_back();
    }
    s += ")";
    out += s.c_str();
}

} // namespace

EmbedHyperLink::EmbedHyperLink() {
    // The base would leave -1 here and 1 in the other constructor, so both constructors set the
    // link's number themselves.
    SetKindNumber(2);
}

EmbedHyperLink::EmbedHyperLink(uint32_t command, int32_t charCount, const CTextCharMap &linkMap,
                               const CTextCharMap &clickedMap, int32_t underline)
    : EmbedObj(kLinkKind, 0, 0), command_(command), linkMap_(linkMap), clickedMap_(clickedMap),
      underline_(underline) {
    SetKindNumber(2);
    SetCharCount(charCount);
    // The maps were copied in with whatever underline they had, so the link's own setting is put
    // on them here. enabled_ stays 1 in this constructor, even for an empty link map.
    SetUnderlineOnMaps();
}

void EmbedHyperLink::SetUnderlineOnMaps() {
    linkMap_.SetUnderline(underline_);
    clickedMap_.SetUnderline(underline_);
}

void EmbedHyperLink::Read(const CTextBuffer &content, int32_t &position) {
    EmbedObj::Read(content, position);
    CTextBuffer copy(content);
    CTextScanner scanner(&copy, nullptr, 0);
    CTextBuffer section;
    // Old pairs must go first, since ReadPairs only adds to a map. The second section is looked
    // for only when the first was found.
    linkMap_.Clear();
    clickedMap_.Clear();
    if (scanner.ReadSection(position, '(', ')', section, 1, 0, 0, 0) != 0) {
        ReadPairs(section, linkMap_);
        section = "";
        if (scanner.ReadSection(position, '(', ')', section, 1, 0, 0, 0) != 0) {
            ReadPairs(section, clickedMap_);
        }
    }
    CTextBuffer token;
    // These defaults replace the old values when the tokens are missing, so a short markup yields
    // count 0 and command 0.
    int32_t count = 0;
    uint32_t command = 0;
    if (scanner.ReadToken(position, token, 255, 1, 0) != 0) {
        const CTextBuffer number = AfterEquals(token);
        count = LeadingNumber(number, 0, number.GetLength());
        token = "";
        if (scanner.ReadToken(position, token, 255, 1, 0) != 0) {
            const CTextBuffer value = AfterEquals(token);
            // Parsed as unsigned like command_, so 4000000000 is kept even where long has 32 bits.
            command = static_cast<uint32_t>(std::strtoul(
                std::string(value.GetChars(), static_cast<size_t>(value.GetLength())).c_str(),
                nullptr, 10));
        }
    }
    SetCharCount(count);
    command_ = command;
    // The link map alone decides this; a clicked map without one is never shown.
    enabled_ = linkMap_.GetCount() > 0 ? 1 : 0;
    // The markup carries no underline setting, so the refilled maps take the object's current one.
    SetUnderlineOnMaps();
}

void EmbedHyperLink::Write(CTextBuffer &out) const {
    EmbedObj::Write(out);
    out += "LinkMap";
    WriteMap(out, linkMap_);
    out += " ClickedOnMap";
    WriteMap(out, clickedMap_);
    out += (" Chars=" + std::to_string(GetCharCount()) + " XCmdID=" + std::to_string(command_))
               .c_str();
}

const CTextCharMap *EmbedHyperLink::GetCharMap() const {
    if (enabled_ == 0) {
        return nullptr;
    }
    return pressed_ == 0 ? &linkMap_ : &clickedMap_;
}

void EmbedHyperLink::NotePress() {
    // Clearing the top bit keeps the time from being negative, which leaves -1 free to mean that
    // no press is noted.
    pressTime_ = static_cast<int32_t>(platform::TickCount() & 0x7FFFFFFF);
}

int16_t EmbedHyperLink::SetPressed(CTextBox *box, bool pressed) {
    const int16_t previous = pressed_;
    if (enabled_ == 0) {
        return previous;
    }
    // Only a real change of state goes on to the redraw; pressing twice or releasing twice returns
    // early.
    if (pressed && pressed_ == 0) {
        pressed_ = 1;
    } else if (!pressed && pressed_ == 1) {
        pressed_ = 0;
        if (pressTime_ != -1) {
            const auto now = static_cast<int32_t>(platform::TickCount() & 0x7FFFFFFF);
            const int32_t held = now - pressTime_;
            // Pressed at 1000 and released at 1050 gives 50 held, so the call blocks for another
            // 83 ms. If the masked clock wrapped in between, held is negative and there is no
            // wait.
            if (held >= 0 && static_cast<uint32_t>(held) < kPressedMs) {
                // Show the pressed look long enough to be seen (the clock moves on while held).
                pressed_ = 1;
                platform::WaitMs(kPressedMs - static_cast<uint32_t>(held));
                pressed_ = 0;
            }
            // Each noted press counts for one release; without a new NotePress the next release
            // does not wait.
            pressTime_ = -1;
        }
    } else {
        return previous;
    }
    // The redraw comes after the state is final, because the text takes its colours from
    // GetCharMap. Without a box only the state changes.
    if (box != nullptr) {
        box->RedrawAll();
        box->Invalidate(true);
        if (XAnimationLayer *layer = box->GetLayer()) {
            if (XLayerPane *pane = layer->GetPane()) {
                pane->Update();
            }
        }
    }
    return previous;
}

void EmbedHyperLink::Activate() {
    PostCommand(XCmdTarget::GetCurrentTarget(), static_cast<int32_t>(command_));
}
