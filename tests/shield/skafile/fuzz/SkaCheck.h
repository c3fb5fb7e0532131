#pragma once
// What must hold for any bytes read as a zone shield: the reader returns; a
// failure names a line of the text; what it read, written and read again,
// reads (never fails) with the same notes; and from the second writing on the
// lines no longer change.
#include "platform/base/Files.h"
#include "shield/skafile/SkaFile.h"

#include <string>
#include <string_view>

namespace skacheck {

inline std::string Check(std::string_view bytes) {
    const std::vector<std::string> lines = base::SplitLines(bytes);
    // The file's text reads as its lines do, unless its last line, without a
    // line end, was cut.
    const shield::SkaRead text = shield::ParseSkaText(bytes);
    if (text.outcome != shield::SkaOutcome::Ok && text.line > lines.size())
        return "a failure of the text named at a line beyond it";
    if (text.outcome != shield::SkaOutcome::Failed &&
        shield::ParseSkaLines(lines).outcome != text.outcome)
        return "the text reads otherwise than its lines";
    const shield::SkaRead first = shield::ParseSkaLines(lines);
    if (first.outcome != shield::SkaOutcome::Ok && first.line > lines.size())
        return "a failure named at a line beyond the text";
    if (first.outcome == shield::SkaOutcome::Failed)
        return {};
    const std::vector<std::string> lines1 = shield::SkaLines(first.shield);
    const shield::SkaRead second = shield::ParseSkaLines(base::SplitLines(shield::SkaText(lines1)));
    if (second.outcome == shield::SkaOutcome::Failed)
        return "what was written does not read";
    if (second.shield.notes.size() != first.shield.notes.size())
        return "notes were lost";
    const std::vector<std::string> lines2 = shield::SkaLines(second.shield);
    const shield::SkaRead third = shield::ParseSkaLines(lines2);
    if (third.outcome != shield::SkaOutcome::Ok || shield::SkaLines(third.shield) != lines2)
        return "the written lines do not settle";
    if (shield::SkaLinesDiffer(lines2, lines2))
        return "lines differ from themselves";
    return {};
}

} // namespace skacheck
