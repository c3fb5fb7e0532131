// The module entry and the analysis dispatch: node handling, the special
// cases, the network matrices, the runs and the result file.
#include "core/yrlapro/Yrlapro.h"

#include "core/kinds/GeneratorKinds.h"
#include "core/yrlapro/Analyses.h"
#include "core/yrlapro/CableModels.h"
#include "core/yrlapro/Equivalents.h"
#include "core/yrlapro/FdatFile.h"
#include "core/yrlapro/Fdtd.h"
#include "core/yrlapro/GeneratorOnly.h"
#include "core/yrlapro/LineModels.h"
#include "core/yrlapro/Nodes.h"
#include "core/yrlapro/Reader.h"
#include "core/yrlapro/TransferImpedance.h"
#include "platform/base/Constants.h"
#include "platform/matrix/MatFile.h"
#include "platform/matrix/Module.h"
#include "platform/matrix/Parallel.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>
#include <map>

namespace yrlapro {

namespace {

// Set by InitializeModule_yrlapro and cleared by TerminateModule_yrlapro. Run fails while it is
// false, before it reads the computation file.
bool gInitialised = false;
using phys::kTwoPi;

using matrix::MatValue;

MatValue Column(const Eigen::VectorXd& v) {
    return MatValue::Double(Eigen::MatrixXd(v));
}

MatValue LogicalColumn(const std::vector<bool>& v) {
    Eigen::VectorXd x(Eigen::Index(v.size()));
    for (size_t i = 0; i < v.size(); ++i)
        x(Eigen::Index(i)) = v[i] ? 1 : 0;
    return MatValue::Logical(x);
}

// The twenty variables of the result file.
struct ResultFile {
    // A member that a run does not fill stays a default MatValue and is still written under its
    // name, so the file holds all twenty variables whatever the analysis.
    MatValue typ, Svep, t, Vt, It, f, Vf, Ifr, fsinus, Vsinus, Isinus, V_DC, I_DC, fper, Vper, Iper,
        nollber, logIber, Nodnamn, TimeName;

    // One write of all twenty, the file that a "w" of the first fifteen and a
    // "u" of the rest would give. The values are moved into the file's list,
    // not copied (the time run's are the largest arrays of a run): a run
    // saves its record once, at its end.
    void Save(const std::filesystem::path& p, const std::vector<std::string>& order) {
        // The table points at the members and Save moves from them, so one object can be saved
        // only once with its values. An added variable needs its entry here and in both order
        // lists; a listed name without an entry makes at() throw before anything is written.
        const std::map<std::string, MatValue*> byName = {{"typ", &typ},
                                                         {"Svep", &Svep},
                                                         {"t", &t},
                                                         {"Vt", &Vt},
                                                         {"It", &It},
                                                         {"f", &f},
                                                         {"Vf", &Vf},
                                                         {"Ifr", &Ifr},
                                                         {"fsinus", &fsinus},
                                                         {"Vsinus", &Vsinus},
                                                         {"Isinus", &Isinus},
                                                         {"V_DC", &V_DC},
                                                         {"I_DC", &I_DC},
                                                         {"fper", &fper},
                                                         {"Vper", &Vper},
                                                         {"Iper", &Iper},
                                                         {"nollber", &nollber},
                                                         {"logIber", &logIber},
                                                         {"Nodnamn", &Nodnamn},
                                                         {"TimeName", &TimeName}};
        matrix::MatVariables all;
        for (const std::string& name : order)
            all.Set(name, std::move(*byName.at(name)));
        matrix::SaveMat(p, all, matrix::MatSaveMode::Write);
    }
    // Order A: the ordinary runs and the skeleton of a frequency-domain run.
    void SaveA(const std::filesystem::path& p) {
        // Both orders hold the same twenty names and differ only in the place of V_DC and I_DC:
        // here they follow Iper, in order B they follow Isinus.
        Save(p, {"typ",  "Svep",   "t",       "Vt",      "It",      "f",       "Vf",
                 "Ifr",  "fsinus", "Vsinus",  "Isinus",  "fper",    "Vper",    "Iper",
                 "V_DC", "I_DC",   "nollber", "logIber", "Nodnamn", "TimeName"});
    }
    // Order B: the special cases that end without a network analysis.
    void SaveB(const std::filesystem::path& p) {
        Save(p, {"typ",  "Svep",   "t",       "Vt",      "It",      "f",       "Vf",
                 "Ifr",  "fsinus", "Vsinus",  "Isinus",  "V_DC",    "I_DC",    "fper",
                 "Vper", "Iper",   "nollber", "logIber", "Nodnamn", "TimeName"});
    }
};

// Generator classes of the dispatch.
struct GenClass {
    // One flag per generator row, at the row's own index. The masks can therefore be turned into
    // index lists or combined with the row tables without any lookup.
    std::vector<bool> dc, sin, rep;
};

// In a time run a repeated pulse is its waveform's business: no flag here.
GenClass Classify(std::vector<GenRow>& rows, const std::optional<double>& df, double sveng,
                  bool timeDomain) {
    GenClass c;
    for (GenRow& g : rows) {
        // A row of kind 17 keeps its repetition value one column further on, and it is never
        // flagged as direct or sinusoidal. Shorter rows are accepted: the size test below treats a
        // missing column as no repetition.
        const bool shielded = g[0] == 17;
        const size_t repCol = shielded ? 7 : 6;
        // Kind 9 carries its frequency in column 2, and 0 there makes it a direct source. So {9,
        // …, 0} sets dc, {9, …, 50} sets sin, and kind 13 sets dc whatever its frequency column
        // holds.
        c.dc.push_back(!shielded && (g[0] == 13 || (g[0] == 9 && g[2] == 0)));
        c.sin.push_back(!shielded && g[0] == 9 && g[2] != 0);
        bool rep = !timeDomain && g.size() > repCol && g[repCol] != 0;
        if (rep) {
            if (!df)
                Fail(SvEn(sveng, "Repetitiva generatorer kräver en linjär frekvenslista från 0 Hz",
                          "Repetitive generators need a linear frequency list from 0 Hz"));
            // With a step of 1000, a repetition of 2000 stays repeated, while 500 and also exactly
            // 1000 become single pulses. The zero is written into the caller's row, so code that
            // reads the same table later sees a single pulse too.
            if (g[repCol] <= *df) {
                g[repCol] = 0; // slower than the frequency step: a single pulse
                rep = false;
            }
        }
        c.rep.push_back(rep);
    }
    return c;
}

// The indices are 0-based and ascending. A mask without a true entry gives an empty list, which is
// how a run is told that it has no generator of that sort.
std::vector<int> IndexList(const std::vector<bool>& mask) {
    std::vector<int> idx;
    for (size_t i = 0; i < mask.size(); ++i)
        if (mask[i])
            idx.push_back(int(i));
    return idx;
}

// Removes the ground ports of every measured filter together with their data.
void DropGroundFilterPorts(std::vector<MeasuredFilter>& PFdata) {
    for (MeasuredFilter& pf : PFdata) {
        // The data columns are the port pairs (r, c) with c ≥ r, taken row by row, so N ports give
        // N(N+1)/2 columns. For nodes {4, 0, 7} the pairs are 11, 12, 13, 22, 23, 33 and the flags
        // become 1, 0, 1, 0, 0, 1: three columns remain, again in the same order for the two ports
        // left.
        const Eigen::Index N = Eigen::Index(pf.nodes.size());
        std::vector<bool> keepCol;
        for (Eigen::Index r = 0; r < N; ++r)
            for (Eigen::Index c = r; c < N; ++c)
                keepCol.push_back(pf.nodes[size_t(r)] != 0 && pf.nodes[size_t(c)] != 0);
        std::vector<Node> nodes;
        for (Node v : pf.nodes)
            if (v != 0)
                nodes.push_back(v);
        // Equal counts mean that no port was grounded, so the matrices need no copying.
        if (Eigen::Index(nodes.size()) == N)
            continue;
        // Columns are matched to the flags by position, so data and rawY must both use the pair
        // layout above and have no more columns than there are pairs. Rows are kept as they are.
        auto keep = [&](const Eigen::MatrixXcd& d) {
            Eigen::MatrixXcd out(d.rows(),
                                 Eigen::Index(std::count(keepCol.begin(), keepCol.end(), true)));
            for (Eigen::Index c = 0, k = 0; c < d.cols(); ++c)
                if (keepCol[size_t(c)])
                    out.col(k++) = d.col(c);
            return out;
        };
        pf.data = keep(pf.data);
        pf.rawY = keep(pf.rawY);
        pf.nodes = nodes;
    }
}

// The field-exposed conductor ends of every cable generator, and each cable's
// conductor-end list without the ends on its zone node and without repeats.
void FrequencyCableLists(std::vector<kabeldata>& kept, CableFrequencyData& d) {
    // Generator numbers are 1-based and 0 means none, so the highest one sizes the lists. A
    // generator that lost its cable to a later one keeps empty lists, which leaves the other
    // numbers unshifted.
    int gens = 0;
    for (const auto& row : d.kablar)
        gens = std::max(gens, row[1]);
    d.falttrad.assign(size_t(gens), {});
    d.faltonoll.assign(size_t(gens), {});
    for (size_t i = 0; i < kept.size(); ++i) {
        // At this point tradnr still holds all conductors of the first end followed by all of the
        // second, hence the halving.
        kabeldata& k = kept[i];
        const std::vector<bool>& tn = d.tradonoll[i];
        const size_t N = k.tradnr.size() / 2;
        if (const int g = d.kablar[i][1]; g > 0) {
            // Without shields every conductor is exposed, else the first block.
            size_t exposed = N;
            // The first entry of blkend is the size of the first block; it is capped at N so that
            // the index below stays within one end's half of the list.
            if (k.par && k.par->shields.size() > 0 && k.par->blkend.size() > 0)
                exposed = std::min(N, size_t(k.par->blkend(0)));
            for (int end = 0; end < 2; ++end)
                for (size_t c = 0; c < exposed; ++c) {
                    // With N = 3, conductor 2 of the second end is entry 1 · 3 + 2 = 5. faltonoll
                    // gets a flag for every exposed end but falttrad only the nodes off the zone,
                    // so the two lists differ in length as soon as one end lies on the zone node:
                    // the i-th node belongs to the i-th true flag.
                    const size_t j = end * N + c;
                    d.faltonoll[size_t(g - 1)].push_back(tn[j]);
                    if (tn[j])
                        d.falttrad[size_t(g - 1)].push_back(k.tradnr[j]);
                }
        }
        std::vector<Node> free;
        for (size_t j = 0; j < k.tradnr.size(); ++j)
            if (tn[j])
                free.push_back(k.tradnr[j]);
        // The pairs are built on the list already freed of zone ends, so their 1-based positions
        // refer to that list and not to the original tradnr. The first position of each pair is
        // the end that is dropped below.
        k.trkort = dubbsum(free);
        std::vector<bool> merged(free.size(), false);
        for (const auto& p : k.trkort)
            merged[size_t(p[0] - 1)] = true;
        // From here on tradnr can no longer be halved into two ends, and its positions no longer
        // match tradonoll. Anything that needs the full two-end layout must run before this.
        k.tradnr.clear();
        for (size_t j = 0; j < free.size(); ++j)
            if (!merged[j])
                k.tradnr.push_back(free[j]);
    }
}

// Sums the rows of equal frequency, sorted by frequency.
void SumEqualFrequencies(SinResult& s) {
    // Frequencies group only when they are exactly equal as doubles, and the map's ordering gives
    // the ascending sort. For example {50, 0, 50} becomes {0, 50}, where the second row is the sum
    // of input rows 0 and 2.
    std::map<double, std::vector<Eigen::Index>> groups;
    for (Eigen::Index i = 0; i < s.fsinus.size(); ++i)
        groups[s.fsinus(i)].push_back(i);
    SinResult out;
    out.fsinus.resize(Eigen::Index(groups.size()));
    // The sums below add into these rows, so they have to start at zero; a plain resize would
    // leave them undefined.
    out.Uut = Eigen::MatrixXcd::Zero(out.fsinus.size(), s.Uut.cols());
    out.Iut = Eigen::MatrixXcd::Zero(out.fsinus.size(), s.Iut.cols());
    Eigen::Index k = 0;
    for (const auto& [f, rows] : groups) {
        out.fsinus(k) = f;
        // A row of a matrix without columns is no valid view: skip those.
        for (Eigen::Index r : rows) {
            if (s.Uut.cols() > 0)
                out.Uut.row(k) += s.Uut.row(r);
            if (s.Iut.cols() > 0)
                out.Iut.row(k) += s.Iut.row(r);
        }
        ++k;
    }
    s = std::move(out);
}

// The result refers into the optional passed in, so that optional must outlive its use. The
// dereference relies on UndefinedValue not returning.
const std::filesystem::path& Given(const std::optional<std::filesystem::path>& name,
                                   std::string_view what) {
    if (!name)
        matrix::UndefinedValue(what);
    return *name;
}

// One run of the module, as its numbered steps.
class Simulation {
public:
    // An absent file name (the argument-list entry called with fewer inputs)
    // stops the run where it is first needed, with the run time's error.
    Simulation(const std::optional<std::filesystem::path>& filin,
               const std::optional<std::filesystem::path>& filut)
        : s(ReadComputationFile(Given(filin, "filin"))), Y(s.Ystr), sveng(s.sveng),
          filut_(filut) {}

    // The name is asked for at the moment of writing, so a missing output name stops a run only
    // after its computation. An equivalent run that reaches FrequencyRuns without sinusoids,
    // direct sources or repeated pulses does not ask for it at all.
    const std::filesystem::path& Filut() const { return Given(filut_, "filut"); }

    // The steps pass their results through the members, so their order matters. KeepCables numbers
    // the cables that CableGenerators refers to, TitleAndMasks sets the flags and frequencies that
    // SavedSpecialCase tests and writes, and ClassifyGenerators collects the sinusoid frequencies
    // at which PrepareCables evaluates the shields.
    void Run() {
        // A time run has no frequency axis to check and passes an empty vector instead.
        if (s.Ekvber == 1)
            CheckEquivalentAxis(s.tidsdom ? Eigen::VectorXd() : Eigen::VectorXd(Hertz()), sveng);
        NumberNodes();
        CheckSomethingDrives();
        if (s.FDTD) {
            FdtdRun();
            return;
        }
        KeepCables();
        CableGenerators();
        TitleAndMasks();
        if (SavedSpecialCase())
            return;
        ClassifyGenerators();
        // 8.
        const PointMasks masks = PointMasks::From(s.bernoder);
        // 9.
        if (s.tidsdom && !Y.nods.empty() && Y.nods.size() == Y.vnods.size()) {
            SaveGeneratorsOnly(endVTgen(s.t, Y, s.bernoder, s.logIber, masks, Files(), sveng),
                               true);
            return;
        }
        // 10.
        if (!s.tidsdom)
            DropGroundFilterPorts(s.PFdata);
        PrepareCables();
        // 13.
        const NetworkMatrices m =
            BuildMatrices(Y, n, s.bernoder, s.logIber, s.tidsdom ? &kept : nullptr);
        // Set here for the network runs only: every branch that ended earlier stores its own copy
        // before it saves.
        res.logIber = LogicalColumn(s.logIber);
        const RunContext ctx{sveng, RunGeneratorFiles(&s.filnamn, s.folder)};
        if (s.tidsdom)
            TimeRun(m, masks, ctx);
        else
            FrequencyRuns(m, masks, ctx);
    }

private:
    // 1. Node handling.
    void NumberNodes() {
        // The filters' short circuits join the ordinary connections in a local list, so s.anslut
        // itself keeps only what was read.
        std::vector<NodePair> anslut = s.anslut;
        anslut.insert(anslut.end(), s.filterkortis.begin(), s.filterkortis.end());
        const std::optional<long> nmax =
            nodbehandg(anslut, s.Ystr, s.kabelnoder, s.fnods, s.bernoder, s.logIber, s.cables,
                       s.PFdata, sveng);
        n = nmax ? *nmax : 0;
    }

    // 2. Something must drive the network.
    void CheckSomethingDrives() {
        // A capacitor or inductor with a nonzero second value counts as a source of its own. A
        // network without generators but with a 'C' row whose val[r][1] is 100 passes the check
        // below, and the same flag later starts a transient run with empty generator lists.
        for (size_t r = 0; r < Y.Rows(); ++r)
            initialValue =
                initialValue || ((Y.ctyp[r] == 'C' || Y.ctyp[r] == 'L') && Y.val[r][1] != 0);
        if (s.fnods.empty() && Y.vnods.empty() && Y.inods.empty() && !initialValue)
            Fail(EnNeg(sveng,
                       "Inte kontakt mellan någon generator och beräkningspunkt eller jordade "
                       "beräkningspunkter.",
                       "No contact between any generator and point for computation or grounded "
                       "points for computation") +
                 kinds::AfterRunReasons(s.Ystr.afterRun));
    }

    // 3. The FDTD cable model in place of every other analysis.
    void FdtdRun() {
        if (!s.tidsdom)
            Fail(SvEn(sveng, "FDTD-modellen för kablar kräver en beräkning i tidsdomänen",
                      "The FDTD cable model needs a time-domain computation"));
        // Only the first of the cables that are too short is named, even when there are several.
        if (!s.lumpedCables.empty())
            Fail(SvEn(sveng,
                      "Kabel " + s.lumpedCables[0] +
                          " är kortare än 1,5 FDTD-celler och kan inte beräknas med FDTD",
                      "Cable " + s.lumpedCables[0] +
                          " is shorter than 1.5 FDTD cells and cannot be computed by FDTD"));
        if (!s.PFdata.empty() || !s.filterkortis.empty())
            Fail(SvEn(sveng, "FDTD-modellen hanterar inga mätta filter",
                      "The FDTD model handles no measured filters"));
        // This branch leaves before the cables are sorted out and the masks are made. The solver
        // therefore gets the full cable list, and nollber and logIber come from its result instead
        // of from this object.
        const FdtdResult r = fdtdtest(s.t, s.cables, s.tempKabelstrct, Y, s.bernoder,
                                      RunGeneratorFiles(&s.filnamn, s.folder), sveng);
        res.typ = MatValue::Text("FDTD");
        res.Svep = MatValue::Scalar(0);
        res.t = Column(s.t);
        res.Vt = MatValue::Double(r.Vt);
        res.It = MatValue::Double(r.It);
        res.nollber = LogicalColumn(r.nollber);
        res.logIber = LogicalColumn(r.logIber);
        res.SaveA(Filut());
    }

    // 4. Cables whose every end lies on their zone node drop out.
    void KeepCables() {
        newNumber.assign(s.cables.size(), 0);
        for (size_t i = 0; i < s.cables.size(); ++i) {
            kabeldata& k = s.cables[i];
            // Found before the copy into kept, so that the kept cable carries it. A frequency run
            // makes its own pairs later, in FrequencyCableLists, on a list without the zone ends.
            if (s.tidsdom)
                k.trkort = dubbsum(k.tradnr);
            std::vector<bool> tn;
            for (Node v : k.tradnr)
                tn.push_back(v != k.zon);
            if (std::find(tn.begin(), tn.end(), true) == tn.end())
                continue;
            // kept, keptDefs and tradonoll grow together and share one index, which must stay so.
            // The number stored is the size after the push and hence 1-based: with the second of
            // three cables dropped, newNumber is {1, 0, 2}.
            kept.push_back(k);
            keptDefs.push_back(s.tempKabelstrct[i]);
            tradonoll.push_back(tn);
            newNumber[i] = int(kept.size());
        }
    }

    // 11 (taken first, so that the classification sees only the generators of
    // kept cables): the kept-cable list and the generators on them.
    void CableGenerators() {
        std::vector<GenRow> gens;
        std::vector<int> onCable;
        for (size_t g = 0; g < s.kabelgen.size(); ++g) {
            // fknr gives the generator's cable as a 1-based number in the full list. With
            // newNumber {1, 0, 2}, a generator on cable 3 moves to kept cable 2, while one on
            // cable 2, or with a number outside the list, is left out.
            const int rec = s.fknr[g];
            if (rec >= 1 && rec <= int(newNumber.size()) && newNumber[size_t(rec - 1)] > 0) {
                gens.push_back(s.kabelgen[g]);
                onCable.push_back(newNumber[size_t(rec - 1)]);
            }
        }
        s.kabelgen = gens;
        // Each row is {kept cable number, generator number}, both 1-based, with 0 for a cable
        // without a generator. Two generators on cable 1 end as {1, 2}: the row has room for one.
        for (size_t k = 0; k < kept.size(); ++k)
            lines.data.kablar.push_back({int(k) + 1, 0});
        for (size_t g = 0; g < gens.size(); ++g)
            lines.data.kablar[size_t(onCable[g] - 1)][1] = int(g) + 1; // a later one wins
        lines.data.generatorColumn = !gens.empty();
        lines.data.tradonoll = tradonoll;
        lines.data.Zt.assign(kept.size(), Eigen::MatrixXcd());
        lines.kabelgen = gens;
    }

    // 5. Title and masks.
    void TitleAndMasks() {
        res.typ = MatValue::Text(SvEn(sveng, "Resultatfil från simulering i YRLA",
                                      "Result File from Simuation in YRLA"));
        for (size_t i = 0; i < s.bernoder.size(); ++i) {
            // Equal first and second nodes mean a voltage that is zero by definition; equal first
            // and third nodes switch off the current of that point. The change goes into s.logIber
            // itself, so BuildMatrices and the special cases get the reduced flags.
            nollber.push_back(s.bernoder[i][0] == s.bernoder[i][1]);
            if (s.bernoder[i][0] == s.bernoder[i][2])
                s.logIber[i] = false;
        }
        // For an empty list of points both tests are true, so such a run ends in SavedSpecialCase
        // unless an earlier branch takes it.
        allZero = std::all_of(nollber.begin(), nollber.end(), [](bool b) { return b; });
        noCurrent = std::none_of(s.logIber.begin(), s.logIber.end(), [](bool b) { return b; });
        res.nollber = LogicalColumn(nollber);
        if (!s.tidsdom)
            fHz = Hertz();
    }

    // Turns the angular frequencies into a column in hertz: an imaginary part of 314.159 gives 50.
    Eigen::VectorXd Hertz() const { return s.jw.transpose().imag() / kTwoPi; }

    GeneratorFiles Files() const { return RunGeneratorFiles(&s.filnamn, s.folder); }

    // A network of generators alone; order A for voltage generators, B for
    // current generators.
    void SaveGeneratorsOnly(const TimeResult& r, bool orderA) {
        res.Svep = MatValue::Scalar(0);
        res.t = Column(s.t);
        res.Vt = MatValue::Double(r.Uut);
        res.It = MatValue::Double(r.Iut);
        res.logIber = LogicalColumn(s.logIber);
        if (orderA)
            res.SaveA(Filut());
        else
            res.SaveB(Filut());
    }

    void SaveZeros() {
        res.Svep = MatValue::Scalar(0);
        res.t = Column(s.t);
        // One column of zeros over the time steps stands for all points, however many there are.
        res.Vt = MatValue::Double(Eigen::MatrixXd::Zero(s.nt, 1));
        res.It = MatValue::Double(Eigen::MatrixXd::Zero(s.nt, 1));
        res.logIber = LogicalColumn(s.logIber);
        res.SaveB(Filut());
    }

    // 6. Time-domain and 7. frequency-domain special cases: true when their
    // result is saved.
    bool SavedSpecialCase() {
        if (s.tidsdom) {
            if (Y.nods.empty() && !Y.inods.empty()) {
                SaveGeneratorsOnly(endIgen(s.t, Y, s.bernoder, s.logIber,
                                           PointMasks::From(s.bernoder), Files(), sveng),
                                   false);
                return true;
            }
            if (allZero && noCurrent) {
                SaveZeros();
                return true;
            }
            return false;
        }
        bool allEntriesZero = true;
        for (const PointRow& p : s.bernoder)
            allEntriesZero = allEntriesZero && p[0] == 0 && p[1] == 0 && p[2] == 0;
        // Each of the two columns needs a positive node somewhere, not necessarily in the same
        // pair: {3, 0} with {0, 2} passes, {3, 0} with {2, 0} does not. An empty list fails at
        // once.
        bool inodsPositive = !Y.inods.empty();
        for (int c = 0; c < 2 && inodsPositive; ++c)
            inodsPositive = std::any_of(Y.inods.begin(), Y.inods.end(),
                                        [&](const NodePair& p) { return p[c] > 0; });
        if ((allZero && noCurrent) || (allEntriesZero && Y.nods.empty() && inodsPositive)) {
            // Only the frequency axis and the masks are filled; Vf and Ifr go out as default
            // values.
            res.Svep = MatValue::Scalar(s.Svep.value_or(0));
            res.f = Column(fHz);
            res.logIber = LogicalColumn(s.logIber);
            res.SaveB(Filut());
            return true;
        }
        return false;
    }

    // 7.3–7.6 Classification.
    void ClassifyGenerators() {
        V = Classify(Y.Vdata, s.df, sveng, s.tidsdom);
        I = Classify(Y.Idata, s.df, sveng, s.tidsdom);
        const GenClass K = Classify(s.kabelgen, s.df, sveng, s.tidsdom);
        Krep = K.rep;
        // Unlike the network's generators, a kind 9 row on a cable counts as a sinusoid even at 0
        // Hz. The direct-current run takes no cable generators, so it could not pick such a row
        // up.
        for (const GenRow& g : s.kabelgen)
            Ksin.push_back(g[0] == 9);
        Repgen = std::find(V.rep.begin(), V.rep.end(), true) != V.rep.end() ||
                 std::find(I.rep.begin(), I.rep.end(), true) != I.rep.end() ||
                 std::find(K.rep.begin(), K.rep.end(), true) != K.rep.end();
        // The frequencies are gathered in the order voltage, current, cable, with repeats kept.
        // The single 0 added for direct sources also makes the list non-empty, and that alone is
        // what starts SinusAndDcRuns.
        for (size_t i = 0; i < Y.Vdata.size(); ++i) {
            if (V.sin[i])
                sinus.push_back(Y.Vdata[i][2]);
            anyDC = anyDC || V.dc[i];
        }
        for (size_t i = 0; i < Y.Idata.size(); ++i) {
            if (I.sin[i])
                sinus.push_back(Y.Idata[i][2]);
            anyDC = anyDC || I.dc[i];
        }
        for (size_t i = 0; i < s.kabelgen.size(); ++i)
            if (Ksin[i])
                sinus.push_back(s.kabelgen[i][2]);
        if (anyDC)
            sinus.push_back(0);
    }

    // 12. The cables that remain.
    void PrepareCables() {
        if (kept.empty())
            return;
        // The models are completed first, on the kept cables, and the copy into lines comes last,
        // so that it includes the shortened end lists. A time run works on kept directly.
        CableModels(kept, keptDefs, s.tidsdom, s.Dt());
        if (s.tidsdom ? !Vfrdrj() : !Inkabel())
            Fail(SvEn(sveng, "Kabel " + kept[0].name + ": ledningsmodellen kan inte beräknas ännu",
                      "Cable " + kept[0].name +
                          ": the transmission-line model is not available yet"));
        if (!s.tidsdom) {
            ShieldImpedances();
            FrequencyCableLists(kept, lines.data);
        }
        lines.cables = kept;
    }

    // 12, shields: their transfer impedances at the run's frequencies (none
    // when every one is 0), then at the sinusoids', which are run each at its
    // own frequency.
    void ShieldImpedances() {
        std::vector<double> fs;
        // The list is the run's axis followed by the sorted sinusoids, not one sorted whole. Axis
        // 0 and 100 Hz with sinusoids {50, 0} gives 0, 100, 0, 50, so a frequency may occur twice.
        if (!(s.jw.array() == 0.0).all())
            for (Eigen::Index i = 0; i < s.jw.size(); ++i)
                fs.push_back(s.jw(i).imag() / kTwoPi);
        std::vector<double> sorted = sinus;
        std::sort(sorted.begin(), sorted.end());
        fs.insert(fs.end(), sorted.begin(), sorted.end());
        Eigen::VectorXcd jw(Eigen::Index(fs.size()));
        for (size_t i = 0; i < fs.size(); ++i)
            jw(Eigen::Index(i)) = cd(0, kTwoPi * fs[i]);
        std::vector<std::filesystem::path> files;
        for (const std::string& name : s.filnamn)
            files.push_back(s.Resolve(name));
        // Stored in the same order as the jw given to every cable, so that the impedances can be
        // matched to their frequencies.
        lines.data.ZtF = jw.imag() / kTwoPi;
        for (size_t k = 0; k < kept.size(); ++k)
            lines.data.Zt[k] = CableTransferImpedances(kept[k], jw, files);
    }

    // 14.
    void TimeRun(const NetworkMatrices& m, const PointMasks& masks, const RunContext& ctx) {
        // The results are moved, not copied, on their way into the file: they
        // are the run's largest arrays.
        TimeResult tr = TBer(s.t, m, Y, s.bernoder, masks, ctx, kept, tradonoll);
        res.t = Column(s.t);
        res.Vt = MatValue::Double(std::move(tr.Uut));
        res.It = MatValue::Double(std::move(tr.Iut));
        res.SaveA(Filut());
    }

    // 15. Frequency domain: the skeleton, then each run's results.
    void FrequencyRuns(const NetworkMatrices& m, const PointMasks& masks, const RunContext& ctx) {
        const bool equivalent = s.Ekvber == 1;
        res.Svep = MatValue::Scalar(s.Svep.value_or(0));
        // The skeleton has to exist before the runs below update it. Saving empties res, which is
        // why each of them writes its own short list of variables instead of saving res again. An
        // equivalent run writes no skeleton.
        if (!equivalent)
            res.SaveA(Filut());
        // The transient run takes every generator that is neither steady nor repeated.
        std::vector<bool> tV(Y.Vdata.size()), tI(Y.Idata.size()), tKmask(s.kabelgen.size());
        // A pulse whose repetition Classify cleared has no flag left, so it falls into these masks
        // and is run as a single transient.
        for (size_t i = 0; i < tKmask.size(); ++i)
            tKmask[i] = !(Ksin[i] || Krep[i]);
        for (size_t i = 0; i < tV.size(); ++i)
            tV[i] = !(V.sin[i] || V.dc[i] || V.rep[i]);
        for (size_t i = 0; i < tI.size(); ++i)
            tI[i] = !(I.sin[i] || I.dc[i] || I.rep[i]);
        if (!sinus.empty())
            SinusAndDcRuns(m, masks, ctx);
        if (Repgen)
            RepetitiveRun(m, masks, ctx);
        const bool trans = std::find(tV.begin(), tV.end(), true) != tV.end() ||
                           std::find(tI.begin(), tI.end(), true) != tI.end() ||
                           std::find(tKmask.begin(), tKmask.end(), true) != tKmask.end() ||
                           initialValue;
        // The file then keeps the skeleton with whatever the sinusoidal, direct and repeated runs
        // have added, and f, Vf and Ifr stay default values.
        if (!trans && !equivalent)
            return;
        // An equivalent is written even without a transient generator (its
        // U0 then 0), so that no earlier equivalent passes for this network's.
        FreqResult fr =
            trans ? bertrans(IndexList(tV), IndexList(tI), IndexList(tKmask), m, Y, s.jw,
                             s.bernoder, masks, s.PFdata, ctx, kept.empty() ? nullptr : &lines)
                  : FreqResult{Eigen::MatrixXcd::Zero(s.jw.size(), masks.Columns()), {}};
        // The equivalent goes into the run's folder, and the function returns before f, Vf and Ifr
        // would be written to the result file.
        if (equivalent) {
            Equivalent e;
            e.U0 = fr.Uut;
            e.nollber = nollber;
            e.f = fHz;
            e.Z = EquivalentImpedances(m, Y, s.jw, s.bernoder, masks, s.PFdata, ctx,
                                       kept.empty() ? nullptr : &lines);
            SaveEquivalent(s.folder, e, sveng);
            return;
        }
        // Moved into the file's variables: a list of them would copy each.
        matrix::MatVariables out;
        out.Set("f", Column(fHz));
        out.Set("Vf", MatValue::Complex(std::move(fr.Uut)));
        out.Set("Ifr", MatValue::Complex(std::move(fr.Iut)));
        matrix::SaveMat(Filut(), out, matrix::MatSaveMode::Update);
    }

    // The repeated pulses: one cell of harmonics per repetition frequency.
    void RepetitiveRun(const NetworkMatrices& m, const PointMasks& masks, const RunContext& ctx) {
        // The step is certain to have a value here: Repgen needs a row flagged as repeated, and
        // Classify fails on such a row when there is no step.
        const RepResult rr = berRepet(V.rep, I.rep, Krep, s.nf, *s.df, m, Y, s.bernoder, masks,
                                      s.PFdata, fHz, ctx, kept.empty() ? nullptr : &lines);
        std::vector<MatValue> vper, iper;
        // Voltages and currents are paired by index, so Iper must have at least as many entries as
        // Vper.
        for (size_t i = 0; i < rr.Vper.size(); ++i) {
            vper.push_back(MatValue::Complex(rr.Vper[i]));
            iper.push_back(MatValue::Complex(rr.Iper[i]));
        }
        matrix::SaveMat(Filut(),
                        {{"fper", Column(rr.fper)},
                         {"Vper", MatValue::CellRow(std::move(vper))},
                         {"Iper", MatValue::CellRow(std::move(iper))}},
                        matrix::MatSaveMode::Update);
    }

    // The steady sinusoids and the direct currents and voltages.
    void SinusAndDcRuns(const NetworkMatrices& m, const PointMasks& masks, const RunContext& ctx) {
        // A part that is not run leaves its values at their defaults, and they are written all the
        // same. With sinusoids only, V_DC and I_DC are thus replaced by default values.
        MatValue vdc, idc, fs, vs, is;
        if (anyDC) {
            std::vector<bool> vdcMask = V.dc, idcMask = I.dc;
            const DcResult dc = DCber(IndexList(vdcMask), IndexList(idcMask), m, Y, s.kabelnoder,
                                      s.bernoder, masks, ctx);
            vdc = MatValue::Double(dc.Uut);
            idc = MatValue::Double(dc.Iut);
        }
        // Asked of the masks and not of the frequency list, because that list also has an entry
        // when there are only direct sources.
        const bool anySin = std::find(V.sin.begin(), V.sin.end(), true) != V.sin.end() ||
                            std::find(I.sin.begin(), I.sin.end(), true) != I.sin.end() ||
                            std::find(Ksin.begin(), Ksin.end(), true) != Ksin.end();
        if (anySin) {
            SinResult sr = sinber(V.sin, I.sin, Ksin, m, Y, s.bernoder, masks, s.PFdata, ctx,
                                  kept.empty() ? nullptr : &lines);
            // Generators of the same frequency superpose in a linear network, so their complex
            // rows are added and the file gets one row per frequency.
            SumEqualFrequencies(sr);
            fs = Column(sr.fsinus);
            vs = MatValue::Complex(sr.Uut);
            is = MatValue::Complex(sr.Iut);
        }
        matrix::SaveMat(
            Filut(), {{"fsinus", fs}, {"Vsinus", vs}, {"Isinus", is}, {"V_DC", vdc}, {"I_DC", idc}},
            matrix::MatSaveMode::Update);
    }

    // Must stay declared before Y and sveng: members are initialised in the order of declaration,
    // and both are taken from s.
    RunState s;
    // Refers to s.Ystr of this same object, so node handling through s is seen here too. A copied
    // Simulation would still refer to the network of the one it was copied from.
    Ystrct& Y;
    const double sveng;
    const std::optional<std::filesystem::path> filut_;
    Eigen::Index n = 0;
    bool initialValue = false;
    std::vector<kabeldata> kept;
    std::vector<tK> keptDefs;
    // For each kept cable, one flag per conductor end in the original order of tradnr: true when
    // the end does not lie on the cable's zone node.
    std::vector<std::vector<bool>> tradonoll;
    std::vector<int> newNumber; // each cable's number among the kept ones, 0 when dropped
    CableRun lines;
    ResultFile res;
    std::vector<bool> nollber;
    bool allZero = false, noCurrent = false;
    Eigen::VectorXd fHz;
    GenClass V, I;
    std::vector<bool> Ksin, Krep;
    bool Repgen = false;
    std::vector<double> sinus;
    bool anyDC = false;
};

void Run(const std::optional<std::filesystem::path>& filin,
         const std::optional<std::filesystem::path>& filut) {
    // Checked before warnings are switched off, so a refused call leaves that setting alone. An
    // accepted call does not switch them on again afterwards.
    if (!gInitialised)
        Fail("yrlapro: the module is not initialised");
    // The system simulation shows no warnings of the functions it shares.
    matrix::WarningsOff();
    Simulation(filin, filut).Run();
}

} // namespace

// May be called again after a termination: RegisterCableModels fills only the hooks that are still
// empty, so a routine already set stays.
void InitializeModule_yrlapro() {
    gInitialised = true;
    matrix::KeepWorkMemory();
    RegisterCableModels();
}

// Only the flag is reset. The registered cable routines and the work-memory setting remain in
// force.
void TerminateModule_yrlapro() {
    gInitialised = false;
}

void mlfYrlapro(const std::filesystem::path& filin, const std::filesystem::path& filut) {
    Run(filin, filut);
}

void mlxYrlapro(int nlhs, std::span<matrix::MatValue> plhs, int nrhs,
                std::span<const matrix::MatValue> prhs) {
    (void)plhs; // the module gives no outputs
    matrix::CheckArgumentCounts("yrlapro", 1, nlhs, 0, nrhs, 2);
    std::optional<std::filesystem::path> names[2];
    static const char* const what[] = {"filin", "filut"};
    // Bounded by both the stated count and the span, with a negative count taken as 0. The two
    // arrays have two places each, so the loop depends on the count check above to refuse more
    // inputs.
    for (size_t k = 0; k < size_t(std::max(nrhs, 0)) && k < prhs.size(); ++k) {
        // Only text of at most one row is a file name. An input that was not given is no error
        // here: its name stays unset and Simulation reports it when it is needed.
        if (prhs[k].Kind() != matrix::MatKind::Char || prhs[k].Rows() > 1)
            matrix::mlfError(std::string("The argument ") + what[k] +
                             " of yrlapro must be a file name");
        names[k] = std::filesystem::path(prhs[k].Text());
    }
    Run(names[0], names[1]);
}

} // namespace yrlapro
