#pragma once
// A plain pair of ints: a line's star stage and count, and its progress steps. Saved as two
// keys, "<name>.x" and "<name>.y".
namespace game {

struct IntPair {
    int x = 0;
    int y = 0;

    friend bool operator==(const IntPair&, const IntPair&) = default;
};

}  // namespace game
