/*
 * Decides whether typed cavity values can be used, stores them, and words the stored choice for
 * the status bar. Values have to pass CheckCavity before StoreCavity, which tests nothing itself;
 * GreensStatusText then reads the stored settings.
 */
#include "solver/project/GreensChoice.h"

#include "solver/project/InputGrids.h"

namespace quill {

std::optional<GreensRefusal> CheckCavity(const CavityValues& v) {
    // Written as !(x > 0) so that a value that is not a number is refused along with zero and
    // negative ones.
    if (!(v.Lx > 0))
        return GreensRefusal{"Lxt", "Dimension Lx must be greater than zero"};
    if (!(v.Ly > 0))
        return GreensRefusal{"Lyt", "Dimension Ly must be greater than zero"};
    if (!(v.Lz > 0))
        return GreensRefusal{"Lzt", "Dimension Lz must be greater than zero"};
    if (v.lossy && v.constantQ && !(v.Q > 0))
        return GreensRefusal{"Qt", "Quality factor must be greater than zero"};
    if (v.lossy && !v.constantQ && !(v.Sigma > 0))
        return GreensRefusal{"Sigmat", "Conductivity must be greater than zero"};
    if (!(v.Tolerance > 0))
        return GreensRefusal{"Tolt", "Tolerance must be greater than zero"};
    return std::nullopt;
}

void StoreCavity(engine::GreensFunctionSettings& g, const CavityValues& v) {
    g.GreenFreeSpace = false;
    g.CavityLx = v.Lx;
    g.CavityLy = v.Ly;
    g.CavityLz = v.Lz;
    g.CavityLossy = v.lossy;
    // Without losses CavityConstantQ keeps its stored value too, so the former kind of loss stays
    // on record.
    if (v.lossy) {
        if (v.constantQ)
            g.CavityQ = v.Q;
        else
            g.CavitySigma = v.Sigma;
        g.CavityConstantQ = v.constantQ;
    }
    g.CavityTolerance = v.Tolerance;
}

std::string GreensStatusText(const engine::GreensFunctionSettings& g, char mark) {
    if (g.GreenFreeSpace)
        return "Free space";
    std::string s = "Cavity: Lx=" + CellText(g.CavityLx, mark) + ", Ly=" + CellText(g.CavityLy, mark) +
                    ", Lz=" + CellText(g.CavityLz, mark);
    if (g.CavityLossy)
        s += g.CavityConstantQ ? ", Q=" + CellText(g.CavityQ, mark)
                               : ", Sigma=" + CellText(g.CavitySigma, mark);
    return s;
}

} // namespace quill
