#pragma once
// The program's one pseudo-random source.
//
// The generator is the subtractive (lagged-Fibonacci) generator published with the Stanford
// GraphBase: x(n) = x(n-55) - x(n-24) mod 2^31 over a table of 55 words, handed out from the
// top of the table down and refilled a whole cycle at a time. Ranges are reduced without bias
// by rejecting draws above the largest multiple of the range. Beside it runs an 18-bit
// shift register (taps of x^18 + x^5 + x^2 + x + 1) that gives single bits; the sorted lists
// use it to place equal keys.
//
// The state is global and unguarded: the main thread only. It is seeded from the tick count
// before its first use, so runs differ unless a seed is given; tests call RandomSeed.

#include <cstdint>

// Seeds both generators from the system tick count (milliseconds).
void RandomSeedFromClock();
// Seeds both generators; the same seed always gives the same sequence.
void RandomSeed(int32_t seed);
// The next raw value, 0..0x7FFFFFFF.
int32_t RandomNext();
// A uniform integer in 0..m-1; 0 when m < 2 (without drawing).
int32_t RandomBelow(int32_t m);
// RandomBelow(m): the form the program calls.
int32_t Random(int32_t m);
// a + RandomBelow(b - a): uniform in a..b-1.
int32_t RandomInRange(int32_t a, int32_t b);
// 0 or 1 from the shift register.
int32_t RandomBit();
// 0 when the generator reproduces the published check values, -1 or -2 otherwise. Reseeds.
int32_t RandomSelfTest();

// The shift register behind RandomBit, for tests; never 0 (setting 0 stores 1).
uint32_t RandomBitRegister();
void SetRandomBitRegister(uint32_t value);

// True when a and b agree within the relative tolerance t, or when both are negligible against
// the scale x (max(|a|, |b|) / x <= t). Two zeros are equal.
bool NearlyEqual(double a, double b, double t, double x);
