#pragma once
// Export and import of the whole saved game as one line of text (SaveText).
//
// An import is checked whole before anything is written: the text's form, then every value the
// game knows the key of, with the same checks the game reads it with (SavedValues: the type and
// the range the game itself can write; amounts, dates, scene names and lists in their forms).
// Keys the game does not know are taken as they are, as the store keeps them (a later build's
// keys survive a trip through an older one). Only then is the current save backed up, and only
// with a backup made does one transaction replace every entry, so a kill during the import
// leaves the old game or the new one, and the old one stays in its backup.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/app/SaveText.h"

namespace engine {
class KeyValueStore;
}  // namespace engine

namespace game {

class SaveTransfer {
public:
    using Entries = SaveText::Entries;
    // Makes a backup of the current save; the file made, or nothing when none could be made.
    using Backup = std::function<std::optional<std::filesystem::path>()>;
    // Why a store cannot be played, or nothing (the check the game hands its backups at launch,
    // which would otherwise put a backup in the place of the imported game).
    using PlayableCheck = std::function<std::optional<std::string>(const engine::KeyValueStore&)>;

    struct Imported {
        std::size_t entries = 0;
        std::filesystem::path backup;  // empty when the save replaced held nothing
    };

    static std::string Export(const engine::KeyValueStore& store);

    // The entries of `text` once every known value passed its check; throws SaveText::Error
    // naming the first key that did not.
    static Entries Read(std::string_view text);
    // Throws SaveText::Error naming the first value the game could not have written.
    static void CheckValues(const Entries& entries);
    // Throws SaveText::Error when `playable` finds the whole of `entries` unplayable.
    static void CheckPlayable(const Entries& entries, const PlayableCheck& playable);

    // Read (and, with `playable`, check the whole of it as the launch does), back up, then replace
    // the whole store in one transaction. Throws SaveText::Error, with nothing written, for a text
    // refused or when no backup could be made. Outside a transaction only.
    static Imported Import(engine::KeyValueStore& store, std::string_view text, const Backup& backup,
                           const PlayableCheck& playable = {});

    // Every entry of `store` replaced by `entries`, in one transaction.
    static void Replace(engine::KeyValueStore& store, const Entries& entries);
};

}  // namespace game
