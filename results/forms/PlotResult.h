#pragma once
// The result presentation: converts a result MAT-file into time, frequency
// and table column files and fills the six result windows from them, which it
// creates on first use and owns. The program sets the curve-name lists.
#include <QStringList>
#include <QWidget>

#include <functional>
#include <string>

namespace results {
struct ColumnTable;
} // namespace results
struct SharedCurveSet;

class TFrekvensTabell;
class TVisaGraf;
class TPlotSettings;

class TPlotResult : public QWidget {
    Q_OBJECT
public:
    explicit TPlotResult(QWidget* parent = nullptr);

    TVisaGraf* TransVTime = nullptr;
    TVisaGraf* TransITime = nullptr;
    TVisaGraf* TransVFreq = nullptr;
    TVisaGraf* TransIFreq = nullptr;
    TFrekvensTabell* FrekvensVTabell = nullptr;
    TFrekvensTabell* FrekvensITabell = nullptr;

    QStringList WireNames, ShortWireNames; // of the last system computation
    QStringList NodeNames;                 // stored in the chosen result file

    int MatToTimeFile(const QString& matFile, const QString& vFile, const QString& iFile, int& nV,
                      int& nI);
    int MatToFreqFile(const QString& matFile, const QString& vFile, const QString& iFile, int& nV,
                      int& nI);
    int MatToTableFile(const QString& matFile, const QString& vFile, const QString& iFile, int& nV,
                       int& nI);
    // The circuit editor converts without a presentation of its own.
    static int CircuitMatToTimeFile(const QString& matFile, const QString& vFile,
                                    const QString& iFile, int& nV, int& nI);
    static int CircuitMatToFreqFile(const QString& matFile, const QString& vFile,
                                    const QString& iFile, int& nV, int& nI);
    double GetPhysicalScale(const QString& matFile);

    void ShowTimePlots(const QString& file, int count, bool shortNames, bool voltage,
                       bool clearOld);
    void ShowFrequencyPlots(const QString& file, int count, bool shortNames, bool voltage,
                            bool logScale, bool clearOld, bool physical, double scale, int format);
    void ShowFrequencyTables(const QString& file, int count, bool shortNames, bool voltage,
                             bool namesFromResultFile);

    struct Files {
        QString vTime, iTime, vFreq, iFreq, vTable, iTable;
    };
    // Steps after a system computation: the three conversions, the windows the
    // settings ask for, and at most one question whether to change them.
    void PresentResult(const QString& resultFile, const Files& files, TPlotSettings& settings);
    // Told before each step of PresentResult what it does, as step `done` of
    // `total`, and with done == total when the steps have ended.
    std::function<void(const QString& what, int done, int total)> Progress;

private:
    TVisaGraf* PreparePlotWindow(bool voltage, bool time);
    // The curves `read` makes (on a thread of its own, the window answering)
    // shown as ShowTimePlots and ShowFrequencyPlots show a file's.
    void ShowTimeCurves(const std::function<SharedCurveSet()>& read, int count,
                        bool shortNames, bool voltage, bool clearOld);
    void ShowFrequencyCurves(const std::function<SharedCurveSet()>& read, int count,
                             bool shortNames, bool voltage, bool logScale, bool clearOld,
                             int format);
    // The same from a conversion's kept table; nothing without one.
    void ShowKeptTimePlots(const results::ColumnTable* table, int count, bool shortNames,
                           bool voltage, bool clearOld);
    void ShowKeptFrequencyPlots(const results::ColumnTable* table, int count, bool shortNames,
                                bool voltage, bool logScale, bool clearOld, bool physical,
                                double scale, int format);
    QString CurveName(int k, bool shortNames) const;
};

// Rebuilds the window list when it is shown: after a result window was
// filled, shown, closed, minimised or restored.
void UpdateVisibleWindowList();

// A table value with 4 significant digits: fixed from 0.0001 up to 10000,
// else "1.235E5"; "." as the decimal mark.
QString FormatTableValue(double value);
