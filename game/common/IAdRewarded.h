#pragma once
// Something that grants a reward for watching a video: the offer cards and the offline revenue
// window. The game has no advertising service, so the reward follows at once: no video is shown
// and the two event names are kept for the day one is.
#include <functional>
#include <string>

namespace game {

class IAdRewarded {
public:
    virtual ~IAdRewarded() = default;

    // Keeps `onVideoWatched`, grants the reward (GiveRewardItem) and reports that the video was
    // shown: always true.
    bool ShowRewardVideo(const std::string& logEventOnEnter, const std::string& logEventOnReward,
                         std::function<void()> onVideoWatched);
    // Calls the kept callback, if there is one.
    void GiveRewardItem();

protected:
    IAdRewarded() = default;
    IAdRewarded(const IAdRewarded&) = delete;
    IAdRewarded& operator=(const IAdRewarded&) = delete;

    // The implementer's two properties: the callback of the reward and the reward's event name.
    virtual std::function<void()>& onVideoWatched() = 0;
    virtual std::string& logEventOnReward() = 0;
};

}  // namespace game
