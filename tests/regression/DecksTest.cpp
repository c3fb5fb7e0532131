// The regression decks: every input file under tests/regression/<kind>/ runs
// through its module's public entry, as the program calls it, and its results
// must equal the ".expected" file beside it. With YRLA_REGENERATE=1 in the
// environment the expected files are written instead (scripts/regen-regression).
#include "cable/ParListing.h"
#include "cable/section/Compute.h"
#include "cable/section/GeoFile.h"
#include "circuit/somnaber/Circuit.h"
#include "core/yrlapro/Yrlapro.h"
#include "platform/base/Fields.h"
#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "platform/matrix/MatFile.h"
#include "platform/matrix/Module.h"
#include "solver/engine/Cavity.h"
#include "solver/engine/ResultFiles.h"
#include "solver/project/BatchJob.h"
#include "solver/project/CallerRun.h"
#include "solver/project/ProjectFile.h"
#include "solver/project/Sweep.h"
#include "tests/regression/Snapshot.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

namespace regression {
namespace {

namespace fs = std::filesystem;

const fs::path kDecks = fs::path(YRLA_SOURCE_DIR) / "tests" / "regression";

bool Regenerating() {
    const char* v = std::getenv("YRLA_REGENERATE");
    return v && std::string(v) == "1";
}

// A module run through matrix::RunModule; a failure becomes the quantity
// "error" so that a deck may also pin a refusal.
void RunModule(Snapshot& s, const std::function<void()>& init, const std::function<void()>& entry,
               const std::function<void()>& term) {
    std::string error;
    if (!matrix::RunModule(init, entry, term, [&](const std::string& t) { error = t; }))
        s.AddText("error", {error.empty() ? "(failed)" : error});
}

// Network description file in, result MAT-file out.
Snapshot RunNetwork(const fs::path& in, const fs::path& work) {
    Snapshot s;
    const fs::path out = work / "result.mat";
    RunModule(
        s, [] { yrlapro::InitializeModule_yrlapro(); }, [&] { yrlapro::mlfYrlapro(in, out); },
        [] { yrlapro::TerminateModule_yrlapro(); });
    if (fs::exists(out))
        s.AddMat(matrix::LoadMat(out));
    return s;
}

// Circuit computation file in, result MAT-file out (its two text files
// repeat the same numbers with fewer digits).
Snapshot RunCircuit(const fs::path& in, const fs::path& work) {
    Snapshot s;
    const fs::path out = work / "CircuitRes.mat";
    RunModule(
        s, [] { somnaber::InitializeModule_somnaber(); },
        [&] { somnaber::mlfSomnaber(in, out, work / "trans.dat", work / "perm.dat"); },
        [] { somnaber::TerminateModule_somnaber(); });
    if (fs::exists(out))
        s.AddMat(matrix::LoadMat(out));
    return s;
}

// Every block of each result file of the project `in` is a quantity.
void AddSolverResults(Snapshot& s, const fs::path& in) {
    const quill::ResultNames names = quill::ResultNamesFor(in.string());
    const struct {
        const char* name;
        std::string file;
        engine::ResultKind kind;
    } files[] = {{"current", names.currentfile, engine::ResultKind::Current},
                 {"farfield", names.farfieldfile, engine::ResultKind::FarField},
                 {"nearfield", names.nearfieldfile, engine::ResultKind::NearField},
                 {"sparam", names.sparfile, engine::ResultKind::SParameters}};
    for (const auto& f : files) {
        if (!fs::exists(f.file))
            continue;
        engine::ResultData data;
        std::string error;
        if (!engine::ReadResultFile(f.file, f.kind, data, error)) {
            s.AddText(std::string(f.name) + ".unreadable", {error});
            continue;
        }
        for (size_t b = 0; b < data.blocks.size(); ++b) {
            const engine::ResultBlock& block = data.blocks[b];
            const std::string name = std::string(f.name) + "[" + std::to_string(b + 1) + "]";
            s.AddReal(name + ".marker",
                      Eigen::Map<const Eigen::RowVectorXd>(block.marker.data(),
                                                           Eigen::Index(block.marker.size())));
            const Eigen::Index cols = block.rows.empty() ? 0 : Eigen::Index(block.rows[0].size());
            Eigen::MatrixXd rows = Eigen::MatrixXd::Zero(Eigen::Index(block.rows.size()), cols);
            for (Eigen::Index r = 0; r < rows.rows(); ++r)
                for (Eigen::Index c = 0; c < cols && c < Eigen::Index(block.rows[r].size()); ++c)
                    rows(r, c) = block.rows[r][c];
            s.AddReal(name, rows);
        }
    }
}

// The solver's settings for the decks: result files at full precision. The
// program loads the cavity's Green's function library from its own folder
// before any run; libVamoral.so is built beside this test.
quill::SolverSettings SolverDeckSettings() {
    [[maybe_unused]] static const bool greens = engine::LoadGreensLibrary();
    quill::SolverSettings settings;
    settings.FilePrecision = 17;
    // The smallest wire grid the settings allow: ten thousand empty rows cost
    // a tenth of a second a run under the sanitizers.
    settings.WireGridRowCount = quill::kMinGridRows;
    return settings;
}

// A solver project as the main program starts it.
Snapshot RunSolver(const fs::path& in, const fs::path&) {
    Snapshot s;
    std::ostringstream err;
    if (quill::RunCallerWithoutWindow(
            quill::ParseCallerArguments({"YRLAisCalling", in.string(), "wsMinimized", "CloseApp"}),
            SolverDeckSettings(), err) != 0)
        s.AddText("error", {err.str()});
    AddSolverResults(s, in);
    return s;
}

// The same project as one row of a batch job: the same results.
Snapshot RunSolverBatch(const fs::path& in, const fs::path&) {
    Snapshot s;
    const quill::SolverSettings settings = SolverDeckSettings();
    std::vector<quill::BatchRow> rows = {{in.string()}};
    quill::SolverProject project(quill::GridsFor(settings));
    quill::MessageList list;
    quill::RunBatch(rows, project, settings, list);
    if (rows[0].status != quill::BatchStatus::Finished)
        s.AddText("error", list);
    AddSolverResults(s, in);
    return s;
}

// A parameter sweep of a project; "<stem>.sweep" holds one line
// "length|radius|basis <first wire> <last wire> <points> <step>" (metres or
// basis functions per step).
Snapshot RunSolverSweep(const fs::path& in, const fs::path&) {
    Snapshot s;
    const quill::SolverSettings settings = SolverDeckSettings();
    quill::SolverProject project(quill::GridsFor(settings));
    const quill::ReadReport read = quill::ReadProject(in, project, '.');
    std::string text, error;
    fs::path specFile = in;
    if (!read.projectRead || !read.problems.empty() ||
        !base::ReadFile(specFile.replace_extension(".sweep"), text, error)) {
        s.AddText("error", read.problems.empty() ? std::vector<std::string>{error} : read.problems);
        return s;
    }
    base::FieldRules rules;
    rules.separators = base::FieldRules::Separators::Whitespace;
    const std::vector<std::string_view> words = base::SplitFields(text, rules);
    std::optional<int> first, last, points;
    std::optional<double> step;
    if (words.size() == 5)
        first = base::ParseInt(words[1]), last = base::ParseInt(words[2]),
        points = base::ParseInt(words[3]), step = base::ParseDouble(words[4]);
    if (!first || !last || !points || !step) {
        s.AddText("error", {"not a sweep line: " + text});
        return s;
    }
    quill::SweepSpec spec;
    spec.first = *first, spec.last = *last, spec.points = *points;
    if (words[0] == "length")
        spec.kind = quill::SweepKind::Length, spec.lengthStep = *step;
    else if (words[0] == "radius")
        spec.kind = quill::SweepKind::Radius, spec.radiusStep = *step;
    else
        spec.kind = quill::SweepKind::BasisCount, spec.basisStep = int(*step);
    const quill::CheckContext context{in.parent_path().string(), '.', {}};
    engine::SimulationObserver silent;
    quill::SweepHooks hooks;
    hooks.run = [&](const quill::SolverProject& at, bool newFiles, double value) {
        return quill::RunSweepPoint(at, settings, quill::ResultNamesFor(in.string()), context,
                                    silent, newFiles, value);
    };
    const quill::SweepOutcome out = quill::RunSweep(project, spec, hooks, context);
    if (!out.completed)
        s.AddText("error", {out.message});
    AddSolverResults(s, in);
    return s;
}

// Cable geometry file in, the per-unit-length parameters out.
Snapshot RunCable(const fs::path& in, const fs::path&) {
    Snapshot s;
    section::CrossSection cs;
    const section::ReadResult read = section::ReadParFile(cs, in, false);
    if (!read.ok) {
        s.AddText("error", {"not read: " + read.reason});
        return s;
    }
    const section::ComputeOutcome out = section::ComputeParameters(cs);
    if (!out.ok()) {
        s.AddText("error", {std::to_string(out.message) + " " + out.error});
        return s;
    }
    const auto& r = cs.Results;
    s.AddText("names",
              cable::ResultRowNames(cs.TopologyMatrix, cs.TopologyRowNames(), r.Ct.rows()));
    s.AddReal("Ct", r.Ct);
    s.AddReal("Lt", r.Lt);
    s.AddReal("Z", r.Z);
    s.AddReal("v", r.v);
    s.AddReal("Cdel", r.Cdel);
    s.AddReal("Zdel", r.Zdel);
    return s;
}

struct Kind {
    const char* suite;
    const char* folder;
    const char* extension; // of the deck's input; other files are its companions
    Snapshot (*run)(const fs::path& in, const fs::path& work);
    bool besideInput;  // files the run writes beside its input are results too
    bool ownsExpected; // else another way to the results of the folder's kind
};

const Kind kKinds[] = {{"Network", "network", ".pkt", RunNetwork, true, true},
                       {"Circuit", "circuit", ".kt", RunCircuit, true, true},
                       {"Solver", "solver", ".wip", RunSolver, false, true},
                       {"SolverBatch", "solver", ".wip", RunSolverBatch, false, false},
                       {"Sweep", "sweep", ".wip", RunSolverSweep, false, true},
                       {"Cable", "cable", ".geo", RunCable, false, true}};

// The files of a folder with their sizes and times, to see what a run wrote.
std::map<fs::path, std::pair<std::uintmax_t, fs::file_time_type>> Listing(const fs::path& folder) {
    std::map<fs::path, std::pair<std::uintmax_t, fs::file_time_type>> out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            out[e.path()] = {e.file_size(), e.last_write_time()};
    return out;
}

// What a run wrote beside its input: MAT-files by variable, others as text.
void AddWrittenFiles(
    Snapshot& s, const fs::path& folder,
    const std::map<fs::path, std::pair<std::uintmax_t, fs::file_time_type>>& before) {
    for (const auto& [path, stamp] : Listing(folder)) {
        const auto old = before.find(path);
        if (old != before.end() && old->second == stamp)
            continue;
        std::string name = fs::relative(path, folder).generic_string();
        std::replace(name.begin(), name.end(), ' ', '_');
        if (path.extension() == ".mat") {
            for (const auto& [var, value] : matrix::LoadMat(path))
                s.AddMat(name + ":" + var, value);
            continue;
        }
        std::string text, error;
        if (!base::ReadFile(path, text, error))
            text = error;
        s.AddText(name, base::SplitLines(text));
    }
}

struct Deck {
    const Kind* kind;
    std::string name; // file name of the input
};

// The deck's name in gtest's messages in place of its bytes.
void PrintTo(const Deck& d, std::ostream* os) {
    *os << d.kind->folder << "/" << d.name << " (" << d.kind->suite << ")";
}

std::vector<Deck> DecksOf(const std::string& suite) {
    std::vector<Deck> out;
    for (const Kind& k : kKinds) {
        if (k.suite != suite || !fs::is_directory(kDecks / k.folder))
            continue;
        for (const auto& e : fs::directory_iterator(kDecks / k.folder))
            if (e.is_regular_file() && e.path().extension() == k.extension)
                out.push_back({&k, e.path().filename().string()});
    }
    std::sort(out.begin(), out.end(), [](const Deck& a, const Deck& b) { return a.name < b.name; });
    return out;
}

// Takes the quantity "error" out; whether there was one.
bool TakeError(Snapshot& s) {
    const auto it = std::find_if(s.quantities.begin(), s.quantities.end(),
                                 [](const Quantity& q) { return q.name == "error"; });
    if (it == s.quantities.end())
        return false;
    s.quantities.erase(it);
    return true;
}

std::string TestName(const ::testing::TestParamInfo<Deck>& info) {
    std::string n = fs::path(info.param.name).stem().string();
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return n;
}

class Decks : public ::testing::TestWithParam<Deck> {};

TEST_P(Decks, ResultsAsExpected) {
    const Deck& deck = GetParam();
    const fs::path folder = kDecks / deck.kind->folder;
    const std::string id = std::string(deck.kind->folder) + "/" + deck.name;
    // A copy of the deck's files (its name's stem, a dot, anything): the solver
    // writes its results beside the project, and a deck finds its companion
    // files by their relative names.
    TempDir dir;
    const fs::path work = dir / "work";
    fs::create_directories(work);
    const std::string prefix = fs::path(deck.name).stem().string() + ".";
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().starts_with(prefix) && e.path().extension() != ".expected")
            fs::copy(e.path(), work / e.path().filename());
    const auto before = Listing(work);
    Snapshot got = deck.kind->run(work / deck.name, dir.path());
    if (deck.kind->besideInput)
        AddWrittenFiles(got, work, before);
    // Messages may name the files: the temporary folder is not part of the result.
    for (Quantity& q : got.quantities)
        for (std::string& row : q.text)
            for (size_t at; (at = row.find(dir.path().string())) != std::string::npos;)
                row.replace(at, dir.path().string().size(), "<work>");

    const fs::path expectedFile = (folder / deck.name).replace_extension(".expected");
    if (Regenerating() && deck.kind->ownsExpected) {
        ASSERT_EQ(
            base::WriteFileAtomic(expectedFile, SnapshotText(got, "Expected results of " + id +
                                                                      "; scripts/regen-regression "
                                                                      "writes this file.")),
            "");
        return;
    }
    std::string text, error;
    ASSERT_TRUE(base::ReadFile(expectedFile, text, error))
        << id << ": " << error << " (scripts/regen-regression writes it)";
    Snapshot expected;
    ASSERT_TRUE(ReadSnapshotText(text, expected, error)) << expectedFile.string() << " " << error;
    if (!deck.kind->ownsExpected) {
        // Another way to the same results: its refusals speak for themselves.
        const bool expectedError = TakeError(expected);
        EXPECT_EQ(TakeError(got), expectedError) << id << " through " << deck.kind->suite;
    }
    const std::string diff = CompareSnapshots(id, expected, got, SolverResultLayouts());
    if (!diff.empty())
        ADD_FAILURE() << "Results differ from " << expectedFile.string() << ":\n" << diff;
}

INSTANTIATE_TEST_SUITE_P(Network, Decks, ::testing::ValuesIn(DecksOf("Network")), TestName);
INSTANTIATE_TEST_SUITE_P(Circuit, Decks, ::testing::ValuesIn(DecksOf("Circuit")), TestName);
INSTANTIATE_TEST_SUITE_P(Solver, Decks, ::testing::ValuesIn(DecksOf("Solver")), TestName);
INSTANTIATE_TEST_SUITE_P(SolverBatch, Decks, ::testing::ValuesIn(DecksOf("SolverBatch")), TestName);
INSTANTIATE_TEST_SUITE_P(Sweep, Decks, ::testing::ValuesIn(DecksOf("Sweep")), TestName);
INSTANTIATE_TEST_SUITE_P(Cable, Decks, ::testing::ValuesIn(DecksOf("Cable")), TestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Decks);

} // namespace
} // namespace regression
