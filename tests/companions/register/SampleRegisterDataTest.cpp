// The sample data set holds everything register's model reads.

#include "companions/register/CDIB.h"
#include "companions/register/CDIBPalette.h"
#include "companions/register/RegisterFolders.h"
#include "companions/register/RegistrationRecord.h"
#include "platform/FileSystem.h"
#include "platform/ProfileFile.h"

#include <gtest/gtest.h>

namespace {

TEST(SampleRegisterDataTest, ArtTitlesCodesAndLoginAreThere) {
    const RegisterFolders folders(HARROW_SAMPLE_DATA_DIR);
    const platform::ProfileFile registerDat(folders.RegisterDatPath());
    const std::string art = registerDat.GetString("Tovane Info", "ArtFileName", "", 260);
    // Stops here because an empty name would make the path below the folder itself.
    ASSERT_FALSE(art.empty());
    CDIB dib;
    ASSERT_EQ(dib.Load(folders.RegisterFolder() / art), 1);
    EXPECT_EQ(dib.GetBitCount(), 8);
    CDIBPalette palette;
    EXPECT_NE(palette.Create(dib), 0);

    const int32_t titles = registerDat.GetInt("Titles", "NumTitles", 0);
    // With zero titles the loop below would pass without checking anything. Titles count from
    // Title0, so a NumTitles of 3 reads Title0 to Title2.
    ASSERT_GT(titles, 0);
    for (int32_t i = 0; i < titles; ++i) {
        const std::string title =
            registerDat.GetString("Titles", "Title" + std::to_string(i), "", 80);
        // Zero is what the lookup gives for an unlisted title or an unreadable file, so a title
        // has to have a non-zero code with the flag both false and true.
        EXPECT_NE(LookupProductCode(folders.RegisterDatPath(), title, false), 0) << title;
        EXPECT_NE(LookupProductCode(folders.RegisterDatPath(), title, true), 0) << title;
    }
    EXPECT_FALSE(platform::ProfileFile(folders.PipelineSourcePath())
                     .GetString("DEFAULTS", "Login1", "")
                     .empty());
    EXPECT_TRUE(platform::Exists(folders.ProductDatPath().string()));
}

} // namespace
