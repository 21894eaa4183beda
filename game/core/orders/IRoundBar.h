#pragma once
// The circular progress bar above a worker who makes an item, as the order flow sees it: a fill
// from 0 to 1 and whether the bar is shown. The interface layer implements it with the bar's
// image, whose parent object is the bar.

namespace game {

class IRoundBar {
public:
    virtual ~IRoundBar() = default;
    virtual void SetFillAmount(float fill) = 0;
    virtual void SetShown(bool shown) = 0;

protected:
    IRoundBar() = default;
    IRoundBar(const IRoundBar&) = default;
    IRoundBar& operator=(const IRoundBar&) = default;
};

}  // namespace game
