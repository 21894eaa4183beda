#include "game/app/MovingOutWindow.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/store/StoreBackups.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/app/AnalyticsKit.h"
#include "game/app/AnalyticsManager.h"
#include "game/app/Loading.h"
#include "game/app/SceneController.h"
#include "game/common/PlayerAction.h"
#include "game/config/ConfigSetter.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/TextTags.h"

namespace game {

REGISTER_COMPONENT(MovingOutWindow, engine::Component);

void MovingOutWindow::Fields(engine::FieldVisitor& v, MovingOutWindow& self) {
    v("_currentBranchName", self._currentBranchName);
    v("_newBranchName", self._newBranchName);
    v("_currentBranchImage", self._currentBranchImage);
    v("_newBranchImage", self._newBranchImage);
    v("_goalText", self._goalText);
    v("_expansionButton", self._expansionButton);
    v("_openWindowButtonImage", self._openWindowButtonImage);
    v("_openWindowButtonSprites", self._openWindowButtonSprites);
    v.method("Expanse", &MovingOutWindow::Expanse);
}

void MovingOutWindow::Initialize(const std::string& currentBranchName, const std::string& newBranchName, int maxLevel) {
    _currentBranch = currentBranchName;
    _newBranch = newBranchName;
    _maxLevel = maxLevel;
    if (!_localizeSubscribed) {
        InitializeOnStart();
        _localizeSubscribed = true;
    }
    Localize();
    _state = EMovingOutWindowState::locked;
    if (_expansionButton) _expansionButton->setInteractable(false);
    ShowOpenWindowButtonSprite(_lockedSprite);
}

void MovingOutWindow::EnableExpansionButton() {
    // The last restaurant cannot be left.
    if (!HasNextRestaurant() || _state == EMovingOutWindowState::spent) return;
    _state = EMovingOutWindowState::ready;
    if (_expansionButton) _expansionButton->setInteractable(true);
    ShowOpenWindowButtonSprite(_readySprite);
}

std::string MovingOutWindow::GoalText(std::string_view pattern, int maxLevel) {
    return ReplaceTag(pattern, _levelTag, std::to_string(maxLevel));
}

void MovingOutWindow::Localize() {
    const std::string& sprites = ConfigSetter::config(engine().resources()).pathToRestaurantSprites();
    if (_currentBranchName) _currentBranchName->setText(LocalizationManager::GetLocalized(_currentBranch));
    if (_currentBranchImage) _currentBranchImage->setSprite(sprites + "/" + _currentBranch);

    const std::string newBranch = HasNextRestaurant() ? _newBranch : std::string(_unknownRestaurantLocalizationId);
    if (_newBranchName) _newBranchName->setText(LocalizationManager::GetLocalized(newBranch));
    if (_newBranchImage) _newBranchImage->setSprite(sprites + "/" + newBranch);

    if (!_goalText) return;
    if (HasNextRestaurant())
        _goalText->setText(GoalText(LocalizationManager::GetLocalized(_goalTextLocalizationId), _maxLevel));
    else
        _goalText->setText(LocalizationManager::GetLocalized(_gameCompleteLocalizationId));
}

void MovingOutWindow::Expanse() {
    // Only a ready window moves out: a second click, or a call before every line is at its
    // maximum level, would reset the restaurant without a next one to go to.
    if (_state != EMovingOutWindowState::ready) {
        engine::Log::Warning("MovingOutWindow: expansion is not possible now; nothing happens");
        return;
    }
    // Nothing is reported or reset unless there is a next level to save and load.
    const std::string& level = engine().activeScene().name();
    if (!SceneController::NextLevelName(level)) {
        engine::Log::Error("MovingOutWindow: \"" + level + "\" is no level scene; there is no next level to move to");
        return;
    }
    // A restaurant from a content bundle that is missing or damaged cannot be moved to: the
    // player would lose this one's state and be stuck on the loading screen.
    const std::string address = Loading::AddressOf(*SceneController::NextLevelName(level));
    if (const std::string problem = Loading::CheckBundleScene(engine(), address); !problem.empty()) {
        engine::Log::Error("MovingOutWindow: the next restaurant \"" + address + "\" cannot be loaded (" + problem +
                           "); the player stays in \"" + level + "\"");
        if (_goalText) _goalText->setText(LocalizationManager::GetLocalized(_nextUnavailableLocalizationId));
        return;
    }
    engine::Log::Info("Vorrel.OnGameFinished");
    if (AnalyticsManager* kit = AnalyticsKit::Manager(engine())) kit->GameFinished(true, 0.0f);
    else
        engine::Log::Error(
            "MovingOutWindow: the publisher kit's manager is missing; the finished level is not reported");

    // The next level's name and every reset are one commit: a kill in between would start the
    // next restaurant with this one's lines and coins.
    // The restaurant as it was goes into a backup first, and the move itself is synced to the
    // disk: a power cut right after must not take the player back to the finished restaurant.
    if (engine::StoreBackups* backups = engine().backups()) backups->BackupNow("moving-out");
    PlayerAction action(engine());
    engine().store().MakeCommitDurable();
    SceneController::StartLoadingNextLevel(engine());
    _state = EMovingOutWindowState::spent;
    gameObject().SetActive(false);
    OnExpanse.Invoke();
}

void MovingOutWindow::ShowOpenWindowButtonSprite(std::size_t index) {
    if (!_openWindowButtonImage) return;
    if (index >= _openWindowButtonSprites.size()) {
        engine::Log::Error("MovingOutWindow on '" + gameObject().name() + "': _openWindowButtonSprites has no sprite " +
                           std::to_string(index) + " (it needs the locked look and the ready look)");
        return;
    }
    _openWindowButtonImage->setSprite(_openWindowButtonSprites[index]);
}

void MovingOutWindow::OnDestroy() {
    if (_localizeSubscribed) FinalizeOnDestroy();
    _localizeSubscribed = false;
}

}  // namespace game
