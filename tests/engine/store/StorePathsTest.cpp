/*
 * Checks where the saved game goes on disk, first as a calculation on given values and then
 * through the real environment. DataFolderFor takes both base paths as arguments, so its cases
 * need no environment set up. SaveFile and DataFolder are driven by XDG_DATA_HOME and HOME
 * instead; ScopedEnv points these into a TempFolder, because the calls create folders.
 */
#include "engine/store/StorePaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/store/TempFolder.h"
#include "tests/ScopedEnv.h"

namespace {

using engine::StorePaths;
namespace fs = std::filesystem;

constexpr const char* kFolder = "some-game";

TEST(StorePathsTest, DataFolderFollowsTheXdgRules) {
    struct Case {
        const char* name;
        const char* xdgDataHome;
        const char* home;
        fs::path expected;
    };
    const std::vector<Case> cases = {
        {"XDG_DATA_HOME wins", "/data/me", "/home/me", "/data/me/some-game"},
        {"unset XDG_DATA_HOME", "", "/home/me", "/home/me/.local/share/some-game"},
        {"relative XDG_DATA_HOME is ignored", "data/me", "/home/me", "/home/me/.local/share/some-game"},
        {"XDG_DATA_HOME without a home", "/data/me", "", "/data/me/some-game"},
        {"nothing known", "", "", ".local/share/some-game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StorePaths::DataFolderFor(c.xdgDataHome, c.home, kFolder), c.expected);
    }
}

TEST(StorePathsTest, FolderNameIsOnePlainFolder) {
    // Joining such a name could leave the base folder: a path joined with "/abs" becomes "/abs"
    // itself, and "../up" climbs out of it.
    for (const char* name : {"", ".", "..", "a/b", "/abs", "../up"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(StorePaths::DataFolderFor("/data/me", "/home/me", name), std::invalid_argument);
    }
    // A leading dot alone is no reason to refuse; ".hidden-game" is still one plain folder.
    EXPECT_EQ(StorePaths::DataFolderFor("/data/me", "/home/me", ".hidden-game"), fs::path("/data/me/.hidden-game"));
}

using test_support::ScopedEnv;

TEST(StorePathsTest, SaveFileIsInACreatedOwnerOnlyDataFolder) {
    engine::test::TempFolder temp;
    // Neither "not" nor "yet" exists, so the call has to create the missing parents as well as the
    // game's own folder.
    ScopedEnv xdg("XDG_DATA_HOME", (temp.Path() / "not" / "yet").string());

    const fs::path file = StorePaths::SaveFile(kFolder);
    EXPECT_EQ(file, temp.Path() / "not" / "yet" / "some-game" / "save.db");
    ASSERT_TRUE(fs::is_directory(file.parent_path()));
    // The mask keeps just the permission bits, so the comparison is with mode 0700 exactly: a
    // group or other bit left on fails it.
    EXPECT_EQ(fs::status(file.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(file)) << "only the folder is made; the store makes the file";
    EXPECT_EQ(StorePaths::DataFolder(kFolder), file.parent_path()) << "an existing folder is reused";
}

TEST(StorePathsTest, HomeIsUsedWithoutXdgDataHome) {
    engine::test::TempFolder temp;
    ScopedEnv xdg("XDG_DATA_HOME", "");
    // HOME must point into the temporary folder too, since DataFolder creates what it returns and
    // would otherwise write to the real home.
    ScopedEnv home("HOME", temp.Path().string());
    EXPECT_EQ(StorePaths::DataFolder(kFolder), temp.Path() / ".local" / "share" / "some-game");
    EXPECT_TRUE(fs::is_directory(temp.Path() / ".local" / "share" / "some-game"));
}

}  // namespace
