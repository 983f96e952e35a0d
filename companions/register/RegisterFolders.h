#pragma once
// Where register finds and keeps its files, named once.
//
// The program was written for a machine where its own folder and the system's folder were both
// writable. Here its folder is part of the read-only data set, so what it writes moves to the
// user's folders:
//
//   RegisterFolder        <data>/register: register.dat, pipeline.32, the art picture (read only)
//   Product.dat           <data>/Product.dat, one level above RegisterFolder
//   the "Windows folder"  $XDG_CONFIG_HOME/Tovane: Tovane.ini and the modem library's
//                         pipeline.ini (PipelineIniPath)
//   the record folder     $XDG_DATA_HOME/Tovane/register: pipedlg.dat, which Tovane.ini's
//                         [System] "RegDataDir" names
//
// The data folder is the program's `--data DIR`, else $HARROWMERE_DATA, else the sample set;
// the program chooses it and hands it in. Names inside it are found whatever their case.

#include "companions/register/RegAnswers.h"

#include <filesystem>

class RegisterFolders {
public:
    explicit RegisterFolders(std::filesystem::path dataFolder);

    const std::filesystem::path &DataFolder() const { return dataFolder_; }

    // The folder that stands in for the system folder: Tovane.ini and pipeline.ini live here.
    std::filesystem::path WindowsFolder() const;
    std::filesystem::path TovaneIniPath() const;
    // The modem library's INI file, which start-up prepares from pipeline.32.
    std::filesystem::path PipelineIniPath() const;

    // register's own (read-only) folder and the files it ships with.
    std::filesystem::path RegisterFolder() const;
    std::filesystem::path RegisterDatPath() const;
    std::filesystem::path PipelineSourcePath() const; // pipeline.32
    std::filesystem::path ProductDatPath() const;

    // The registration data folder: Tovane.ini [Online Registration] "Register Path" when set,
    // else RegisterFolder. It holds the register.dat that names the art picture.
    std::filesystem::path RegistrationDataFolder() const;

    // Where the record file is written, and the file itself.
    std::filesystem::path RecordFolder() const;
    std::filesystem::path RecordFilePath() const;

    // The [System] paths of Tovane.ini; `dataFilePath` is the written record (empty when the
    // registration was printed).
    RegistrationIniPaths IniPaths(const std::filesystem::path &dataFilePath) const;

private:
    std::filesystem::path dataFolder_;
};
