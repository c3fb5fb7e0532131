#pragma once
// "MoM computation": the currents a plane wave induces in the cables of one
// zone. The cables become wires above a ground plane, the wire solver runs
// once with every port wire shorted and once per port wire loaded by 100 ohm,
// and each run's port-wire currents go into the main window's result file.
// The runs follow one another on the solver's `finished`; the handler that
// starts them returns at once.
#include "platform/forms/Form.h"
#include "platform/forms/Program.h"

#include <QString>
#include <array>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TNumEdit;
struct MomSweep;

// The solver program in the solver folder (which ends with its separator).
QString SolverProgram(const std::string& pathSolver);

class TCreateQuillexFile : public forms::Form {
    Q_OBJECT

public:
    explicit TCreateQuillexFile(QWidget* parent = nullptr);
    ~TCreateQuillexFile() override;

    bool CurrentsImported = false;
    int BasisPerWavelength = 10;
    double WireRadius = 0.001; // m
    std::string GeoFileName, WipFileName;
    double StartFrequency = 0, StopFrequency = 0; // Hz
    int FrequencyCount = 0;
    std::array<double, 6> WaveformParams{};
    int WaveformType = 0;
    std::string ExcitationText;
    std::string LoadResistanceText = "100";
    // Of the computation in progress.
    std::string PortWireNumbers;
    std::vector<std::string> WireSaveList;

    QLabel* Label1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QRadioButton *PlaneWaveExec = nullptr, *ArbitraryExec = nullptr;
    QRadioButton *RadioFreq = nullptr, *RadioButton1 = nullptr;
    TNumEdit *startfreq = nullptr, *stopfreq = nullptr, *nofreq = nullptr;
    QWidget* PanelFreq = nullptr;
    QWidget* PanelTid = nullptr;
    TNumEdit *tmax = nullptr, *notField = nullptr; // "not"
    QPushButton* DefPulsBtn = nullptr;
    QLabel* WaveFormLabel = nullptr;
    QWidget* Bevel4 = nullptr; // the angles
    TNumEdit *theta = nullptr, *phi = nullptr, *gamma = nullptr;
    QPushButton *CompBtn = nullptr, *CloseBtn = nullptr, *HelpBtn = nullptr;

    void ReadSettings();
    void WriteSettings();
    void DefPulsBtnClick();
    void RadioFreqClick();
    void PlaneWaveExecClick();
    void ArbitraryExecClick();
    void CompBtnClick();
    // True while a series of solver runs goes on.
    bool Running() const { return running_; }

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    void ShowWaveformName();
    bool Refuse(int message, TNumEdit* focus);
    // A value that is no number, named by its field (which has the focus).
    bool RefuseNumber(int message, const TNumEdit& field);
    bool ReadSweep(MomSweep& sweep);
    void StartRun();
    void RunFinished();
    // Ends the series early: the dialog back, nothing imported counts.
    void AbandonSeries(int message);
    void Conceal(bool concealed);

    bool running_ = false;
    int run_ = 0, portWires_ = 0, unknowns_ = 0, wireCount_ = 0;
    std::string loadCode_;
};

extern TCreateQuillexFile* CreateQuillexFile;

// The dialog as the program's forms reach it: made once, a child of the main window.
forms::WireSolverDialog& QuillexDialog();
