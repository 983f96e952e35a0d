#include "companions/register/RegisterMessages.h"

#include <cstdio>
#include <mutex>

namespace reg {

namespace {

struct Entry {
    uint32_t id;
    const char *text;
};

constexpr Entry kStrings[] = {
    {kStrFailedToOpenFile,
     "Failed to open file %1. \nPlease reinstall the software and try registering again.\n"},
    {kStrFailedToLoadFile,
     "Failed to load file.   Please reinstall the software and try registering again.\n"},
    {kStrFailedToCreateFile,
     "Failed to open file %1.\n Please reinstall the software and try registering again.\n"},
    {kStrFailedToSaveFile, "Failed to save file."},
    {kStrAppTitle, "Tovane Online Registration"},
};

std::mutex gMutex;
MessageHandler gHandler;

} // namespace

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
    const size_t at = text.find("%1");
    if (at != std::string::npos) {
        text.replace(at, 2, argument);
    }
    return text;
}

void ShowRegisterMessage(const std::string &text) {
    MessageHandler handler;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        handler = gHandler;
    }
    if (handler) {
        handler(text);
    } else {
        std::fprintf(stderr, "register: %s\n", text.c_str());
    }
}

MessageHandler SetRegisterMessageHandler(MessageHandler handler) {
    std::lock_guard<std::mutex> lock(gMutex);
    MessageHandler previous = std::move(gHandler);
    gHandler = std::move(handler);
    return previous;
}

} // namespace reg
