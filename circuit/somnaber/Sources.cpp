// Every call of the generator library stands here, so that it can move as one.
#include "circuit/somnaber/Sources.h"

#include "core/yrlapro/Generators.h"

namespace somnaber {

namespace {
yrlapro::GeneratorFiles Files(const Circuit& c) {
    return {&c.filnamn, c.folder};
}
} // namespace

Eigen::VectorXd Waveform(const Circuit& c, const Eigen::VectorXd& t, const GenRow& row) {
    return yrlapro::tgenerator(t, row, Files(c), c.swedish ? 0 : 1);
}

Eigen::VectorXcd SourceSpectrum(const Circuit& c, const Eigen::VectorXcd& jw, const GenRow& row) {
    return yrlapro::fgenerator(jw.transpose(), row, Files(c)).z.transpose();
}

} // namespace somnaber
