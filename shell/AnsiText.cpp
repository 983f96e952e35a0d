/*
 * Converts between Qt strings and 8-bit text through the platform's code page functions, with
 * UTF-32 in between.
 */
#include "shell/AnsiText.h"

#include "platform/Fonts.h"

#include <string>

QString QStringFromAnsi(const QByteArray &bytes) {
    std::u32string unicode;
    unicode.reserve(static_cast<size_t>(bytes.size()));
    for (const char byte : bytes) {
        // The cast keeps bytes from 0x80 up from turning negative where char is signed.
        unicode.push_back(platform::AnsiToUnicode(static_cast<uint8_t>(byte)));
    }
    return QString::fromUcs4(unicode.data(), static_cast<qsizetype>(unicode.size()));
}

QString QStringFromAnsi(const XString &text) {
    return QStringFromAnsi(QByteArray(text.CStr()));
}

XString AnsiFromQString(const QString &text) {
    return XString(platform::UnicodeTextToAnsi(text.toStdU32String()).c_str());
}

bool IsAnsiChar(char32_t c) {
    uint8_t byte = 0;
    return platform::UnicodeToAnsi(c, &byte);
}
