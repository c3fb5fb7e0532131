#pragma once
// The summary of an equivalent as two tables of texts: generators (row,
// column, type, P1..P5) and impedances (row, column, R, L, C; the last row is
// the earth, "Jord"), their check and normalising on OK, and the way back.
#include "excitation/equivalent/Equivalent.h"

#include <string>
#include <vector>

namespace excitation {

// A cell's number as plain text (the general 15-digit format), read like a
// numeric field ("4,7k", "2.2u", "3da"; "5a" is 5); empty when no number.
std::string NormaliseReal(const std::string& text, char sep);
// A cell's integer as plain text; empty when it holds none.
std::string NormaliseInt(const std::string& text, char sep);

using Table = std::vector<std::vector<std::string>>; // data rows, no header

struct SummaryTables {
    bool GeneratorsShown = true; // hidden for a passive equivalent
    Table Generators;            // 8 cells a row
    Table Impedances;            // 5 cells a row
};

SummaryTables SummaryOf(const Equivalent& e, char sep);
// Normalises every cell that reads and checks the tables; 0 when they pass,
// else the number of the message to show (607, 608, 609, 610, 279).
int CheckSummary(SummaryTables& t, char sep);
// The checked tables back into the equivalent.
void ApplySummary(const SummaryTables& t, Equivalent& e, char sep);

} // namespace excitation
