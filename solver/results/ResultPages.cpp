/*
 * Loads solver result files and turns their blocks into the lists, curves and maps that the result
 * pages plot. A load goes from file bytes through a header check, the engine's reader and a check
 * of the blocks, and ends in a status that a separate function words for the user. The plot
 * functions keep no state between calls: they take the loaded data, pick rows by block, wire,
 * angle or position, and read fixed column positions, so they depend on the column order of the
 * engine's rows. Selections compare doubles exactly, so the angles and coordinates passed in must
 * be values taken from the loaded data, not rounded or retyped ones.
 */
#include "solver/results/ResultPages.h"

#include "platform/base/Files.h"
#include "platform/base/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>

namespace solres {

namespace {

constexpr double Deg = 57.29577951308232;

// The result lies in -180 to 180. Zero is handled apart because atan2 looks at the sign of zero:
// im = 0 with re = -0.0 would give 180 instead of 0.
double ArgDegrees(double re, double im) {
    return re == 0 && im == 0 ? 0 : std::atan2(im, re) * Deg;
}

// Derives magnitude and phase from re and im, for near-field and S-parameter rows. Current rows
// carry their own abs and arg columns and do not pass through here.
double PartValue(double re, double im, CurrentPart part) {
    switch (part) {
    case CurrentPart::Re:
        return re;
    case CurrentPart::Im:
        return im;
    case CurrentPart::Abs:
        return std::sqrt(re * re + im * im);
    case CurrentPart::Arg:
        return ArgDegrees(re, im);
    }
    return 0;
}

const char* FileWord(ResultKind kind) {
    switch (kind) {
    case ResultKind::Current:
        return "current";
    case ResultKind::FarField:
        return "far-field";
    case ResultKind::NearField:
        return "near-field";
    case ResultKind::SParameters:
        return "S-parameter";
    }
    return "";
}

// Clears whatever the reader had stored, so a half-read file never reaches the plots.
LoadOutcome Refused(ResultData& out, const std::string& error) {
    out = {};
    // The choice between Empty and Unreadable hangs on this wording of the error text; if the
    // message changes where it is made, a file without blocks is reported as Unreadable.
    if (error.find("before the first block marker") != std::string::npos)
        return {LoadStatus::Empty, {}};
    return {LoadStatus::Unreadable, error};
}

bool ValidBlock(const ResultData& data, int block) {
    return block >= 0 && block < static_cast<int>(data.blocks.size());
}

} // namespace

// Reading and parsing share one progress scale of twice the file size. A file of 3 MiB reports 1,
// 2 and 3 of 6 MiB while it is read, then ParseResultText starts at 3 and counts on to 6.
LoadOutcome LoadResultFile(const std::string& path, ResultKind kind, ResultData& out,
                           const Progress& progress) {
    out = {};
    std::error_code ec;
    if (!base::FileExists(path))
        return {LoadStatus::Missing, {}};
    // The size is taken before the file is opened; it bounds the load, sizes the buffer and sets
    // the progress total.
    const std::uint64_t total = std::filesystem::file_size(path, ec);
    if (ec)
        return {LoadStatus::Unreadable, ec.message()};
    if (total > base::MaxFileBytes(base::FileKind::Data))
        return {LoadStatus::Unreadable, "the file is larger than the data-file bound"};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return {LoadStatus::Unreadable, "cannot open the file"};
    // Read into an array of the file's size (not cleared first: every byte
    // is read into it), in chunks small enough for the bar to move and
    // "Abort" to answer.
    const std::unique_ptr<char[]> bytes(new char[std::max<std::uint64_t>(total, 1)]);
    constexpr std::size_t chunk = 1 << 20;
    std::size_t size = 0;
    bool aborted = false;
    while (size < total) {
        const std::size_t want = std::min<std::size_t>(chunk, std::size_t(total) - size);
        const std::size_t got = std::fread(bytes.get() + size, 1, want, f);
        size += got;
        if (progress && !progress(size, 2 * total)) {
            aborted = true;
            break;
        }
        // A short read means end of file or an error. The loop stops for both, and ferror tells
        // them apart below; a file that merely shrank is parsed as far as it was read.
        if (got < want)
            break;
    }
    std::string_view text(bytes.get(), size);
    // A file that grew since its size was taken is read to its end.
    std::string grown;
    char more[1 << 16];
    // Runs only when the first loop filled the whole buffer, so neither an aborted nor a short
    // read gets here.
    for (std::size_t got; !aborted && size == total &&
                          (got = std::fread(more, 1, sizeof more, f)) > 0;) {
        // The array cannot grow, so its content moves to a string before the first extra bytes are
        // added.
        if (grown.empty())
            grown.assign(text);
        grown.append(more, got);
        // The view is set again after each append, because the string may have moved its storage.
        text = grown;
    }
    // The error flag has to be read before fclose ends the stream's life.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (aborted)
        return {LoadStatus::Aborted, {}};
    if (failed)
        return {LoadStatus::Unreadable, "read error"};
    // The view points into the array or the string, and both live until this call has returned.
    return ParseResultText(text, kind, out, progress, total);
}

// The header is checked first, so that a file of another kind is told apart from a damaged one.
// After that come the numbers, the final progress report, the test for no blocks and the
// comparison of the blocks with each other.
LoadOutcome ParseResultText(std::string_view text, ResultKind kind, ResultData& out,
                            const Progress& progress, std::uint64_t done, std::size_t tickBytes) {
    out = {};
    const std::uint64_t total = text.size();
    if (std::string why = engine::HeaderFault(text, kind); !why.empty())
        return {LoadStatus::WrongHeader, why};
    // The bar moves and "Abort" answers while the numbers are read too.
    bool stopped = false;
    // Notes that the user stopped the work, because the reader returns false for an abort and for
    // a fault alike. With `stopped` set the result is Aborted, otherwise the error text decides.
    const auto tick = [&](std::size_t at) {
        stopped = progress && !progress(done + at, done + total);
        return !stopped;
    };
    std::string error;
    if (!engine::ReadResultText(text, kind, out, error,
                                progress ? std::function<bool(std::size_t)>(tick) : nullptr,
                                std::max<std::size_t>(tickBytes, 1)))
        return stopped ? LoadOutcome{LoadStatus::Aborted, {}} : Refused(out, error);
    // The last report, at the full total, can still abort; the data is then dropped although it
    // was read completely.
    if (progress && !progress(done + total, done + total)) {
        out = {};
        return {LoadStatus::Aborted, {}};
    }
    if (out.blocks.empty())
        return {LoadStatus::Empty, {}};
    // A file cut at a line end inside a block reads as a short last block:
    // every block must repeat the first, as the field utilities require.
    if (const engine::BlockLayout* layout = engine::LayoutOf(kind))
        if (std::string fault = engine::CheckBlocks({}, out.blocks, *layout); !fault.empty())
            return Refused(out, fault);
    return {LoadStatus::Loaded, {}};
}

// An S-parameter file gets the same sentence for WrongHeader and Unreadable. The reader's own
// reason stays in LoadOutcome::detail and is not part of this text.
std::string LoadMessage(LoadStatus status, ResultKind kind, const char* action) {
    switch (status) {
    case LoadStatus::Loaded:
    case LoadStatus::Aborted:
        return {};
    case LoadStatus::Missing:
        return std::string("Unable to ") + action + " data, file doesn't exist";
    case LoadStatus::WrongHeader:
        return std::string("The specified file is not a ") + FileWord(kind) +
               (kind == ResultKind::SParameters ? " file" : " data file");
    case LoadStatus::Empty:
        return kind == ResultKind::SParameters ? "Not enough number of frequencies to plot"
                                               : "The file is empty!";
    case LoadStatus::Unreadable:
        return kind == ResultKind::SParameters
                   ? "The specified file is not a S-parameter file"
                   : std::string("Error reading ") + FileWord(kind) + " data file";
    }
    return {};
}

std::string ListText(double value) {
    return base::FloatToStr(value);
}

std::vector<BlockItem> FrequencyItems(const ResultData& data) {
    std::vector<BlockItem> out;
    out.reserve(data.blocks.size());
    // A port count above 0 marks S-parameter data, whose values are shown unchanged. Other block
    // values are scaled to MHz, so 3e8 is listed as 300.
    const double scale = data.ports > 0 ? 1 : 1e-6;
    for (std::size_t b = 0; b < data.blocks.size(); ++b) {
        const double v = data.blocks[b].value * scale;
        out.push_back({static_cast<int>(b), v, ListText(v)});
    }
    return out;
}

// The first two points are taken even with equal x: the x values 1, 1, 1, 2 leave 1, 1, 2. Code
// that needs each row drawn pushes into x and y directly instead.
void Curve::Add(double px, double py) {
    if (x.size() >= 2 && x.back() == px)
        return;
    x.push_back(px);
    y.push_back(py);
}

// --- Currents ---

const char* CurrentXTitle(CurrentX axis) {
    // The enumerator's value is the index, so the order here must follow CurrentX; the same holds
    // for the other heading tables and their enums.
    static const char* const titles[] = {"Basis function id.", "Index", "x-coordinate [m]",
                                         "y-coordinate [m]", "z-coordinate [m]"};
    return titles[static_cast<int>(axis)];
}

const char* CurrentPartHead(CurrentPart part) {
    static const char* const heads[] = {"re-part", "im-part", "abs", "arg"};
    return heads[static_cast<int>(part)];
}

// The range test comes before the cast because converting a double beyond int is undefined; a NaN
// fails the test too.
std::vector<int> WireNumbers(const ResultData& data) {
    std::vector<int> wires;
    for (const auto& b : data.blocks)
        for (const auto& r : b.rows)
            if (r[1] >= 1 && r[1] <= std::numeric_limits<int>::max())
                wires.push_back(static_cast<int>(r[1]));
    // unique removes only neighbouring equals, so the numbers of all blocks are sorted first.
    std::sort(wires.begin(), wires.end());
    wires.erase(std::unique(wires.begin(), wires.end()), wires.end());
    return wires;
}

// Rows keep their file order, which the Index axis of CurrentAlongWire counts from 0. A block
// ordinal out of range gives no rows.
engine::ResultRows CurrentRows(const ResultData& data, int block, int wire) {
    engine::ResultRows rows;
    if (!ValidBlock(data, block))
        return rows;
    for (const auto& r : data.blocks[static_cast<std::size_t>(block)].rows)
        if (r[1] == wire)
            rows.push_back(r);
    return rows;
}

Curve CurrentAlongWire(const engine::ResultRows& rows, CurrentX axis,
                       CurrentPart part, const std::string& wireText, const std::string& freqText) {
    Curve c;
    c.title = std::string(CurrentPartHead(part)) + ", w" + wireText + ", " + freqText + " MHz";
    // Columns of a row: n wire x y z re im abs arg.
    static const int yColumn[] = {5, 6, 7, 8};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        double x = 0;
        switch (axis) {
        case CurrentX::BasisId:
            x = rows[r][0];
            break;
        case CurrentX::Index:
            x = static_cast<double>(r);
            break;
        case CurrentX::X:
        case CurrentX::Y:
        case CurrentX::Z:
            // X, Y and Z follow one another in the enum, so their distance from X leads to columns
            // 2, 3 and 4.
            x = rows[r][2 + static_cast<int>(axis) - static_cast<int>(CurrentX::X)];
            break;
        }
        // Every listed row is drawn, also where positions repeat.
        c.x.push_back(x);
        c.y.push_back(rows[r][static_cast<std::size_t>(yColumn[static_cast<int>(part)])]);
    }
    return c;
}

// The negated range test also drops NaN, which a plain "below 0 or too large" test would let
// through to the cast. The linear search keeps file order, where sorting would lose it.
std::vector<int> BasisIds(const ResultData& data) {
    std::vector<int> ids;
    if (data.blocks.empty())
        return ids;
    for (const auto& r : data.blocks.front().rows) {
        // Ids beyond an int cannot be chosen; they stay out of the list.
        if (!(r[0] >= 0 && r[0] <= std::numeric_limits<int>::max()))
            continue;
        const int id = static_cast<int>(r[0]);
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
    return ids;
}

// The reciprocal is the conjugate over the squared magnitude: for 3 + 4i, n is 25 and the result
// is 0.12, -0.16, magnitude 0.2, with the phase negated.
std::vector<double> CurrentValues(double re, double im, double abs, double arg, bool reciprocal) {
    if (!reciprocal)
        return {re, im, abs, arg};
    if (abs < 1e-20)
        return {1e20, 0, 1e20, 0};
    const double n = re * re + im * im;
    return {re / n, -im / n, 1 / abs, -arg};
}

// Adds a point for each row with this id, at the block value as stored, without the MHz scaling of
// FrequencyItems. If an id repeats within a block, Curve::Add drops the repeats once the curve
// holds two points.
Curve CurrentAgainstFrequency(const ResultData& data, int id, CurrentPart part, bool reciprocal) {
    Curve c;
    c.title = std::string(CurrentPartHead(part)) + ", bas. id. " + std::to_string(id);
    for (const auto& b : data.blocks)
        for (const auto& r : b.rows)
            if (r[0] == id) {
                const auto v = CurrentValues(r[5], r[6], r[7], r[8], reciprocal);
                // CurrentValues returns its four numbers in the order of CurrentPart, so the part
                // serves as index.
                c.Add(b.value, v[static_cast<std::size_t>(part)]);
            }
    return c;
}

// --- Far field ---

const char* FarQuantityHead(FarQuantity q) {
    static const char* const heads[] = {"abs(Etheta)", "arg(Etheta)", "abs(Ephi)", "arg(Ephi)",
                                        "gain [dBi]",  "rcs [dB]",    "abs(Etot)"};
    return heads[static_cast<int>(q)];
}

// The first six quantities lie in columns 2 to 7 in enum order, so Gain (4) reads column 6. The
// total has no column: it is the root of the squared theta and phi magnitudes, 5 for 3 and 4.
double FarValue(engine::ResultRow row, FarQuantity q) {
    if (q == FarQuantity::EtotAbs)
        return std::hypot(row[2], row[4]);
    return row[2 + static_cast<std::size_t>(q)];
}

// Rows with theta 0, 0, 10, 10 and phi 0, 90, 0, 90 give theta {0, 10} and phi {0, 90}. Later
// blocks with the same angles add nothing, as the maxima run on across blocks.
FarCuts FarFieldCuts(const ResultData& data) {
    FarCuts cuts;
    double maxTheta = -1, maxPhi = -1;
    for (const auto& b : data.blocks)
        for (const auto& r : b.rows) {
            if (r[0] > maxTheta) {
                maxTheta = r[0];
                cuts.theta.push_back(r[0]);
            }
            if (r[1] > maxPhi) {
                maxPhi = r[1];
                cuts.phi.push_back(r[1]);
            }
        }
    return cuts;
}

Curve FarFieldCut(const ResultData& data, int block, FarQuantity q, bool againstTheta, double cut,
                  const std::string& freqText) {
    Curve c;
    c.title = std::string(FarQuantityHead(q)) + (againstTheta ? ", phi=" : ", theta=") +
              ListText(cut) + ", " + freqText + " MHz";
    if (!ValidBlock(data, block))
        return c;
    // Column 0 is theta and column 1 is phi; one runs along x while the other is held at `cut`.
    const std::size_t xc = againstTheta ? 0 : 1, cc = againstTheta ? 1 : 0;
    for (const auto& r : data.blocks[static_cast<std::size_t>(block)].rows)
        if (r[cc] == cut) {
            // Pushed without Curve::Add, so rows with a repeated angle all stay in the curve.
            c.x.push_back(r[xc]);
            c.y.push_back(FarValue(r, q));
        }
    return c;
}

Curve FarFieldAgainstFrequency(const ResultData& data, FarQuantity q, double theta, double phi) {
    Curve c;
    c.title = std::string(FarQuantityHead(q)) + ", th=" + ListText(theta) + ", ph=" + ListText(phi);
    for (const auto& b : data.blocks)
        for (const auto& r : b.rows)
            if (r[0] == theta && r[1] == phi)
                c.Add(b.value, FarValue(r, q));
    return c;
}

// --- Near field ---

double NearValue(engine::ResultRow row, NearQuantity q) {
    // After x, y, z come re/im pairs for Ex, Ey, Ez in columns 3 to 8, then for Hx, Hy, Hz in 9 to
    // 14. Hy gives 3 + 6 + 2 = 11, with its imaginary part in 12.
    const std::size_t re = 3 + (q.magnetic ? 6 : 0) + 2 * static_cast<std::size_t>(q.component);
    return PartValue(row[re], row[re + 1], q.part);
}

std::string NearTag(NearQuantity q) {
    static const char* const axes = "xyz";
    return std::string(CurrentPartHead(q.part)) + "(" + (q.magnetic ? "H" : "E") +
           axes[q.component] + ")";
}

// The first row fills all three lists, so back() is never called on an empty one. An axis that
// only descends keeps just its first value: 5, 4, 3 gives {5}.
std::array<std::vector<double>, 3> CoordinateLists(const engine::ResultRows& rows) {
    std::array<std::vector<double>, 3> lists;
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t a = 0; a < 3; ++a)
            if (r == 0 || rows[r][a] > lists[a].back())
                lists[a].push_back(rows[r][a]);
    return lists;
}

Curve NearAgainstFrequency(const ResultData& data, NearQuantity q, double x0, double y0,
                           double z0) {
    Curve c;
    c.title = NearTag(q) + ", (" + ListText(x0) + ";" + ListText(y0) + ";" + ListText(z0) + ")";
    for (const auto& b : data.blocks)
        for (const auto& r : b.rows)
            if (r[0] == x0 && r[1] == y0 && r[2] == z0)
                c.Add(b.value, NearValue(r, q));
    return c;
}

// The entry of `fixed` for the running axis is ignored. The title is built before the checks, so a
// bad block or axis returns a titled curve without points.
Curve NearAlongLine(const ResultData& data, int block, NearQuantity q, int axis,
                    const std::array<double, 3>& fixed, const std::string& freqText) {
    static const char* const names[] = {"x", "y", "z"};
    Curve c;
    c.title = NearTag(q);
    for (int a = 0; a < 3; ++a)
        if (a != axis)
            c.title += std::string(", ") + names[a] + "=" + ListText(fixed[a]);
    c.title += ", " + freqText + " MHz";
    if (!ValidBlock(data, block) || axis < 0 || axis > 2)
        return c;
    for (const auto& r : data.blocks[static_cast<std::size_t>(block)].rows) {
        bool on = true;
        for (std::size_t a = 0; a < 3; ++a)
            if (static_cast<int>(a) != axis && r[a] != fixed[a])
                on = false;
        if (on)
            c.Add(r[static_cast<std::size_t>(axis)], NearValue(r, q));
    }
    return c;
}

// The order matches the plane numbers of BuildNearMap. A grid of 5 by 1 by 3 points offers only
// the xz plane.
std::array<bool, 3> MapPlanes(const std::array<std::vector<double>, 3>& lists) {
    const bool x = lists[0].size() >= 2, y = lists[1].size() >= 2, z = lists[2].size() >= 2;
    return {x && y, x && z, y && z};
}

// Takes the point counts from `lists` but the extents from the block's rows on the cut, then gives
// each row that fits an even lattice its indices i and j. The lists must therefore belong to the
// same block. On a false return `out` may already hold n1 and n2, so it must not be drawn.
bool BuildNearMap(const ResultData& data, int block, NearQuantity q, int plane,
                  const std::array<std::vector<double>, 3>& lists, double cut,
                  const std::string& freqText, NearMap& out) {
    out = {};
    // For each plane the three tables name the horizontal, the vertical and the held axis,
    // together always x, y and z once each.
    static const int axis1[] = {0, 0, 1}, axis2[] = {1, 2, 2}, cutAxis[] = {2, 1, 0};
    static const char* const heads[] = {"xy-plane, z=", "xz-plane, y=", "yz-plane, x="};
    static const char* const names[] = {"x-position", "y-position", "z-position"};
    if (plane < 0 || plane > 2 || !ValidBlock(data, block))
        return false;
    const auto a1 = static_cast<std::size_t>(axis1[plane]),
               a2 = static_cast<std::size_t>(axis2[plane]),
               ac = static_cast<std::size_t>(cutAxis[plane]);
    out.n1 = static_cast<int>(lists[a1].size());
    out.n2 = static_cast<int>(lists[a2].size());
    if (out.n1 < 2 || out.n2 < 2)
        return false;
    const auto& rows = data.blocks[static_cast<std::size_t>(block)].rows;
    // Starting limits that any ordinary coordinate replaces. If no row lies on the cut they stay,
    // the steps come out negative and no point is placed.
    double min1 = 1e99, max1 = -1e99, min2 = 1e99, max2 = -1e99;
    for (const auto& r : rows)
        if (r[ac] == cut) {
            min1 = std::min(min1, r[a1]);
            max1 = std::max(max1, r[a1]);
            min2 = std::min(min2, r[a2]);
            max2 = std::max(max2, r[a2]);
        }
    // Both counts are at least 2 here, so the divisors are not zero. An extent from 0 to 2 with 5
    // values gives a step of 0.5; 1.5 then gets index 3, while 1.3 fits nowhere.
    const double d1 = (max1 - min1) / (out.n1 - 1), d2 = (max2 - min2) / (out.n2 - 1);
    // A point belongs to the lattice only within a millionth of a step; a
    // flat extent (d = 0) places nothing.
    const auto index = [](double c, double lo, double d, int n) {
        int found = -1;
        if (!(d > 0))
            return found;
        for (int k = 0; k < n; ++k)
            if (std::abs(c - (k * d + lo)) < 1e-6 * d)
                found = k;
        return found;
    };
    // The value range covers only points placed on the lattice, so a skipped row cannot stretch
    // the levels.
    double vmin = 1e99, vmax = -1e99;
    for (const auto& r : rows) {
        if (r[ac] != cut)
            continue;
        const int i = index(r[a1], min1, d1, out.n1), j = index(r[a2], min2, d2, out.n2);
        if (i < 0 || j < 0)
            continue;
        const double v = NearValue(r, q);
        vmin = std::min(vmin, v);
        vmax = std::max(vmax, v);
        out.i.push_back(i);
        out.j.push_back(j);
        out.value.push_back(v);
    }
    if (out.value.empty())
        return false;
    out.min1 = min1;
    out.max1 = max1;
    out.min2 = min2;
    out.max2 = max2;
    // The 16 levels include both ends: values from 0 to 30 give 0, 2, 4 and so on up to 30. A
    // constant field makes all levels equal.
    for (std::size_t k = 0; k < out.levels.size(); ++k)
        out.levels[k] = vmin + static_cast<double>(k) * (vmax - vmin) / 15;
    out.title = NearTag(q) + ", " + heads[plane] + ListText(cut) + ", " + freqText + " MHz";
    out.bottomTitle = std::string(names[a1]) + " (" + ListText(min1) + " - " + ListText(max1) + ")";
    out.leftTitle = std::string(names[a2]) + " (" + ListText(min2) + " - " + ListText(max2) + ")";
    return true;
}

// --- S-parameters ---

std::vector<std::string> SParameterNames(int ports) {
    // Row by row, so two ports give S11, S12, S21, S22; SParameterCurve uses the position in this
    // list as its `entry`.
    std::vector<std::string> names;
    for (int r = 1; r <= ports; ++r)
        for (int c = 1; c <= ports; ++c)
            names.push_back("S" + std::to_string(r) + std::to_string(c));
    return names;
}

// A row holds the frequency, then re/im pairs in the order of SParameterNames: for two ports,
// entry 2 (S21) sits in columns 5 and 6. An entry out of range gives a curve without title or
// points.
Curve SParameterCurve(const ResultData& data, int entry, CurrentPart part, bool dB) {
    static const char* const heads[] = {"re-part(", "im-part(", "abs(", "arg("};
    Curve c;
    const int ports = data.ports;
    if (entry < 0 || entry >= ports * ports)
        return c;
    c.title = std::string(heads[static_cast<int>(part)]) +
              SParameterNames(ports)[static_cast<std::size_t>(entry)] + ")";
    // The legend tells a curve in dB from one of the plain magnitude.
    if (part == CurrentPart::Abs && dB)
        c.title += " [dB]";
    for (const auto& b : data.blocks) {
        // Only the first row of each block is read, and each block must have one, since front() on
        // an empty container is undefined.
        const auto& r = b.rows.front();
        const double re = r[1 + 2 * static_cast<std::size_t>(entry)];
        const double im = r[2 + 2 * static_cast<std::size_t>(entry)];
        double v = PartValue(re, im, part);
        if (part == CurrentPart::Abs && dB) {
            // The logarithm of 0 is minus infinity, which no axis can show, so the point is left
            // out.
            if (v == 0)
                continue;
            // Twenty times the logarithm because v is an amplitude: 0.1 becomes -20 dB.
            v = 20 * std::log10(v);
        }
        c.Add(r[0], v);
    }
    return c;
}

// Anything but a digit separates, a minus sign included: "3, 12-3" gives "3" and "12". Texts are
// compared, not numbers, so "03" and "3" both stay.
std::vector<std::string> SavedWireTexts(const std::string& typed) {
    std::vector<std::string> out;
    std::size_t k = 0;
    while (k < typed.size()) {
        if (typed[k] < '0' || typed[k] > '9') {
            ++k;
            continue;
        }
        std::size_t e = k;
        while (e < typed.size() && typed[e] >= '0' && typed[e] <= '9')
            ++e;
        const std::string run = typed.substr(k, e - k);
        if (base::ParseInt(run) && std::find(out.begin(), out.end(), run) == out.end())
            out.push_back(run);
        // The run has at least one digit, so this moves on each time, also when the number was
        // dropped.
        k = e;
    }
    return out;
}

} // namespace solres
