// SPDX-License-Identifier: GPL-3.0-or-later
// The generators in tools/ rebuild exactly the committed files of resources/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs the generator programs into a temporary folder and compares what they write with the
// committed files, byte for byte and name for name. The fixture picks and clears the folder, Run
// starts a program through the shell, and ExpectSameFolder compares one output folder with its
// committed twin. ReadAll opens files as binary so that no byte is translated.
std::vector<char> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> FileNames(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) names.insert(e.path().filename().string());
    return names;
}

class GeneratorsTest : public ::testing::Test {
protected:
    // The process id and test name keep tests that run at the same time apart. The folder is
    // cleared but not created, so the generators have to make it.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        out_ = fs::temp_directory_path() / ("tavrelo_generated_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(out_);
    }
    void TearDown() override { fs::remove_all(out_); }

    int Run(const std::string& command) { return std::system(command.c_str()); }

    // Every file of `made` equals the committed file of the same name, and neither side has extras.
    void ExpectSameFolder(const fs::path& made, const fs::path& committed) {
        const std::set<std::string> madeNames = FileNames(made);
        EXPECT_EQ(madeNames, FileNames(committed)) << made << " vs " << committed;
        for (const std::string& name : madeNames) {
            // The name comparison above has already reported this file, so it is not reported
            // twice.
            if (!fs::exists(committed / name)) continue;
            // Compared inside EXPECT_TRUE, so a failure prints the name and not two whole binary
            // files.
            EXPECT_TRUE(ReadAll(made / name) == ReadAll(committed / name)) << name << " differs from the committed file";
        }
    }

    fs::path out_;
};

TEST_F(GeneratorsTest, InstrumentGeneratorReproducesCommittedFiles) {
    const fs::path dir = out_ / "instruments";
    // The macro is a string literal joined to its neighbours, and the quotes keep paths with
    // blanks whole.
    ASSERT_EQ(Run("\"" TAVRELO_MAKE_INSTRUMENTS "\" \"" + dir.string() + "\""), 0);
    ExpectSameFolder(dir, fs::path(TAVRELO_RESOURCE_DIR) / "instruments");
}

TEST_F(GeneratorsTest, PictureGeneratorReproducesCommittedFiles) {
    const fs::path pictures = out_ / "pictures", icon = out_ / "icon";
    ASSERT_EQ(Run("\"" TAVRELO_MAKE_PICTURES "\" \"" + pictures.string() + "\" \"" + icon.string() + "\""), 0);
    ExpectSameFolder(pictures, fs::path(TAVRELO_RESOURCE_DIR) / "pictures");
    ExpectSameFolder(icon, fs::path(TAVRELO_RESOURCE_DIR) / "icon");
}

TEST_F(GeneratorsTest, GeneratorsRefuseWrongArguments) {
    // No argument here and one of two below: both must end with a nonzero status.
    EXPECT_NE(Run("\"" TAVRELO_MAKE_INSTRUMENTS "\" 2>/dev/null"), 0);
    EXPECT_NE(Run("\"" TAVRELO_MAKE_PICTURES "\" only_one 2>/dev/null"), 0);
}

}  // namespace
