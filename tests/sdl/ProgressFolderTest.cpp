/*
 * Checks where the game's progress is kept on disk and how a store from an older place is taken
 * over. The fixture makes a temporary folder with a FitnessTrail folder inside it, the old place,
 * and the first three tests put files there before asking for the store to be adopted. The result
 * is read from the files left behind and from the returned note, which is empty when nothing was
 * done. The last test points the environment at the same temporary folder, so the clean-up covers
 * it as well.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "desktop/ProgressFolder.hpp"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a missing store fails the content
// checks below.
std::string read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ProgressFolderTest : public ::testing::Test {
protected:
    // ctest runs each case in a process of its own, at the same time: each gets its own
    // folder, or one case's clean-up removes the files of another.
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "ft_progress_folder-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so the path is taken from the
        // string only after the call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        old = dir / "FitnessTrail";
        fs::create_directories(old);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    fs::path old;
};

}  // namespace

TEST_F(ProgressFolderTest, AStoreInTheOldPlaceIsMovedUpWithItsJournal) {
    std::ofstream(old / "store.sqlite") << "old progress";
    // SQLite uses the journal to roll back an interrupted commit and finds it by the store's name,
    // so the two have to move together.
    std::ofstream(old / "store.sqlite-journal") << "torn commit";
    const std::string note = ProgressFolder::adoptOldStore(dir);
    EXPECT_NE(note.find("moved"), std::string::npos) << note;
    EXPECT_EQ(read(dir / "store.sqlite"), "old progress");
    EXPECT_EQ(read(dir / "store.sqlite-journal"), "torn commit");
    EXPECT_FALSE(fs::exists(old)) << "the emptied old folder is removed";
    EXPECT_EQ(ProgressFolder::adoptOldStore(dir), "") << "once moved, nothing more to do";
    EXPECT_EQ(read(dir / "store.sqlite"), "old progress");
}

TEST_F(ProgressFolderTest, AStoreInTheNewPlaceWinsAndNothingIsOverwritten) {
    std::ofstream(old / "store.sqlite") << "old progress";
    std::ofstream(dir / "store.sqlite") << "new progress";
    const std::string note = ProgressFolder::adoptOldStore(dir);
    EXPECT_NE(note.find("both"), std::string::npos) << note;
    EXPECT_EQ(read(dir / "store.sqlite"), "new progress");
    // The old store has to survive as well: with two stores, neither is deleted.
    EXPECT_EQ(read(old / "store.sqlite"), "old progress");
}

TEST_F(ProgressFolderTest, NoOldStoreLeavesEverythingAsItIs) {
    std::ofstream(old / "other.txt") << "x";
    EXPECT_EQ(ProgressFolder::adoptOldStore(dir), "");
    EXPECT_FALSE(fs::exists(dir / "store.sqlite"));
    // An old folder that holds some other file is left in place.
    EXPECT_TRUE(fs::exists(old / "other.txt"));
}

// A data home that is empty or relative counts as unset, as the XDG rules say; an absolute
// one is used as it is.
TEST_F(ProgressFolderTest, TheDefaultFolderIsUnderTheDataHomeOnlyWhenThatIsAnAbsolutePath) {
    // The empty last part adds a trailing separator. Paths compare part by part, so a result
    // without it would not be equal.
    const fs::path local = dir / "home" / ".local" / "share" / "FitnessTrail" / "";
    const fs::path own = dir / "xdg";
    const struct {
        const char* name;
        std::optional<std::string> xdg;
        fs::path expected;
    } cases[] = {
        {"unset", std::nullopt, local},
        {"empty", "", local},
        {"relative", "relative/data", local},
        {"absolute", own.string(), own / "FitnessTrail" / ""},
    };
    // HOME is set first because three of the four cases fall back to it, and the folders then land
    // inside the fixture's.
    ASSERT_EQ(setenv("HOME", (dir / "home").c_str(), 1), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.xdg) {
            ASSERT_EQ(setenv("XDG_DATA_HOME", c.xdg->c_str(), 1), 0);
        } else {
            ASSERT_EQ(unsetenv("XDG_DATA_HOME"), 0);
        }
        EXPECT_EQ(ProgressFolder::defaultFolder(), c.expected);
        // The test never creates this folder, so the call has to.
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}
