#pragma once
// "Compute radiated / scattered power": the power of every block of a
// far-field file, listed and saved as a two-column table.
#include "platform/forms/Form.h"

#include <functional>

#ifndef Q_MOC_RUN
#include "solver/postfield/RadiatedPower.h"
#include "solver/project/SolverSettings.h"
#endif

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TComputeRadPower : public forms::Form {
    Q_OBJECT

public:
    explicit TComputeRadPower(const quill::SolverSettings& settings, QWidget* parent = nullptr);

    QString FarFieldFileName;
    QLabel *fffile = nullptr, *nofreqlabel = nullptr, *progresslabel = nullptr;
    QPlainTextEdit* ResultMemo = nullptr;
    QPushButton *BrowseBtn = nullptr, *ComputeBtn = nullptr, *MultiLineButton1 = nullptr,
                *CloseBtn = nullptr;

    // The file analysis and the computation; a test may put failing ones in.
    std::function<bool(const std::string&, postfield::FarFieldCounts&, std::string&)> Analyse =
        postfield::AnalyseFarFieldFile;
    std::function<postfield::PowerResult(const std::string&, const postfield::FarFieldCounts&)>
        Compute = postfield::ComputeRadiatedPower;

    void BrowseBtnClick();
    void SelectFile(const QString& path);
    void ComputeBtnClick();
    void MultiLineButton1Click();
    // The table "Save result in file..." writes.
    std::string SavedText() const { return postfield::PowerTableText(lines_); }

protected:
    void FormShow() override;
    bool FormCloseQuery() override { return !busy_; }
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetFileSelected(bool selected);
    // Puts the column titles over the list's columns.
    void AlignTitles();
    void SetBusy(bool busy, const forms::Text& what);

    const quill::SolverSettings& settings_;
    postfield::FarFieldCounts counts_;
    std::vector<postfield::PowerLine> lines_;
    bool busy_ = false, selected_ = false;
    QWidget *titleRow_ = nullptr, *titleLead_ = nullptr, *titleGap_ = nullptr;
};
