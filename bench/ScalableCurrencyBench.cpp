// Amount arithmetic runs on every delivered item and every affordability check, so each
// operation is measured beside the same operation on a plain double over the same values.
#include "game/common/ScalableCurrency.h"

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using game::ScalableCurrency;

// For example, (255 + 1) & 255 = 0, so the walk returns to the first value without a division.
constexpr std::size_t kCount = 256;  // a power of two: the index wraps with a mask

// The same amounts in both forms: mantissas in [1, 1000) over the orders none to e, so the
// amount code takes its different-suffix branches as well as the equal-suffix one.
struct Operands {
    // Index i names the same value in each form: doublesA[i] and both texts go with amountsA[i].
    // The B values are drawn separately.
    std::vector<ScalableCurrency> amountsA, amountsB;
    std::vector<double> doublesA, doublesB;
    std::vector<float> factors;
    std::vector<std::string> amountTexts, doubleTexts;
};

// Built once, on the first call, and then shared read-only. Each benchmark fetches it before its
// timed loop, so the setup is not measured.
const Operands& SharedOperands() {
    static const Operands operands = [] {
        Operands o;
        std::uint32_t seed = 12345;
        auto next = [&seed] {
            // A linear congruential generator: unsigned wraparound serves as the modulus 2^32. Its
            // low bits repeat with short periods, so the shift drops the lowest eight.
            seed = seed * 1664525u + 1013904223u;
            return seed >> 8;
        };
        static constexpr std::array<const char*, 6> suffixes = {"", "a", "b", "c", "d", "e"};
        auto make = [&](std::vector<ScalableCurrency>& amounts, std::vector<double>& doubles) {
            // next() % 99900 is at most 99899, so the mantissa runs from 1.00 to 999.99 and stays
            // under 1000.
            const float mantissa = 1.0f + static_cast<float>(next() % 99900) / 100.0f;
            const std::size_t order = next() % suffixes.size();
            amounts.emplace_back(mantissa, suffixes[order]);
            // The suffix index doubles as the power of 1000, and both forms share one float
            // mantissa: 2.5 with order 2 is 2.5 with suffix b and the double 2500000.
            doubles.push_back(mantissa * std::pow(1000.0, static_cast<double>(order)));
        };
        for (std::size_t i = 0; i < kCount; ++i) {
            make(o.amountsA, o.doublesA);
            make(o.amountsB, o.doublesB);
            // Factors run from 0.5 to 2.9975, so products can leave the mantissa range on both
            // sides: 1 × 0.5 = 0.5 and 900 × 2 = 1800.
            o.factors.push_back(0.5f + static_cast<float>(next() % 1000) / 400.0f);
            // Written by the type itself, so the parse benchmark reads the format that ToString
            // produces.
            o.amountTexts.push_back(o.amountsA.back().ToString());
            char buffer[64];
            // to_chars adds no terminating zero, so the end pointer gives the length. A double's
            // shortest text is at most 24 characters, so 64 leave room.
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, o.doublesA.back()).ptr;
            o.doubleTexts.emplace_back(buffer, end);
        }
        return o;
    }();
    return operands;
}

// About one pair in six shares a suffix, as the six orders are drawn independently for A and B.
void BM_Add_ScalableCurrency(benchmark::State& state) {
    const Operands& o = SharedOperands();
    std::size_t i = 0;
    for (auto _ : state) {
        ScalableCurrency sum = o.amountsA[i] + o.amountsB[i];
        // Keeps the otherwise unused result from being optimised away, here and in the loops
        // below.
        benchmark::DoNotOptimize(sum);
        i = (i + 1) & (kCount - 1);
    }
}
BENCHMARK(BM_Add_ScalableCurrency);

void BM_Add_Double(benchmark::State& state) {
    const Operands& o = SharedOperands();
    std::size_t i = 0;
    for (auto _ : state) {
        double sum = o.doublesA[i] + o.doublesB[i];
        benchmark::DoNotOptimize(sum);
        i = (i + 1) & (kCount - 1);
    }
}
BENCHMARK(BM_Add_Double);

void BM_Multiply_ScalableCurrency(benchmark::State& state) {
    const Operands& o = SharedOperands();
    std::size_t i = 0;
    for (auto _ : state) {
        ScalableCurrency product = o.amountsA[i] * o.factors[i];
        benchmark::DoNotOptimize(product);
        i = (i + 1) & (kCount - 1);
    }
}
BENCHMARK(BM_Multiply_ScalableCurrency);

void BM_Multiply_Double(benchmark::State& state) {
    const Operands& o = SharedOperands();
    std::size_t i = 0;
    for (auto _ : state) {
        double product = o.doublesA[i] * o.factors[i];
        benchmark::DoNotOptimize(product);
        i = (i + 1) & (kCount - 1);
    }
}
BENCHMARK(BM_Multiply_Double);

void BM_Compare_ScalableCurrency(benchmark::State& state) {
    const Operands& o = SharedOperands();
    std::size_t i = 0;
    for (auto _ : state) {
        bool less = o.amountsA[i] < o.amountsB[i];
        benchmark::DoNotOptimize(less);
        i = (i + 1) & (kCount - 1);
    }
}
BENCHMARK(BM_Compare_ScalableCurrency);

void BM_Compare_Double(benchmark::State& state) {
    const Operands& o = SharedOperands();
    std::size_t i = 0;
    for (auto _ : state) {
        bool less = o.doublesA[i] < o.doublesB[i];
        benchmark::DoNotOptimize(less);
        i = (i + 1) & (kCount - 1);
    }
}
BENCHMARK(BM_Compare_Double);

// The string is created and destroyed inside the loop, so any allocation it needs is part of the
// time.
void BM_ToString_ScalableCurrency(benchmark::State& state) {
    const Operands& o = SharedOperands();
    std::size_t i = 0;
    for (auto _ : state) {
        std::string text = o.amountsA[i].ToString();
        benchmark::DoNotOptimize(text);
        i = (i + 1) & (kCount - 1);
    }
}
BENCHMARK(BM_ToString_ScalableCurrency);

// The double's shortest round-trip text, built into a std::string the same way.
void BM_ToString_Double(benchmark::State& state) {
    const Operands& o = SharedOperands();
    std::size_t i = 0;
    for (auto _ : state) {
        char buffer[64];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, o.doublesA[i]).ptr;
        std::string text(buffer, end);
        benchmark::DoNotOptimize(text);
        i = (i + 1) & (kCount - 1);
    }
}
BENCHMARK(BM_ToString_Double);

void BM_Parse_ScalableCurrency(benchmark::State& state) {
    const Operands& o = SharedOperands();
    std::size_t i = 0;
    for (auto _ : state) {
        ScalableCurrency value = ScalableCurrency::Parse(o.amountTexts[i]);
        benchmark::DoNotOptimize(value);
        i = (i + 1) & (kCount - 1);
    }
}
BENCHMARK(BM_Parse_ScalableCurrency);

void BM_Parse_Double(benchmark::State& state) {
    const Operands& o = SharedOperands();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& text = o.doubleTexts[i];
        double value = 0.0;
        // Takes a pointer range and leaves value unchanged on failure; the result code is ignored
        // because to_chars wrote these texts.
        std::from_chars(text.data(), text.data() + text.size(), value);
        benchmark::DoNotOptimize(value);
        i = (i + 1) & (kCount - 1);
    }
}
BENCHMARK(BM_Parse_Double);

}  // namespace
