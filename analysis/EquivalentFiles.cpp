/*
 * Stores edited notes and node names in an equivalent file and converts node names between the
 * file's order and the reversed order of the grid. A save regenerates the exchange files from the
 * source, puts the edited texts in them, and imports them either into the source itself or into a
 * temporary copy that is renamed over the target. In the saving functions an empty string means
 * success and other text is the reason for a failure. The final deletions are reached only after
 * the texts are stored.
 */
#include "analysis/EquivalentFiles.h"

#include "platform/base/Files.h"
#include "platform/matrix/Module.h"
#include "results/queries/ekvmatfiltext2yrla/Ekvmatfiltext2yrla.h"
#include "results/queries/yrla2matfiltext/Yrla2matfiltext.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace analysis {

namespace fs = std::filesystem;

namespace {

std::string Trimmed(const std::string& s) {
    // Bytes are compared as unsigned, so those from 128 up, such as the parts of a UTF-8 letter,
    // are not taken for blanks.
    auto blank = [](unsigned char c) { return c <= ' ' || c == 127; };
    size_t b = 0, e = s.size();
    while (b < e && blank(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && blank(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

std::string Failure(const fs::path& file, const std::string& why) {
    return file.string() + ": " + why;
}

bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    // Equal paths count as one file even when nothing exists there; when the file system check
    // fails, different paths count as different files.
    return a == b || fs::equivalent(a, b, ec);
}

// A copy of Source beside Target with the texts stored, renamed over Target.
std::string CopyWithTexts(const EquivalentSave& s) {
    // The temporary name lies in the target's own folder, so the final rename stays within one
    // file system and can replace the target in one step.
    std::string pattern =
        (s.Target.parent_path() / ("." + s.Target.filename().string() + ".XXXXXX")).string();
    // mkstemp creates the file to reserve its name, which is why the copy below must be allowed to
    // overwrite an existing file.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return Failure(s.Target, std::strerror(errno));
    ::close(fd);
    const fs::path temp = pattern;
    std::error_code ec;
    auto fail = [&](const std::string& why) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return Failure(s.Target, why);
    };
    if (!fs::copy_file(s.Source, temp, fs::copy_options::overwrite_existing, ec))
        return fail(ec.message());
    try {
        yrla2matfiltext::mlfYrla2matfiltext(s.NotesFile, s.NodeNamesFile, temp);
    } catch (const matrix::ModuleError& e) {
        return fail(e.what());
    }
    // A replaced file keeps its mode, a new one gets the mode of what it copies
    // (the private mode of the temporary name is no file's mode).
    const fs::file_status old = fs::status(s.Target, ec);
    fs::permissions(
        temp, fs::exists(old) ? old.permissions() : fs::status(s.Source, ec).permissions(), ec);
    fs::rename(temp, s.Target, ec);
    if (ec)
        return fail(ec.message());
    return {};
}

} // namespace

std::vector<std::string> GridRowsOf(const std::vector<std::string>& fileLines, size_t rows) {
    std::vector<std::string> out(rows);
    for (size_t r = 0; r < rows; ++r) {
        const size_t line = rows - 1 - r;
        if (line < fileLines.size())
            out[r] = fileLines[line];
    }
    return out;
}

std::vector<std::string> FileLinesOf(const std::vector<std::string>& gridRows) {
    std::vector<std::string> out;
    for (auto row = gridRows.rbegin(); row != gridRows.rend(); ++row)
        out.push_back(Trimmed(*row));
    return out;
}

bool NodeNamesChanged(const std::vector<std::string>& gridRows,
                      const std::vector<std::string>& fileLines) {
    return gridRows != GridRowsOf(fileLines, gridRows.size());
}

int FirstBlankNodeName(const std::vector<std::string>& gridRows) {
    for (size_t r = 0; r < gridRows.size(); ++r)
        if (Trimmed(gridRows[r]).empty())
            return int(r);
    return -1;
}

std::string SaveEquivalentAs(const EquivalentSave& s) {
    // The exchange files again from the equivalent: the node names stay as
    // the file has them unless new ones are given.
    try {
        // The export has to come first: it writes the exchange files whose texts are replaced
        // below. Run later, it would put the old texts back over the edited ones.
        ekvmatfiltext2yrla::mlfEkvmatfiltext2yrla(s.Source, s.NotesFile, s.InfoFile,
                                                  s.NodeNamesFile, s.sveng);
    } catch (const matrix::ModuleError& e) {
        return Failure(s.Source, e.what());
    }
    if (const std::string why = base::WriteFileAtomic(s.NotesFile, Lines(s.Notes)); !why.empty())
        return Failure(s.NotesFile, why);
    if (s.NodeNames)
        if (const std::string why = base::WriteFileAtomic(s.NodeNamesFile, Lines(*s.NodeNames));
            !why.empty())
            return Failure(s.NodeNamesFile, why);
    // When source and target are one file, the texts go straight into it without a copy.
    if (SameFile(s.Source, s.Target)) {
        try {
            yrla2matfiltext::mlfYrla2matfiltext(s.NotesFile, s.NodeNamesFile, s.Target);
        } catch (const matrix::ModuleError& e) {
            return Failure(s.Target, e.what());
        }
    } else if (const std::string why = CopyWithTexts(s); !why.empty()) {
        return why;
    }
    std::error_code ec;
    // A failed deletion is not reported, since the equivalent is already saved at this point.
    for (const fs::path& f : {s.NotesFile, s.InfoFile, s.NodeNamesFile})
        fs::remove(f, ec);
    if (!s.TemporaryEquivalent.empty() && !SameFile(s.TemporaryEquivalent, s.Target))
        fs::remove(s.TemporaryEquivalent, ec);
    return {};
}

} // namespace analysis
