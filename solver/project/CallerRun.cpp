/*
 * Connects a command line and a stored project to the run driver. The arguments yield a project
 * path, from which the result names follow; the project is read and checked, its grids and options
 * are copied into the driver's input, and the run's messages go to a stream. Old results are
 * removed before the read and partial ones after a failed run, so that result files present
 * afterwards belong to a completed run. The name and input builders also serve callers that run
 * projects in another way.
 */
#include "solver/project/CallerRun.h"

#include "platform/base/Numbers.h"

#include <filesystem>

namespace quill {

CallerArguments ParseCallerArguments(const std::vector<std::string>& args) {
    CallerArguments out;
    // Without the marker the defaults are returned and the remaining arguments are not looked at.
    if (args.empty() || args[0] != kCallerMarker)
        return out;
    out.caller = true;
    // A missing argument reads as empty text, so a short command line leaves the later fields at
    // their defaults.
    const auto arg = [&](std::size_t k) { return k < args.size() ? args[k] : std::string(); };
    out.project = arg(1);
    // The size test keeps a single quote character, which is both front and back, from counting as
    // a pair.
    if (out.project.size() >= 2 && out.project.front() == '"' && out.project.back() == '"')
        out.project = out.project.substr(1, out.project.size() - 2);
    out.minimized = arg(2) == "wsMinimized";
    out.closeApp = arg(3) == "CloseApp";
    out.wireCount = base::ParseInt(arg(4)).value_or(0);
    return out;
}

ResultNames ResultNamesFor(const std::string& projectFile) {
    // Only the last extension is replaced: "ant.v2.wip" gives "ant.v2.current.dat".
    const auto named = [&](const char* ext) {
        std::filesystem::path p(projectFile);
        // "Not defined" has no extension: the suffix is simply added.
        return (p.has_extension() ? p.replace_extension(ext) : p += ext).string();
    };
    return {named(".current.dat"), named(".farfield.dat"), named(".nearfield.dat"),
            named(".sparam.dat")};
}

engine::SimulationInput MakeSimulationInput(const SolverProject& project,
                                            const SolverSettings& settings,
                                            const ResultNames& names, const CheckContext& context) {
    const InputGrids& g = project.grids;
    const ProjectOptions& o = project.options;
    engine::SimulationInput in;
    in.WireGrid = g.WireGrid;
    in.VoltGrid = g.VoltGrid;
    in.CurrSourceGrid = g.CurrSourceGrid;
    in.ImpGrid = g.ImpGrid;
    in.DecimalMark = context.mark;
    in.GridUnit = g.WireGridUnit;
    in.groundplane = g.groundplane;
    in.pmcplane = g.pmcplane;
    // A reader supplied by the context takes precedence; otherwise the text is read with the
    // context's decimal mark.
    const FieldReader read = context.read ? context.read : PlainFieldReader(context.mark);
    // Finds the field's description by its member pointer, because the reader needs it along with
    // the text. Unreadable text, or a member not in the table, gives 0 without a message, so the
    // project should be validated before this is called.
    const auto value = [&](std::string ProjectOptions::*text) {
        for (const NumericField& f : NumericFields())
            if (f.text == text)
                return read(f, o.*text).value_or(0);
        return 0.0;
    };
    using O = ProjectOptions;
    in.excplanewave = o.excplanewave;
    in.planetheta = value(&O::planetheta);
    in.planephi = value(&O::planephi);
    in.planegamma = value(&O::planegamma);
    in.compfarfield = o.compfarfield;
    in.thetastart = value(&O::thetastart);
    in.thetastop = value(&O::thetastop);
    in.thetainc = value(&O::thetainc);
    in.phistart = value(&O::phistart);
    in.phistop = value(&O::phistop);
    in.phiinc = value(&O::phiinc);
    in.compnearfield = o.compnearfield;
    in.xstart = value(&O::xstart);
    in.xstop = value(&O::xstop);
    in.xstep = value(&O::xstep);
    in.ystart = value(&O::ystart);
    in.ystop = value(&O::ystop);
    in.ystep = value(&O::ystep);
    in.zstart = value(&O::zstart);
    in.zstop = value(&O::zstop);
    in.zstep = value(&O::zstep);
    in.NearUnit = o.nearUnit == 3 ? 1000 : o.nearUnit == 2 ? 100 : 1;
    in.checknearfieldpointfile = o.checknearfieldpointfile;
    in.nearfieldpointfile = o.nearfieldpointfile;
    in.compspar = o.compspar;
    // The project stores the opposite choice, linear spacing, hence the negation.
    in.logfreq = !o.linfreq;
    in.startfreq = value(&O::startfreq);
    in.stopfreq = value(&O::stopfreq);
    // The count is read as a real number and cut toward zero: 10.9 gives 10.
    in.nofreq = static_cast<int>(value(&O::nofreq));
    in.Greens = o.Greens;
    in.FilePrecision = settings.FilePrecision;
    in.showsum = settings.Showsummary;
    in.showtime = settings.Showtime;
    in.compeff = settings.compeff;
    in.ReferenceImpedance = settings.ReferenceImpedance;
    in.UseLU = settings.UseLU;
    in.CGTolerance = settings.CGTolerance;
    in.currentfile = names.currentfile;
    in.farfieldfile = names.farfieldfile;
    in.nearfieldfile = names.nearfieldfile;
    in.sparfile = names.sparfile;
    in.ProjectFolder = context.projectFolder;
    return in;
}

namespace {

// Every message of the run goes to the error stream; nothing waits for a user.
class StreamObserver : public engine::SimulationObserver {
public:
    // Keeps a reference, so the stream must outlive the observer.
    explicit StreamObserver(std::ostream& err) : err_(err) {}
    void ShowMessage(const std::string& text, const std::string& caption,
                     engine::MessageIcon) override {
        err_ << caption << ": " << text << '\n';
    }

private:
    std::ostream& err_;
};

void PrintList(const MessageList& list, std::ostream& err) {
    for (const std::string& line : list)
        err << line << '\n';
}

void RemoveResults(const ResultNames& names) {
    std::error_code ec;
    // The overload with an error code does not throw, so a file that is absent or cannot be
    // removed does not keep the loop from the remaining names.
    for (const std::string* name :
         {&names.currentfile, &names.farfieldfile, &names.nearfieldfile, &names.sparfile})
        std::filesystem::remove(*name, ec);
}

} // namespace

int RunCallerWithoutWindow(const CallerArguments& args, const SolverSettings& settings,
                           std::ostream& err) {
    SolverProject project(GridsFor(settings));
    const std::filesystem::path wip = ProjectPath(args.project);
    const ResultNames names = ResultNamesFor(wip.string());
    // A result left from an earlier run must not pass for this run's.
    RemoveResults(names);
    const ReadReport report = ReadProject(wip, project, '.');
    // Printed before the completeness test, so problems are reported whether or not the run goes
    // on.
    PrintList(report.problems, err);
    // A damaged companion would run without some of the project's wires or sources.
    if (!report.Complete())
        return 1;
    CheckContext context{wip.parent_path().string(), '.', {}};
    MessageList list;
    if (!ValidateProject(project, list, context)) {
        // The geometry is checked again into a list of its own, so that its findings can be placed
        // before or after the validation's lines. A negative result puts them first, a positive
        // one last, and with 0 they are not printed; a blank line parts the two groups.
        MessageList geometry;
        double limit = 0;
        const int wires =
            CheckGeometry(project.grids, project.options.Greens, limit, true, geometry, context);
        // A refused structure's findings are the reason: they come before "Simulation aborted".
        if (wires < 0) {
            PrintList(geometry, err);
            err << '\n';
        }
        PrintList(list, err);
        if (wires > 0) {
            err << '\n';
            PrintList(geometry, err);
        }
        return 1;
    }
    SolverSettings runSettings = settings;
    // The summary follows the caller's window argument, not the stored setting; the time display
    // is off in both cases.
    runSettings.Showsummary = !args.minimized;
    runSettings.Showtime = false;
    const engine::SimulationInput in = MakeSimulationInput(project, runSettings, names, context);
    StreamObserver observer(err);
    const engine::RunResult result = engine::RunEngine(in, observer);
    if (result.status == engine::RunStatus::Completed)
        return 0;
    // Reached for an aborted run as well as a failed one, since both may have written part of
    // their results.
    RemoveResults(names);
    return 1;
}

} // namespace quill
