#pragma once
// A length of time as the offline revenue window shows it: whole hours and the minutes left
// over (0..59 for a time away; the window's limits may give any pair).
namespace game {

struct HoursMinutes {
    int hours = 0;
    int minutes = 0;

    int totalMinutes() const { return hours * 60 + minutes; }
    friend bool operator==(const HoursMinutes&, const HoursMinutes&) = default;
};

}  // namespace game
