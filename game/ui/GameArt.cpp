#include "game/ui/GameArt.h"

#include <algorithm>
#include <future>
#include <utility>

#include "engine/graphics/Graphics.h"
#include "engine/render/EmojiAtlas.h"
#include "engine/render/ShapeTextures.h"

namespace game {
namespace {

constexpr SDL_Color kCream{255, 248, 236, 255};
constexpr SDL_Color kWood{196, 140, 92, 255};
constexpr SDL_Color kWoodDark{150, 98, 60, 255};
constexpr SDL_Color kTeal{64, 160, 150, 255};
constexpr SDL_Color kShadow{60, 30, 10, 90};
constexpr SDL_Color kTutorialGold{255, 204, 64, 255};
constexpr SDL_Color kTutorialTint{255, 250, 230, 40};

engine::PanelStyle Panel(int w, int h, float radius, SDL_Color fill, SDL_Color bottom, SDL_Color border,
                         float borderWidth, bool shadow) {
    // Panels are nine-sliced: one small texture serves every size.
    engine::PanelStyle s;
    s.width = w;
    s.height = h;
    s.radius = radius;
    s.fill = fill;
    s.fillBottom = bottom;
    s.border = border;
    s.borderWidth = borderWidth;
    if (shadow) {
        s.shadowColor = kShadow;
        s.shadowBlur = 6.0f;
        s.shadowOffset = {0.0f, 4.0f};
    }
    return s;
}

// The boosters' icons by booster id; each also gets a grey "_locked" copy for the locked cards.
constexpr std::pair<const char*, const char*> kBoosterIcons[] = {
    {"tip", "\U0001F4B5"},                 // banknote
    {"offline_time", "\u23F3"},            // hourglass
    {"offline_multiplier", "\U0001F4C8"},  // chart going up
};
constexpr const char* kBoosterIconFolder = "Sprites/PersistentBoostersIcons/";

// Grey and faded: the booster is not bought yet.
engine::Image Greyed(engine::Image image) {
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const SDL_Color c = image.Pixel(x, y);
            const auto grey = static_cast<Uint8>(std::min(255, (c.r * 30 + c.g * 59 + c.b * 11) / 100 + 40));
            image.SetPixel(x, y, {grey, grey, grey, static_cast<Uint8>(c.a * 3 / 4)});
        }
    return image;
}

}  // namespace

std::vector<engine::EmojiEntry> GameArt::EmojiTable() {
    const std::string items = "Sprites/ResourceIcons/";
    const std::string people = "Sprites/Characters/";
    const std::string ui = "Sprites/UI/";
    const SDL_FPoint feet{0.5f, 1.0f};
    std::vector<engine::EmojiEntry> table = {
        // Items, named as their item types so "{folder}/{type}" finds them.
        {items + "coffee", {"\u2615"}},
        {items + "hotDog", {"\U0001F32D"}},
        {items + "donut", {"\U0001F369"}},
        {items + "lemonade", {"\U0001F34B", "\U0001F9C3"}},
        {items + "sandwich", {"\U0001F96A"}},
        {items + "pretzel", {"\U0001F968"}},
        {items + "soda", {"\U0001F964"}},
        {items + "bagel", {"\U0001F96F"}},
        {items + "salad", {"\U0001F957"}},
        // The completed-order icon lives beside the items.
        {items + "heart", {"\u2764\uFE0F"}},
        {items + "coin", {"\U0001FA99", "\U0001F4B0"}},
        {items + "gem", {"\U0001F48E"}},
        {items + "star", {"\u2B50"}},
        {items + "box", {"\U0001F4E6"}},
        // The one-shot upgrades' card icons: every line at once, speed, and the small sign of what
        // changes; the icons that show an item or a person are the same pictures (see Register).
        {items + "factories", {"\U0001F37D\uFE0F", "\U0001F3ED"}},
        {items + "speed", {"\U0001F45F"}},
        {items + "time", {"\u23E9"}},
        {items + "price", {"\U0001F4B2", "\U0001FA99"}},
        {items + "plus", {"\u2795"}},
        {items + "price_alt", {"\U0001F4B0"}},
        {ui + "upgrades", {"\U0001F6E0\uFE0F", "\U0001F527"}},
        // Characters stand on their feet.
        {people + "cook", {"\U0001F9D1\u200D\U0001F373", "\U0001F468\u200D\U0001F373"}, feet},
        {people + "waiter", {"\U0001F935", "\U0001F9D1\u200D\U0001F4BC"}, feet},
        {people + "customer_0", {"\U0001F9D1"}, feet},
        {people + "customer_1", {"\U0001F9D1\U0001F3FB"}, feet},
        {people + "customer_2", {"\U0001F9D1\U0001F3FC"}, feet},
        {people + "customer_3", {"\U0001F9D1\U0001F3FD"}, feet},
        {people + "customer_4", {"\U0001F9D1\U0001F3FE"}, feet},
        {people + "customer_5", {"\U0001F9D1\U0001F3FF"}, feet},
        // Interface icons.
        {ui + "gear", {"\u2699\uFE0F"}},
        {ui + "lock", {"\U0001F512"}},
        {ui + "hand_pointer", {"\U0001F446"}},
        {ui + "speaker", {"\U0001F50A"}},
        {ui + "muted", {"\U0001F507"}},
        {ui + "music", {"\U0001F3B5"}},
        {ui + "clock", {"\u23F1\uFE0F", "\u23F0"}},
        {ui + "arrow_up", {"\u2B06\uFE0F"}},
        {ui + "exclamation", {"\u2757"}},
        {ui + "boosters", {"\U0001F680"}},
    };
    for (const auto& [id, emoji] : kBoosterIcons) table.push_back({std::string(kBoosterIconFolder) + id, {emoji}});
    return table;
}

void GameArt::Register(engine::Graphics& graphics) {
    using engine::ShapeTextures;
    // The emoji first: they fill the first atlas pages.
    graphics.emoji().Register(EmojiTable());
    engine::TextureCache& cache = graphics.textures();

    engine::CheckerStyle floor;
    floor.width = 540;
    floor.height = 720;
    floor.tile = 54.0f;
    floor.tileAspect = 0.6f;
    floor.a = {243, 226, 200, 255};
    floor.b = {230, 206, 172, 255};
    floor.grout = {214, 188, 152, 255};
    floor.groutWidth = 1.5f;
    // The floors are the costliest pictures of the start: they are painted on other cores
    // while the rest is drawn here, and registered at the end.
    auto floorImage = std::async(std::launch::async, [floor] { return ShapeTextures::Checker(floor); });
    engine::CheckerStyle park = floor;
    park.diamond = true;
    park.a = {222, 236, 214, 255};
    park.b = {198, 222, 188, 255};
    park.grout = {176, 204, 166, 255};
    auto parkImage = std::async(std::launch::async, [park] { return ShapeTextures::Checker(park); });
    ShapeTextures::AddGradient(cache, "Sprites/Restaurant/wall", 64, 64, {170, 214, 204, 255}, {120, 178, 168, 255},
                               engine::GradientKind::Vertical);
    ShapeTextures::AddPanel(cache, "Sprites/Restaurant/counter",
                            Panel(120, 72, 14.0f, {222, 170, 120, 255}, kWood, kWoodDark, 3.0f, true));
    ShapeTextures::AddPanel(
        cache, "Sprites/Restaurant/table",
        Panel(96, 64, 30.0f, {250, 250, 246, 255}, {232, 226, 214, 255}, {200, 186, 160, 255}, 3.0f, true));
    ShapeTextures::AddPanel(
        cache, "Sprites/Restaurant/door",
        Panel(96, 40, 10.0f, {140, 100, 70, 255}, {110, 76, 50, 255}, {90, 60, 40, 255}, 2.0f, false));
    ShapeTextures::AddGradient(cache, "Sprites/Restaurant/shadow", 64, 32, {40, 20, 0, 70}, {40, 20, 0, 0},
                               engine::GradientKind::Radial);

    ShapeTextures::AddPanel(
        cache, "Sprites/UI/panel",
        Panel(96, 96, 22.0f, kCream, SDL_Color{246, 234, 214, 255}, {228, 200, 160, 255}, 3.0f, true));
    ShapeTextures::AddPanel(
        cache, "Sprites/UI/bubble",
        Panel(64, 64, 24.0f, {255, 255, 255, 255}, SDL_Color{246, 242, 236, 255}, {210, 196, 176, 255}, 2.5f, true));
    ShapeTextures::AddPanel(
        cache, "Sprites/UI/button",
        Panel(96, 48, 22.0f, {120, 200, 110, 255}, SDL_Color{80, 168, 76, 255}, {60, 130, 60, 255}, 2.5f, true));
    ShapeTextures::AddPanel(
        cache, "Sprites/UI/button_disabled",
        Panel(96, 48, 22.0f, {200, 196, 190, 255}, SDL_Color{170, 166, 160, 255}, {140, 136, 130, 255}, 2.5f, true));
    ShapeTextures::AddPanel(
        cache, "Sprites/UI/counter",
        Panel(96, 40, 20.0f, {70, 52, 40, 200}, {50, 36, 28, 200}, {255, 255, 255, 60}, 2.0f, false));
    ShapeTextures::AddBar(cache, "Sprites/UI/bar_back", 120, 20, {90, 70, 56, 160});
    ShapeTextures::AddBar(cache, "Sprites/UI/bar_fill", 120, 20, {255, 196, 64, 255});
    ShapeTextures::AddBar(cache, "Sprites/UI/bar_fill_max", 120, 20, {110, 206, 96, 255});
    ShapeTextures::AddRing(cache, "Sprites/UI/ring_back", 64, 8.0f, {255, 255, 255, 150});
    ShapeTextures::AddRing(cache, "Sprites/UI/ring_fill", 64, 8.0f, kTeal);
    ShapeTextures::AddCircle(cache, "Sprites/UI/dot", 32, {255, 255, 255, 255});
    // The settings window's switches: the track on, off and on its way between; the knob is the dot.
    ShapeTextures::AddBar(cache, "Sprites/UI/switch_on", 96, 44, {110, 200, 100, 255}, {70, 150, 66, 255}, 2.0f);
    ShapeTextures::AddBar(cache, "Sprites/UI/switch_off", 96, 44, {196, 188, 178, 255}, {150, 142, 132, 255}, 2.0f);
    ShapeTextures::AddBar(cache, "Sprites/UI/switch_mid", 96, 44, {160, 196, 140, 255}, {120, 150, 104, 255}, 2.0f);
    ShapeTextures::AddPanel(
        cache, "Sprites/UI/button_close",
        Panel(48, 48, 18.0f, {236, 120, 96, 255}, SDL_Color{208, 86, 68, 255}, {160, 62, 50, 255}, 2.5f, true));
    // The tutorial's pointer: a bright frame, square or round, over what a step asks to tap; its
    // inside is only lightly tinted so the element stays readable under it.
    ShapeTextures::AddPanel(cache, "Sprites/UI/tutorial_frame",
                            Panel(64, 64, 16.0f, kTutorialTint, kTutorialTint, kTutorialGold, 5.0f, false));
    ShapeTextures::AddCircle(cache, "Sprites/UI/tutorial_ring", 96, kTutorialTint, kTutorialGold, 6.0f);

    // Restaurant pictures of the moving-out window, by restaurant name.
    const std::pair<const char*, const char*> restaurants[] = {
        {"corner_bistro", "\xF0\x9F\x8F\xAA"},  // convenience store
        {"park_cafe", "\xF0\x9F\x8C\xB3"},      // deciduous tree
        {"station_diner", "\xF0\x9F\x9A\x89"},  // station
        {"seaside_grill", "\xF0\x9F\x8F\x96\xEF\xB8\x8F"},
        {"city_food_court", "\xF0\x9F\x8F\x99\xEF\xB8\x8F"},
        {"unknown_restaurant", "\xE2\x9D\x93"},  // question mark
    };
    for (const auto& [name, emoji] : restaurants)
        if (const engine::Sprite* glyph = graphics.emoji().Glyph(emoji))
            cache.AddSprite(std::string("Sprites/Restaurants/") + name, *glyph);

    // The upgrade cards name a line's item "{item}_big", the worker, the customer and the signs of
    // every line at once by names of their own; they show the same pictures.
    const std::pair<const char*, const char*> upgradeIcons[] = {
        {"coffee_big", "\u2615"},       {"hotDog_big", "\U0001F32D"},
        {"donut_big", "\U0001F369"},    {"lemonade_big", "\U0001F34B"},
        {"sandwich_big", "\U0001F96A"}, {"pretzel_big", "\U0001F968"},
        {"soda_big", "\U0001F964"},     {"bagel_big", "\U0001F96F"},
        {"salad_big", "\U0001F957"},    {"worker", "\U0001F9D1\u200D\U0001F373"},
        {"client", "\U0001F9D1"},       {"time_alt", "\u23E9"},
        {"plus_alt", "\u2795"},
    };
    for (const auto& [name, emoji] : upgradeIcons)
        if (const engine::Sprite* glyph = graphics.emoji().Glyph(emoji))
            cache.AddSprite(std::string("Sprites/ResourceIcons/") + name, *glyph);

    for (const auto& [id, emoji] : kBoosterIcons)
        if (auto glyph = graphics.emoji().RenderGlyph(emoji)) {
            const std::string name = std::string(kBoosterIconFolder) + id + "_locked";
            engine::Texture& texture =
                cache.AddTexture(name, engine::Texture::FromImage(cache.Device(), Greyed(std::move(*glyph))));
            cache.AddSprite(name, engine::Sprite::Whole(name, texture));
        }

    const std::pair<const char*, std::future<engine::Image>*> floors[] = {
        {"Sprites/Restaurant/floor", &floorImage}, {"Sprites/Restaurant/floor_park", &parkImage}};
    for (const auto& [name, image] : floors) {
        engine::Texture& texture = cache.AddTexture(name, engine::Texture::FromImage(cache.Device(), image->get()));
        cache.AddSprite(name, engine::Sprite::Whole(name, texture));
    }
}

}  // namespace game
