#pragma once
// The field-exposure module. One call reads folder/"frad.xxx" and the
// environment files it names, computes the assessment it asks for and writes
// "frad.dat", "fITU.dat" and "fkonst.dat" into the folder. Every failure
// throws matrix::ModuleError naming the file and line or the quantity; it
// happens before any result file is written, and no result file of an earlier
// run is left behind. The current folder is never changed.
#include "environment/yrlarad/Assessments.h"

#include <filesystem>
#include <optional>
#include <string>

namespace yrlarad {

void yrlarad(const std::filesystem::path& folder);

// The result files' texts; nullopt for a file that is not written.
struct ResultTexts {
    std::optional<std::string> frad, fITU, fkonst;
};
ResultTexts FormatResults(const Results& r);

} // namespace yrlarad
