// Every call of the generator library stands here, so that it can move as one.
#include "circuit/somnaber/Sources.h"

#include "circuit/somnaber/FrequencyData.h"
#include "core/pulses/Generators.h"
#include "platform/base/Numbers.h"
#include "platform/matrix/Module.h"

namespace somnaber {

namespace {

// Adapts the circuit's generator rows and data files to the pulses library and returns plain Eigen
// column vectors. Waveform, SourceSpectrum and RepeatedSpectrum pass the circuit's own file list
// through Files, while FileValues and FileFrequencies build a one-name list for the file they are
// given. Spectra read from data files are checked for finite values before they are returned, so a
// gap in the data stops the run instead of spreading into the analysis.
constexpr double kTwoPiSources = 6.283185307179586;

// Frequency-data files go through the module's own reader, in the file's language.
auto ReadFdat(bool swedish) {
    return [swedish](const std::filesystem::path& path, const std::string& name) {
        FrequencyData d = lasFDAT(path, swedish);
        if (d.f.size() == 0)
            matrix::mlfError("Filter data file contains no data: " + name);
        return pulses::FdatData{std::move(d.f), std::move(d.z)};
    };
}

pulses::GeneratorFiles Files(const Circuit& c) {
    // The result points into c.filnamn, so the circuit must outlive it.
    return {&c.filnamn, c.folder, ReadFdat(c.swedish)};
}

// A spectrum value that is not finite stops the run with the file's name.
void CheckFinite(const Circuit& c, const std::string& file, const Eigen::VectorXcd& z,
                 const Eigen::VectorXcd& jw) {
    // The first bad value ends the run. Dividing the imaginary part by 2π turns j·ω back into
    // hertz: 314.159 is reported as 50 Hz.
    for (Eigen::Index k = 0; k < z.size(); ++k)
        if (!std::isfinite(z(k).real()) || !std::isfinite(z(k).imag()))
            matrix::mlfError(SvEn(c.swedish, "Filen " + file + " har inga data vid " +
                                                 base::FormatG(jw(k).imag() / kTwoPiSources) + " Hz",
                                  "The data file " + file + " has no data at " +
                                      base::FormatG(jw(k).imag() / kTwoPiSources) + " Hz"));
}

} // namespace

Eigen::VectorXd Waveform(const Circuit& c, const Eigen::VectorXd& t, const GenRow& row) {
    return pulses::tgenerator(t, row, Files(c), pulses::Variant::Circuit);
}

Eigen::VectorXcd SourceSpectrum(const Circuit& c, const Eigen::VectorXcd& jw, const GenRow& row) {
    const pulses::GeneratorFiles files = Files(c);
    // Plain transposes turn column into row and back; an adjoint would conjugate, flipping the
    // sign of j·ω.
    const Eigen::VectorXcd z =
        pulses::fgenerator(jw.transpose(), row, files, pulses::Variant::Circuit).z.transpose();
    if (row[0] != 16)
        return z;
    std::string file;
    // Called only for the name it stores in file, which the messages below need.
    pulses::DataFilePath(row, files, &file);
    // The file that gave the analysis its frequencies holds one value per frequency.
    if (z.size() != jw.size())
        matrix::mlfError(SvEn(c.swedish, "Datafilen " + file + " har inte ett värde per analysfrekvens",
                              "The data file " + file + " does not hold one value per analysis frequency"));
    // Must follow the size check, because it indexes jw by positions in z.
    CheckFinite(c, file, z, jw);
    return z;
}

Eigen::VectorXcd FileValues(const Circuit& c, const std::string& file, const Eigen::VectorXcd& jw) {
    const std::vector<std::string> one{file};
    // Borrows the local list, which therefore has to live until fgenerator returns.
    const pulses::GeneratorFiles files{&one, c.folder, ReadFdat(c.swedish)};
    const Eigen::VectorXcd z =
        pulses::fgenerator(jw.transpose(), GenRow{16, 1, 0, 0, 0, 1, 0}, files, pulses::Variant::Circuit)
            .z.transpose();
    CheckFinite(c, file, z, jw);
    return z;
}

Eigen::VectorXd FileFrequencies(const Circuit& c, const std::string& file) {
    const std::vector<std::string> one{file};
    // Only the path is resolved through the library, so the list carries no reader; lasFDAT reads
    // the file directly.
    return lasFDAT(pulses::DataFilePath(GenRow{16, 1, 0, 0, 0, 1, 0}, {&one, c.folder}), c.swedish).f;
}

Eigen::VectorXcd RepeatedSpectrum(const Circuit& c, double fr, double nt, const GenRow& row) {
    return pulses::reppulsgenerator(fr, nt, row, Files(c)).transpose();
}

} // namespace somnaber
