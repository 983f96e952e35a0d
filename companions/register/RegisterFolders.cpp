/*
 * Works out register's paths from the data folder it was given and from the user's own folders.
 * The object keeps just the data folder; each path is put together when asked for, the longer ones
 * from the shorter. Files of the data set go through Inside, while the files in the user's folders
 * are named plainly.
 */
#include "companions/register/RegisterFolders.h"

#include "platform/FileSystem.h"
#include "platform/ProfileFile.h"
#include "platform/UserFolders.h"

#include <utility>

namespace {

constexpr size_t kMaxPathChars = 260;

// `name` inside `folder`, spelt as on disk when a file of that name exists in another case.
std::filesystem::path Inside(const std::filesystem::path &folder, const char *name) {
    return platform::ResolvePath((folder / name).string());
}

} // namespace

RegisterFolders::RegisterFolders(std::filesystem::path dataFolder)
    : dataFolder_(std::move(dataFolder)) {}

std::filesystem::path RegisterFolders::WindowsFolder() const {
    return platform::MakerConfigFolder();
}

std::filesystem::path RegisterFolders::TovaneIniPath() const {
    return WindowsFolder() / "Tovane.ini";
}

std::filesystem::path RegisterFolders::PipelineIniPath() const {
    return WindowsFolder() / "pipeline.ini";
}

std::filesystem::path RegisterFolders::RegisterFolder() const {
    return Inside(dataFolder_, "register");
}

// The folder is resolved first and the file inside it second, so either may be spelt in another
// case on disk.
std::filesystem::path RegisterFolders::RegisterDatPath() const {
    return Inside(RegisterFolder(), "register.dat");
}

std::filesystem::path RegisterFolders::PipelineSourcePath() const {
    return Inside(RegisterFolder(), "pipeline.32");
}

std::filesystem::path RegisterFolders::ProductDatPath() const {
    return Inside(dataFolder_, "Product.dat");
}

std::filesystem::path RegisterFolders::RegistrationDataFolder() const {
    // Tovane.ini is opened on each call, not once at construction. The empty default makes a
    // missing key and an empty one take the same way out.
    const std::string setting =
        platform::ProfileFile(TovaneIniPath())
            .GetString("Online Registration", "Register Path", "", kMaxPathChars);
    if (setting.empty()) {
        return RegisterFolder();
    }
    return platform::ResolvePath(setting);
}

std::filesystem::path RegisterFolders::RecordFolder() const {
    return platform::AppDataFolder("register");
}

std::filesystem::path RegisterFolders::RecordFilePath() const {
    return RecordFolder() / "pipedlg.dat";
}

RegistrationIniPaths RegisterFolders::IniPaths(const std::filesystem::path &dataFilePath) const {
    RegistrationIniPaths paths;
    paths.tovaneIni = TovaneIniPath();
    // This is register's own folder even when "Register Path" names another.
    paths.currentDir = RegisterFolder();
    paths.systemDir = WindowsFolder();
    paths.iniPath = PipelineIniPath();
    paths.regDataDir = RecordFolder();
    paths.regDataFile = dataFilePath;
    return paths;
}
