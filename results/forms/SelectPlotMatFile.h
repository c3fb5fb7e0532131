#pragma once
// The result file chooser: shows a result MAT-file's stamp and node names
// and plots the chosen parts of it in the result windows. The same instance
// stamps every fresh result file (time, project and node names).
#include "platform/forms/Form.h"
#include "results/forms/PlotResult.h"

#include <QDateTime>
#include <QString>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TPlotSettings;

class TSelectPlotMatFile : public forms::Form {
    Q_OBJECT
public:
    explicit TSelectPlotMatFile(QWidget* parent = nullptr);

    // What the program gives it: the presentation and its column files, the
    // settings (logarithmic frequency axes), and the private working folder
    // that takes the scratch files.
    TPlotResult* Plot = nullptr;
    TPlotResult::Files DataFiles;
    TPlotSettings* Settings = nullptr;
    std::filesystem::path WorkFolder;
    // The clock of the stamps.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

    QLineEdit* MatFileNameT;
    QPushButton* BrowseBtn;
    QLabel* Label2;
    QGroupBox* FileInfo;
    QLabel* LabelOrgName;
    QLabel* LabelTimeStamp;
    QListWidget* NodeNames;
    QCheckBox* CheckTimeDomain;
    QCheckBox* CheckFreqDomain;
    QCheckBox* CheckTabell;
    QComboBox* ComboFormat;
    QCheckBox* PhysSpectrum;
    QPushButton* PlotBtn;
    QPushButton* CloseBtn;
    QPushButton* HelpBtn;

    // Sets the name and refreshes the information, also for the same name.
    void SetFileName(const QString& file);

    void StampResultFile(const std::filesystem::path& result, const std::string& project,
                         const std::vector<std::string>& nodeNames);
    // The same without a box: throws matrix::ModuleError when it fails.
    void StampResult(const std::filesystem::path& result, const std::string& project,
                     const std::vector<std::string>& nodeNames);
    void SaveTimeName(const std::filesystem::path& result, const std::string& stamp,
                      const std::string& name);
    // False (texts unchanged) when the file is no result file or the module failed.
    bool GetTimeName(const std::filesystem::path& result, QString& stamp, QString& name);
    void ShowNodeNames(const std::filesystem::path& result);
    void SaveNodeNames(const std::filesystem::path& result, const std::filesystem::path& names);
    bool HasTableData(const std::filesystem::path& result);
    void PlotTimeDomain(const QString& file);
    // format 1 amplitude, 2 real and imaginary parts, 3 amplitude and phase.
    void PlotFrequencyDomain(const QString& file, int format);
    void ShowTables(const QString& file);

    void ShowFileInfo();
    void BrowseBtnClick();
    void CheckTimeDomainClick();
    void ComboFormatChange();
    void PlotBtnClick();

private:
    QStringList Names() const;
    QString openFolder_;
};
