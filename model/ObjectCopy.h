#pragma once
// The object copy text and its paste. A copy text is a kind line ("0" a zone,
// "1" a function unit) and the object's records as the project file writes
// them: a zone with its whole subtree (numbered in pre-order), or one function
// unit with its ports. The paste reads and checks the whole text before
// anything of the model changes, so a fault or a refusal adds nothing.
#include "model/Project.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kZoneObject = 0;
inline constexpr int kFunitObject = 1;

// The kind a copy text's first line names (blanks around it ignored): 0, 1, or
// -1 for an empty text or any other line.
int CopyTextKind(std::string_view text);

// What the copy and paste dialogs show of a clipboard: the message of its
// state (555 empty, 556 a zone, 558 a function unit, 0 none of these: the
// shown text stays) and the copied object's name (its record's first line).
struct ClipboardSummary {
    int Message = 555;
    std::string Name;
};
ClipboardSummary DescribeClipboard(std::string_view text);

// One row of the copy dialog's list: a zone with a parent (Unit -1), or a
// function unit of any zone, in list order.
struct CopyListRow {
    int Zone = -1;
    int Unit = -1;
    std::string Text;
};
std::vector<CopyListRow> CopyListRows(const Project& project, int kind);

// The copy text of zone `zone` with its subtree. First sets every zone's
// Number to its index, which the text carries as the source index.
std::string ZoneCopyText(Project& project, int zone);
// The copy text of function unit `unit` of zone `zone`.
std::string FenhetCopyText(const Project& project, int zone, int unit);

// Zone files (".zon") and function-unit files (".fen") hold a clipboard as it
// stands; the kind line inside, not the extension, says what they hold.
// Saving writes a temporary file and renames it: empty, or the reason.
std::string SaveClipboardFile(const std::filesystem::path& path, std::string_view text);
// Loads one (at most the size of a description file); its content is checked
// by the paste. False and the reason when it cannot be read.
bool LoadClipboardFile(const std::filesystem::path& path, std::string& text, std::string& error);

// A copy text read and checked for one target zone, ready to be put in.
struct PastePlan {
    int Kind = kZoneObject;
    int Target = -1;
    // A zone paste: the zones in sequence order; zone s takes index Start + s.
    std::vector<zon> Zones;
    int Start = 0;
    // A function-unit paste.
    fenhet Unit;
    // The serial counter after the new ports and junctions.
    int NodeCounter = 1;
    // The pasted zone is too large for the target: the target must grow to
    // these sizes (each at least its own) for the paste to go on.
    bool TooLarge = false;
    int TargetWidth = 0, TargetHeight = 0;
};

// Reads `text` as an object of kind `kind` to be pasted into zone `target`.
// The whole text is checked: kind line, every record, the zone tree (each
// parent an earlier zone of the text), cable ends on pasted zones' ports, and
// every position after the shift. On any fault the result is message 554 and
// `project` is untouched.
Result PreparePaste(const Project& project, std::string_view text, int kind, int target,
                    PastePlan& plan);

// Puts a prepared plan into the model: grows the target when the plan says so,
// appends the objects, rebuilds the child-zone lists and lets every zone and
// unit update its real positions. The caller marks the project modified.
void CommitPaste(Project& project, PastePlan plan);
