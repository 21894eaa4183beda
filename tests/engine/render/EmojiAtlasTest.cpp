/*
 * Turns tables of names and candidate emoji sequences into sprites through an EmojiAtlas and
 * checks what ends up in the texture cache. Register answers with one EmojiResolution per entry,
 * in table order, and the tests then look the sprites up in the cache by name. VisiblePixels draws
 * one sprite and counts lit pixels, which tells a real picture from a blank cell. The remaining
 * tests cover glyph lookup by sequence, growth to a second page and a font file that cannot be
 * opened.
 */
#include "engine/render/EmojiAtlas.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/render/RenderFixture.h"
#include "game/ui/GameArt.h"

namespace engine {
namespace {

using namespace engine::testing;

class EmojiAtlasTest : public RenderTest {
protected:
    // The base fixture is constructed first, so its cache already exists when the atlas is built
    // on it.
    EmojiAtlasTest() : RenderTest(256, 256), atlas(std::make_unique<EmojiAtlas>(*cache)) {}
    // Releases the atlas while the base fixture's cache is still alive.
    ~EmojiAtlasTest() override { atlas.reset(); }

    // Draws the sprite alone on black and counts coloured pixels.
    int VisiblePixels(const Sprite& sprite) {
        DrawList list;
        // The rectangle has the size of a registered sprite's source, 136 by 128, so the picture
        // is drawn at its original scale.
        list.AddImage(sprite, {0, 0, 136, 128}, kWhite, 0);
        const Image frame = Render(list);
        int count = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 136; ++x) count += (frame.Row(y)[x] & 0x00FFFFFFu) != 0;
        return count;
    }

    std::unique_ptr<EmojiAtlas> atlas;
};

TEST_F(EmojiAtlasTest, EveryGameNameRendersNonEmpty) {
    const std::vector<EmojiEntry> table = game::GameArt::EmojiTable();
    // Capturing has to begin before Register, whose messages are checked at the end.
    LogCapture log;
    const std::vector<EmojiResolution> resolved = atlas->Register(table);
    // Fatal on mismatch, because the loop below uses the table's index for both vectors.
    ASSERT_EQ(resolved.size(), table.size());
    std::set<std::string> names, sequences;
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].name);
        EXPECT_EQ(resolved[i].candidateIndex, 0) << "the preferred emoji is missing from the font";
        const Sprite* sprite = cache->FindSprite(table[i].name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->source.w, 136);
        EXPECT_EQ(sprite->source.h, 128);
        EXPECT_EQ(sprite->mipCount, 3);
        // The cell has 136 * 128 = 17408 pixels, so 2000 is roughly an eighth of it: enough to
        // reject an empty or nearly empty cell.
        EXPECT_GT(VisiblePixels(*sprite), 2000);
        names.insert(table[i].name);
        sequences.insert(resolved[i].sequence);
    }
    // A set drops duplicates, so its size equals the table's only if no name, and below no chosen
    // sequence, occurs twice.
    EXPECT_EQ(names.size(), table.size());
    EXPECT_EQ(sequences.size(), table.size()) << "two names share one picture";
    EXPECT_FALSE(log.Contains("candidates"));
    // Everything fits in one atlas page, so a scene of emoji art binds one texture.
    EXPECT_EQ(atlas->PageCount(), 1u);
}

TEST_F(EmojiAtlasTest, ItemIconsUseTheItemTypeNames) {
    atlas->Register(game::GameArt::EmojiTable());
    for (const char* item :
         {"coffee", "hotDog", "donut", "lemonade", "sandwich", "pretzel", "soda", "bagel", "salad", "heart"})
        EXPECT_NE(cache->FindSprite(std::string("Sprites/ResourceIcons/") + item), nullptr) << item;
    for (int skin = 0; skin < 6; ++skin)
        EXPECT_NE(cache->FindSprite("Sprites/Characters/customer_" + std::to_string(skin)), nullptr) << skin;
}

TEST_F(EmojiAtlasTest, FallsBackToTheNextCandidateAndReportsMissingOnes) {
    LogCapture log;
    const std::vector<EmojiResolution> resolved = atlas->Register({
        {"fallback", {"\uE000", "\U0001F369"}},  // private use: not in the font
        {"missing", {"\uE000", "\uE001"}},
        {"unjoinable", {"\U0001F369\u200D\U0001F369"}},  // a joined pair the font has no picture for
    });
    // The index counts from 0, so 1 means the second candidate was used; -1 below means none could
    // be drawn, and no sprite is stored under that name.
    EXPECT_EQ(resolved[0].candidateIndex, 1);
    EXPECT_EQ(resolved[0].sequence, "\U0001F369");
    EXPECT_NE(cache->FindSprite("fallback"), nullptr);
    EXPECT_EQ(resolved[1].candidateIndex, -1);
    EXPECT_EQ(cache->FindSprite("missing"), nullptr);
    // The single emoji is available, as the first entry shows, but the joined pair is refused
    // instead of being drawn as two pictures.
    EXPECT_EQ(resolved[2].candidateIndex, -1);
    EXPECT_TRUE(log.Contains("'missing'"));
    EXPECT_TRUE(log.Contains("'fallback' uses fallback"));
}

TEST_F(EmojiAtlasTest, GlyphsForTextAreMadeOnceAndShared) {
    atlas->Register(game::GameArt::EmojiTable());
    const Sprite* coffee = atlas->Glyph("\u2615");
    ASSERT_NE(coffee, nullptr);
    // The same texture means that an emoji inside text and the item icon can be drawn without a
    // texture switch.
    EXPECT_EQ(coffee->texture, cache->GetSprite("Sprites/ResourceIcons/coffee").texture);
    const Sprite* rocket = atlas->Glyph("\U0001F680");
    ASSERT_NE(rocket, nullptr);
    // Pointer equality shows that the second request returns the existing sprite instead of making
    // another.
    EXPECT_EQ(atlas->Glyph("\U0001F680"), rocket);
    EXPECT_EQ(atlas->Glyph("\uE000"), nullptr);
    EXPECT_EQ(atlas->Glyph(""), nullptr);
}

TEST_F(EmojiAtlasTest, PagesGrowWhenFull) {
    // 63 cells per page; a few more glyphs than that open a second page.
    std::vector<EmojiEntry> many;
    // 70 consecutive code points are 63 for the first page and 7 for the second, so the first and
    // last faces must have different textures.
    for (char32_t cp = 0x1F600; cp < 0x1F600 + 70; ++cp) {
        std::string s;
        // Encodes the code point as four UTF-8 bytes, the form for values from 0x10000 up: 3 bits
        // in the first byte, then 6 in each of the others. 0x1F600 becomes F0 9F 98 80.
        s += char(0xF0 | (cp >> 18));
        s += char(0x80 | ((cp >> 12) & 0x3F));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
        many.push_back({"face" + std::to_string(cp), {s}});
    }
    atlas->Register(many);
    EXPECT_EQ(atlas->PageCount(), 2u);
    EXPECT_NE(cache->GetSprite("face" + std::to_string(0x1F600)).texture,
              cache->GetSprite("face" + std::to_string(0x1F600 + 69)).texture);
    EXPECT_GT(VisiblePixels(cache->GetSprite("face" + std::to_string(0x1F600 + 69))), 2000);
}

// Uses its own device and cache instead of the fixture, whose constructor would already build a
// working atlas.
TEST(EmojiAtlasFontTest, MissingFontNamesTheFile) {
    RenderDevice device(HeadlessSoftware(64, 64));
    TextureCache cache(device);
    try {
        EmojiAtlas atlas(cache, "/nonexistent/Emoji.ttf");
        FAIL() << "no error";
    } catch (const RenderError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/Emoji.ttf"), std::string::npos);
    }
}

}  // namespace
}  // namespace engine
