#pragma once
// Questions about the live level and the player's boosters that logic of other folders asks: the
// currency controller wants the level's average revenue and the offline boosters, the task manager
// the tip booster. The folder that knows gives the answer when the program starts (the task manager
// in core, the boosters handler in upgrades), so the askers need not include it and the folders
// include each other in one direction only. An answer is a function, the same for the whole
// process; what it reads lives in the engine's session. Asking a question nobody answers is a
// fault of the program's assembly: std::logic_error.
#include "game/common/ScalableCurrency.h"

namespace game {

struct LevelQueries {
    LevelQueries() = delete;

    using CurrencyAnswer = ScalableCurrency (*)();
    using NumberAnswer = float (*)();
    using FlagAnswer = bool (*)();

    // Coins per hour the live level earns on average; zero without a level.
    static inline CurrencyAnswer averageRevenuePerHour = nullptr;
    // Whether a boosters table with any booster is loaded; the tip booster's value in percent; the
    // offline-revenue cap in hours and its multiplier.
    static inline FlagAnswer hasBoosters = nullptr;
    static inline NumberAnswer tipBoosterChance = nullptr;
    static inline NumberAnswer offlineRevenueBoosterTime = nullptr;
    static inline NumberAnswer offlineRevenueBoosterMultiplier = nullptr;

    static ScalableCurrency AverageRevenuePerHour() { return Ask(averageRevenuePerHour, "average revenue"); }
    static bool HasBoosters() { return Ask(hasBoosters, "boosters table"); }
    static float TipBoosterChance() { return Ask(tipBoosterChance, "tip booster"); }
    static float OfflineRevenueBoosterTime() { return Ask(offlineRevenueBoosterTime, "offline revenue time"); }
    static float OfflineRevenueBoosterMultiplier() {
        return Ask(offlineRevenueBoosterMultiplier, "offline revenue multiplier");
    }

private:
    template <class Answer>
    static auto Ask(Answer answer, const char* question) -> decltype(answer()) {
        if (!answer) Unanswered(question);
        return answer();
    }
    [[noreturn]] static void Unanswered(const char* question);
};

}  // namespace game
