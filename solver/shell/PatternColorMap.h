#pragma once
// "Color mapping": the colour table of a 3D view's values and the range it
// spans, edited on a copy and handed back on OK; tables saved to and loaded
// from colour-map files and stored as the caller's default. One instance
// serves both 3D views: its range fields and its "Auto scale" and "Log
// scale" boxes are theirs to share.
#include "platform/forms/Form.h"
#ifndef Q_MOC_RUN
#include "solver/view3d/ColorMapEditor.h"
#endif

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QListWidget;
class QPushButton;
class TNumEdit;

namespace quill {

class TPatternColorMap : public forms::Form {
    Q_OBJECT
public:
    explicit TPatternColorMap(QWidget* parent = nullptr);

    QListWidget* DrawGrid1 = nullptr;
    QPushButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr,
                *AddBtn = nullptr, *OkBtn = nullptr, *CancelBtn = nullptr, *BackgroundBtn = nullptr,
                *SaveBtn = nullptr, *LoadBtn = nullptr, *DefaultBtn = nullptr;
    TNumEdit *max = nullptr, *min = nullptr;
    QCheckBox *autoscale = nullptr, *logscale = nullptr;

    // The working state: the caller, its data range, the table and the
    // background (set by the caller before each show).
    ColorMapEditor Map;

    // Shows the caller's table and range modally (the background button only
    // for the pattern view); true on OK, when `colors` and `background` take
    // the edited ones. Whatever the answer, `low` and `high` are read back
    // from the range fields (see ReadRange).
    bool Edit(const char* caller, double dataMin, double dataMax, std::vector<int>& colors,
              int* background, double& low, double& high);
    // The range as a caller reads it back: the two fields, with the
    // logarithmic scale's repair of a low end not above 0.
    void ReadRange(double& low, double& high) const;
    // Auto scale: a caller's new data range shown at once in the fields.
    void SetDataRange(double dataMin, double dataMax);
    bool LogScale() const;
    // Where "Load"/"Save" start.
    std::function<std::filesystem::path()> Folder;

    void ShowList();
    void SpeedButton1Click(); // move up
    void SpeedButton2Click(); // move down
    void SpeedButton3Click(); // delete
    void AddBtnClick();
    void BackgroundBtnClick();
    void OkBtnClick();
    void SaveBtnClick();
    void LoadBtnClick();
    void DefaultBtnClick();
    void autoscaleClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void Pull(); // the fields and boxes into Map
    void Push(); // Map into the fields and boxes
    void Select(int row);
};

// The one colour-map editor of the program, made under `owner` on first use.
TPatternColorMap& SharedColorMap(QWidget& owner);

} // namespace quill
