#pragma once
// The restaurant's level-progress bar as the task manager's view drives it: a value from 0
// (nothing upgraded) to 1 (every line at its maximum level). The interface toolkit's slider
// implements it.

namespace game {

class IProgressSlider {
public:
    virtual ~IProgressSlider() = default;
    virtual void SetValue(float value) = 0;

protected:
    IProgressSlider() = default;
    IProgressSlider(const IProgressSlider&) = default;
    IProgressSlider& operator=(const IProgressSlider&) = default;
};

}  // namespace game
