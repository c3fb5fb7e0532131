// Time-domain delayed wave sources: each conductor end's history term is the
// wave V + Zc·I that left the opposite end one line delay earlier.
#include "core/yrlapro/LineModels.h"

namespace yrlapro {

namespace {

// Drops the oldest column of a delay buffer and appends `newest`.
void Advance(Eigen::MatrixXd& buffer, const Eigen::VectorXd& newest) {
    const Eigen::Index c = buffer.cols();
    if (c == 0)
        return;
    if (c > 1)
        buffer.leftCols(c - 1) = buffer.rightCols(c - 1).eval();
    buffer.col(c - 1) = newest;
}

} // namespace

Eigen::VectorXd LineDelays(int k, std::vector<kabeldata>& cables, const Eigen::VectorXd& u,
                           const LineStepData& d) {
    Eigen::VectorXd V = Eigen::VectorXd::Zero(Eigen::Index(d.tradrader.size()));
    for (size_t c = 0; c < cables.size(); ++c) {
        kabeldata& cab = cables[c];
        const std::vector<Eigen::Index>& P = d.Ikabeltradar[c];
        const std::vector<Eigen::Index>& Uk = d.Ukabeltradar[c];
        const std::vector<bool>& free = d.tradonoll[c];
        const Eigen::Index N2 = d.ntrad[c][1];
        Eigen::VectorXd own(Eigen::Index(Uk.size()));
        for (size_t j = 0; j < Uk.size(); ++j)
            own(Eigen::Index(j)) = u(Uk[j] - 1);

        // Voltage part (zone-free ends, in end order) and current part of a
        // column [Uv; Ui]: the opposite ends receive V + Zc·I.
        auto fromEnds = [&](const Eigen::VectorXd& col) {
            Eigen::Index v = 0;
            for (Eigen::Index p = 0; p < N2; ++p)
                if (free[size_t(p)])
                    V(P[size_t(p)] - 1) = col(v++);
            const Eigen::VectorXd h = cab.Zc * col.tail(N2);
            for (Eigen::Index p = 0; p < N2; ++p)
                V(P[size_t(p)] - 1) += h(p);
        };

        if (cab.M > 1 && cab.vdt.empty()) {
            if (k > cab.M)
                fromEnds(cab.Vfd.col(0));
            Advance(cab.Vfd, own);
        } else if (cab.M > 1) {
            // Modes of their own delays: the newest wave goes in before the
            // buffer is read, so a mode of L steps reads the solution L steps back.
            Eigen::VectorXd W = Eigen::VectorXd::Zero(N2);
            Eigen::Index v = 0;
            for (Eigen::Index p = 0; p < N2; ++p)
                if (free[size_t(p)])
                    W(p) = own(v++);
            W += cab.Zc * own.tail(N2);
            Advance(cab.Vfd, cab.iXv * W);
            Eigen::VectorXd modes(Eigen::Index(cab.vdt.size()));
            for (size_t i = 0; i < cab.vdt.size(); ++i)
                modes(Eigen::Index(i)) = cab.Vfd.reshaped()(cab.vdt[i] - 1);
            const Eigen::VectorXd h = cab.Xv * modes;
            for (Eigen::Index p = 0; p < N2; ++p)
                V(P[size_t(p)] - 1) = h(p);
        } else {
            fromEnds(own);
        }
    }
    return V;
}

// The line models are the default routines; a routine put in before the
// module starts (a test's stand-in) is kept.
void RegisterCableModels() {
    if (!Vfrdrj())
        SetVfrdrj(LineDelays);
    if (!Inkabel())
        SetInkabel(inkabel);
}

} // namespace yrlapro
