#pragma once
// "Compute near-field / far-field from current file": a far or near field
// worked out afterwards from a saved current file, written in the run's own
// layouts. While it analyses or computes only "Abort" lives; a close waits.
#include "platform/forms/Form.h"

#include <functional>

#ifndef Q_MOC_RUN
#include "solver/postfield/FieldFiles.h"
#include "solver/project/SolverSettings.h"
#endif

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QWidget;
class TNumEdit;

class TComputeFarField : public forms::Form {
    Q_OBJECT

public:
    explicit TComputeFarField(const quill::SolverSettings& settings, QWidget* parent = nullptr);

    QString CurrentFileName, FarFieldFileName, NearFieldFileName;
    int GroundPlaneType = -1;
    bool Aborted = false;

    QLabel *cfile = nullptr, *nofreqlabel = nullptr, *gplabel = nullptr, *progresslabel = nullptr;
    QPushButton *BrowseBtn = nullptr, *ComputeBtn = nullptr, *AbortBtn = nullptr,
                *CloseBtn = nullptr;
    QCheckBox *pecplane = nullptr, *pmcplane = nullptr;
    QRadioButton *ComputeFarField = nullptr, *ComputeNearField = nullptr;
    QWidget *FarFieldPanel = nullptr, *NearFieldPanel = nullptr;
    TNumEdit *thetastartt = nullptr, *thetastopt = nullptr, *thetainct = nullptr,
             *phistartt = nullptr, *phistopt = nullptr, *phiinct = nullptr;
    TNumEdit *xstartt = nullptr, *xstopt = nullptr, *xinct = nullptr, *ystartt = nullptr,
             *ystopt = nullptr, *yinct = nullptr, *zstartt = nullptr, *zstopt = nullptr,
             *zinct = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    // The file analysis and the two computations; a test may put failing ones in.
    std::function<bool(const std::string&, postfield::ElementTables&, std::string&)> Analyse =
        postfield::AnalyseCurrentFile;
    std::function<postfield::RunOutcome(const postfield::ElementTables&, const postfield::FieldRun&,
                                        const postfield::AngleRange&, const postfield::AngleRange&)>
        FarFieldRun = postfield::ComputeFarFieldFile;
    std::function<postfield::RunOutcome(const postfield::ElementTables&, const postfield::FieldRun&,
                                        const postfield::AxisRange&, const postfield::AxisRange&,
                                        const postfield::AxisRange&)>
        NearFieldRun = postfield::ComputeNearFieldFile;

    void BrowseBtnClick();
    // Steps after the file dialog: check, geometry file, analysis.
    void SelectFile(const QString& path);
    void ComputeBtnClick();
    void CalcFarField();
    void CalcNearField();
    bool Busy() const { return busy_; }
    const postfield::ElementTables& Tables() const { return tables_; }

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    void SetFileSelected(bool selected);
    void CheckGeometryFile();
    void SetBusy(bool busy, const forms::Text& what);
    bool PlaneQuestion();
    postfield::Plane ChosenPlane() const;
    // Reads a field: false (after its own message) when it holds no number.
    bool Read(TNumEdit* field, double& value);
    bool Refuse(const forms::Text& message, QWidget* focus);
    void Run(bool farField, const postfield::AngleRange& theta, const postfield::AngleRange& phi,
             const postfield::AxisRange (&axes)[3]);

    const quill::SolverSettings& settings_;
    postfield::ElementTables tables_;
    bool busy_ = false;
    bool closeWhenDone_ = false;
};
