#pragma once
// The colour-map editor without its display: the working table as its list
// shows it (row r holds colour N-1-r, the highest at the top), the edits of
// the list, and the range fields and boxes that both 3D views share, with
// what showing, OK and closing do to them.
#include "solver/view3d/ColorMap.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quill {

inline constexpr const char* kPatternCaller = "Pattern3D";
inline constexpr const char* kStructureCaller = "View3D";

class ColorMapEditor {
public:
    // Set by the caller before each show.
    std::string caller = kStructureCaller;
    double dataMin = 0, dataMax = 1; // the range "Auto scale" takes
    std::vector<int> colors = DefaultColorMap();
    int background = 0xFFFFFF;

    // Shared by both callers and kept between shows.
    bool autoscale = true, logscale = false;
    std::string minText = "0", maxText = "1";

    int row = 0; // the selected list row

    int Rows() const { return int(colors.size()); }
    // The colour the list shows in `listRow`.
    int ColorAt(int listRow) const;

    // Remembers the boxes and the range texts for Cancel, writes the data
    // range when "Auto scale" is ticked, selects the top row.
    void Show();
    // Without OK the remembered state comes back; then "Auto scale" writes
    // the data range again.
    void Close(bool ok);

    // Each true when it changed the table; the selection follows the colour.
    bool MoveUp();
    bool MoveDown();
    bool Delete();       // never the last colour
    bool Add(int color); // at the low end, the bottom row
    // The colour of `from` moved to the place of `to`, those between shifting.
    bool Drag(int from, int to);
    void Load(std::vector<int> table);

    // OK's checks on the two fields as read (nullopt with the field's error
    // text). "Auto scale" writes the data range instead and passes.
    enum class Field { None, Low, High };
    struct Verdict {
        bool ok = true;
        std::string message; // shown with "Error !"
        Field focus = Field::None;
    };
    Verdict CheckOk(std::optional<double> low, const std::string& lowError,
                    std::optional<double> high, const std::string& highError);

    // The range a caller takes back from the fields: with "Log scale" a low
    // end not above 0 becomes 0.001 of the high end.
    static std::pair<double, double> CallerRange(double low, double high, bool logarithmic);

    // Where "Set as default" writes, and what ("Background" for the pattern
    // view only, then the count and the colours).
    const char* DefaultSection() const;
    std::vector<std::pair<std::string, int>> DefaultValues() const;

private:
    void WriteDataRange();
    bool savedAuto_ = true;
    std::string savedMin_ = "0", savedMax_ = "1";
};

} // namespace quill
