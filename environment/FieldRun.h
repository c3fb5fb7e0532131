#pragma once
// The field-exposure run and the SNR/BEP calculator of the main window: finds
// their menu items by name ("Berknafltpknning1", "BerknaSNRochBEP1"), enables
// and connects them. The run checks the model, asks for the exposed unit and
// what it needs, writes "frad.xxx" in the working folder, runs the field
// module there and plots its results against the unit's requirement.
#include <QObject>
#include <QPointer>
#include <functional>
#include <string>

class QWidget;
class TSetBandWidthCorr;
class TVisaGraf;

namespace environment {

// What the run needs of the main window.
struct FieldRunHost {
    std::function<void()> SaveBackupProject;
    std::function<void(bool shown)> ShowProgress;
    // A result window for the Window menu and the window list.
    std::function<void(QWidget*)> RegisterResultWindow;
    // Whether a new result replaces the curves of the last one.
    std::function<bool()> DeleteCurves;
};

class TFieldRun : public QObject {
    Q_OBJECT

public:
    TFieldRun(QWidget& mainWindow, FieldRunHost host);

    // The radio-reception result and the immunity result.
    QPointer<TVisaGraf> FieldResultPlot1, FieldResultPlot2;

    void Berknafltpknning1Click();
    void BerknaSNRochBEP1Click();

private:
    enum class Outcome { Stopped, Ran };
    Outcome Run();
    TVisaGraf& Prepare(bool radio);
    void ImmunityPlot(const std::string& unitText, const std::string& immunityFile,
                      bool withRequirement);
    void RadioPlot(const std::string& unitText);

    QWidget& main_;
    FieldRunHost host_;
    QPointer<TSetBandWidthCorr> correction_;
};

} // namespace environment
