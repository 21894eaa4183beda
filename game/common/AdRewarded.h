#pragma once
// The common implementer of IAdRewarded: it keeps the reward's callback and event name, so an
// element that grants a reward only calls ShowRewardVideo.
#include <functional>
#include <string>

#include "game/common/IAdRewarded.h"

namespace game {

class AdRewarded : public IAdRewarded {
protected:
    std::function<void()>& onVideoWatched() override { return _onVideoWatched; }
    std::string& logEventOnReward() override { return _logEventOnReward; }

private:
    std::function<void()> _onVideoWatched;
    std::string _logEventOnReward;
};

}  // namespace game
