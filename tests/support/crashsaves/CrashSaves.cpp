// crash_saves: runs the crash harness (tests/support/CrashHarness.h) over one save of the
// program. `crash_saves --list` names the saves; `crash_saves NAME WORK` kills that save at
// every point, with named and with unnamed temporaries, in the folder WORK, prints what it
// found and exits 0 only when every kill left the old or the new files and at least
// kMinKillPoints kills were made in all.
//
// A new save format is one more entry in Saves().

#include "activities/airshow/engine/AGameCommand.h"
#include "activities/airshow/engine/AGameCommandList.h"
#include "activities/airshow/files/ShowFile.h"
#include "activities/rebus/board/RebusBoard.h"
#include "activities/rebus/board/RebusBoardPrinter.h"
#include "activities/rebus/board/RestrainedTextBox.h"
#include "activities/rebus/media/MediaPlayer.h"
#include "activities/rebus/stickers/StickerFiles.h"
#include "activities/services/files/SavedWorkHeader.h"
#include "activities/stadium/machines/StadiumAutomata.h"
#include "activities/stadium/dialogs/StadiumSetUpFile.h"
#include "companions/register/RegAnswers.h"
#include "companions/register/RegistrationRecord.h"
#include "framework/core/CIniFile.h"
#include "framework/core/CUserPrefs.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XLockable.h"
#include "framework/core/XOutFileStream.h"
#include "framework/core/XPrefs.h"
#include "framework/media/XPixelMap.h"
#include "framework/media/XPrinter.h"
#include "framework/media/XPrinterDrawer.h"
#include "platform/AtomicFile.h"
#include "platform/MachineStore.h"
#include "platform/ProfileFile.h"
#include "platform/UserFolders.h"
#include "platform/qt/QtPrintBackend.h"
#include "tests/support/CrashHarness.h"
#include "text/CTextBuffer.h"
#include "tools/orbexport/ImageExport.h"

#include <QGuiApplication>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::CrashSave;

constexpr uint32_t kSpecialSection = 30013; // "Special"
constexpr uint32_t kBlobKey = 30019;        // "XScreenPrinter Banding Steps"

// A text of `count` characters that changes with `seed`.
std::string Text(size_t count, char seed) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text += static_cast<char>('a' + (i * 7 + static_cast<size_t>(seed)) % 26);
    }
    return text;
}

// The game's folders inside `folder`, and its identity.
void GameFolders(const fs::path &folder) {
    platform::SetUserFoldersRootForTesting(folder);
    XPrefs::SetRegistryKey("Tovane");
    XPrefs::SetAppTitle("Harrowmere");
}

// As above with the kid tracker started: the guest is the current child.
void GameWithChild(const fs::path &folder) {
    GameFolders(folder);
    CreateKidTracker(1);
}

// The next start as far as the settings go.
void SettingsStart(const fs::path &folder) {
    GameFolders(folder);
    XPrefs::RemoveSaveLeftovers();
}

// The game's next start: the settings' leftovers go, and the kid tracker sweeps each child's
// folder as it finds it.
void GameStart(const fs::path &folder) {
    GameFolders(folder);
    XPrefs::RemoveSaveLeftovers();
    CreateKidTracker(1);
}

// A child's INI with every grow-slide value set, so the file is of a real size.
void ChildSettings(const fs::path &) {
    CUserPrefs prefs(&GetUserPrefs());
    prefs.SetAllowGrowSlides(1);
    prefs.SetRememberProgress(1);
    for (int32_t activity : {CUserPrefs::kRebus, CUserPrefs::kAirShow, CUserPrefs::kStadium}) {
        prefs.SetTotalPassed(activity, static_cast<int16_t>(10 + activity));
        prefs.SetPercentPassed(activity, static_cast<int16_t>(50 + activity));
        prefs.SetListPosition(activity, static_cast<int16_t>(3 + activity));
    }
    prefs.SetStadiumLevel(4);
    prefs.SetRebusLevel(5);
    prefs.SetAirshowLevel(6);
    prefs.SetClueCentralLevel(7);
}

fs::path KidIni() {
    return fs::path(GetKidTracker()->GetCurrentUserFolder().GetPath().CStr()) / "TOVNKID.INI";
}

RegAnswers Answers(char seed) {
    RegAnswers a;
    a.FirstName = "Ada" + Text(12, seed);
    a.LastName = "Lind" + Text(14, seed);
    a.Address1 = Text(40, seed);
    a.Address2 = Text(30, seed);
    a.City = "Harrow" + Text(10, seed);
    a.State = "WA";
    a.Zip = "98101";
    a.AreaCode = "206";
    a.Phone = "5550100";
    a.EMail = Text(20, seed) + "@example.org";
    a.Child1 = Text(10, seed);
    a.Child2 = Text(11, seed);
    a.ProductName = "Harrowmere";
    return a;
}

RegistrationIniPaths IniPaths(const fs::path &folder) {
    RegistrationIniPaths paths;
    paths.tovaneIni = folder / "Tovane.ini";
    paths.currentDir = folder / "register";
    paths.systemDir = folder;
    paths.iniPath = folder / "pipeline.ini";
    paths.regDataDir = folder / "record";
    paths.regDataFile = folder / "record/pipedlg.dat";
    return paths;
}

void SaveAnswers(const fs::path &folder, char seed) {
    std::string error;
    if (!SaveRegistrationIni(Answers(seed), IniPaths(folder), error)) {
        throw std::runtime_error(error);
    }
}

void SaveRecord(const fs::path &folder, char seed) {
    fs::path written;
    std::string error;
    const std::string record = BuildRegistrationRecord(Answers(seed), folder / "none.dat");
    if (!WriteRegistrationDataFile(record, folder / "record", written, error)) {
        throw std::runtime_error(error);
    }
}

// What register does with its folders at start.
void RegisterStart(const fs::path &folder) {
    platform::RemoveAtomicLeftovers(folder);
    platform::RemoveAtomicLeftovers(folder / "record");
}

void ExportFrame(const fs::path &folder, uint8_t seed) {
    orbexport::ExportedImage image;
    image.width = 48;
    image.height = 40;
    uint32_t state = seed * 2654435761u + 1;
    for (int32_t i = 0; i < image.width * image.height; ++i) {
        state = state * 1103515245u + 12345u;
        image.pixels.push_back(static_cast<uint8_t>(state >> 24));
    }
    for (size_t i = 0; i < image.colors.size(); ++i) {
        image.colors[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                           static_cast<uint8_t>(i * 3)};
    }
    orbexport::WritePng(image, (folder / "frame0001.png").string());
}

// A sticker of `count` frames, and a sticker list cache of `count` names.
void SaveSticker(const fs::path &folder, int32_t count) {
    MediaPlayer player(nullptr, 0, 0, false, nullptr);
    player.SetItems(std::vector<int32_t>(static_cast<size_t>(count), 530001),
                    std::vector<XPixelMap *>(static_cast<size_t>(count), nullptr), 0, 100, false);
    StickerFiles::WriteStickerFile(XFileSpec(XString((folder / "1.stk").c_str())), player);
}
void SaveStickerCache(const fs::path &folder, int32_t count) {
    std::vector<XFileSpec> files;
    for (int32_t i = 0; i < count; ++i) {
        files.emplace_back(XString((folder / (std::to_string(99999999 - i) + ".stk")).c_str()));
    }
    StickerFiles::WriteCacheFile(XFileSpec(XString((folder / "Stickers.cache").c_str())), files);
}

// A saved work's stream, its header written as the save dialog writes it.
std::unique_ptr<XOutFileStream> WorkStream(const fs::path &file, uint32_t type,
                                           std::shared_ptr<XPixelMap> thumbnail) {
    auto out = std::make_unique<XOutFileStream>(XFileSpec(XString(file.c_str())), type,
                                                MakeFourCharCode("FrWd"), false);
    SFileInfo info;
    info.thumbnail = std::move(thumbnail);
    info.title = XString(file.stem().c_str());
    WriteFileInfo(*out, info);
    return out;
}

// A rebus board with an answer line of `count` words (a process without the game's pictures
// makes no boxes).
void FillRebusBoard(RebusBoard &board, int32_t count) {
    std::string answer;
    for (int32_t i = 0; i < count; ++i) {
        answer += Text(static_cast<size_t>(4 + i % 5), static_cast<char>('a' + i)) + " ";
    }
    board.GetAnswerLine()->SetText(CTextBuffer(answer.c_str()));
}

// A rebus board file, as the board writes it after the save dialog's header.
void SaveRebusBoard(const fs::path &folder, int32_t count) {
    RebusBoard board(nullptr, kRebusPlayMode, nullptr);
    FillRebusBoard(board, count);
    const auto out = WorkStream(folder / "Rebus.reb", MakeFourCharCode("RebF"),
                                RebusBoardPrinter(board.GetBoxes()).MakeThumbnail());
    board.Write(*out);
    out->Close();
}

// A solved board saved with its challenge copy, in the order the board saves them: both
// streams get their header, then the child's board is written and closed, then the copy.
void SaveRebusWithChallengeCopy(const fs::path &folder, int32_t count) {
    RebusBoard board(nullptr, kRebusPlayMode, nullptr);
    FillRebusBoard(board, count);
    const std::shared_ptr<XPixelMap> thumbnail =
        RebusBoardPrinter(board.GetBoxes()).MakeThumbnail();
    fs::create_directories(folder / "Challenges");
    const auto body = WorkStream(folder / "Rebus.reb", MakeFourCharCode("RebF"), thumbnail);
    const auto copy =
        WorkStream(folder / "Challenges" / "Rebus.reb", MakeFourCharCode("RebF"), thumbnail);
    board.Write(*body);
    body->Close();
    board.Write(*copy);
    copy->Close();
}

// An Air Show show file of `count` commands, as the pane saves it after the dialog's header.
void SaveShow(const fs::path &folder, int32_t count) {
    AGameCommandList show;
    for (int32_t i = 0; i < count; ++i) {
        AGameCommand command(i % 3 == 0   ? AGameCommand::CmdAltitude
                             : i % 3 == 1 ? AGameCommand::CmdTrick
                                          : AGameCommand::CmdRefuel,
                             static_cast<uint16_t>(1 + i % 9));
        command.AddPlane(i % AGameCommand::kPlaneCount);
        show.Append(command);
    }
    auto thumbnail = std::make_shared<XPixelMap>(XSize(32, 32));
    {
        XLocker lock(*thumbnail);
        for (int32_t y = 0; y < 32; ++y) {
            std::memset(thumbnail->GetPixelAddress(0, y), 10 + count % 200 + y, 32);
        }
    }
    const auto out = WorkStream(folder / "Show.air", MakeFourCharCode("AirF"), thumbnail);
    WriteGameFile(show, *out);
    out->Close();
}

// A text box's text saved as a file of its own (markup included).
void SaveText(const fs::path &folder, char seed) {
    const std::string text = Text(600, seed) + "\r" + Text(300, static_cast<char>(seed + 1));
    const XDirSpec where(XString(folder.c_str()));
    CTextBuffer(text.c_str()).WriteFile(CTextBuffer("Story.txt"), nullptr, &where);
}

// The Qt application a PDF needs (fonts, the paint engine); made once, before the forks.
void PrintingSetUp(const fs::path &) {
    static int argc = 1;
    static char name[] = "crash_saves";
    static char *argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        new QGuiApplication(argc, argv);
    }
    static platform::QtPrintBackend backend;
    platform::SetPrintBackend(&backend);
}

// A page holding a picture that changes with `seed`, printed to a PDF file.
class PicturePrinter : public XPrinter {
public:
    explicit PicturePrinter(uint8_t seed) : bits_(64 * 48) {
        for (size_t i = 0; i < bits_.size(); ++i) {
            bits_[i] = static_cast<uint8_t>(i * 7 + seed * (i / 64));
        }
        for (size_t i = 0; i < palette_.size(); ++i) {
            palette_[i] = static_cast<platform::PrintColor>(i * 0x010307u + seed);
        }
    }
    bool PrintContent(XPrinterDrawer &drawer, int32_t) override {
        drawer.CopyPixels({bits_.data(), 64, 48, 64, palette_.data()}, XRect(0, 0, 64, 48),
                          XRect(10, 10, 138, 106), nullptr, 0);
        return false;
    }

private:
    std::vector<uint8_t> bits_;
    std::array<platform::PrintColor, 256> palette_{};
};

// A PDF with its creation date's digits blanked: it is the moment the file was written.
std::string PdfWithoutDate(const std::string &bytes) {
    std::string blanked = bytes;
    const std::string key = "/CreationDate (D:";
    const size_t at = blanked.find(key);
    if (at != std::string::npos) {
        for (size_t i = at + key.size(); i < blanked.size() && blanked[i] != ')'; ++i) {
            blanked[i] = '0';
        }
    }
    return blanked;
}

void PrintPdf(const fs::path &folder, uint8_t seed) {
    XAppPrinter::SelectPrinter(platform::PrinterChoice{"", (folder / "Board.pdf").string(), 72});
    PicturePrinter(seed).Print();
}

// A Stadium set-up of `count` machines, as the pane writes it after the dialog's header.
void SaveStadiumSetUp(const fs::path &folder, int32_t count) {
    StadiumAutomata grid(7);
    for (int32_t cell = 0; cell < count; ++cell) {
        grid.PlaceMachine(1 + cell % StadiumSetUpFile::kLastMachine, cell);
    }
    XOutFileStream out(XFileSpec(XString((folder / "Set-up.std").c_str())), 0, 0, false);
    StadiumSetUpFile::Write(out, grid);
    out.Close();
}

std::vector<CrashSave> Saves() {
    return {
        {"machine-store", GameFolders,
         [](const fs::path &) {
             for (uint32_t key = 30016; key < 30019; ++key) {
                 GetAppPrefs().SetStringPref(kSpecialSection, key, Text(60, 'a').c_str());
             }
         },
         [](const fs::path &) {
             GetAppPrefs().SetStringPref(kSpecialSection, 30016, Text(80, 'b').c_str());
         },
         SettingsStart},
        {"tovane-ini", nullptr, [](const fs::path &folder) { SaveAnswers(folder, 'a'); },
         [](const fs::path &folder) {
             platform::ProfileFile(folder / "Tovane.ini")
                 .WriteString("Online Registration", "Register Path", (folder / "x").string());
         },
         RegisterStart},
        {"child-ini", GameWithChild, ChildSettings,
         [](const fs::path &) { CUserPrefs(&GetUserPrefs()).SetStadiumLevel(9); }, GameStart},
        {"kid-ini", GameWithChild,
         [](const fs::path &folder) {
             ChildSettings(folder);
             // A section of another version besides the name: the writer keeps it, and the
             // file is large enough for a kill at every few bytes.
             platform::ProfileFile(KidIni()).WriteString("Notes", "Seen", Text(200, 'n'));
         },
         [](const fs::path &) {
             CKidIni kid;
             kid.SetFileName(KidIni().c_str());
             kid.SetName("Guest Two");
             if (!kid.Write()) {
                 throw std::runtime_error("not written");
             }
         },
         GameStart},
        {"grow-progress", GameWithChild, ChildSettings,
         [](const fs::path &) {
             CUserPrefs(&GetUserPrefs()).SetTotalPassed(CUserPrefs::kStadium, 77);
         },
         GameStart},
        {"prefs-blob", GameWithChild,
         [](const fs::path &folder) {
             ChildSettings(folder);
             const std::string bytes = Text(900, 'a');
             GetUserPrefs().WriteBlob(kSpecialSection, kBlobKey, bytes.data(),
                                      static_cast<uint32_t>(bytes.size()));
         },
         [](const fs::path &) {
             const std::string bytes = Text(1000, 'b');
             GetUserPrefs().WriteBlob(kSpecialSection, kBlobKey, bytes.data(),
                                      static_cast<uint32_t>(bytes.size()));
         },
         GameStart},
        {"png-frame", nullptr, [](const fs::path &folder) { ExportFrame(folder, 1); },
         [](const fs::path &folder) { ExportFrame(folder, 2); },
         [](const fs::path &folder) { platform::RemoveAtomicLeftovers(folder); }},
        {"sticker-file", nullptr, [](const fs::path &f) { SaveSticker(f, 2); },
         [](const fs::path &f) { SaveSticker(f, 24); },
         [](const fs::path &f) { platform::RemoveAtomicLeftovers(f); }},
        {"sticker-cache", nullptr, [](const fs::path &f) { SaveStickerCache(f, 3); },
         [](const fs::path &f) { SaveStickerCache(f, 40); },
         [](const fs::path &f) { platform::RemoveAtomicLeftovers(f); }},
        {"stadium-set-up", nullptr, [](const fs::path &f) { SaveStadiumSetUp(f, 3); },
         [](const fs::path &f) { SaveStadiumSetUp(f, 40); },
         [](const fs::path &f) { platform::RemoveAtomicLeftovers(f); }},
        {"rebus-board", nullptr, [](const fs::path &f) { SaveRebusBoard(f, 2); },
         [](const fs::path &f) { SaveRebusBoard(f, 30); },
         [](const fs::path &f) { platform::RemoveAtomicLeftovers(f); }},
        {"rebus-challenge-copy", nullptr,
         [](const fs::path &f) { SaveRebusWithChallengeCopy(f, 2); },
         [](const fs::path &f) { SaveRebusWithChallengeCopy(f, 30); },
         [](const fs::path &f) {
             platform::RemoveAtomicLeftovers(f);
             platform::RemoveAtomicLeftovers(f / "Challenges");
         }},
        {"air-show-show", nullptr, [](const fs::path &f) { SaveShow(f, 3); },
         [](const fs::path &f) { SaveShow(f, 15); },
         [](const fs::path &f) { platform::RemoveAtomicLeftovers(f); }},
        {"text-box-text", nullptr, [](const fs::path &f) { SaveText(f, 'a'); },
         [](const fs::path &f) { SaveText(f, 'k'); },
         [](const fs::path &f) { platform::RemoveAtomicLeftovers(f); }},
        {"printed-pdf", PrintingSetUp, [](const fs::path &f) { PrintPdf(f, 1); },
         [](const fs::path &f) { PrintPdf(f, 2); },
         [](const fs::path &f) { platform::RemoveAtomicLeftovers(f); }, PdfWithoutDate},
        {"register-answers", nullptr, [](const fs::path &folder) { SaveAnswers(folder, 'a'); },
         [](const fs::path &folder) { SaveAnswers(folder, 'b'); }, RegisterStart},
        {"pipedlg-dat", nullptr, [](const fs::path &folder) { SaveRecord(folder, 'a'); },
         [](const fs::path &folder) { SaveRecord(folder, 'b'); }, RegisterStart},
        // A writer that rewrites the file in place: the harness must catch it.
        {"broken-in-place", nullptr,
         [](const fs::path &folder) { std::ofstream(folder / "settings.ini") << Text(300, 'a'); },
         [](const fs::path &folder) { std::ofstream(folder / "settings.ini") << Text(300, 'b'); },
         nullptr},
    };
}

} // namespace

int main(int argc, char **argv) {
    const std::vector<CrashSave> saves = Saves();
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const CrashSave &save : saves) {
            std::printf("%s\n", save.name.c_str());
        }
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: crash_saves --list | crash_saves NAME WORK\n");
        return 2;
    }
    for (const CrashSave &save : saves) {
        if (save.name != argv[1]) {
            continue;
        }
        bool clean = true;
        int kills = 0;
        for (const bool named : {false, true}) {
            const testsupport::CrashReport report = testsupport::RunCrashHarness(
                save, fs::path(argv[2]) / save.name, named, testsupport::kMinKillPoints / 2);
            kills += report.killPoints;
            std::printf("%s (%s temporaries): %d kills, %zu faults\n", save.name.c_str(),
                        named ? "named" : "unnamed", report.killPoints, report.faults.size());
            for (size_t i = 0; i < report.faults.size() && i < 10; ++i) {
                std::printf("  %s\n", report.faults[i].c_str());
            }
            clean = clean && report.faults.empty();
        }
        return clean && kills >= testsupport::kMinKillPoints ? 0 : 1;
    }
    std::fprintf(stderr, "crash_saves: no save named %s\n", argv[1]);
    return 2;
}
