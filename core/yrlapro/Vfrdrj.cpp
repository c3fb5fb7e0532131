// Time-domain delayed wave sources: each conductor end's history term is the
// wave V + Zc·I that left the opposite end one line delay earlier.
#include "core/yrlapro/LineModels.h"

#include "platform/matrix/Conversions.h"
#include "platform/matrix/Numerics.h"

namespace yrlapro {

namespace {

// Writes `newest` over the oldest column of a ring buffer; returns its column.
template <class Buffer, class Vec>
Eigen::Index Advance(Buffer& buffer, Eigen::Index& head, const Vec& newest) {
    const Eigen::Index at = head;
    buffer.col(at) = newest;
    head = (at + 1) % buffer.cols();
    return at;
}

} // namespace

void PrepareDelays(kabeldata& k, int nz, double dt, double& room) {
    const Eigen::Index N2 = Eigen::Index(k.tradnr.size()), N = N2 / 2;
    const double longest = k.langd.size() ? k.langd.maxCoeff() : 0;
    const bool ownDelays = (k.langd.array() != longest).any();
    // Equal delays keep the end values, M − 1 steps; own delays the modes, M steps.
    const double rows = ownDelays ? double(N2) : double(nz + N2);
    const double values = rows * (ownDelays ? longest : longest - 1);
    if (!k.langd.allFinite() || (k.langd.array() < 0).any() || !(values <= room))
        Fail("Cable " + k.name + ": its delay of " + matrix::NumToStr(longest) + " time steps (" +
             matrix::NumToStr(longest * dt) + " s at a time step of " + matrix::NumToStr(dt) +
             " s) is more than the run can hold (" + matrix::NumToStr(std::floor(room / rows)) +
             " steps)");
    room -= std::max(values, 0.0);
    k.M = int(longest);
    k.vdt.clear();
    k.Vhead = 0;
    if (ownDelays) {
        k.Xv = matrix::blkdiag(Eigen::MatrixXd(k.Xv), Eigen::MatrixXd(k.Xv));
        k.iXv = matrix::blkdiag(Eigen::MatrixXd(k.iXv), Eigen::MatrixXd(k.iXv));
        // A mode of 0 steps counts as 1, so it reads inside the buffer.
        for (Eigen::Index r = 0; r < N2; ++r)
            k.vdt.push_back(Eigen::Index(std::max(k.langd(r < N ? r : r - N), 1.0)));
        k.Vfd.setZero(N2, k.M);
    } else {
        k.Vfd.setZero(nz + N2, std::max(k.M - 1, 0));
    }
}

namespace {

// Scratch of the line-delay routine: its vectors keep their storage from step
// to step (and from cable to cable), so a step allocates nothing.
struct DelayScratch {
    std::vector<double> own, wave, modes, h;
    static Eigen::Map<Eigen::VectorXd> Sized(std::vector<double>& v, Eigen::Index n) {
        v.resize(size_t(n));
        return Eigen::Map<Eigen::VectorXd>(v.data(), n);
    }
};

} // namespace

void LineDelaysOf(int k, std::vector<kabeldata>& cables, size_t first, size_t last,
                  const Eigen::VectorXd& u, const LineStepData& d, Eigen::VectorXd& V) {
    thread_local DelayScratch scratch;
    for (size_t c = first; c < last; ++c) {
        kabeldata& cab = cables[c];
        const std::vector<Eigen::Index>& P = d.Ikabeltradar[c];
        const std::vector<Eigen::Index>& Uk = d.Ukabeltradar[c];
        const std::vector<bool>& free = d.tradonoll[c];
        const Eigen::Index N2 = d.ntrad[c][1];
        Eigen::Map<Eigen::VectorXd> own = DelayScratch::Sized(scratch.own, Eigen::Index(Uk.size()));
        for (size_t j = 0; j < Uk.size(); ++j)
            own(Eigen::Index(j)) = u(Uk[j] - 1);
        Eigen::Map<Eigen::VectorXd> h = DelayScratch::Sized(scratch.h, N2);

        // Voltage part (zone-free ends, in end order) and current part of a
        // column [Uv; Ui]: the opposite ends receive V + Zc·I.
        auto fromEnds = [&](const auto& col) {
            Eigen::Index v = 0;
            for (Eigen::Index p = 0; p < N2; ++p)
                if (free[size_t(p)])
                    V(P[size_t(p)] - 1) = col(v++);
            h.noalias() = cab.Zc * col.tail(N2);
            for (Eigen::Index p = 0; p < N2; ++p)
                V(P[size_t(p)] - 1) += h(p);
        };

        if (cab.M > 1 && cab.vdt.empty()) {
            if (k > cab.M)
                fromEnds(cab.Vfd.col(cab.Vhead));
            Advance(cab.Vfd, cab.Vhead, own);
        } else if (cab.M > 1) {
            // Modes of their own delays: the newest wave goes in before the
            // buffer is read, so a mode of L steps reads the solution L steps back.
            Eigen::Map<Eigen::VectorXd> W = DelayScratch::Sized(scratch.wave, N2);
            W.setZero();
            Eigen::Index v = 0;
            for (Eigen::Index p = 0; p < N2; ++p)
                if (free[size_t(p)])
                    W(p) = own(v++);
            W.noalias() += cab.Zc * own.tail(N2);
            const Eigen::Index C = cab.Vfd.cols();
            h.noalias() = cab.iXv * W;
            const Eigen::Index newest = Advance(cab.Vfd, cab.Vhead, h);
            Eigen::Map<Eigen::VectorXd> modes =
                DelayScratch::Sized(scratch.modes, Eigen::Index(cab.vdt.size()));
            // A delay of 1 … C steps lies at most one turn of the ring back.
            for (size_t i = 0; i < cab.vdt.size(); ++i) {
                const Eigen::Index at = newest - cab.vdt[i] + 1;
                modes(Eigen::Index(i)) = cab.Vfd(Eigen::Index(i), at < 0 ? at + C : at);
            }
            h.noalias() = cab.Xv * modes;
            for (Eigen::Index p = 0; p < N2; ++p)
                V(P[size_t(p)] - 1) = h(p);
        } else {
            fromEnds(own);
        }
    }
}

void LineDelaysInto(int k, std::vector<kabeldata>& cables, const Eigen::VectorXd& u,
                    const LineStepData& d, Eigen::VectorXd& V) {
    V.resize(Eigen::Index(d.tradrader.size()));
    V.setZero();
    LineDelaysOf(k, cables, 0, cables.size(), u, d, V);
}

Eigen::VectorXd LineDelays(int k, std::vector<kabeldata>& cables, const Eigen::VectorXd& u,
                           const LineStepData& d) {
    Eigen::VectorXd V;
    LineDelaysInto(k, cables, u, d, V);
    return V;
}

// The line models are the default routines; a routine put in before the
// module starts (a test's stand-in) is kept.
void RegisterCableModels() {
    if (!Vfrdrj())
        SetVfrdrj(LineDelaysInto);
    if (!Inkabel())
        SetInkabel(inkabel);
}

} // namespace yrlapro
