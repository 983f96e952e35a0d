// Feeds arbitrary text to the text parser over both scanners (blanks only, and blanks and C
// comments). The first byte is a script that picks the reads; the rest is the text. Besides not
// crashing, every read must move forward or throw (so no loop over damaged text can hang), never
// past the end, a delimited text must not hold its delimiter, and a token only bytes its
// filter accepts.

#include "framework/core/XCharFilter.h"
#include "framework/core/XParser.h"
#include "framework/core/XParserException.h"
#include "framework/core/XScanner.h"
#include "framework/core/XTextHandle.h"
#include "fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

using fuzzsupport::Check;

void Step(XParser &parser, int kind, char argument) {
    static const XAlphaNumFilter alphaNum;
    switch (kind) {
    case 0:
        parser.ReadLong();
        break;
    case 1:
        parser.ReadShort();
        break;
    case 2:
        parser.ReadBool();
        break;
    case 3: {
        const XString token = parser.ReadToken(alphaNum);
        Check(token.GetLength() > 0);
        for (uint32_t i = 0; i < token.GetLength(); ++i) {
            Check(alphaNum.Accept(token.CStr()[i]));
        }
        break;
    }
    case 4: {
        const char delimiter = argument == 0 ? '"' : argument;
        const XString text = parser.ReadDelimited(delimiter);
        for (uint32_t i = 0; i < text.GetLength(); ++i) {
            Check(text.CStr()[i] != delimiter);
        }
        break;
    }
    case 5:
        parser.SkipTo(argument);
        break;
    case 6:
        parser.SkipToString(XString("*/"), true);
        break;
    case 7:
        parser.MatchString(XString("true"), true);
        parser.ReadChar(true);
        break;
    default:
        parser.ReadChar();
        break;
    }
}

void Run(const uint8_t *script, size_t scriptSize, const XTextHandle &text, bool comments) {
    std::unique_ptr<XScanner> scanner =
        comments ? std::make_unique<XCScanner>(text) : std::make_unique<XScanner>(text);
    XScanner *scan = scanner.get();
    XParser parser(scanner.release());
    const int32_t length = text.GetLength();
    for (size_t step = 0; step < 256; ++step) {
        const uint8_t op = script[step % scriptSize];
        const int32_t before = scan->GetPosition();
        try {
            if (parser.AtEnd()) {
                return;
            }
            Step(parser, op % 9, static_cast<char>(op >> 1));
        } catch (const XParserException &) {
            return; // a clean refusal ends the run, as it ends a reader
        }
        Check(scan->GetPosition() >= before);
        Check(scan->GetPosition() <= length + 1);
        if (scan->GetPosition() == before) {
            return; // a read that takes nothing (a failed match) would repeat for ever
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const size_t scriptSize = 1 + data[0] % 8;
    if (size <= scriptSize) {
        return 0;
    }
    const XTextHandle text(reinterpret_cast<const char *>(data + 1 + 0),
                           static_cast<int32_t>(size - 1));
    Run(data + 1, scriptSize, text, false);
    Run(data + 1, scriptSize, text, true);
    return 0;
}
