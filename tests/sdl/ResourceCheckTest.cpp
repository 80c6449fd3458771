/*
 * Checks the verdict on a resource folder: a small tree is built on disk, each folder in it is
 * tried with or without a marker file name, and a refusal has to give the folder's path and the
 * reason on a single line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "desktop/ResourceCheck.hpp"

namespace fs = std::filesystem;

TEST(ResourceCheck, AMissingEmptyOrForeignFolderIsNamedInOneSentence) {
    const fs::path base = fs::temp_directory_path() / "ft_resource_check";
    // Leftovers of an interrupted run could put files in the folder meant to be empty, so the tree
    // is built anew.
    fs::remove_all(base);
    fs::create_directories(base / "empty");
    fs::create_directories(base / "foreign");
    fs::create_directories(base / "game");
    std::ofstream(base / "foreign" / "holiday.png") << "x";
    std::ofstream(base / "game" / "manifest.txt") << "# manifest\n";
    std::ofstream(base / "file") << "x";

    struct Case {
        const char* folder;
        const char* marker;
        const char* says;  // null: accepted
    };
    const Case cases[] = {
        {"missing", "manifest.txt", "does not exist"},
        {"file", "manifest.txt", "is not a folder"},
        {"empty", "manifest.txt", "is empty"},
        {"empty", "", "is empty"},
        {"foreign", "manifest.txt", "is not the game's: it has no manifest.txt"},
        {"foreign", "", nullptr},  // a runner without a marker takes any folder with files
        {"game", "manifest.txt", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const auto problem = ResourceCheck::problem(base / c.folder, c.marker);
        if (!c.says) {
            EXPECT_FALSE(problem) << *problem;
            continue;
        }
        // This one is fatal because the lines after it dereference the result.
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->find((base / c.folder).string()), std::string::npos) << *problem;
        EXPECT_NE(problem->find(c.says), std::string::npos) << *problem;
        EXPECT_EQ(problem->find('\n'), std::string::npos);
    }
    fs::remove_all(base);
}
