/*
 * Shows earned stars as a row of images beside a progress bar. Initialize fits the shared star
 * list to the wanted maximum, copying the first slot or hiding surplus ones, so it belongs before
 * UpdateState. UpdateState then gives the earned stars their stage's sprite, sets the bar and
 * hides the remaining stars.
 */
#include "game/ui/StarsAndProgressBarUIProvider.h"

#include <cstddef>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"

namespace game {

REGISTER_COMPONENT(StarsAndProgressBarUIProvider, engine::Component);

void StarsAndProgressBarUIProvider::Fields(engine::FieldVisitor& v, StarsAndProgressBarUIProvider& self) {
    v("_stars", self._stars);
    v("_starSprites", self._starSprites);
    v("_progressBar", self._progressBar);
    v("_progressBarFill", self._progressBarFill);
    v("_progressBarSprites", self._progressBarSprites);
    // Initialize overwrites the authored value.
    v("_maxStarCount", self._maxStarCount);
}

void StarsAndProgressBarUIProvider::Initialize(int maxStarCount) {
    _maxStarCount = maxStarCount;
    if (_stars.empty() || !_stars.front()) {
        if (maxStarCount > 0)
            engine::Log::Error("StarsAndProgressBarUIProvider on '" + gameObject().name() +
                               "': _stars needs at least one star image to show " + std::to_string(maxStarCount) +
                               " stars");
        return;
    }
    engine::GameObject& firstStar = _stars.front()->gameObject();
    // A star without a parent serves as its own slot.
    engine::GameObject* firstSlot = firstStar.parent() ? firstStar.parent() : &firstStar;
    // Three authored stars and a maximum of 5 give two copies; calling again with 5 adds none.
    while (static_cast<int>(_stars.size()) < maxStarCount) {
        engine::GameObject& copy = engine().Instantiate(*firstSlot, firstSlot->parent());
        // The entry of a copied slot is the image at the first star's place in it.
        engine::GameObject* star = firstSlot == &firstStar ? &copy : copy.Find(firstStar.name());
        engine::UiImage* image = star ? star->GetComponent<engine::UiImage>() : nullptr;
        if (!image) image = copy.GetComponentInChildren<engine::UiImage>(true);
        // Without an image the list would not grow, and the loop would go on copying forever.
        if (!image) break;
        _stars.push_back(image);
    }
    for (std::size_t i = 0; i < _stars.size(); ++i) {
        if (!_stars[i] || static_cast<int>(i) < maxStarCount) continue;
        engine::GameObject& star = _stars[i]->gameObject();
        engine::GameObject* slot = star.parent() ? star.parent() : &star;
        // UpdateState switches only the star's own object, so a parent slot hidden here stays
        // hidden.
        slot->SetActive(false);
    }
}

void StarsAndProgressBarUIProvider::UpdateState(IntPair stageAndCount, float progressBarValue, bool isMax) {
    // With four star sprites, stages 0 to 2 pass the check below; an empty list lets none through.
    // A rejected stage leaves stars and bar untouched.
    const int stage = stageAndCount.x;
    const int count = stageAndCount.y;
    // The last sprite is the one after the final stage: nothing is shown past it.
    if (stage < 0 || stage >= static_cast<int>(_starSprites.size()) - 1) return;

    const int starsShown = static_cast<int>(_stars.size());
    for (int i = 0; i < starsShown; ++i) {
        engine::UiImage* star = _stars[static_cast<std::size_t>(i)];
        if (!star || i >= count) continue;
        star->setSprite(_starSprites[static_cast<std::size_t>(stage)]);
        star->gameObject().SetActive(true);
    }
    // The count must cover the whole list, hidden slots included: with five entries, a count of 4
    // keeps the old fill.
    if (count >= starsShown && _progressBarFill && stage < static_cast<int>(_progressBarSprites.size()))
        _progressBarFill->setSprite(_progressBarSprites[static_cast<std::size_t>(stage)]);

    if (_progressBar) {
        if (isMax) {
            _progressBar->setValue(_progressBar->maxValue());
        } else {
            _progressBar->setValue(progressBarValue);
            // A full bar without isMax is shown empty: with a maximum of 1, a value of 1 ends at
            // 0.
            if (_progressBar->value() >= _progressBar->maxValue()) _progressBar->setValue(0.0f);
        }
    }
    // A negative count starts at 0, which keeps the index valid and hides every star.
    for (int i = count < 0 ? 0 : count; i < starsShown; ++i)
        if (engine::UiImage* star = _stars[static_cast<std::size_t>(i)]) star->gameObject().SetActive(false);
}

}  // namespace game
