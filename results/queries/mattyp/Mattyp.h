#pragma once
// The kind of a matrix file from its "typ" variable.
#include <filesystem>
#include <string>

namespace mattyp {

// The type code of the file: 0 equivalent, 1 "FI…", 2 time data, 3 frequency
// data, 4 impedance data, 5 system result (also "FDT…"), 6 circuit result,
// 7 wire-solver result; a numeric "typ" as it stands; -1 for a file that is
// missing, unreadable, without "typ" or of no known kind. Never throws.
double mlfMattyp(const std::filesystem::path& matfilnamn);

// Why the kind of a file that is there cannot be read (a cut or damaged
// MAT-file, one without "typ"), naming the file; empty when it can, and for
// a missing file.
std::string WhyKindUnread(const std::filesystem::path& matfilnamn);

// The code of a "typ" text (-1 when no kind matches).
int TypeCode(const std::string& typ);

} // namespace mattyp
