/*
 * Stores the lines of two text files as the variables "txt" and "Nodnamn" in an existing matrix
 * file. Both texts are read and the target is checked before anything is saved, so an error up to
 * then leaves the matrix file unchanged.
 */
#include "results/queries/yrla2matfiltext/Yrla2matfiltext.h"

#include "platform/base/Files.h"
#include "platform/matrix/MatFile.h"
#include "platform/matrix/Module.h"

namespace yrla2matfiltext {

namespace {

// One text per line, as a row cell; empty when the file is missing.
matrix::MatValue LinesOf(const std::filesystem::path& file) {
    // A missing file is a valid empty list, while one that exists but cannot be read is an error.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return matrix::MatValue::Cell(0, 0, {});
    std::string text, error;
    if (!base::ReadFile(file, text, error))
        matrix::mlfError("Filen " + file.string() + " gick inte att läsa (" + error + ")");
    std::vector<matrix::MatValue> items;
    for (const std::string& line : base::SplitLines(text))
        items.push_back(matrix::MatValue::Text(line));
    if (items.empty())
        return matrix::MatValue::Cell(0, 0, {});
    return matrix::MatValue::CellRow(std::move(items));
}

} // namespace

void mlfYrla2matfiltext(const std::filesystem::path& textfilnamnant,
                        const std::filesystem::path& textfilnodnamn,
                        const std::filesystem::path& matfilnamn) {
    matrix::MatVariables v;
    // Both variables are set in every call, so a missing text file is stored as an empty cell.
    v.Set("txt", LinesOf(textfilnamnant));
    v.Set("Nodnamn", LinesOf(textfilnodnamn));
    std::error_code ec;
    // Without this test a mistyped path could yield a new file holding only these two variables.
    if (!std::filesystem::is_regular_file(matfilnamn, ec))
        matrix::mlfError("Filen " + matfilnamn.string() + " finns inte");
    matrix::SaveMat(matfilnamn, v, matrix::MatSaveMode::Update);
}

} // namespace yrla2matfiltext
