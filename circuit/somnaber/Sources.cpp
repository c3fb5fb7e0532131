// Every call of the generator library stands here, so that it can move as one.
#include "circuit/somnaber/Sources.h"

#include "circuit/somnaber/FrequencyData.h"
#include "core/yrlapro/Generators.h"
#include "platform/base/Numbers.h"
#include "platform/matrix/Module.h"

namespace somnaber {

namespace {

constexpr double kTwoPiSources = 6.283185307179586;

yrlapro::GeneratorFiles Files(const Circuit& c) {
    return {&c.filnamn, c.folder};
}

std::filesystem::path Resolve(const Circuit& c, const std::string& file) {
    const std::filesystem::path p(file);
    return p.is_absolute() ? p : c.folder / p;
}

const std::string& FileOf(const Circuit& c, const GenRow& row) {
    const double pos = row[5];
    if (!(pos >= 1 && pos <= double(c.filnamn.size())))
        matrix::mlfError("A data-file generator names no data file");
    return c.filnamn[size_t(pos) - 1];
}

// `values` at the frequencies of `jw`, scaled by the row's factor; no value
// may be missing.
Eigen::VectorXcd Interpolated(const Circuit& c, const std::string& file, const GenRow& row,
                              const Eigen::VectorXcd& jw) {
    const FrequencyData d = lasFDAT(Resolve(c, file));
    if (d.f.size() == 0)
        matrix::mlfError("Filter data file contains no data: " + file);
    const Eigen::VectorXcd z = yrlapro::FdatSpectrum(jw.transpose(), row, d.f, d.z, file).z.transpose();
    for (Eigen::Index k = 0; k < z.size(); ++k)
        if (!std::isfinite(z(k).real()) || !std::isfinite(z(k).imag()))
            matrix::mlfError(SvEn(c.swedish, "Filen " + file + " har inga data vid " +
                                                 base::FormatG(jw(k).imag() / kTwoPiSources) + " Hz",
                                  "The data file " + file + " has no data at " +
                                      base::FormatG(jw(k).imag() / kTwoPiSources) + " Hz"));
    return z;
}

} // namespace

Eigen::VectorXd Waveform(const Circuit& c, const Eigen::VectorXd& t, const GenRow& row) {
    return yrlapro::tgenerator(t, row, Files(c), c.swedish ? 0 : 1);
}

Eigen::VectorXcd SourceSpectrum(const Circuit& c, const Eigen::VectorXcd& jw, const GenRow& row) {
    if (row[0] != 16)
        return yrlapro::fgenerator(jw.transpose(), row, Files(c)).z.transpose();
    const std::string& file = FileOf(c, row);
    if (row[2] != 0) {
        // The file that gave the analysis its frequencies: its values as they stand.
        const FrequencyData d = lasFDAT(Resolve(c, file));
        if (d.z.rows() != jw.size())
            matrix::mlfError("The data file " + file + " does not hold one value per analysis frequency");
        return d.z.col(0);
    }
    return Interpolated(c, file, row, jw);
}

Eigen::VectorXcd FileValues(const Circuit& c, const std::string& file, const Eigen::VectorXcd& jw) {
    return Interpolated(c, file, GenRow{16, 1, 0, 0, 0, 0, 0}, jw);
}

Eigen::VectorXd FileFrequencies(const Circuit& c, const std::string& file) {
    return lasFDAT(Resolve(c, file)).f;
}

} // namespace somnaber
