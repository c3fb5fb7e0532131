// Shield transfer impedances: the data-file reader, the tube and braid
// models, and the modal amplitudes of a line from its end voltages.
#include "core/yrlapro/TransferImpedance.h"

#include "core/yrlapro/Network.h"
#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "platform/matrix/MatFile.h"
#include "platform/matrix/Numerics.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace yrlapro {

namespace {

using cd = std::complex<double>;
constexpr double kZtPi = 3.141592653589793;
constexpr double kZtMu0Pi = 3.947841760435743e-06; // μ0·π
constexpr double kZtHalfMu0 = 6.283185307179586e-07; // μ0/2

// Reached only after both the MAT and the text reader have returned nothing.
[[noreturn]] void NotRecognized(const std::filesystem::path& p) {
    Fail("File " + p.string() + " is not recognized as any Transfer Impedance format");
}

// The MAT form, or nothing when the file is not one or lacks a variable.
std::optional<TransferImpedanceTable> ReadMatForm(const std::filesystem::path& p) {
    matrix::MatVariables v;
    try {
        v = matrix::LoadMat(p, {"Zt", "f"});
    } catch (const std::exception&) {
        // A failed load is no error yet: lasinZt goes on to try the text form.
        return std::nullopt;
    }
    const matrix::MatValue& zt = v.Get("Zt");
    const matrix::MatValue& f = v.Get("f");
    // Zt may be stored as real or complex, since AsComplex below widens either; f has to be real.
    const bool numeric = (zt.Kind() == matrix::MatKind::Double ||
                          zt.Kind() == matrix::MatKind::Complex) &&
                         f.Kind() == matrix::MatKind::Double;
    if (!numeric)
        return std::nullopt;
    const Eigen::MatrixXcd z = zt.AsComplex();
    const Eigen::MatrixXd& fr = f.Real();
    // Vectors in either orientation.
    if (std::min(z.rows(), z.cols()) != 1 || std::min(fr.rows(), fr.cols()) != 1 ||
        z.size() != fr.size())
        return std::nullopt;
    TransferImpedanceTable t;
    // reshaped() lays a row or a column out as one column, so the orientation ends here. A 1 × 1
    // pair passes as a table of one row; empty arrays were refused above.
    t.Zt = z.reshaped();
    t.f = fr.reshaped();
    return t;
}

// The numbers of a data line split at blanks, tabs and commas; nothing when
// some piece is not a number.
std::optional<std::vector<double>> NumbersOf(std::string_view line) {
    std::vector<double> out;
    size_t i = 0;
    // The carriage return counts as a blank, so lines with CR LF ends read like the others. A run
    // of separators counts as one: "1, 2" gives {1, 2}.
    auto sep = [](char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r'; };
    while (i < line.size()) {
        while (i < line.size() && sep(line[i]))
            ++i;
        size_t j = i;
        while (j < line.size() && !sep(line[j]))
            ++j;
        // The piece is empty only when separators end the line; a blank line therefore gives an
        // empty list, which the caller tells apart from "not a number".
        if (j > i) {
            const std::optional<double> x = base::ParseDouble(line.substr(i, j - i));
            if (!x)
                return std::nullopt;
            out.push_back(*x);
        }
        i = j;
    }
    return out;
}

std::optional<TransferImpedanceTable> ReadTextForm(const std::filesystem::path& p) {
    std::string text, error;
    if (!base::ReadFile(p, text, error, base::FileKind::Data))
        return std::nullopt;
    const std::vector<std::string> lines = base::SplitLines(text);
    size_t i = 0;
    // Comment lines are skipped only here, at the head, with "*" as the very first character. The
    // blank test comes first so that lines[i][0] exists. Further down, a "*" line fails to parse
    // and the whole file is refused as text.
    while (i < lines.size() && (base::TrimBlanks(lines[i]).empty() || lines[i][0] == '*'))
        ++i;
    std::vector<std::array<double, 3>> rows;
    for (; i < lines.size(); ++i) {
        const std::optional<std::vector<double>> x = NumbersOf(lines[i]);
        // Blank lines between rows pass; a line of one or two numbers refuses the file. Columns
        // after the third are dropped, yet they must still parse as numbers.
        if (!x || (!x->empty() && x->size() < 3))
            return std::nullopt;
        if (!x->empty())
            rows.push_back({(*x)[0], (*x)[1], (*x)[2]});
    }
    if (rows.empty())
        return std::nullopt;
    TransferImpedanceTable t;
    t.f.resize(Eigen::Index(rows.size()));
    t.Zt.resize(Eigen::Index(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
        t.f(Eigen::Index(r)) = rows[r][0];
        t.Zt(Eigen::Index(r)) = cd(rows[r][1], rows[r][2]);
    }
    return t;
}

// A table the interpolation can use: finite values, frequencies from 0 up,
// each above the one before.
void CheckTable(const TransferImpedanceTable& t, const std::filesystem::path& p) {
    for (Eigen::Index r = 0; r < t.f.size(); ++r) {
        // Counts table rows from 1, not lines of the file: comments and blank lines are already
        // gone.
        const std::string row = " (row " + std::to_string(r + 1) + ")";
        if (!std::isfinite(t.f(r)) || !std::isfinite(t.Zt(r).real()) ||
            !std::isfinite(t.Zt(r).imag()))
            Fail("File " + p.string() + ": a transfer impedance or frequency is not finite" + row);
        if (t.f(r) < 0)
            Fail("File " + p.string() + ": a frequency is negative" + row);
        // Equal neighbours are refused too. InterpolateZt searches the frequencies by bisection
        // and relies on this order.
        if (r > 0 && !(t.f(r) > t.f(r - 1)))
            Fail("File " + p.string() + ": the frequencies do not increase" + row);
    }
}

} // namespace

// The MAT form goes first and the text form only if it yields nothing. A table that was read but
// fails CheckTable stops the run; the other form is not tried after that.
TransferImpedanceTable lasinZt(const std::filesystem::path& filnamn) {
    std::optional<TransferImpedanceTable> t = ReadMatForm(filnamn);
    if (!t)
        t = ReadTextForm(filnamn);
    if (!t)
        NotRecognized(filnamn);
    CheckTable(*t, filnamn);
    return *t;
}

Eigen::VectorXcd InterpolateZt(const TransferImpedanceTable& t, const Eigen::VectorXd& fHz) {
    const Eigen::Index n = t.f.size();
    Eigen::VectorXcd out(fHz.size());
    for (Eigen::Index i = 0; i < fHz.size(); ++i) {
        const double f = fHz(i);
        if (n == 0) {
            out(i) = 0.0;
        } else if (!(f > t.f(0))) {
            // The negated comparison also brings a NaN frequency here, so the search below works
            // on ordered values only.
            out(i) = t.Zt(0);
        } else if (f >= t.f(n - 1)) {
            out(i) = t.Zt(n - 1);
        } else {
            // The first row above f. The branches before have left f strictly between the first
            // and last rows, so k lies in 1 … n − 1 and row k − 1 exists.
            const Eigen::Index k =
                Eigen::Index(std::upper_bound(t.f.data(), t.f.data() + n, f) - t.f.data());
            // With rows at 100, 200 and 400 Hz, f = 250 gives k = 2 and w = 50/200 = 0.25. At a
            // tabled frequency w is 0 and the row comes back unchanged.
            const double w = (f - t.f(k - 1)) / (t.f(k) - t.f(k - 1));
            out(i) = t.Zt(k - 1) + w * (t.Zt(k) - t.Zt(k - 1));
        }
    }
    return out;
}

cd DiffusionFactor(cd tau) {
    if (tau == 0.0) // ω = 0: the limit of τ/sinh τ
        return 1.0;
    if (tau.real() < 20) // sinh is accurate and finite here, without cancellation
        return tau / std::sinh(tau);
    if (tau.real() > 700) // e^{−τ} underflows: the factor is 0 to double precision
        return 0.0;
    // Numerator and denominator of 2τ/(e^τ − e^{−τ}) are multiplied by e^{−τ}, so nothing grows
    // with τ. From a real part of 20 on, e² is below about 4e-18 and 1 − e² cannot cancel.
    const cd e = std::exp(-tau);
    return 2.0 * tau * e / (1.0 - e * e);
}

ShieldModelResult Zthomflat(const Eigen::VectorXcd& jw, const Eigen::RowVectorXd& radie,
                            const Eigen::MatrixXd& skrmdata, const std::string& who) {
    const Eigen::Index nf = jw.size(), ns = skrmdata.cols();
    if (ns > 0 && skrmdata.rows() < 8)
        Fail("Shield data of " + std::to_string(skrmdata.rows()) +
             " rows: a transfer-impedance model needs eight");
    if (radie.size() != ns)
        Fail("Shield data: " + std::to_string(ns) + " shields but " +
             std::to_string(radie.size()) + " radii");
    ShieldModelResult r;
    r.Zt.resize(nf, ns);
    r.R0.resize(ns);
    r.wg.resize(ns);
    for (Eigen::Index s = 0; s < ns; ++s) {
        const double a = radie(s), mur = skrmdata(2, s), sigma = skrmdata(3, s),
                     d = skrmdata(4, s), psiDeg = skrmdata(5, s), nc = skrmdata(6, s),
                     nw = skrmdata(7, s);
        // The number of carriers alone chooses the model: 0 is a tube, whose angle and wire count
        // then go unused.
        const bool braid = nc != 0;
        const std::string name = who.empty() ? "Shield " + std::to_string(s + 1) : who;
        if (braid && !(psiDeg > 0 && psiDeg < 90))
            Fail(name + ": the braid angle " +
                 base::FormatShortest(psiDeg) + " degrees must lie between 0 and 90 degrees");
        // At ω = 1/k, τ is 1 + j and the skin depth equals d. For σ = 5.8e7 S/m, μr = 1 and d = 1
        // mm, k is about 3.64e-5 s and the corner about 2.74e4 rad/s. A k of 0 gives an infinite
        // corner, which the test below refuses.
        const double k = kZtHalfMu0 * mur * sigma * d * d;
        r.wg(s) = 1.0 / k;
        const double psi = psiDeg * kZtPi / 180;
        // A braid is nw·nc wires in parallel, each 1/cos ψ metres long per metre of cable. A tube
        // is a flat sheet as wide as the circumference at the geometric mean of its radii: a = 4
        // mm and d = 5 mm give √(4·4·9) = 12 mm, twice the mean radius of 6 mm.
        r.R0(s) = braid ? 4.0 / (kZtPi * d * d * nw * nc * sigma * std::cos(psi))
                        : 1.0 / (kZtPi * sigma * d * std::sqrt(4.0 * a * (a + d)));
        if (!(std::isfinite(r.R0(s)) && r.R0(s) > 0 && std::isfinite(r.wg(s)) && r.wg(s) > 0))
            Fail(name + ": its data give no finite positive transfer resistance and corner frequency");
        for (Eigen::Index q = 0; q < nf; ++q) {
            // Dividing by j recovers the real ω from jω.
            const double w = (jw(q) / cd(0, 1)).real();
            const cd tau = cd(1, 1) * std::sqrt(cd(w * k));
            r.Zt(q, s) = DiffusionFactor(tau) * r.R0(s);
        }
        if (!braid)
            continue;
        // Hole inductance of the braid.
        const double rb = a + 2 * d;
        const double t = std::tan(psi);
        // Up to 45° and above it the holes' ellipse has its axes exchanged, so the eccentricity
        // and Q take another form on each side; both meet at 45°.
        const bool low = psi <= 0.7853981633974483;
        // The squared eccentricity: 30° and 60° both give 2/3. The clamp keeps rounding near 45°
        // from leaving the range of the elliptic integrals.
        const double m = std::clamp(low ? 1 - t * t : 1 - 1 / (t * t), 0.0, 1.0);
        const bool small = m < 1.1102230246251565e-15;
        const bool near90 = kZtPi / 2 - psi < 0.0001;
        matrix::EllipticKE ke = matrix::ellipke(m);
        // Close to 90°, m is so near 1 that 1 − m has lost its digits. K then follows its
        // asymptote ½·ln(16/(1 − m)), with 1 − m = 1/tan²ψ taken from the tangent directly.
        if (near90)
            ke.K = 0.5 * std::log(16 * t * t);
        double Q = low ? m / (ke.E - (1 - m) * ke.K) : m * t / (ke.K - ke.E);
        // For round holes m and the denominator of Q both go to 0; this is the limit 4/π, put in
        // place of a 0/0.
        if (small)
            Q = 1.2732395447351628;
        // The fill of the braid. The hole inductance falls with the cube of 1 − F: F = 0.8 leaves
        // 0.008 of it, F = 1 none.
        const double F = nw * d * nc / (12.566370614359172 * rb * std::cos(psi));
        const double M = kZtMu0Pi / (6 * nc) * Q * std::pow(1 - F, 3);
        for (Eigen::Index q = 0; q < nf; ++q)
            r.Zt(q, s) += jw(q) * M;
    }
    return r;
}

Eigen::MatrixXcd CableTransferImpedances(kabeldata& cable, const Eigen::VectorXcd& jw,
                                         const std::vector<std::filesystem::path>& files) {
    // A table of two columns or fewer carries no loss data and stays as it is. Call this once per
    // cable: the rewritten table has three columns and passes this test, and its lower rows p + N
    // would then be refused as unknown conductors.
    if (!cable.par || cable.par->shields.cols() <= 2)
        return {};
    Kpar& par = *cable.par;
    const Eigen::MatrixXd S = par.shields;
    const Eigen::Index ns = S.rows();
    // tradnr lists the nodes of all conductors at end 1, then those at end 2.
    const Eigen::Index N = Eigen::Index(cable.tradnr.size() / 2);
    const std::string who = "Cable " + cable.name + ", shield ";
    std::vector<Eigen::Index> model;
    for (Eigen::Index i = 0; i < ns; ++i) {
        const double p = S(i, 0);
        // Conductor 0: the shield is the reference of a cable without a plane.
        const bool reference = p == 0;
        // Whole numbers from 1 to N only; the negated range test refuses NaN as well.
        if (!reference && (!(p >= 1 && p <= double(N)) || p != std::floor(p)))
            Fail(who + std::to_string(i + 1) + ": its conductor " + base::FormatShortest(p) +
                 " is not one of the cable's " + std::to_string(N));
        // Such a shield gets no column in Zt and keeps wg = 0, by which pardata2Y knows that it
        // has no model.
        if (S.cols() < 4 || !(S(i, 3) > 0))
            continue;
        if (reference)
            Fail(who + std::to_string(i + 1) +
                 " is the cable's reference (the cable has no reference plane): its transfer "
                 "impedance has no outside to couple to; give it a conductivity of 1e8 S/m or "
                 "more, or lay the cable over a plane");
        if (S.cols() < 8 || p > double(par.conductors.rows()) || par.conductors.cols() < 3)
            Fail(who + std::to_string(i + 1) + ": its data are too short for a transfer impedance");
        // This order fixes the columns of Zt. ShieldTerms counts through the shields with wg > 0
        // in the same order, so every shield listed here must end with a positive wg.
        model.push_back(i);
    }
    const Eigen::VectorXd fHz = jw.imag() / (2 * kZtPi);
    auto radius = [&](Eigen::Index i) { return par.conductors(Eigen::Index(S(i, 0)) - 1, 2); };
    Eigen::MatrixXcd Zt(jw.size(), Eigen::Index(model.size()));
    Eigen::VectorXd R0 = Eigen::VectorXd::Zero(ns), wg = Eigen::VectorXd::Zero(ns);
    Eigen::MatrixXd radii = Eigen::MatrixXd::Zero(ns, 2);
    // Each shield alone: the models keep no state across shields.
    for (size_t c = 0; c < model.size(); ++c) {
        const Eigen::Index i = model[c];
        const std::string name = who + std::to_string(i + 1);
        // A negative entry is a file number counted from 1: −2 reads files[1].
        if (S(i, 7) < 0) {
            const double k = -S(i, 7);
            if (k != std::floor(k) || k > double(files.size()))
                Fail(name + ": no transfer-impedance file number " + base::FormatShortest(k));
            const TransferImpedanceTable t = lasinZt(files[size_t(k) - 1]);
            Zt.col(Eigen::Index(c)) = InterpolateZt(t, fHz);
            // The wall's resistance is the file's at its lowest frequency, whatever
            // frequencies this run takes.
            R0(i) = t.Zt.size() ? t.Zt(0).real() : 0.0;
            // The wall's own corner; without sound wall data the wall resistance stays R0.
            const double den = kZtHalfMu0 * S(i, 2) * S(i, 3) * S(i, 4) * S(i, 4);
            // Infinity still counts as wg > 0, so the shield stays modelled, and
            // ShieldWallImpedances then takes the wall resistance as R0 at every frequency.
            wg(i) = den > 0 && std::isfinite(den) ? 1 / den : HUGE_VAL;
        } else {
            const ShieldModelResult r =
                Zthomflat(jw, Eigen::RowVectorXd::Constant(1, radius(i)),
                          Eigen::MatrixXd(S.row(i).head(8).transpose()), name);
            Zt.col(Eigen::Index(c)) = r.Zt.col(0);
            R0(i) = r.R0(0);
            wg(i) = r.wg(0);
            // Braids and measured shields keep radii of 0, for which ShieldWallImpedances leaves
            // out the curvature terms.
            if (S(i, 6) == 0) // a tube: its radii give its surfaces their curvature
                radii.row(i) << radius(i), radius(i) + S(i, 4);
        }
    }
    par.wallRadii = radii;
    // The upper ns rows carry wg and the lower ns rows R0; pardata2Y splits the table at half its
    // height.
    Eigen::MatrixXd table(2 * ns, 3);
    for (Eigen::Index i = 0; i < ns; ++i) {
        const Eigen::Index p = Eigen::Index(S(i, 0));
        if (p == 0) { // the reference: no wire ends, no terms
            // Without this branch p − 1 would index before the start of tradnr.
            table.row(i) << 0, 0, 0;
            table.row(ns + i) << 0, 0, 0;
            continue;
        }
        // With N = 3 and p = 2, the end-1 node is tradnr[1] and the end-2 node, in the lower row,
        // tradnr[4].
        table.row(i) << double(p), double(cable.tradnr[size_t(p - 1)]), wg(i);
        table.row(ns + i) << double(p + N), double(cable.tradnr[size_t(p + N - 1)]), R0(i);
    }
    par.shields = table;
    return Zt;
}

Eigen::RowVectorXcd TransferImpedanceAt(const Eigen::MatrixXcd& Zt, const Eigen::VectorXd& fTable,
                                        std::complex<double> jw, Eigen::Index ii) {
    const double f = jw.imag() / (2 * kZtPi);
    if (fTable.size() != Zt.rows() || Zt.rows() == 0)
        Fail("Transfer impedances of " + std::to_string(Zt.rows()) + " rows tabled at " +
             std::to_string(fTable.size()) + " frequencies");
    // ii is only a hint: out of range, or at a row of another frequency, it leads to the
    // interpolation below.
    if (ii >= 0 && ii < Zt.rows() && fTable(ii) == f)
        return Zt.row(ii);
    // The run's frequencies need not be ordered: interpolate over them sorted.
    std::vector<Eigen::Index> order(size_t(fTable.size()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = Eigen::Index(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](Eigen::Index a, Eigen::Index b) { return fTable(a) < fTable(b); });
    // Rows of equal frequency merge into the one given first, which the stable sort has kept in
    // front. Frequencies 50, 1000, 50, 100 give the order 0, 3, 1.
    order.erase(std::unique(order.begin(), order.end(),
                            [&](Eigen::Index a, Eigen::Index b) { return fTable(a) == fTable(b); }),
                order.end());
    TransferImpedanceTable t;
    t.f = fTable(order);
    Eigen::RowVectorXcd out(Zt.cols());
    for (Eigen::Index c = 0; c < Zt.cols(); ++c) {
        // The same order picks the values, so each stays with its frequency.
        t.Zt = Zt.col(c)(order);
        out(c) = InterpolateZt(t, Eigen::VectorXd::Constant(1, f))(0);
    }
    return out;
}

ModalAmplitudes V0VL2K(const Eigen::VectorXcd& V0, const Eigen::VectorXcd& VL,
                       const Eigen::VectorXcd& gam, double xL, const Eigen::MatrixXcd& invXv) {
    const Eigen::Index n = gam.size();
    if (V0.size() != n || VL.size() != n || invXv.rows() != n || invXv.cols() != n)
        Fail("Modal amplitudes: voltages, propagation constants and transformation differ in size");
    // From here on everything is in modal voltages, one independent equation pair per mode.
    const Eigen::VectorXcd u0 = invXv * V0, uL = invXv * VL;
    ModalAmplitudes out;
    out.k1.resize(n);
    out.k2.resize(n);
    // The modes are independent: (E+ − E−)⁻¹ is diagonal.
    for (Eigen::Index i = 0; i < n; ++i) {
        // Solves u0 = k1 + k2 and uL = ep·k1 + em·k2. With ep = 2, em = 0.5, u0 = 1 and uL = 2, k1
        // is 1.5/1.5 = 1 and k2 is 0. The pair needs ep ≠ em, so γ·xL must not be 0.
        const cd em = std::exp(-gam(i) * xL), ep = std::exp(gam(i) * xL);
        const cd nm = 1.0 / (ep - em);
        out.k1(i) = nm * (uL(i) - em * u0(i));
        out.k2(i) = nm * (ep * u0(i) - uL(i));
    }
    return out;
}

} // namespace yrlapro
