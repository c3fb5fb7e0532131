#pragma once
// The zone shield dialog: a zone's shield as a wire mesh, a homogeneous layer
// or attenuation points drawn on a chart; plots the attenuation of the first
// two, reads and writes ".ska" library files, and hands a zone its lines.
//
// Used stand-alone (a library file, dimensions typed in) or for one zone (its
// lines in and out, its size given). A zone always gets the lines written
// from the dialog with its own radius; library files are written only
// through the save dialog.
#include "model/Objects.h"
#include "platform/forms/Form.h"
#include "shield/skafile/SkaFile.h"

#include <QPointer>

#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;
class TNumEdit;
class TVisaGraf;
namespace chart {
class Axis;
class Chart;
class Series;
} // namespace chart

class TBerSkal : public forms::Form {
    Q_OBJECT

public:
    explicit TBerSkal(QWidget* parent = nullptr);
    ~TBerSkal() override;

    // The library file shown and edited; "Not defined" when there is none.
    std::string ShieldFile;
    int ZoneIndex = -1;
    // Editing one zone: ZoneLines are its lines when shown and, after OK,
    // the lines it gets.
    bool ZoneMode = false;
    TextList ZoneLines;
    // The project of the zone edited; "Change size" sizes the zone in it.
    Project* ZoneProject = nullptr;
    // The notes changed, or the last read failed.
    bool Modified = false;
    bool PointSelected = false;
    bool Dragging = false;
    int SelectedPoint = -1;
    QPointer<TVisaGraf> PlotWindow;

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton *Button1 = nullptr, *Button3 = nullptr, *Button5 = nullptr, *Button6 = nullptr;
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr;
    QGroupBox *GroupBox1 = nullptr, *GroupBox2 = nullptr, *GroupBox3 = nullptr,
              *GroupBox4 = nullptr, *GroupBox5 = nullptr;
    QLineEdit *length = nullptr, *width = nullptr, *height = nullptr;
    QPushButton* changesize = nullptr;
    TNumEdit *Edit11 = nullptr, *Edit12 = nullptr, *Edit13 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* Button4 = nullptr;
    TNumEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr;
    TNumEdit *Edit4 = nullptr, *Edit5 = nullptr, *Edit6 = nullptr, *Edit7 = nullptr;
    QComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr, *ComboBox3 = nullptr,
              *ComboBox4 = nullptr;
    QLabel* Panel1 = nullptr;
    QWidget *PanelFrePkt = nullptr, *PanelFrePkt2 = nullptr;

    // The frequency-point editor.
    chart::Chart* Chart1 = nullptr;
    chart::Series* Series1 = nullptr;
    QPushButton* LabelWarning = nullptr;
    QSpinBox* nosampl = nullptr;
    TNumEdit *xstart = nullptr, *xstop = nullptr, *ystart = nullptr, *ystop = nullptr;
    QLabel *Label20 = nullptr, *Label21 = nullptr, *Label22 = nullptr, *Label23 = nullptr;
    QSpinBox* UpDown2 = nullptr;
    TNumEdit *xvalue = nullptr, *yvalue = nullptr;
    QCheckBox* logplot = nullptr;

    // Loads a file into the dialog; false (message 36 when asked) leaves the
    // fields as they were, except that too few points read unasked give the
    // default points.
    bool ReadShieldFile(const std::string& file, bool showError);
    // Writes the dialog atomically; false after saying why.
    bool WriteShieldFile(const std::string& file);
    // The dialog's lines, the radius from the dimension fields.
    std::vector<std::string> CurrentLines() const;
    // True when saving is needed over the named file.
    bool DiffersFromFile(const std::string& file) const;
    bool ValidateInput();

    // Shows the dialog for a library file, the dimensions typed in.
    void ShowStandAlone();

    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void Button1Click();
    void Button4Click();
    void Button6Click();
    void Memo1Change();
    // Opens the zone's position dialog and shows the size it leaves.
    void changesizeClick();

    // The frequency-point editor.
    void MarkSelectedPoint();
    void ClearSelection();
    void ApplyXValue();
    void ApplyYValue();
    void SortPoints();
    void CheckPointsVisible();
    void Chart1MouseDown(QPoint pos);
    void Chart1ClickSeries(int point);
    void Chart1MouseMove(QPoint pos, bool buttonHeld);
    void Chart1MouseUp();
    void xvalueExit();
    void yvalueExit();
    void UpDown1Changing(int count);
    void UpDown2Click(int index);
    void xstartExit();
    void xstopExit();
    void ystartExit();
    void ystopExit();
    void logplotClick();
    void LabelWarningClick();
    // The points of the editor.
    std::vector<shield::AttenuationPoint> Points() const;

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    // The constructor's steps, in the order the controls are made.
    void BuildTypeAndDimensions();
    void BuildPlotFrequencies();
    void BuildMaterials();
    void BuildPointEditor();
    void LayOutForm();
    void ConnectHandlers();
    void ConnectPointEditor();
    void ShowStartState();

    void Apply(const shield::ShieldDescription& s);
    shield::ShieldDescription Description() const;
    void ApplyBuiltInDefaults();
    void ShowType(shield::ShieldType type);
    void FitAxes(bool mark);
    // A typed value outside an axis moves that limit to it.
    void WidenAxisTo(chart::Axis& axis, double v, TNumEdit* lowest, TNumEdit* highest);
    // One limit of a chart axis typed in: a number, above `floorOk` when
    // given, on its side of the other limit; else the message and the focus.
    void AxisLimitExit(TNumEdit* edit, chart::Axis& axis, bool lower, bool (*floorOk)(double),
                       int floorMessage, int crossMessage);
    void ShowSelectionValues();
    std::optional<double> Dimension(const QLineEdit* edit) const;
    bool SaveThroughDialog(const std::string& startName);
    std::string LibraryFolder() const;

    // What a zone's or library file's lines were when loaded; none: unsaved.
    std::optional<std::vector<std::string>> baseline_;
    double dragStartX_ = 0;
    QPoint pressPos_;
};

extern TBerSkal* BerSkal;

// The zone shield dialog for zone `zoneIndex` of `project`: the lines the zone
// should keep after OK, nothing after Cancel.
std::optional<TextList> EditZoneShield(Project& project, int zoneIndex);
