#pragma once
// The wire solver's currents of one run into the result matrix file: the
// current file is read, the middle sample of each wanted wire is picked, and
// the run's currents and names create the result file or are appended to it.
// Errors throw matrix::ModuleError with their text.
#include <Eigen/Core>

#include <complex>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace momdata {

// The columns (sample index + 1) of one wire's first and last sample.
struct WireSpan {
    long long first = 0, last = 0;
    // The middle column, the upper of two middles.
    long long Middle() const { return (first + last + 1) / 2; }
};

struct CurrentSample {
    std::size_t block;
    long long column;
    std::complex<double> value;
};

// What the current file holds, as far as an import needs it.
struct CurrentFile {
    std::vector<double> f;                             // the block frequencies, file order
    std::map<int, WireSpan> wires;                     // every wire of the file by its number
    std::map<int, std::vector<CurrentSample>> samples; // the kept wires' samples
};

// A line of the file without its line end; `ended` is false for a last line
// that had none.
struct FileLine {
    std::string text;
    bool ended = true;
};
using LineSource = std::function<std::optional<FileLine>()>;

// Reads the current file's lines; keeps the samples of the wires in `keep`.
// Throws on a line that is not what its place asks for, naming the line, and
// on a block that does not repeat the first block's lines (a file cut at a
// line end inside a block), naming the file and the block. A last line
// without its line end is whole when it has as many fields as the line
// before it, each a number; otherwise the file was cut inside it.
CurrentFile Qlxcurrent(const LineSource& nextLine, const std::set<int>& keep,
                       const std::string& name);
// Throws "strömfilen kunde inte öppnas" when the file cannot be opened.
CurrentFile Qlxcurrent(const std::filesystem::path& filnamn, const std::set<int>& keep);

// The wire numbers of `tradn`: positive integers separated by blanks.
std::vector<int> WireNumbers(const std::string& tradn);

// One row per block, one column per wanted wire: the current at the wire's
// middle sample (0 where a block has no such sample). A wanted wire that the
// file does not hold is an error naming it.
Eigen::MatrixXcd MiddleCurrents(const CurrentFile& file, const std::vector<int>& wanted);

void InitializeModule_extractmomdata();
// The first call of a series (no result file yet) creates the file; every
// later call appends its currents and names and leaves the rest unchanged. An
// existing file that cannot take the run raises an error and stays as it was.
void mlfExtractmomdata(const std::string& curfil, const std::string& tradn, const std::string& kodv,
                       const std::string& nodnamnsfil, const std::string& result,
                       const std::string& Ohm);
void TerminateModule_extractmomdata();

} // namespace momdata
