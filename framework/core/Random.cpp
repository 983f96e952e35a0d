/*
 * Draws numbers and single bits from one static Generator, reached through Seeded, which seeds it
 * on first use unless a seed was given before. RandomNext and RandomBelow take table words through
 * Next, which calls Cycle once the table is used up; RandomBit moves only the shift register. The
 * two share a seed but not their draws, so taking bits leaves the sequence of numbers unchanged.
 */
#include "framework/core/Random.h"

#include <algorithm>
#include <cmath>

#include "platform/Clock.h"

namespace {

constexpr uint32_t kMask31 = 0x7FFFFFFF;

struct Generator {
    // Entry 0 is a negative sentinel; entries 1..55 hold the state. Draws come from `next`
    // downwards, and reaching the sentinel runs a new cycle.
    int32_t table[56] = {-1};
    int32_t *next = &table[0];
    uint32_t bits = 1;
    bool seeded = false;
};

// (p - q) mod 2^31, without signed overflow.
int32_t ModDiff(int32_t p, int32_t q) {
    return static_cast<int32_t>((static_cast<uint32_t>(p) - static_cast<uint32_t>(q)) & kMask31);
}

Generator &State() {
    static Generator generator;
    return generator;
}

void Seed(Generator &g, int32_t seed);

// The state, seeded from the clock on first use (the equivalent of seeding at start-up).
Generator &Seeded() {
    Generator &g = State();
    if (!g.seeded) {
        Seed(g, static_cast<int32_t>(platform::TickCount()));
    }
    return g;
}

int32_t Cycle(Generator &g) {
    int32_t *t = g.table;
    // Both loops must run upwards and in this order: the first reads entries 32..55 before they
    // change, the second reads entries 1..31 already renewed.
    for (int i = 1; i <= 24; ++i) {
        t[i] = ModDiff(t[i], t[i + 31]);
    }
    for (int i = 25; i <= 55; ++i) {
        t[i] = ModDiff(t[i], t[i - 24]);
    }
    // Entry 55 is returned at once, so the following draws start at 54.
    g.next = &t[54];
    return t[55];
}

int32_t Next(Generator &g) {
    return *g.next >= 0 ? *g.next-- : Cycle(g);
}

void Seed(Generator &g, int32_t seed) {
    g.seeded = true;
    // Keeps the low 31 bits, so seeds differing only in the sign bit, such as 0 and INT32_MIN,
    // give the same sequence.
    int32_t prev = ModDiff(seed, 0);
    int32_t r = prev;
    int32_t nxt = 1;
    g.table[55] = prev;
    // Steps of 21 modulo 55 visit entries 1..54 once each before reaching 0, which leaves the
    // sentinel intact.
    for (int i = 21; i != 0; i = (i + 21) % 55) {
        g.table[i] = nxt;
        // Rotates r right by one within 31 bits: 5 becomes 2 + 2^30.
        r = static_cast<int32_t>((static_cast<uint32_t>(r) >> 1) +
                                 ((static_cast<uint32_t>(r) & 1) << 30));
        const int32_t newNxt = ModDiff(ModDiff(prev, nxt), r);
        prev = nxt;
        nxt = newNxt;
    }
    for (int i = 0; i < 5; ++i) {
        Cycle(g);
    }
    g.bits = r != 0 ? static_cast<uint32_t>(r) : 1;
}

} // namespace

void RandomSeedFromClock() {
    Seed(State(), static_cast<int32_t>(platform::TickCount()));
}

void RandomSeed(int32_t seed) {
    Seed(State(), seed);
}

int32_t RandomNext() {
    return Next(Seeded());
}

int32_t RandomBelow(int32_t m) {
    if (m < 2) {
        return 0;
    }
    const uint32_t twoTo31 = 0x80000000u;
    // For m = 3, t is 2147483646: the top two raw values are drawn again, so each remainder is
    // equally likely.
    const uint32_t t = twoTo31 - twoTo31 % static_cast<uint32_t>(m);
    Generator &g = Seeded();
    uint32_t r;
    do {
        r = static_cast<uint32_t>(Next(g));
    } while (r >= t);
    return static_cast<int32_t>(r % static_cast<uint32_t>(m));
}

int32_t Random(int32_t m) {
    return RandomBelow(m);
}

int32_t RandomInRange(int32_t a, int32_t b) {
    // b - a on 64 bits: a range wider than 2^31 cannot be drawn, and gives a.
    const int64_t span = static_cast<int64_t>(b) - a;
    return a + RandomBelow(span > INT32_MAX ? 0 : static_cast<int32_t>(span));
}

int32_t RandomBit() {
    uint32_t &v = Seeded().bits;
    if (v & 0x20000) {
        v = ((v ^ 0x13) << 1) | 1;
        return 1;
    }
    v <<= 1;
    // Bits above the 18th are not masked off and can shift out: 0x40000000 reaches 0 after two
    // calls, and restarts at 1.
    if (v == 0) {
        v = 1;
    }
    return 0;
}

int32_t RandomSelfTest() {
    RandomSeed(-314159);
    if (RandomNext() != 119318998) {
        return -1;
    }
    for (int i = 0; i < 133; ++i) {
        RandomNext();
    }
    if (RandomBelow(0x55555555) != 748103812) {
        return -2;
    }
    return 0;
}

uint32_t RandomBitRegister() {
    return Seeded().bits;
}

void SetRandomBitRegister(uint32_t value) {
    // Seeding has to come first, or the next draw would seed from the clock and overwrite this
    // value.
    Seeded().bits = value != 0 ? value : 1;
}

bool NearlyEqual(double a, double b, double t, double x) {
    const double m = std::max(std::fabs(a), std::fabs(b));
    // For two zeros the first quotient is 0/0, which compares false, so the second test decides.
    return std::fabs(a - b) / m <= t || m / x <= t;
}
