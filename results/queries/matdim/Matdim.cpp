/*
 * Reads three size figures from a matrix file, choosing the variables by the prefix of "typ".
 * Frequency kinds prefer the stored count and maximum and fall back to the axis itself; time data
 * have no such fallback. An unknown kind leaves the zeros set at the start.
 */
#include "results/queries/matdim/Matdim.h"

#include "platform/base/AsciiCase.h"
#include "platform/matrix/MatFile.h"
#include "platform/matrix/Module.h"

#include <algorithm>
#include <cctype>

namespace matdim {

std::array<double, 3> mlfMatdim(const std::filesystem::path& matfilnamn) {
    const matrix::MatVariables v = matrix::LoadMat(matfilnamn);
    std::array<double, 3> out{0, 0, 0};
    const matrix::MatValue& typ = v.Get("typ");
    if (typ.IsEmpty() || typ.Kind() != matrix::MatKind::Char)
        return out;
    std::string u = typ.Text();
    u = base::AsciiUpper(u);
    auto starts = [&](const char* p) { return u.rfind(p, 0) == 0; };
    // Guards the read of the first element, which would lie outside an empty matrix.
    auto scalar = [](const matrix::MatValue& m) {
        if (m.IsEmpty())
            throw matrix::ModuleError("Index exceeds matrix dimensions.");
        return m.Real()(0);
    };
    if (starts("E") || starts("FI") || starts("FD") || starts("Z")) {
        out[0] = scalar(v.Get("nP"));
        const matrix::MatValue* nf = v.Find("nf");
        // Once a count is stored, "fmax" is required too, even if the file also holds an axis.
        if (nf && !nf->IsEmpty()) {
            out[1] = scalar(*nf);
            out[2] = scalar(v.Get("fmax"));
        } else {
            const matrix::MatValue& f = v.Get("f");
            if (f.IsEmpty())
                throw matrix::ModuleError("Index exceeds matrix dimensions.");
            const Eigen::MatrixXd& fr = f.Real();
            out[1] = double(fr.size());
            // Takes the last element, which is the maximum only for an ascending axis: 0, 10, 20
            // gives 3 points and 20.
            out[2] = fr(fr.size() - 1);
        }
    } else if (starts("T")) {
        out[0] = scalar(v.Get("nP"));
        out[1] = scalar(v.Get("nt"));
        out[2] = scalar(v.Get("tmax"));
    }
    return out;
}

} // namespace matdim
