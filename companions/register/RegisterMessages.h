#pragma once
// register's texts and the one way its model tells the purchaser about a failure.
//
// The model never opens a window: it hands a finished message text to the handler the program
// installs (a message box titled with the application's title). Without a handler the text goes
// to stderr. Messages name files, never an answer: the answers are personal data and are not
// shown, logged or written anywhere but the registration's own files.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace reg {

// String ids of the texts the model shows.
inline constexpr uint32_t kStrFailedToOpenFile = 127; // names a file: "%1"
inline constexpr uint32_t kStrFailedToLoadFile = 128;
inline constexpr uint32_t kStrFailedToCreateFile = 129; // names a file: "%1"
inline constexpr uint32_t kStrFailedToSaveFile = 130;
inline constexpr uint32_t kStrFailedToCopy = 134; // names the source: "%1"
inline constexpr uint32_t kStrRestartNow = 135;
inline constexpr uint32_t kStrFloppyError = 136;
inline constexpr uint32_t kStrFloppyWarning = 137;
inline constexpr uint32_t kStrError = 138;   // a caption's ending
inline constexpr uint32_t kStrWarning = 139; // a caption's ending
inline constexpr uint32_t kStrAppTitle = 57344;
inline constexpr uint32_t kStrNoDefaultPrinter = 57345;
// The outcomes of a modem send, 57346 ... 57354, and the text of any other result code.
inline constexpr uint32_t kStrResultCancelled = 57346;
inline constexpr uint32_t kStrResultAlreadyRegistered = 57347;
inline constexpr uint32_t kStrResultSuccess = 57348;
inline constexpr uint32_t kStrResultNoModem = 57349;
inline constexpr uint32_t kStrResultNoDialTone = 57350;
inline constexpr uint32_t kStrResultFailed = 57351;
inline constexpr uint32_t kStrResultNoIniFile = 57352;
inline constexpr uint32_t kStrResultNotInitialised = 57353;
inline constexpr uint32_t kStrResultSuccessViaInternet = 57354;
inline constexpr uint32_t kStrResultUnknown = 57356; // "%x": the code in lower-case hexadecimal

// The text of string `id`; empty for an id the table does not hold.
std::string_view RegisterString(uint32_t id);

// The text of string `id` with "%1" replaced by `argument`.
std::string FormatRegisterString(uint32_t id, std::string_view argument);

using MessageHandler = std::function<void(const std::string &)>;

// Shows a message through the installed handler.
void ShowRegisterMessage(const std::string &text);

// Installs a handler (an empty one restores stderr) and answers the previous one.
MessageHandler SetRegisterMessageHandler(MessageHandler handler);

} // namespace reg
