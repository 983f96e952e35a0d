/*
 * Holds register's texts in one table and passes finished messages to an exchangeable handler.
 * Callers fetch a text by id, with FormatRegisterString filling in a name where the text has a
 * place for one, and hand the result to ShowRegisterMessage. The handler is the one piece of state
 * that changes, and each access to it is made under gMutex.
 */
#include "companions/register/RegisterMessages.h"

#include "companions/register/WizardStrings.h"

#include <cstdio>
#include <mutex>

namespace reg {

namespace {

// One row of the table. The text is a string literal, so it lives as long as the program.
struct Entry {
    uint32_t id;
    const char *text;
};

// The rows are searched by id, so their order is free; if an id stood here twice, the first row
// would win. "%1" is filled by FormatRegisterString, but the "0x%x" of kStrResultUnknown is left
// for the caller to format.
constexpr Entry kStrings[] = {
    // The wizard's texts (WizardStrings.h).
    {kStrWizardCaption, "Wizard"},
    {kStrNeedFirstName, "Before continuing to the next screen, you must provide your First name."},
    {kStrNeedLastName, "Before continuing to the next screen, you must provide your Last name."},
    {kStrNeedHomeAddress,
     "Before continuing to the next screen, you must provide your Home address."},
    {kStrNeedCity, "Before continuing to the next screen, you must provide your City."},
    {kStrNeedState,
     "Before continuing to the next screen, you must provide your State or Province."},
    {kStrNeedZip,
     "Before continuing to the next screen, you must provide your ZIP or Postal code."},
    {kStrNeedSchoolAddress,
     "Before continuing to the next screen, you must provide your School address."},
    {kStrNeedEMail, "Before continuing to the next screen, you must provide your E-Mail address "
                    "if you would like to receive Tovane updates via E-Mail."},
    {kStrRegisteringTitles,
     "You are registering %1.  You can also register additional Tovane programs that you own.  "
     "Select any of the products below that you would like to register now."},
    {kStrFailedToOpenFile,
     "Failed to open file %1. \nPlease reinstall the software and try registering again.\n"},
    {kStrFailedToLoadFile,
     "Failed to load file.   Please reinstall the software and try registering again.\n"},
    {kStrFailedToCreateFile,
     "Failed to open file %1.\n Please reinstall the software and try registering again.\n"},
    {kStrFailedToSaveFile, "Failed to save file."},
    {kStrFailedToCopy, "Failed trying to copy %1."},
    {kStrRestartNow,
     "To complete the installation, you need to restart Windows.\nWould you like to do that now?"},
    {kStrFloppyError, "A floppy disk was detected in drive A: and not removed.\n\nYour computer "
                      "will not be restarted!"},
    {kStrFloppyWarning, "A floppy disk was detected in drive A: and not removed.\n\nYour "
                        "computer will not be restarted!"},
    {kStrError, "Error"},
    {kStrWarning, "Warning"},
    {kStrAppTitle, "Tovane Online Registration"},
    {kStrNoDefaultPrinter,
     "There is no default printer installed.  If you plan to print your\nonline registration, "
     "you can choose a printer or print it to a PDF file\nwhen you print.\n\nDo you want to "
     "continue with your online registration?"},
    {kStrResultCancelled, "The registration process was cancelled.  Please try again."},
    {kStrResultAlreadyRegistered, "You have already registered. Thank you."},
    {kStrResultSuccess,
     "Registration was a Success.  Thank you for registering your Tovane product."},
    {kStrResultNoModem,
     "No modem was found on your system.  Please make sure the modem is properly installed on "
     "your system and try again.\n"},
    {kStrResultNoDialTone,
     "The modem does not detect a dial tone.  Please make sure the modem is properly connected "
     "to the telephone wall outlet and try again."},
    {kStrResultFailed, "Registration failed.  Please try again later."},
    {kStrResultNoIniFile, "Initialization (.ini) file not found. Please reinstall the software "
                          "\nand try registering again."},
    {kStrResultNotInitialised, "Initialization Process (INIT) not called."},
    {kStrResultSuccessViaInternet, "Success - via Internet."},
    {kStrResultUnknown, "Unknown Error: 0x%x.  Please try again.  If you encounter repeat fails, "
                        "please contact your modem's manufacturer."},
};

// Guards gHandler, and is held just while the handler is copied or exchanged.
std::mutex gMutex;
MessageHandler gHandler;

} // namespace

// The view points into a literal of the table, so the caller may keep it without copying.
std::string_view RegisterString(uint32_t id) {
    for (const Entry &entry : kStrings) {
        if (entry.id == id) {
            return entry.text;
        }
    }
    return {};
}

std::string FormatRegisterString(uint32_t id, std::string_view argument) {
    std::string text(RegisterString(id));
    // The first "%1" is replaced, once, so a "%1" inside the argument stays as it is. With
    // kStrFailedToCopy and "pipeline.32" the result is "Failed trying to copy pipeline.32." A text
    // without the mark comes back unchanged, and an unknown id gives an empty string.
    const size_t at = text.find("%1");
    if (at != std::string::npos) {
        text.replace(at, 2, argument);
    }
    return text;
}

void ShowRegisterMessage(const std::string &text) {
    // The handler is copied under the lock and called after it is released. A handler that shows
    // another message or installs a new handler would otherwise lock gMutex a second time and
    // hang. The copy also stays usable if another thread exchanges the handler meanwhile.
    MessageHandler handler;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        handler = gHandler;
    }
    if (handler) {
        handler(text);
    } else {
        // The text is passed as an argument, not as the format, so a percent sign in it prints as
        // itself.
        std::fprintf(stderr, "register: %s\n", text.c_str());
    }
}

MessageHandler SetRegisterMessageHandler(MessageHandler handler) {
    std::lock_guard<std::mutex> lock(gMutex);
    // The old handler is moved out before the new one goes in, both under one lock, so the caller
    // gets exactly the handler it displaced and can put it back later.
    MessageHandler previous = std::move(gHandler);
    gHandler = std::move(handler);
    return previous;
}

} // namespace reg
