#pragma once
// The waveform of a time-data generator: points (time, value) drawn, moved and
// deleted on a chart or typed in, notes, and the time-function data file that
// holds them. The circuit editor hands its file name in through TdatFileName
// and takes back the name of the file read or saved.
#include "excitation/core/TimePoints.h"
#include "platform/forms/Form.h"

#include <QPoint>

#include <string>

class QAction;
class QBoxLayout;
class QCheckBox;
class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TNumEdit;

namespace chart {
class Chart;
class Series;
} // namespace chart

class TDefTDatFile : public forms::Form {
    Q_OBJECT

public:
    explicit TDefTDatFile(QWidget* parent = nullptr);

    bool PointSelected = false;
    bool Dragging = false;
    bool FileLoaded = false;
    bool Modified = false;
    int SelectedIndex = -1;
    double LastTime = 0;
    // The generator's data file: read as the proposed name, written after a
    // read or a save.
    std::string TdatFileName;

    chart::Chart* Chart1 = nullptr;
    chart::Series* Series1 = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr, *HelpBtn = nullptr, *ReadFileBtn = nullptr,
                *DeleteAllBtn = nullptr, *DeleteMarked = nullptr, *DefinePoint = nullptr,
                *DeletePoint = nullptr, *LabelWarning = nullptr;
    TNumEdit *xstart = nullptr, *xstop = nullptr, *ystart = nullptr, *ystop = nullptr,
             *dxt = nullptr, *dyt = nullptr, *xvalue = nullptr, *yvalue = nullptr;
    QCheckBox *ShowGrid = nullptr, *ShowMinor = nullptr, *ShowNotes = nullptr;
    QLabel *Label20 = nullptr, *Label21 = nullptr, *Label22 = nullptr, *Label23 = nullptr;
    QSpinBox* UpDown2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QAction* Markers = nullptr;

    // 1 when a point was read, else 0; the points and notes are the file's.
    int LoadTimeFile(const std::string& file);
    // The reason the file could not be written, "" when it was.
    std::string SaveTimeFile(const std::string& file);

    const excitation::TimePoints& Points() const { return points_; }

    void ShowSelectedPoint();
    void ClearSelection();
    void ApplyPointTime();
    void ApplyPointValue();
    bool AddPoint(double t, double y);
    void CheckPointsInView();
    void AutoScale();

    void OkBtnClick();
    void ReadFileBtnClick();
    void DeleteAllBtnClick();
    void Chart1MouseDown(QPoint pos, Qt::MouseButton button);
    void Chart1ClickSeries(int point);
    void Chart1MouseMove(QPoint pos);
    void Chart1MouseUp();
    // After the chart's own zoom, scroll and undo-zoom the axis fields show
    // the new limits.
    void Chart1Zoom();
    void Chart1Scroll();
    void Chart1UndoZoom();
    void UpDown2Click(int index);
    void xvalueExit();
    void yvalueExit();
    void DefinePointClick();
    void DeletePointClick();
    void DeleteMarkedClick();
    void GridClick();
    void ShowNotesClick();
    void MarkersClick();

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;

private:
    // The constructor's steps, in the order the widgets are made.
    void BuildChart();
    QGridLayout* BuildAxisFields();
    QGridLayout* BuildPointFields();
    void BuildButtonColumn(QBoxLayout* column);
    void ConnectHandlers();

    excitation::PlotLimits Limits() const;
    void SetLimits(const excitation::PlotLimits& lim);
    void ShowPoints();
    void Select(int index);
    // Both point fields into the selected point, each only when typed in.
    void CommitFields();
    bool Save();
    void AxisLimitExit(TNumEdit* field, bool time, bool lower);
    void StepExit(TNumEdit* field, bool time);

    void ToggleBand();

    excitation::TimePoints points_;
    // A left drag on the chart away from the points draws a zoom band; a right
    // drag scrolls.
    bool band_ = false, bandShown_ = false, panning_ = false;
    QPoint bandStart_, bandEnd_, panLast_;
};

extern TDefTDatFile* DefTDatFile;
