/*
 * Declares a dialog whose controls and click handlers are public, so that code outside can fill in
 * fields and run the steps directly, while the analysis result stays private and only its success
 * can be asked for.
 */
#pragma once
// "Interpolate data file": resamples a column data file by linear
// interpolation onto equally spaced x values, and plots column files in a
// plot window of its own.
#include "platform/forms/Form.h"

#ifndef Q_MOC_RUN
#include "solver/postfield/Interpolation.h"
#include "solver/project/SolverSettings.h"
#endif

class QLabel;
class QLineEdit;
class QPushButton;
class TNumEdit;
class TVisaGraf;

class TInterpolate : public forms::Form {
    Q_OBJECT

public:
    explicit TInterpolate(const quill::SolverSettings& settings, QWidget* parent = nullptr);

    QLineEdit* OrgFileNameEdit = nullptr;
    QPushButton *BrowseBtn = nullptr, *AnalyzeBtn = nullptr, *PlotOrgFileBtn = nullptr,
                *SetOrgXvaluesBtn = nullptr, *CreateFileBtn = nullptr, *PlotFileBtn = nullptr,
                *CloseBtn = nullptr;
    QLabel *xstartlabel = nullptr, *xstoplabel = nullptr, *norowslabel = nullptr,
           *nocolslabel = nullptr, *nocomlineslabel = nullptr, *StatusLabel = nullptr;
    TNumEdit *StartXEdit = nullptr, *StopXEdit = nullptr, *NoPointsEdit = nullptr;
    // Null until the first plot, and again after FormClose.
    TVisaGraf* PlotWindow = nullptr;
    bool Analyzed() const { return analysis_.ok; }

    void BrowseBtnClick();
    void AnalyzeBtnClick();
    void PlotOrgFileBtnClick();
    void SetOrgXvaluesBtnClick();
    void CreateFileBtnClick();
    void PlotFileBtnClick();

protected:
    void FormClose() override;

private:
    void PlotColumns(const QString& file, int columns);
    void Status(const forms::Text& text);

    // Held by reference: the settings must outlive the dialog, and a changed FilePrecision applies
    // to the next file created.
    const quill::SolverSettings& settings_;
    // Result of the latest AnalyzeBtnClick for the name in OrgFileNameEdit.
    postfield::ColumnAnalysis analysis_;
};
