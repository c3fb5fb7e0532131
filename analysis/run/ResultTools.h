#pragma once
// The result tools of the main window: the window list dock, new free plot
// windows, the note reader of text data files, and the plot windows' link to
// the window list. Attached with the computation, which owns the result
// windows the list shows.
#include "results/forms/VisaGraf.h"
#include "results/forms/WindowList.h"

#include <QObject>
#include <QPointer>

class QDockWidget;
class TConvertASCIIToMatfile;
namespace forms {
class ProgramServices;
}
class TSystemAnalysis;

class TResultTools : public QObject, public WindowListOwner, public PlotWindowHost {
    Q_OBJECT
public:
    TResultTools(forms::ProgramServices& form, TSystemAnalysis& analysis);
    ~TResultTools() override;

    TWindowList* WindowList = nullptr;
    QDockWidget* WindowListDock = nullptr;

    void ppnanyttplottfnster1Click();
    void ConvertTextFileClick();
    TConvertASCIIToMatfile& ConvertASCIIToMatfile();

    // WindowListOwner
    bool Closing() const override;
    Windows ResultWindows() const override;
    std::vector<QPointer<QWidget>>& PlotWindows() override;
    void MinimizeAll() override;
    void RestoreAll() override;
    void CloseAll() override;
    void SetDockedToolFocused(bool focused) override;
    // PlotWindowHost
    bool WindowListVisible() const override;
    void UpdateWindowList() override;

private:
    forms::ProgramServices& form_;
    TSystemAnalysis& analysis_;
    QPointer<TConvertASCIIToMatfile> convert_;
};

// The result tools attached to `form`, or null.
TResultTools* ResultToolsOf(forms::ProgramServices& form);
