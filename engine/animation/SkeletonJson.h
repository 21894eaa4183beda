#pragma once
// Reads skeleton files. The format, with every field except names optional:
// {
//   "skeleton": "hero",
//   "bones": [                                   // parents before children; the first is the root
//     { "name": "root" },
//     { "name": "body", "parent": "root", "x": 0, "y": 0.1, "rotation": 0, "scaleX": 1, "scaleY": 1, "length": 0.8 }
//   ],
//   "slots": [                                   // drawing order, back to front
//     { "name": "body", "bone": "body", "attachment": "body", "color": "#FFFFFF" }
//   ],
//   "skins": [                                   // "default" plus variants that override some of it
//     { "name": "default", "attachments": {
//         "body": { "body": { "sprite": "Sprites/Characters/hero", "x": 0, "y": 0, "rotation": 0,
//                             "scaleX": 1, "scaleY": 1, "width": 1, "height": 1, "color": "#FFFFFFFF" } } } }
//   ],
//   "animations": {
//     "idle": {
//       "duration": 1.2,                         // at least the last key's time (the default)
//       "bones": { "body": {
//         "rotate":    [ { "time": 0, "value": 0, "curve": "stepped" }, { "time": 0.6, "value": 4 } ],
//         "translate": [ { "time": 0, "x": 0, "y": 0, "curve": [0.25, 0, 0.75, 1] } ],
//         "scale":     [ { "time": 0, "x": 1, "y": 1 } ] } },
//       "slots": { "item": {
//         "color":      [ { "time": 0, "color": "#FFFFFF80" } ],
//         "attachment": [ { "time": 0, "name": "cup" }, { "time": 0.5, "name": null } ] } }
//     },
//     "idle_cup": { "extends": "idle", "slots": { "item": { "attachment": [ { "time": 0, "name": "cup" } ] } } }
//   }
// }
// A key's "curve" (linear by default) shapes the way to the next key. "extends" starts an
// animation from a copy of another's timelines; each property it keys itself replaces the
// copied one. Unknown fields are errors, so a misspelt name cannot pass unnoticed.
#include <nlohmann/json.hpp>

#include <string>

#include "engine/animation/SkeletonData.h"

namespace engine {

class SkeletonJson {
public:
    // Throws ResourceError: resource "<path>": field '<where>': <problem>.
    static SkeletonData Read(const nlohmann::json& json, const std::string& path);
};

}  // namespace engine
