#include "engine/store/StorePaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/engine/store/TempFolder.h"

namespace {

using engine::StorePaths;
namespace fs = std::filesystem;

TEST(StorePathsTest, DataFolderFollowsTheXdgRules) {
    struct Case {
        const char* name;
        const char* xdgDataHome;
        const char* home;
        fs::path expected;
    };
    const std::vector<Case> cases = {
        {"XDG_DATA_HOME wins", "/data/me", "/home/me", "/data/me/corner-bistro"},
        {"unset XDG_DATA_HOME", "", "/home/me", "/home/me/.local/share/corner-bistro"},
        {"relative XDG_DATA_HOME is ignored", "data/me", "/home/me", "/home/me/.local/share/corner-bistro"},
        {"XDG_DATA_HOME without a home", "/data/me", "", "/data/me/corner-bistro"},
        {"nothing known", "", "", ".local/share/corner-bistro"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StorePaths::DataFolderFor(c.xdgDataHome, c.home), c.expected);
    }
}

// Sets an environment variable for the scope, restoring what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (_old) setenv(_name, _old->c_str(), 1);
        else unsetenv(_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* _name;
    std::optional<std::string> _old;
};

TEST(StorePathsTest, SaveFileIsInACreatedOwnerOnlyDataFolder) {
    engine::test::TempFolder temp;
    ScopedEnv xdg("XDG_DATA_HOME", (temp.Path() / "not" / "yet").string());

    const fs::path file = StorePaths::SaveFile();
    EXPECT_EQ(file, temp.Path() / "not" / "yet" / "corner-bistro" / "save.db");
    ASSERT_TRUE(fs::is_directory(file.parent_path()));
    EXPECT_EQ(fs::status(file.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(file)) << "only the folder is made; the store makes the file";
    EXPECT_EQ(StorePaths::DataFolder(), file.parent_path()) << "an existing folder is reused";
}

TEST(StorePathsTest, HomeIsUsedWithoutXdgDataHome) {
    engine::test::TempFolder temp;
    ScopedEnv xdg("XDG_DATA_HOME", "");
    ScopedEnv home("HOME", temp.Path().string());
    EXPECT_EQ(StorePaths::DataFolder(), temp.Path() / ".local" / "share" / "corner-bistro");
    EXPECT_TRUE(fs::is_directory(temp.Path() / ".local" / "share" / "corner-bistro"));
}

}  // namespace
