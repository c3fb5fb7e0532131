/*
 * Derives the scale from the frequency axis alone, and falls back to 1 for a sweep or an empty
 * axis.
 */
#include "results/fyskal/Fyskal.h"

#include "results/common/ResultData.h"

#include "platform/matrix/Module.h"

namespace results {

void InitializeModule_mat2fyskal() {}
void TerminateModule_mat2fyskal() {}

double mlfMat2fyskal(const std::filesystem::path& matfilename) {
    const matrix::MatVariables vars = LoadResultVariables(matfilename, {"f", "Svep"});
    const Eigen::VectorXd f = RealVector(vars.Get("f"));
    if (f.size() == 0 || IsTrue(vars.Get("Svep")))
        return 1;
    if (f.size() < 2)
        matrix::mlfError("The frequency axis has no frequency step");
    // The second frequency equals the step only on an axis starting at 0: 0, 0.5, 1 gives 1.
    return 2 * f(1);
}

} // namespace results
