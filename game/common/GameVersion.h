#pragma once
// The version shown in the settings window and written to the analytics log.
namespace game {
const char* GameVersion();
}
