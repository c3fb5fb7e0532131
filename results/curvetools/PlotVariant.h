#pragma once
// Which program's plot window an analysis serves: the main program's, or the
// solver's, which differs in a few texts and rules.
namespace curvetools {

enum class PlotVariant { Main, Solver };

} // namespace curvetools
