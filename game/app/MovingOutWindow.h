#pragma once
// The window that moves the player out to the next restaurant once every station line of
// this one is at its maximum level. It names and pictures this restaurant and the next one,
// states the goal ("every station to level {level}") and holds the expansion button.
//
// Three states: locked after Initialize (button not interactable, the opening button's sprite
// 0), ready after EnableExpansionButton when there is a next restaurant (interactable, sprite
// 1), and spent after Expanse (hidden while the level is replaced). The last restaurant, whose
// next name is empty, shows "unknown_restaurant", says the game is complete in place of the
// goal, and never becomes ready.
//
// Expanse first makes sure the next restaurant can come up (its content bundle, when it ships
// as one, is there and whole); if not, the window says so and nothing is reported, saved or
// reset: the player stays in this restaurant and may try again. Then, in this order: the
// finished level is reported to the publisher kit; the next
// level's name is saved and SceneController::OnStartLoadingScene is raised (the affectors
// reset); the window hides; OnExpanse is raised (the task manager and the currency controller
// reset the restaurant's saved state); the loading scene, already asked for, replaces the
// level in the next frames and loads the next restaurant. Everything saved from the level's
// name to the last reset is one commit.
//   { "type": "MovingOutWindow", "fields": {
//       "_currentBranchName": { "ref": 11, "component": "Text" }, "_newBranchName": { "ref": 12, "component": "Text" },
//       "_currentBranchImage": { "ref": 13, "component": "Image" }, "_newBranchImage": { "ref": 14, "component":
//       "Image" },
//       "_goalText": { "ref": 15, "component": "Text" }, "_expansionButton": { "ref": 16, "component": "Button" },
//       "_openWindowButtonImage": { "ref": 17, "component": "Image" },
//       "_openWindowButtonSprites": ["UI/moving_out_locked", "UI/moving_out_ready"] } }
// with the button's click bound to the window (object 10) in the button's scene data:
//   "_onClick": [ { "target": { "ref": 10 }, "component": "MovingOutWindow", "method": "Expanse" } ]
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/common/IMovingOutWindow.h"
#include "game/common/LevelEvents.h"
#include "game/ui/ILocalizable.h"

namespace engine {
class Button;
class Text;
class UiImage;
}  // namespace engine

namespace game {

enum class EMovingOutWindowState { locked, ready, spent };

class MovingOutWindow : public engine::Component, public IMovingOutWindow, public ILocalizable {
public:
    static constexpr std::string_view _goalTextLocalizationId = "movingout_window_expansion_goal";
    static constexpr std::string_view _levelTag = "{level}";
    static constexpr std::string_view _unknownRestaurantLocalizationId = "unknown_restaurant";
    // The last restaurant has no goal left: its window says the game is complete instead.
    static constexpr std::string_view _gameCompleteLocalizationId = "movingout_window_game_complete";
    // Shown in place of the goal when the next restaurant's content cannot be loaded.
    static constexpr std::string_view _nextUnavailableLocalizationId = "movingout_window_next_unavailable";
    // Index of the opening button's sprite while expansion is not possible, and once it is.
    static constexpr std::size_t _lockedSprite = 0;
    static constexpr std::size_t _readySprite = 1;

    // Raised after the player expanded: every holder of restaurant-bound state resets it then.
    static inline engine::SessionEvent<>& OnExpanse = LevelEvents::OnExpanse;

    // This restaurant and the next one (localisation ids that double as picture names; the
    // next is empty for the last restaurant) and the level every line must reach.
    void Initialize(const std::string& currentBranchName, const std::string& newBranchName, int maxLevel) override;
    // Every line is at its maximum level: the button becomes usable, unless this is the last
    // restaurant.
    void EnableExpansionButton() override;
    // Fills the names, pictures and goal in the current language.
    void Localize() override;
    // Moves out to the next restaurant (see the class comment). Only a ready window expands.
    void Expanse();

    EMovingOutWindowState state() const { return _state; }
    const std::string& currentBranch() const { return _currentBranch; }
    const std::string& newBranch() const { return _newBranch; }
    int maxLevel() const { return _maxLevel; }

    // The goal sentence with every "{level}" replaced by `maxLevel`.
    static std::string GoalText(std::string_view pattern, int maxLevel);

    static void Fields(engine::FieldVisitor& v, MovingOutWindow& self);

protected:
    void OnDestroy() override;

private:
    void ShowOpenWindowButtonSprite(std::size_t index);
    bool HasNextRestaurant() const { return !_newBranch.empty(); }

    engine::Text* _currentBranchName = nullptr;
    engine::Text* _newBranchName = nullptr;
    engine::UiImage* _currentBranchImage = nullptr;
    engine::UiImage* _newBranchImage = nullptr;
    engine::Text* _goalText = nullptr;
    engine::Button* _expansionButton = nullptr;
    engine::UiImage* _openWindowButtonImage = nullptr;
    std::vector<std::string> _openWindowButtonSprites;

    std::string _currentBranch;
    std::string _newBranch;
    int _maxLevel = 0;
    EMovingOutWindowState _state = EMovingOutWindowState::locked;
    bool _localizeSubscribed = false;
};

}  // namespace game
