/*
 * Reads the solver's current file for one run and stores the current at the middle of each wanted
 * wire in a .mat file. mlfExtractmomdata drives it: WireNumbers parses the wanted wires,
 * Qlxcurrent walks the file block by block through Lines, MiddleCurrents reduces the samples to a
 * matrix of frequencies by wires, and Create or Append writes that matrix. Input faults throw
 * through mlfError, and both writers finish their checks before their single SaveMat, so a refused
 * run writes nothing.
 */
#include "shell/extractmomdata/Extractmomdata.h"

#include "platform/base/Fields.h"
#include "platform/base/Numbers.h"
#include "platform/matrix/MatFile.h"
#include "platform/matrix/Module.h"
#include "platform/matrix/TextFile.h"
#include "solver/engine/ResultFiles.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace momdata {

using matrix::MatValue;
using matrix::mlfError;

namespace {

const char* const kTyp = "MoMberäkningsresultat";

// A line's fields as numbers; NaN for a field that is none.
std::vector<double> Numbers(const std::string& line) {
    std::vector<double> v;
    for (std::string_view field : base::SplitFields(line))
        v.push_back(base::ParseDouble(field).value_or(std::nan("")));
    return v;
}

// Guards the casts to int and long long below: NaN, infinities, fractions and values out of range
// are turned away first, as converting them would lose the value or be undefined.
bool WholeIn(double v, double low, double high) {
    return std::isfinite(v) && v == std::floor(v) && v >= low && v <= high;
}

// Reads the lines one after another, skipping blank ones; end of file gives [0 -1].
class Lines {
public:
    Lines(const LineSource& next, const std::string& name) : next_(next), name_(name) {}

    std::vector<double> Next() {
        while (auto line = next_()) {
            ++number_;
            if (base::TrimBlanks(line->text).empty())
                continue;
            std::vector<double> v = Numbers(line->text);
            if (!line->ended)
                CheckWhole(v);
            fields_ = v.size();
            return v;
        }
        // Both loops of Qlxcurrent end on this pair, -1 closing the block and 0 ending the file,
        // so neither needs a separate test for the end.
        return {0, -1};
    }
    [[noreturn]] void Fail(const std::string& what) const {
        mlfError("Line " + std::to_string(number_) + " of the current file " + name_ + " " + what);
    }
    void Skip() {
        if (const auto line = next_()) {
            ++number_;
            fields_ = base::SplitFields(line->text).size();
        }
    }

private:
    // The writer ends every line: a line without its end is whole only when
    // nothing of it can be missing, a number cut short among it.
    void CheckWhole(const std::vector<double>& v) const {
        const auto why = [](const std::string& what) {
            return "has no line end and " + what + ": " + engine::kCutLine;
        };
        if (v.size() < fields_)
            Fail(why(std::to_string(v.size()) + " of the " + std::to_string(fields_) +
                     " fields of the line before it"));
        if (std::any_of(v.begin(), v.end(), [](double x) { return std::isnan(x); }))
            Fail(why("a field that is no number"));
    }

    // References, not copies: the line source and the name must outlive this object, as
    // Qlxcurrent's parameters do.
    const LineSource& next_;
    const std::string& name_;
    long long number_ = 0;
    std::size_t fields_ = 0; // of the last line that held anything
};

MatValue Column(const Eigen::VectorXd& v) {
    return MatValue::Double(Eigen::MatrixXd(v));
}

} // namespace

CurrentFile Qlxcurrent(const LineSource& nextLine, const std::set<int>& keep,
                       const std::string& name) {
    CurrentFile out;
    Lines in(nextLine, name);
    in.Skip(); // the header
    // From here on v is the line read ahead. A marker has -1 in its second field and the frequency
    // in its third, a sample has its wire number in the second, and each loop leaves the first
    // line it cannot use to the loop around it.
    std::vector<double> v = in.Next();
    const auto marker = [&](const std::vector<double>& m) {
        if (m.size() < 3 || !std::isfinite(m[0]) || !std::isfinite(m[2]))
            in.Fail("is no block marker with a frequency");
    };
    if (v.size() < 2 || v[0] == 0 || v[1] != -1)
        in.Fail("is no block marker: the file holds no frequency");
    // The first block and the one being read, so that a block cut at a line
    // end is refused as the solver's own readers refuse it, not read as a
    // block whose missing samples stay 0.
    engine::ResultBlock first, current;
    while (v[0] != 0) {
        marker(v);
        const std::size_t block = out.f.size();
        out.f.push_back(v[2]);
        current = {v[2], v, {}};
        v = in.Next();
        if (v.size() < 2)
            in.Fail("has too few fields");
        while (v[1] != -1) {
            if (!WholeIn(v[1], 1, INT_MAX))
                in.Fail("names no wire");
            const int wire = int(v[1]);
            while (v.size() >= 2 && v[1] == wire) {
                // Field 0 is the zero-based sample index, fields 5 and 6 are the real and
                // imaginary parts. The limit LLONG_MAX / 4 keeps first + last + 1 in
                // WireSpan::Middle from overflowing.
                if (v.size() < 7 || !WholeIn(v[0], 0, double(LLONG_MAX / 4)) ||
                    !std::isfinite(v[5]) || !std::isfinite(v[6]))
                    in.Fail("is no current sample");
                const long long column = (long long)(v[0]) + 1;
                // The span covers all blocks read so far, for every wire and not just the kept
                // ones, so MiddleCurrents can tell a wire missing from the file from one whose
                // samples were not kept.
                auto [span, added] = out.wires.try_emplace(wire, WireSpan{column, column});
                if (!added) {
                    span->second.first = std::min(span->second.first, column);
                    span->second.last = std::max(span->second.last, column);
                }
                // Two lines run together (a lost line end) make one too long.
                if (!current.rows.empty() && v.size() != current.rows.width())
                    in.Fail("has " + std::to_string(v.size()) + " fields, the lines before it " +
                            std::to_string(current.rows.width()));
                // Values are stored for the kept wires only; full rows are held just for the first
                // block and the current one.
                if (keep.count(wire))
                    out.samples[wire].push_back({block, column, {v[5], v[6]}});
                current.rows.push_back(v);
                v = in.Next();
            }
            if (v.size() < 2)
                in.Fail("has too few fields");
        }
        // The first block becomes the reference and each later one is checked against it once it
        // is complete. Moving from current is fine, as the next turn assigns it anew.
        if (block == 0)
            first = std::move(current);
        else if (const std::string fault = engine::CheckBlock(name, int(block) + 1, first, current,
                                                              engine::kCurrentBlocks);
                 !fault.empty())
            mlfError(fault);
    }
    return out;
}

CurrentFile Qlxcurrent(const std::filesystem::path& filnamn, const std::set<int>& keep) {
    matrix::TextFile file;
    if (!file.Open(filnamn, "rt"))
        mlfError("strömfilen kunde inte öppnas");
    return Qlxcurrent(
        [&file]() -> std::optional<FileLine> {
            std::optional<std::string> line = file.ReadLine();
            if (!line)
                return std::nullopt;
            return FileLine{std::move(*line), file.LastLineEnded()};
        },
        keep, filnamn.string());
}

std::vector<int> WireNumbers(const std::string& tradn) {
    std::vector<int> out;
    for (std::string_view field : base::SplitFields(tradn)) {
        const std::optional<int> n = base::ParseInt(field);
        // A leading sign is refused even where the number is positive, so "+3" fails like "-3".
        // Order and duplicates are kept, each entry giving one result column.
        if (!n || *n < 1 || field.front() == '+' || field.front() == '-')
            mlfError("'" + std::string(field) + "' in the wire numbers '" + tradn +
                     "' is no wire number");
        out.push_back(*n);
    }
    return out;
}

Eigen::MatrixXcd MiddleCurrents(const CurrentFile& file, const std::vector<int>& wanted) {
    Eigen::MatrixXcd I =
        Eigen::MatrixXcd::Zero(Eigen::Index(file.f.size()), Eigen::Index(wanted.size()));
    for (std::size_t j = 0; j < wanted.size(); ++j) {
        const auto span = file.wires.find(wanted[j]);
        if (span == file.wires.end())
            mlfError("Wire " + std::to_string(wanted[j]) + " is not in the current file");
        const auto samples = file.samples.find(wanted[j]);
        if (samples == file.samples.end())
            continue;
        // Samples 0 to 4 are columns 1 to 5 with middle 3; samples 0 to 3 are columns 1 to 4 and
        // give (1 + 4 + 1) / 2 = 3 too.
        const long long middle = span->second.Middle();
        for (const CurrentSample& s : samples->second)
            if (s.column == middle)
                I(Eigen::Index(s.block), Eigen::Index(j)) = s.value;
    }
    return I;
}

namespace {

const MatValue& Stored(const matrix::MatVariables& vars, const std::string& name,
                       const std::filesystem::path& result) {
    const MatValue* v = vars.Find(name);
    if (!v)
        mlfError("The result file " + result.string() + " holds no '" + name + "'");
    return *v;
}

void Append(const std::filesystem::path& result, const Eigen::MatrixXcd& currents,
            const std::string& kodv) {
    const matrix::MatVariables vars =
        matrix::LoadMatIfPresent(result, {"Ifr", "vkod", "Nodnamn", "logIber", "antal_noder"});
    const MatValue& storedIfr = Stored(vars, "Ifr", result);
    const MatValue& storedCodes = Stored(vars, "vkod", result);
    const MatValue& storedNames = Stored(vars, "Nodnamn", result);
    const MatValue& storedFlags = Stored(vars, "logIber", result);
    const MatValue& storedCount = Stored(vars, "antal_noder", result);
    if (!storedIfr.IsNumeric() || storedIfr.Dimensions().size() != 2)
        mlfError("'Ifr' of " + result.string() + " is no matrix: " + storedIfr.Describe());
    if (storedIfr.Rows() != currents.rows())
        mlfError("'Ifr' of " + result.string() + " has " + std::to_string(storedIfr.Rows()) +
                 " frequencies, the current file " + std::to_string(currents.rows()));
    if (storedCodes.Kind() != matrix::MatKind::Cell || storedNames.Kind() != matrix::MatKind::Cell)
        mlfError("'vkod' and 'Nodnamn' of " + result.string() + " must be cell arrays");
    if (!storedFlags.IsNumeric() || storedFlags.Kind() == matrix::MatKind::Complex)
        mlfError("'logIber' of " + result.string() + " is no real array");
    // The count must be whole and no larger than the number of stored names, since the loop below
    // indexes the names with it.
    if (storedCount.Kind() != matrix::MatKind::Double || storedCount.Numel() != 1 ||
        !WholeIn(storedCount.ToScalar(), 0, double(storedNames.Numel())))
        mlfError("'antal_noder' of " + result.string() + " does not count the names");

    const Eigen::MatrixXcd old = storedIfr.AsComplex();
    // Runs stand side by side: 200 rows by 2 columns joined with 200 by 2 gives 200 by 4, hence
    // the equal row counts demanded above.
    Eigen::MatrixXcd Ifr(old.rows(), old.cols() + currents.cols());
    Ifr << old, currents;

    std::vector<MatValue> codes = storedCodes.Items();
    codes.push_back(MatValue::Text(kodv));

    std::vector<MatValue> names = storedNames.Items();
    const auto count = std::size_t(storedCount.ToScalar());
    // Each run repeats the first antal_noder names with its own code after the last comma: "A -
    // 5,V1" with code V2 becomes "A - 5,V2". A text without a comma is kept whole in front of the
    // new code. antal_noder itself is not written back, so it stays the number of names per run.
    for (std::size_t i = 0; i < count; ++i) {
        // Read from the stored list, as pushing to names may move its elements.
        const MatValue& n = storedNames.Items()[i];
        if (n.Kind() != matrix::MatKind::Char || n.TextRows().size() > 1)
            mlfError("Name " + std::to_string(i + 1) + " of 'Nodnamn' of " + result.string() +
                     " is no text");
        const std::string text = n.IsEmpty() ? std::string() : n.Text();
        const std::size_t comma = text.rfind(',');
        names.push_back(MatValue::Text(text.substr(0, comma) + "," + kodv));
    }

    // The stored flags are flattened whatever their shape, then one flag of 1 is added per new
    // column, so they grow along with Ifr.
    const Eigen::MatrixXd& flagValues = storedFlags.Real();
    Eigen::VectorXd flags(flagValues.size() + currents.cols());
    flags << Eigen::Map<const Eigen::VectorXd>(flagValues.data(), flagValues.size()),
        Eigen::VectorXd::Ones(currents.cols());

    matrix::SaveMat(result,
                    {{"Ifr", MatValue::Complex(Ifr)},
                     {"vkod", MatValue::CellRow(std::move(codes))},
                     {"logIber", Column(flags)},
                     {"Nodnamn", MatValue::CellRow(std::move(names))}},
                    matrix::MatSaveMode::Update);
}

void Create(const std::filesystem::path& result, const CurrentFile& file,
            const Eigen::MatrixXcd& currents, const std::string& kodv,
            const std::string& nodnamnsfil, const std::string& Ohm) {
    matrix::TextFile list;
    if (!list.Open(nodnamnsfil, "rt"))
        mlfError("The wire-list file " + nodnamnsfil + " could not be opened");
    std::vector<MatValue> names;
    // Every line makes a name, a blank one too, and their total becomes antal_noder, which later
    // appends use to tell one run's names.
    while (auto line = list.ReadLine())
        names.push_back(MatValue::Text(*line + "," + kodv));
    list.Close();
    // Parsed before saving, so a bad resistance leaves no file behind. Only Create uses Ohm and
    // the wire list; an append ignores both.
    const std::optional<double> ohm = base::ParseDouble(base::TrimBlanks(Ohm));
    if (!ohm)
        mlfError("The load resistance '" + Ohm + "' is no number");

    const auto blocks = Eigen::Index(file.f.size());
    // Taken here because the names are moved away while the list below is built.
    const double count = double(names.size());
    const MatValue empty;
    matrix::SaveMat(result,
                    {{"f", Column(Eigen::Map<const Eigen::VectorXd>(file.f.data(), blocks))},
                     {"Ifr", MatValue::Complex(currents)},
                     {"Vf", MatValue::Double(Eigen::MatrixXd(blocks, 0))},
                     {"nollber", MatValue::Double(Eigen::MatrixXd(0, 1))},
                     {"logIber", Column(Eigen::VectorXd::Ones(currents.cols()))},
                     {"Nodnamn", MatValue::CellRow(std::move(names))},
                     {"Svep", MatValue::Scalar(1)},
                     {"typ", MatValue::Text(kTyp)},
                     {"vkod", MatValue::CellRow({MatValue::Text(kodv)})},
                     {"Ohm", MatValue::Scalar(*ohm)},
                     {"t", empty},
                     {"fsinus", empty},
                     {"Vsinus", empty},
                     {"Isinus", empty},
                     {"V_DC", empty},
                     {"I_DC", empty},
                     {"fper", empty},
                     {"Vper", empty},
                     {"Iper", empty},
                     {"antal_noder", MatValue::Scalar(count)}},
                    matrix::MatSaveMode::Write);
}

} // namespace

void InitializeModule_extractmomdata() {}
void TerminateModule_extractmomdata() {}

void mlfExtractmomdata(const std::string& curfil, const std::string& tradn, const std::string& kodv,
                       const std::string& nodnamnsfil, const std::string& result,
                       const std::string& Ohm) {
    // A bad wire number is reported before the current file is opened.
    const std::vector<int> wanted = WireNumbers(tradn);
    const CurrentFile file = Qlxcurrent(curfil, std::set<int>(wanted.begin(), wanted.end()));
    const Eigen::MatrixXcd currents = MiddleCurrents(file, wanted);
    std::string path = result;
    // The suffix test is case-sensitive: "run" and "run.MAT" both get ".mat" added, "run.mat"
    // stays. The length test comes first because size() - 4 would wrap round for a shorter path.
    if (path.size() < 4 || path.compare(path.size() - 4, 4, ".mat") != 0)
        path += ".mat";
    std::error_code ec;
    // The file's presence alone tells a new series from a running one, so a series started anew
    // under an old name is appended to the old results.
    if (std::filesystem::exists(path, ec))
        Append(path, currents, kodv);
    else
        Create(path, file, currents, kodv, nodnamnsfil, Ohm);
}

} // namespace momdata
