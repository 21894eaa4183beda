#pragma once
// The autoplayer tests' restaurant: an engine on a virtual clock in Level 0 with an autoplayer
// that stays across moving out, and the summary's lines by name.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "game/app/Autoplayer.h"

namespace game {

class AutoplayerFixture : public ::testing::Test {
protected:
    AutoplayerFixture() : eng(VirtualClockServices()) {}

    game::Autoplayer& StartInLevel0() {
        eng.LoadScene("Level 0");
        engine::GameObject& object = eng.CreateObject("Autoplayer");
        player = &object.AddComponent<game::Autoplayer>();
        eng.DontDestroyOnLoad(object);
        return *player;
    }

    // The value of the summary's line `name`, "(missing)" when there is none.
    std::string SummaryValue(const std::string& name) const {
        game::SummaryLines lines;
        player->AddSummary(lines);
        for (const auto& [n, value] : lines)
            if (n == name) return value;
        return "(missing)";
    }

    engine::Engine eng;
    game::Autoplayer* player = nullptr;

private:
    static engine::EngineServices VirtualClockServices() {
        engine::EngineServices services;
        services.clock = std::make_unique<engine::VirtualClock>();
        return services;
    }
};

}  // namespace game
