#pragma once
// "Color mapping": the colour table of a 3D view's values and the range it
// spans, edited on a copy and handed back on OK; tables saved to and loaded
// from colour-map files and stored as the caller's default.
#include "platform/forms/Form.h"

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

    // Set by the caller before each show: "Pattern3D" or "View3D".
    std::string MapCaller = "View3D";
    double MapDataMin = 0, MapDataMax = 1;
    std::vector<int> MapColors;
    int MapBackground = 0xFFFFFF;

    // The range as the caller reads it back: the two fields, with the
    // logarithmic scale's repair of a low end not above 0.
    void ReadRange(double& low, double& high) const;
    // Where "Load"/"Save" start, and where "Set as default" writes.
    std::function<std::filesystem::path()> Folder;

    void ShowList(int selected = 0);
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
    int Current() const; // the colour index of the selected row
    bool savedAuto_ = true;
    QString savedMin_, savedMax_;
};

} // namespace quill
