#pragma once
// The transmission record: the answers as one line of TAB-separated 8-bit text, which the modem
// library sends to the registration service.
//
// The layout is fixed by the receiving service: 59 fields in a set order, then one product code
// per chosen title; every field, the last one too, is followed by exactly one TAB, and there is
// no line end. Nothing is quoted, so every answer has its control characters blanked and is
// turned into Latin-1 on the way in (RegText.h): a pasted TAB can't shift the fields after it.
//
// The record holds personal data. It is written only to the record file, which only its owner
// may read, and is never logged.

#include "companions/register/RegAnswers.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// Appends to `out` every decimal digit of `text`, in order; true when every character was one.
bool DigitsOnly(std::string_view text, std::string &out);

// The product code of a title from register.dat: [School Product Codes] for the school version,
// else [Consumer Product Codes], the title as key, 0 when it isn't listed. The value is kept to
// its low 16 bits, read as signed. A register.dat that can't be read shows string 127 naming it
// and gives 0.
int16_t LookupProductCode(const std::filesystem::path &registerDat, std::string_view title,
                          bool schoolVersion);

// The record of the answers, product codes looked up in `registerDat`.
std::string BuildRegistrationRecord(const RegAnswers &answers,
                                    const std::filesystem::path &registerDat);

// Writes the record to "pipedlg.dat" in `folder` (made when missing, for its owner only), whole
// or not at all, readable by its owner only. True with the file's path in `written`; false with
// a message naming the file in `error`, the earlier file (if any) untouched.
bool WriteRegistrationDataFile(std::string_view record, const std::filesystem::path &folder,
                               std::filesystem::path &written, std::string &error);
