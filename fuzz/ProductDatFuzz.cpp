// Feeds damaged Product.dat files to register's product-name reader, through the file as the
// dialog reads it. Besides not crashing: the name is text of the file's own tokens with no blank
// at either end, and a file that states the name it gave ("ProductName <name>;") gives it again.

#include "companions/register/CRegisterDlg.h"
#include "fuzz/FuzzCheck.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using fuzzsupport::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::string name = CRegisterDlg::ParseProductName(text);
    Check(name.size() <= text.size());
    Check(name.find('\0') == std::string::npos);
    if (!name.empty()) {
        Check(!std::isspace(static_cast<unsigned char>(name.front())));
        Check(!std::isspace(static_cast<unsigned char>(name.back())));
    }
    Check(CRegisterDlg::ParseProductName("ProductName " + name + ";") == name);
    return 0;
}
