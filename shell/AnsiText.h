#pragma once
// Names and texts cross between Qt and the program in the Windows Western code page (1252),
// the one the program's 8-bit text is shown in.

#include "framework/core/XString.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The program's 8-bit text as Qt text.
QString QStringFromAnsi(const QByteArray &bytes);
QString QStringFromAnsi(const XString &text);
// Qt text as the program's; a character the code page lacks becomes "?", as the system's own
// conversion made it.
XString AnsiFromQString(const QString &text);
// True when the code page has the character (the character 0 excepted).
bool IsAnsiChar(char32_t c);
