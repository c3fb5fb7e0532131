/*
 * Moves small lists of text between a MAT-file's cell rows and plain text. The two reading entries
 * load the one variable they need through LoadCellRow, join its elements with newlines and pass
 * the result to WriteText. The two saving entries build a new cell row and store it in update
 * mode. No state is kept between calls, and the Initialize and Terminate functions do nothing.
 */
#include "results/stamps/Stamps.h"

#include "platform/base/Files.h"
#include "platform/matrix/MatFile.h"
#include "platform/matrix/Module.h"

namespace results {

namespace {

// The result refers into `holder`, so the caller must keep `holder` alive, and not load into it
// again, while it uses the value.
const matrix::MatValue& LoadCellRow(const std::filesystem::path& file, const std::string& name,
                                    matrix::MatVariables& holder) {
    holder = matrix::LoadMat(file, {name});
    const matrix::MatValue& value = holder.Get(name);
    if (value.Kind() != matrix::MatKind::Cell)
        matrix::mlfError("'" + name + "' is no cell array: " + value.Describe());
    return value;
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
    // WriteFileAtomic reports failure by a non-empty message, which becomes the thrown error here.
    if (const std::string error = base::WriteFileAtomic(file, text); !error.empty())
        matrix::mlfError("The file " + file.string() + " could not be written: " + error);
}

} // namespace

void InitializeModule_savetimename() {}
void TerminateModule_savetimename() {}
void InitializeModule_gettimename() {}
void TerminateModule_gettimename() {}
void InitializeModule_getnodenames() {}
void TerminateModule_getnodenames() {}
void InitializeModule_savenodenames() {}
void TerminateModule_savenodenames() {}

double mlfSavetimename(const std::filesystem::path& matfilename, const std::string& TimeStamp,
                       const std::string& OrgName) {
    matrix::SaveMat(matfilename,
                    {{"TimeName", matrix::MatValue::CellRow({matrix::MatValue::Text(TimeStamp),
                                                             matrix::MatValue::Text(OrgName)})}},
                    matrix::MatSaveMode::Update);
    return 0;
}

double mlfGettimename(const std::filesystem::path& matfilename,
                      const std::filesystem::path& TextFileName) {
    matrix::MatVariables holder;
    const matrix::MatValue& stamp = LoadCellRow(matfilename, "TimeName", holder);
    // Checked before either Item call, since both elements are needed; elements after the second
    // are ignored.
    if (stamp.Numel() < 2)
        matrix::mlfError("Index exceeds matrix dimensions: 'TimeName' has " +
                         std::to_string(stamp.Numel()) + " elements");
    WriteText(TextFileName, stamp.Item(0).Text() + "\n" + stamp.Item(1).Text());
    return 0;
}

double mlfGetnodenames(const std::filesystem::path& matfilename,
                       const std::filesystem::path& TextFileName) {
    matrix::MatVariables holder;
    const matrix::MatValue& names = LoadCellRow(matfilename, "Nodnamn", holder);
    std::string text;
    for (matrix::MatValue::Index i = 0; i < names.Numel(); ++i) {
        // The newline goes before each name but the first, so the text has no trailing one: "A",
        // empty, "B" becomes "A\n\nB", and the empty name keeps its line and the later names their
        // positions.
        if (i > 0)
            text += '\n';
        text += names.Item(i).IsEmpty() ? std::string() : names.Item(i).Text();
    }
    WriteText(TextFileName, text);
    return 0;
}

double mlfSavenodenames(const std::filesystem::path& matfilename,
                        const std::filesystem::path& Textfil) {
    std::string contents, error;
    if (!base::ReadFile(Textfil, contents, error))
        matrix::mlfError("Filen " + Textfil.string() + " kunde inte öppnas");
    std::vector<matrix::MatValue> names;
    for (const std::string& line : base::SplitLines(contents))
        names.push_back(matrix::MatValue::Text(line));
    // Counted before the vector is moved from, as its size can't be relied on inside the call that
    // also moves it.
    const matrix::MatValue::Index n = matrix::MatValue::Index(names.size());
    matrix::SaveMat(matfilename, {{"Nodnamn", matrix::MatValue::Cell(1, n, std::move(names))}},
                    matrix::MatSaveMode::Update);
    return 0;
}

} // namespace results
