/*
 * Checks how `--data` is taken out of a program's arguments and how the data folder is then
 * chosen: a non-empty name, else the variable, else the caller's default. The table test looks at
 * the parsed fields alone. The folder test holds a DataVariable around its calls, since the
 * environment is the whole process's and a value left behind would reach later tests.
 */
#include "platform/DataFolderOption.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// Sets or clears $HARROWMERE_DATA for one test and puts back what was there.
class DataVariable {
public:
    explicit DataVariable(const char *value) {
        if (const char *old = std::getenv(kName)) {
            // Copied, as the setenv or unsetenv below may invalidate the pointer getenv gave.
            saved_ = old;
        }
        if (value != nullptr) {
            setenv(kName, value, 1);
        } else {
            unsetenv(kName);
        }
    }
    ~DataVariable() {
        if (saved_) {
            setenv(kName, saved_->c_str(), 1);
        } else {
            unsetenv(kName);
        }
    }

private:
    static constexpr const char *kName = "HARROWMERE_DATA";
    // Empty when the variable was unset, which the destructor restores as unset, not as an empty
    // value.
    std::optional<std::string> saved_;
};

platform::DataFolderOption Parse(std::vector<const char *> arguments) {
    // Stands in as argv[0], which the parser leaves out of `rest`: {"x"} goes in as {"program",
    // "x"}.
    arguments.insert(arguments.begin(), "program");
    return platform::ParseDataFolderOption(static_cast<int>(arguments.size()), arguments.data());
}

} // namespace

TEST(DataFolderOptionTest, ReadsBothFormsAndKeepsTheRestInOrder) {
    struct Case {
        std::vector<const char *> arguments;
        bool given;
        std::string named;
        std::vector<std::string> rest;
    };
    const Case cases[] = {
        {{}, false, "", {}},
        {{"--data", "/d"}, true, "/d", {}},
        {{"--data=/d"}, true, "/d", {}},
        {{"--data="}, true, "", {}},
        {{"--data", "/a", "--data=/b"}, true, "/b", {}}, // the last counts
        {{"RebootTRUE", "--data", "/d", "x"}, true, "/d", {"RebootTRUE", "x"}},
        {{"--data"}, false, "", {"--data"}}, // nothing after it: no option
        {{"--datum", "-data=/d"}, false, "", {"--datum", "-data=/d"}},
    };
    for (const Case &c : cases) {
        const auto option = Parse(c.arguments);
        const std::string label = c.arguments.empty() ? "(none)" : c.arguments[0];
        EXPECT_EQ(option.given, c.given) << label;
        EXPECT_EQ(option.named, c.named) << label;
        EXPECT_EQ(option.rest, c.rest) << label;
    }
}

TEST(DataFolderOptionTest, FolderFallsBackToTheVariableThenTheDefault) {
    {
        const DataVariable variable("/env");
        EXPECT_EQ(Parse({"--data", "/d"}).Folder("/sample"), "/d");
        EXPECT_EQ(Parse({}).Folder("/sample"), "/env");
        EXPECT_EQ(Parse({"--data="}).Folder("/sample"), "/env");
    }
    // Null unsets the variable, "" sets it empty; both must give the default.
    for (const char *unset : {static_cast<const char *>(nullptr), ""}) {
        const DataVariable variable(unset);
        EXPECT_EQ(Parse({}).Folder("/sample"), "/sample");
    }
}
