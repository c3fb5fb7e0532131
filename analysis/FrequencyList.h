#pragma once
// The frequency list a user types: numbers separated by blanks, ";" or tabs,
// "," or "." as the decimal mark, and a number may carry an SI prefix with or
// without "Hz" ("1 kHz", "2.5MHz", "3 G"). Cleaned into one line of numbers.
#include <string>
#include <vector>

namespace analysis {

struct CleanedFrequencies {
    // The frequencies, single blanks between them: a plain number keeps its
    // written form ("1e3"), a number with a prefix becomes its value ("1000").
    std::string List;
    // The words left out: not a number, a negative number, or a prefix alone.
    std::vector<std::string> Dropped;
};

CleanedFrequencies CleanFrequencyList(const std::vector<std::string>& lines);

} // namespace analysis
