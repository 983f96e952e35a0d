#pragma once
// Whether the machine counts as a Pentium-class processor: the system information's processor
// class is 586. The drag draws its images blended translucently on such machines and as
// prepared checkerboard pictures elsewhere; the game's dialogs and activities keep their costlier
// effects for them too. Every x86 processor this program runs on reports that class; a test
// installs a machine probe that answers otherwise.

bool IsPentiumProcessor();
