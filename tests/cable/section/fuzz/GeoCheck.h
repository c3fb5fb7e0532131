#pragma once
// What must hold for any input of the geometry-file reader: it returns; a
// refused file leaves an empty drawing and gives message 36; a file it reads
// saves (unless its shields overlap) into a text that reads back.
#include "cable/section/GeoFile.h"

#include <string>
#include <string_view>

namespace geocheck {

// Empty when the input passes; else what went wrong.
inline std::string Check(std::string_view bytes) {
    section::CrossSection cs;
    const section::ReadResult read = section::ReadGeometryText(bytes, cs);
    if (!read.ok)
        return read.message == section::kErrorReadingFile && cs.Empty()
                   ? std::string()
                   : "a refused file without message 36 or with conductors left";
    std::string error;
    const std::string saved = section::GeometryFileText(cs, error);
    if (!error.empty())
        return {};
    section::CrossSection again;
    if (!section::ReadGeometryText(saved, again).ok)
        return "the saved text does not read back";
    if (again.CircList.size() != cs.CircList.size() ||
        again.ShieldList.size() != cs.ShieldList.size())
        return "the saved text reads back with other conductors";
    return {};
}

} // namespace geocheck
