#include "game/common/IAdRewarded.h"

namespace game {

bool IAdRewarded::ShowRewardVideo(const std::string&, const std::string& logEventOnReward_,
                                  std::function<void()> onVideoWatched_) {
    onVideoWatched() = std::move(onVideoWatched_);
    logEventOnReward() = logEventOnReward_;
    GiveRewardItem();
    return true;
}

void IAdRewarded::GiveRewardItem() {
    // Copied first: the reward may close the element and so replace the kept callback.
    if (std::function<void()> reward = onVideoWatched()) reward();
}

}  // namespace game
