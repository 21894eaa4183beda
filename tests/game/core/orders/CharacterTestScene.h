#pragma once
// Headless scenes for the character and worker tests, written as scene JSON so that every
// authored field is read by the name a restaurant scene uses: a walk graph (baked after
// loading), a depth sorter, characters with a skeleton, workers with their presentation state
// machine, progress bar and price label, food stations with their six states, and customers.
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/animation/SkeletonData.h"
#include "engine/scene/Component.h"
#include "game/core/orders/IRoundBar.h"
#include "game/common/IPlayableAudioSource.h"
#include "game/common/ITextTarget.h"

namespace game {
class WayPoint;
}

namespace characters_test {

// ---- doubles for what is drawn or heard -------------------------------------------------

class CharactersTestRoundBar : public engine::Component, public game::IRoundBar {
public:
    void SetFillAmount(float fill) override { fills.push_back(fill); }
    void SetShown(bool isShown) override { shown = isShown; }
    std::vector<float> fills;
    bool shown = false;
};

class CharactersTestLabel : public engine::Component, public game::ITextTarget {
public:
    void SetText(const std::string& value) override { text = value; }
    std::string text;
};

class CharactersTestVoice : public engine::Component, public game::IPlayableAudioSource {
public:
    void Play() override { ++plays; }
    void Stop() override {}
    void SetMute(bool muted) override { _muted = muted; }
    bool IsMuted() const override { return _muted; }
    int plays = 0;

private:
    bool _muted = false;
};

// A skeleton with the animations the tests play and skins named "default", then `skins`.
std::shared_ptr<const engine::SkeletonData> TestSkeleton(const std::vector<std::string>& skins = {"blue", "green",
                                                                                                  "red"});

// ---- scenes -----------------------------------------------------------------------------

struct CharacterSetup {
    explicit CharacterSetup(std::string name, std::string type = "BaseCharacter")
        : name(std::move(name)), type(std::move(type)) {}
    // Stands on `point` (its connected point, taken as its current point when it starts).
    CharacterSetup& On(std::string point, float atX, float atY) {
        startPoint = std::move(point);
        x = atX;
        y = atY;
        return *this;
    }
    CharacterSetup& At(float atX, float atY, float atZ) {
        x = atX;
        y = atY;
        z = atZ;
        return *this;
    }
    CharacterSetup& Depth(float atZ) {
        z = atZ;
        return *this;
    }
    CharacterSetup& Speed(float value) {
        speed = value;
        return *this;
    }
    CharacterSetup& Sorted() {
        inSorter = true;
        return *this;
    }

    std::string name;
    // "BaseCharacter", "Chef", "Waiter" or "AbstractClient".
    std::string type;
    std::string startPoint;  // "" for none
    float x = 0.0f, y = 0.0f, z = -0.5f;
    float speed = 1.0f;
    int layer = 0;
    float yOffset = 0.0f;
    bool inSorter = false;
};

struct StationSetup {
    std::string name;
    std::string point;  // where a chef works at it
    float x = 0.0f, y = 0.0f;
    float productionTime = 1.0f;
};

// Object ids are handed out in order; objects are found by name after loading.
class CharacterScene {
public:
    CharacterScene& Point(const std::string& name, float x, float y);
    CharacterScene& Edge(const std::string& a, const std::string& b);
    // A placed object of the restaurant that the sorter lists.
    CharacterScene& Sortable(const std::string& name, float x, float y, float z, int layer = 0, float yOffset = 0.0f,
                             bool active = true);
    // Workers get a presentation machine (Hired 0.5 s -> Tap -> Arriving 0.5 s -> Working) on a
    // child "Presentation", a round bar "<name>/Bar" and a WorkerUIProvider whose label is
    // "<name>/Price"; customers get a voice.
    CharacterScene& Character(const CharacterSetup& setup);
    // A station with the states Closed, Box, Unpacking, Idle, Working (the production time),
    // Ready; it comes up in the box state until opened.
    CharacterScene& Station(const StationSetup& setup);
    std::string Json() const;
    const std::vector<std::string>& pointNames() const { return _pointOrder; }

private:
    int Next() { return ++_lastId; }
    nlohmann::json PointRef(const std::string& name) const;

    int _lastId = 10;  // below: graph 1, points container 2, sorter 3
    std::map<std::string, int> _points;
    std::vector<std::string> _pointOrder;
    std::vector<std::pair<std::string, std::string>> _edges;
    std::vector<int> _sorted;
    nlohmann::json _objects = nlohmann::json::array();
};

// An engine with a loaded character scene; its walk graph is baked and every skeleton wears
// TestSkeleton().
class CharacterFixture : public ::testing::Test {
protected:
    void Load(const CharacterScene& scene);
    engine::GameObject& Object(const std::string& path);
    template <class T>
    T& Get(const std::string& path) {
        T* component = Object(path).GetComponent<T>();
        EXPECT_NE(component, nullptr) << path;
        return *component;
    }
    game::WayPoint& Point(const std::string& name) const;
    // One frame of exactly one fixed step.
    void Step(int frames = 1);
    // Frames until `done` holds, at most `limit`; the number of frames run.
    int StepUntil(const std::function<bool()>& done, int limit = 5000);

    engine::Engine eng;

private:
    std::map<std::string, game::WayPoint*> _points;
};

}  // namespace characters_test
