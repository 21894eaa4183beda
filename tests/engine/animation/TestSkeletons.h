#pragma once
// Small skeletons for the animation tests, built from JSON text as the game's files are.
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "engine/animation/SkeletonData.h"

namespace engine::test {

// A root, an arm turned 90° at (1, 0) with a hand at its tip, and two slots. Skins: "default"
// (body and hand pictures), "red" (another hand picture). Animations:
//   "spin"   rotates the arm 0 → 90 → 0 over 1 s (loops in tests),
//   "wave"   moves the arm up 1 over 0.5 s and switches the hand to "open" at 0.25 s,
//   "fade"   fades the body slot to transparent over 2 s,
//   "empty"  keys nothing (duration 0).
inline nlohmann::json RigJson() {
    return nlohmann::json::parse(R"({
      "bones": [
        { "name": "root" },
        { "name": "arm", "parent": "root", "x": 1, "rotation": 90, "length": 2 },
        { "name": "hand", "parent": "arm", "x": 2 }
      ],
      "slots": [
        { "name": "body", "bone": "root", "attachment": "body" },
        { "name": "hand", "bone": "hand", "attachment": "fist", "color": "#FF000080" }
      ],
      "skins": [
        { "name": "red", "attachments": { "hand": { "fist": { "sprite": "red_fist" } } } },
        { "name": "default", "attachments": {
            "body": { "body": { "sprite": "body", "width": 1, "height": 2 } },
            "hand": { "fist": { "sprite": "fist", "x": 0.5, "rotation": 90, "scaleX": 2 },
                      "open": { "sprite": "open_hand" } } } }
      ],
      "animations": {
        "spin": { "bones": { "arm": { "rotate": [
          { "time": 0, "value": 0 }, { "time": 0.5, "value": 90 }, { "time": 1, "value": 0 } ] } } },
        "wave": {
          "bones": { "arm": { "translate": [ { "time": 0, "x": 0, "y": 0 }, { "time": 0.5, "x": 0, "y": 1 } ] } },
          "slots": { "hand": { "attachment": [ { "time": 0.25, "name": "open" } ] } } },
        "fade": { "slots": { "body": { "color": [ { "time": 0, "color": "#FFFFFFFF" }, { "time": 2, "color": "#FFFFFF00" } ] } } },
        "empty": {}
      }
    })");
}

inline std::shared_ptr<const SkeletonData> Rig() {
    return std::make_shared<const SkeletonData>(SkeletonData::FromJson(RigJson(), "Tests/rig"));
}

}  // namespace engine::test
