/*
 * Files are written below a temporary root and read back through the store as text, JSON or typed
 * objects. Parsed documents and built objects are kept and shared, which the tests show by
 * comparing addresses and counting builds, while a failed load leaves nothing behind. Paths are
 * relative to the root and may not leave it, and errors name both the requested path and the
 * cause. The last tests turn to the default root, which depends on an environment variable that
 * has to be restored afterwards.
 */
#include "engine/resources/ResourceStore.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using engine::ResourceError;
using engine::ResourceStore;

namespace {

// The message of the ResourceError thrown by the call; fails the test when none is thrown.
std::string ErrorOf(const std::function<void()>& call) {
    // Only a ResourceError is caught. Another exception type passes through and fails the test,
    // which is how callers know that library errors were converted.
    try {
        call();
    } catch (const ResourceError& error) {
        return error.what();
    }
    // Records the failure without leaving the function, since the fatal variant cannot be used
    // where a value is returned. The caller goes on with an empty message.
    ADD_FAILURE() << "no ResourceError thrown";
    return {};
}

class ResourceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests run as parallel processes: each gets its own folder.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Names of parameterised tests contain slashes, which would otherwise turn into nested
        // folders.
        std::replace(name.begin(), name.end(), '/', '_');
        _base = fs::temp_directory_path() / ("bistro-resources-" + std::to_string(::getpid()) + "-" + name);
        // Clears what an aborted run with the same process number may have left.
        fs::remove_all(_base);
        fs::create_directories(Root());
    }
    void TearDown() override { fs::remove_all(_base); }

    // The root is one level below the base folder, so tests can place files and links outside the
    // root that are still removed with the base.
    fs::path Root() const { return _base / "assets"; }
    void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    void WriteAsset(const std::string& relative, const std::string& text) { Write(Root() / relative, text); }

    fs::path _base;
};

TEST_F(ResourceStoreTest, LoadJsonParsesOnceAndKeepsTheResult) {
    WriteAsset("MainConfig/Config.json", R"({"a": 1})");
    ResourceStore store(Root());
    const nlohmann::json& first = store.LoadJson("MainConfig/Config");
    EXPECT_EQ(first.at("a"), 1);

    WriteAsset("MainConfig/Config.json", R"({"a": 2})");
    const nlohmann::json& again = store.LoadJson("MainConfig/Config");
    // The same address means that the kept document was returned, so the change on disk goes
    // unseen for the life of this store.
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again.at("a"), 1);
    // Other spellings of the same file share the entry.
    EXPECT_EQ(&store.LoadJson("./MainConfig//Config"), &first);
    // A new store reads the file afresh.
    EXPECT_EQ(ResourceStore(Root()).LoadJson("MainConfig/Config").at("a"), 2);
}

TEST_F(ResourceStoreTest, RootMayBeGivenWithTrailingSlashOrThroughALink) {
    WriteAsset("MainConfig/Config.json", R"({"a": 1})");
    fs::create_directory_symlink(Root(), _base / "linked");
    // Appending an empty part adds a trailing slash. All three spellings must lead to the same
    // canonical file.
    for (const fs::path& root : {Root() / "", _base / "linked", _base / "linked" / ""}) {
        SCOPED_TRACE(root.string());
        ResourceStore store(root);
        EXPECT_EQ(store.LoadJson("MainConfig/Config").at("a"), 1);
        EXPECT_EQ(store.Resolve("MainConfig/Config", ".json"), fs::canonical(Root() / "MainConfig/Config.json"));
    }
}

TEST_F(ResourceStoreTest, MissingResourceErrorNamesThePathAndFile) {
    ResourceStore store(Root());
    const std::string message = ErrorOf([&] { store.LoadJson("Configs/Affectors/Affectors"); });
    EXPECT_NE(message.find("\"Configs/Affectors/Affectors\""), std::string::npos) << message;
    EXPECT_NE(message.find((Root() / "Configs/Affectors/Affectors.json").string()), std::string::npos) << message;
}

TEST_F(ResourceStoreTest, InvalidJsonErrorNamesThePathAndPosition) {
    struct Case {
        std::string text;
        int line;
        int column;
    };
    // Lines and columns count from 1 and point to where parsing stopped. In the third case that is
    // the second comma at column 14; in "tru" it is the brace at column 13, where an "e" was due;
    // for "[1, 2" it is one past the last character.
    const std::vector<Case> cases = {
        {"", 1, 1},
        {"{\"a\": 1,\n}", 2, 1},
        {"{\n  \"a\": [1, 2,,]\n}", 2, 14},
        {"{\"name\": tru}", 1, 13},
        {"[1, 2", 1, 6},
        {"{\"a\": 1}\n{\"b\": 2}", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteAsset("Bad/Doc.json", c.text);
        // A fresh store is needed per case: the previous one keeps the mended document under this
        // same path.
        ResourceStore store(Root());
        const std::string message = ErrorOf([&] { store.LoadJson("Bad/Doc"); });
        EXPECT_NE(message.find("\"Bad/Doc\""), std::string::npos) << message;
        EXPECT_NE(message.find((Root() / "Bad/Doc.json").string()), std::string::npos) << message;
        // The closing colon matters, because without it "column 1" would also be found in "column
        // 13".
        const std::string position = "line " + std::to_string(c.line) + ", column " + std::to_string(c.column) + ":";
        EXPECT_NE(message.find(position), std::string::npos) << message;

        // A failed load is not remembered: the mended file loads in the same store.
        WriteAsset("Bad/Doc.json", R"({"fixed": true})");
        EXPECT_TRUE(store.LoadJson("Bad/Doc").at("fixed").get<bool>());
    }
}

TEST_F(ResourceStoreTest, NumberBeyondADoubleIsInvalidJsonNamingThePathAndTheNumber) {
    // The syntax is valid, but the largest double is about 1.8e308. The JSON library reports this
    // with a different exception type than a syntax error, and the store has to turn both into its
    // own.
    WriteAsset("Bad/Doc.json", "{\"_factor\": 1e400}");
    ResourceStore store(Root());
    const std::string message = ErrorOf([&] { store.LoadJson("Bad/Doc"); });
    EXPECT_NE(message.find("\"Bad/Doc\""), std::string::npos) << message;
    EXPECT_NE(message.find("invalid JSON in " + (Root() / "Bad/Doc.json").string()), std::string::npos) << message;
    EXPECT_NE(message.find("1e400"), std::string::npos) << message;
}

TEST_F(ResourceStoreTest, PathsOutsideTheRootAreRejectedByEveryOperation) {
    Write(_base / "outside/secret.json", R"({"secret": 1})");
    WriteAsset("MainConfig/Config.json", R"({"a": 1})");
    // Spelled as a path inside the root, this leads outside through the link, so checking the text
    // of a path is not enough.
    fs::create_directory_symlink(_base / "outside", Root() / "link");
    ResourceStore store(Root());

    // The last entry needs its explicit length of 19: 17 characters, the zero byte and the x.
    // Without it the string would end at the zero byte and be a valid path.
    const std::vector<std::string> paths = {
        "",
        (_base / "outside/secret").string(),
        "../outside/secret",
        "MainConfig/../../outside/secret",
        "MainConfig/../MainConfig/Config",  // stays inside, but ".." is never needed
        "link/secret",
        std::string("MainConfig/Config\0x", 19),
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        // Exists is held to the same rule as the others: a forbidden path throws instead of giving
        // false.
        const std::vector<std::function<void()>> operations = {
            [&] { store.LoadJson(path); },
            [&] { store.Exists(path); },
            [&] { store.ReadText(path, ".json"); },
            [&] { store.Resolve(path, ".json"); },
        };
        for (const auto& operation : operations) {
            const std::string message = ErrorOf(operation);
            // The message is read as a C string and may end at a zero byte, so the path is
            // compared up to there. For paths without one, find returns npos and the whole path is
            // used.
            EXPECT_NE(message.find("resource \"" + path.substr(0, path.find('\0'))), std::string::npos) << message;
        }
    }
}

TEST_F(ResourceStoreTest, ExistsAndReadTextLookOnlyForRegularFiles) {
    WriteAsset("Texts/Readme.txt", "hello\nworld");
    WriteAsset("MainConfig/Config.json", "{}");
    fs::create_directory_symlink(Root() / "MainConfig", Root() / "alias");  // a link that stays inside is fine
    ResourceStore store(Root());

    EXPECT_TRUE(store.Exists("Texts/Readme", ".txt"));
    EXPECT_FALSE(store.Exists("Texts/Readme"));  // looks for .json by default
    EXPECT_FALSE(store.Exists("Texts", ""));     // a folder is not a resource
    EXPECT_TRUE(store.Exists("alias/Config"));

    EXPECT_EQ(store.ReadText("Texts/Readme", ".txt"), "hello\nworld");
    // A missing file gives an empty optional here, whereas LoadJson throws. A folder under that
    // name is an error and not a missing file.
    EXPECT_EQ(store.ReadText("Texts/Missing", ".txt"), std::nullopt);
    EXPECT_EQ(store.ReadText("alias/Config", ".json"), "{}");
    EXPECT_NE(ErrorOf([&] { store.ReadText("Texts", ""); }).find("not a regular file"), std::string::npos);
}

// Counts how often it is built, so a test can tell a shared object from a rebuilt one. The counter
// is static and must be reset before use.
struct Counted {
    static inline int builds = 0;
    int value = 0;
    std::string path;
    static Counted FromJson(const nlohmann::json& json, const std::string& path) {
        ++builds;
        return {json.at("value").get<int>(), path};
    }
};

// Reads the same JSON as Counted but gives another value, which shows whether objects of two types
// under one path are kept apart.
struct Doubled {
    int value = 0;
    static Doubled FromJson(const nlohmann::json& json, const std::string&) {
        return {2 * json.at("value").get<int>()};
    }
};

struct FailsOnce {
    static inline bool fail = true;
    static FailsOnce FromJson(const nlohmann::json& json, const std::string&) {
        // The exchange returns the old flag and clears it in one step. The first build therefore
        // throws on the absent key, and later ones succeed until the flag is set again.
        if (std::exchange(fail, false)) (void)json.at("missing");
        return {};
    }
};

TEST_F(ResourceStoreTest, TypedAssetsAreBuiltOncePerTypeAndPath) {
    WriteAsset("Configs/A.json", R"({"value": 21})");
    WriteAsset("Configs/B.json", R"({"value": 5})");
    ResourceStore store(Root());
    Counted::builds = 0;

    const auto a = store.LoadAsset<Counted>("Configs/A");
    EXPECT_EQ(a->value, 21);
    EXPECT_EQ(a->path, "Configs/A");
    EXPECT_EQ(store.LoadAsset<Counted>("Configs/A"), a);
    // The other spelling leads to the same object, so the path is normalised before it is looked
    // up.
    EXPECT_EQ(store.LoadAsset<Counted>("./Configs/A"), a);
    EXPECT_EQ(Counted::builds, 1);

    EXPECT_EQ(store.LoadAsset<Counted>("Configs/B")->value, 5);
    // Value 21 doubled is 42: the type is part of the key, otherwise the object built as Counted
    // would be found here.
    EXPECT_EQ(store.LoadAsset<Doubled>("Configs/A")->value, 42);
    // One build for A and one for B; the Doubled object does not add to this counter.
    EXPECT_EQ(Counted::builds, 2);
}

TEST_F(ResourceStoreTest, TypedAssetErrorsNameTheResourceAndAreNotKept) {
    WriteAsset("Configs/A.json", R"({"other": 1})");
    ResourceStore store(Root());
    const std::string message = ErrorOf([&] { store.LoadAsset<Counted>("Configs/A"); });
    EXPECT_NE(message.find("resource \"Configs/A\""), std::string::npos) << message;
    // The text of the JSON library, which names the absent key, must survive in the converted
    // error.
    EXPECT_NE(message.find("value"), std::string::npos) << message;

    FailsOnce::fail = true;
    ErrorOf([&] { store.LoadAsset<FailsOnce>("Configs/A"); });
    // The file is unchanged since the failure, so success here means that the store tried the
    // build again.
    EXPECT_NE(store.LoadAsset<FailsOnce>("Configs/A"), nullptr);
}

// Restores an environment variable when the test ends.
class ScopedEnv {
public:
    explicit ScopedEnv(const char* name) : _name(name) {
        // The value is copied, as the pointer from getenv may become invalid once the variable is
        // changed. An unset variable leaves the optional empty, which differs from one set to an
        // empty text.
        if (const char* value = std::getenv(name)) _saved = value;
    }
    ~ScopedEnv() {
        if (_saved) ::setenv(_name, _saved->c_str(), 1);
        else ::unsetenv(_name);
    }
    // A copy would restore the variable a second time, possibly after someone else had set it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Just the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* _name;
    std::optional<std::string> _saved;
};

TEST(ResourceStoreDefaultRootTest, EnvironmentOverridesTheBuiltInFolder) {
    // Has to come before the first setenv, because the constructor records the value to go back
    // to.
    ScopedEnv env("BISTRO_ASSETS");
    ::setenv("BISTRO_ASSETS", "/tmp/elsewhere", 1);
    EXPECT_EQ(ResourceStore::DefaultRoot(), fs::path("/tmp/elsewhere"));
    ::setenv("BISTRO_ASSETS", "", 1);
    // A variable that is set but empty counts as not set, and the folder compiled in is used.
    EXPECT_EQ(ResourceStore::DefaultRoot(), fs::path(BISTRO_ASSETS_DIR));
    ::unsetenv("BISTRO_ASSETS");
    EXPECT_EQ(ResourceStore::DefaultRoot(), fs::path(BISTRO_ASSETS_DIR));
}

TEST(ResourceStoreDefaultRootTest, ShippedMainConfigLoads) {
    // The variable is removed for this test so that a local override cannot replace the shipped
    // assets, which are read here in place of a temporary folder.
    ScopedEnv env("BISTRO_ASSETS");
    ::unsetenv("BISTRO_ASSETS");
    ResourceStore store(ResourceStore::DefaultRoot());
    const nlohmann::json& config = store.LoadJson("MainConfig/Config");
    ASSERT_TRUE(config.is_object());
    EXPECT_EQ(config.at("_pathToResourceSprites"), "Sprites/ResourceIcons");
    // Every top-level value must be a string, so adding a number or an object to the shipped file
    // fails this test, with the field named.
    for (const auto& [field, value] : config.items()) EXPECT_TRUE(value.is_string()) << field;
}

}  // namespace
