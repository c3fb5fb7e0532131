/*
 * Maps the `typ` variable of a MAT-file to a numeric code: a text by its first letters in any
 * case, anything else through ToScalar.
 */
#include "results/common/MatFileType.h"

#include "platform/matrix/MatFile.h"

#include <cctype>
#include <string>

namespace results {

double mattyp(const std::filesystem::path& matfilnamn) {
    try {
        const matrix::MatVariables vars = matrix::LoadMat(matfilnamn, {"typ"});
        const matrix::MatValue& typ = vars.Get("typ");
        if (typ.Kind() != matrix::MatKind::Char)
            return typ.ToScalar();
        std::string text = typ.Text();
        // toupper is undefined for negative values other than EOF, hence the cast.
        for (char& c : text)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        const auto starts = [&](const char* prefix) { return text.rfind(prefix, 0) == 0; };
        // No entry is the beginning of another, so their order does not matter; a shorter one such
        // as "F" would have to follow "FI", "FDA" and "FDT". "time" becomes "TIME" and gives 2,
        // while "FD" matches nothing and gives -1.
        static const std::pair<const char*, double> table[] = {
            {"E", 0}, {"FI", 1}, {"T", 2}, {"FDA", 3}, {"Z", 4},
            {"R", 5}, {"K", 6},  {"M", 7}, {"FDT", 5},
        };
        for (const auto& [prefix, code] : table)
            if (starts(prefix))
                return code;
        return -1;
    } catch (const std::exception&) {
        return -1; // every failure is silent: the kind is unknown
    }
}

} // namespace results
