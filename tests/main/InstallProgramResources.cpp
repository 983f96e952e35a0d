// Linked into the test programs of the framework: installs the program's own tables (string
// table, bitmaps) before main, as the program does at start-up, so the code under test finds
// the section names, file names and messages it asks for by id.

#include "resources/ProgramResources.h"

namespace {

resources::ProgramResources gTables;
const bool gInstalled = (SetProgramResources(&gTables), true);

} // namespace
