#pragma once
// ProcessStats: what the start-up measure reads about the process itself (Linux /proc), and the
// first-paint report a window gives when the measure asks for it.
//
// With HARROW_FIRST_PAINT set in the environment, ReportFirstPaint writes one line to stderr,
// "first paint: S s, peak RSS: M MB" (seconds since the process was started, the resident peak
// so far); with the value "exit" the process then ends at once (status 0), so that a script can
// time many starts. Without it ReportFirstPaint does nothing.

namespace platform {

// Seconds from the process's start (its exec, loading included) to now; 0 when unknown.
double SecondsSinceProcessStart();
// The peak resident set size so far, in megabytes (10^6 bytes); 0 when unknown.
double PeakResidentMegabytes();
// Call on every paint: acts on the first one only (see above).
void ReportFirstPaint();
// Whether ReportFirstPaint has been called: a window of this process has painted.
bool HasPainted();

} // namespace platform
