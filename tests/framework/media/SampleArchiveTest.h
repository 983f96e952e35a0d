#pragma once
// A test of the sample archive: the standard image readers over Harrowme.ORB, as the game reads
// it, with a check that names what the archive lacks. The including test target defines
// HARROW_SAMPLE_DATA_DIR.

#include "framework/core/FourCharCode.h"
#include "framework/core/XFileSpec.h"
#include "framework/core/XString.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/XImageResource.h"
#include "framework/media/XOrbFetcher.h"
#include "framework/media/XSpriteRef.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

class SampleArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetImageReaders().DeleteAll();
        RegisterStandardImageReaders();
        AddResourceFetcher(new XOrbFetcher(XFileSpec(
            XString(std::string(HARROW_SAMPLE_DATA_DIR).append("/Harrowme.ORB").c_str()))));
    }
    void TearDown() override {
        ReleaseUnusedSprites();
        GetImageReaders().DeleteAll();
        ReleaseAllResourceFetchers();
    }
    static bool Has(uint32_t type, int32_t id) { return FindResourceInChain(type, id) != 0; }
    // Notes the resource in `missing` when the archive lacks it.
    static void Need(std::vector<std::string> &missing, uint32_t type, int32_t id) {
        if (!Has(type, id)) {
            missing.push_back(FourCharCodeToText(type) + " " + std::to_string(id));
        }
    }
};
