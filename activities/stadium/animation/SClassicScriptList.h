#pragma once
// The transition-animation table ('TEX ' 199998): the process-wide list of films keyed by
// transition id, which every cell's actor plays from (SClassicAnimByID::PlayTransition).
//
// The table is text: tokens separated by C white space (blank, tab, line feed, vertical tab,
// form feed, carriage return). Where a row would begin, "//" starts a comment running to the
// end of its line. A row is
//
//   transition-name  sounds  pause  n  x1 y1 picture1 ... xn yn picturen
//
// where the name is one LookupTransitionName knows; sounds is one to five decimal values
// (0 to 199999), each but the last followed by one separator character of any kind, missing
// values 0 and text after the fifth ignored; pause is 0 to 3000 ms; n is 1 to 100; x and y are
// -1000 to 1000 and pictures 0 to 199999.
//
// The table is outside input: every value is checked before it is used. A load reads the whole
// text into a new list and installs it only when every row was sound, so a faulty table (a
// bad token, a value out of bounds, a text that ends inside a row) throws CException and leaves
// the list already installed as it was. A later load replaces the list; it never adds to it.

#include "activities/stadium/animation/SClassicScript.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XSortedMap.h"

#include <cstdint>
#include <memory>

class XTextHandle;

inline constexpr uint32_t kTransitionAnimType = MakeFourCharCode("TEX ");
inline constexpr int32_t kTransitionAnimId = 199998;

// Films by transition id; a key may be present more than once, and a lookup takes any one.
class SClassicScriptList : public XSortedMap<int32_t, SClassicScript> {
public:
    // Reads a whole table; CException at the first fault, naming its line.
    static std::unique_ptr<SClassicScriptList> Read(const XTextHandle &text);
};

// Reads 'TEX ' 199998 from the resource chain and installs it (see above). A missing resource
// throws CException too.
void LoadTransitionAnimTable();
// Installs a list read elsewhere (a list of none empties the table).
void InstallTransitionAnimTable(std::unique_ptr<SClassicScriptList> list);
// The installed list (empty before the first load).
const SClassicScriptList &GetTransitionScripts();
// The film of the transition, or null when the table has none.
const SClassicScript *FindTransitionScript(int32_t transition);
