#pragma once
// The circuit editor's settings (section "Circuit") as other windows read
// them: one reader, so the editor and the wire solver's dialog agree.
#include "circuit/schematic/Schematic.h"

namespace sys {
class Registry;
}

namespace circuitsettings {

// A real value of the section, written with either decimal mark by earlier
// versions; `def` when it is absent or no number.
double ReadReal(sys::Registry& r, const char* name, double def);

// The default generator of new lines: its type-list index and parameters.
void ReadDefaultGenerator(sys::Registry& r, schematic::Defaults& d);

} // namespace circuitsettings
