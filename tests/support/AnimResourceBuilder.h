#pragma once
// Sequence resources ('ANIM') built in code, in either byte order: the tools' writer under the
// names the tests use.
//
//   AnimResourceBuilder anim(2);                      // two tracks
//   anim.Reference("IMG#", 300).Reference("WAVE", 40);
//   anim.Frame(AnimFrame().Lasting(100).Cue(7).Track(0, SetCell(20, 5, 5)));
//   fetcher->Put(Code("ANIM"), 500, anim.BuildString(false));

#include "tools/animlib/AnimWriter.h"

namespace testsupport {

using animwriter::AnimCell;
using animwriter::AnimFrame;
using animwriter::SetCell;
using AnimResourceBuilder = animwriter::AnimWriter;

} // namespace testsupport
