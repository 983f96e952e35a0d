#pragma once
// Whether the machine counts as a Pentium-class processor. The drag draws its images blended
// translucently on such machines and as prepared checkerboard pictures elsewhere. The game's
// application object decides it at start-up; until it says otherwise every machine this program
// runs on is one (every x86 processor since has reported itself as at least that class).

// The flag as set last; true at program start.
bool IsPentiumProcessor();
void SetPentiumProcessor(bool pentium);
