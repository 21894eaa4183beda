#pragma once
// What the engine is told about this game at start: its name, shown on the window and in
// messages, and the folder of the per-user data folder its save lives in. Players' saves are
// under this folder: renaming it would start everyone afresh.
namespace game::GameInfo {

inline constexpr const char* kTitle = "Corner Bistro";
inline constexpr const char* kSaveFolder = "corner-bistro";

}  // namespace game::GameInfo
