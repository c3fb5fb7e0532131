/*
 * Adds the window list dock, free plot windows and the text file converter to the main window. The
 * constructor finds the window's commands by name and connects them, and the object then serves
 * two callers: the list, which asks it for the windows to show, and the plot windows, which reach
 * it through the static host of TVisaGraf. Free plot windows are kept in the program's own list,
 * while result windows are read from the computation, so the computation must exist first.
 */
#include "analysis/run/ResultTools.h"

#include "analysis/run/SystemAnalysis.h"
#include "common/ListFiles.h"
#include "platform/base/Messages.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"
#include "platform/system/DataFiles.h"
#include "results/forms/ConvertASCIIToMatfile.h"
#include "results/forms/FrekvensTabell.h"
#include "results/forms/PlotResult.h"

#include <QAction>
#include <QDockWidget>
#include <QFileInfo>

TResultTools::TResultTools(forms::ProgramServices& form, TSystemAnalysis& analysis)
    : QObject(&form.Window()), form_(form), analysis_(analysis) {
    // ResultToolsOf finds this object by exactly this name among the direct children of the main
    // window.
    setObjectName("ResultTools");
    WindowList = new TWindowList(*this);
    WindowListDock = new QDockWidget(WindowList->windowTitle(), &form.Window());
    WindowListDock->setObjectName("WindowList");
    WindowListDock->setWidget(WindowList);
    form.RegisterToolWindow(WindowListDock);
    // The signal is true when the dock floats, so Docked takes the opposite. The list is the
    // connection's context object, which ends the connection when the list is destroyed.
    connect(WindowListDock, &QDockWidget::topLevelChanged, WindowList,
            [this](bool floating) { WindowList->Docked = !floating; });
    // The plot and window commands skip the refresh while the list is hidden, so it must catch up
    // when it becomes visible.
    connect(WindowListDock, &QDockWidget::visibilityChanged, WindowList, [this](bool visible) {
        if (visible)
            WindowList->UpdateList();
    });
    TVisaGraf::SetHost(this);

    const std::pair<const char*, void (TResultTools::*)()> commands[] = {
        {"ppnanyttplottfnster1", &TResultTools::ppnanyttplottfnster1Click},
        {"ConvertTextFile", &TResultTools::ConvertTextFileClick},
    };
    // A command that the main window does not have is passed over.
    for (const auto& [name, handler] : commands)
        if (QAction* a = form.Action(name)) {
            a->setEnabled(true);
            connect(a, &QAction::triggered, this, handler);
        }
    // The main window's window commands run first; the list then follows them.
    for (const char* name : {"Minimeraallaresultatochplottfnster1",
                             "terstllallaresultatochplottfnster1", "Stngallaplotfnster1"})
        if (QAction* a = form.Action(name))
            connect(a, &QAction::triggered, this, [this] {
                if (WindowListVisible())
                    UpdateWindowList();
            });
}

// The host pointer is static and would outlive this object, so it is cleared before a plot window
// can call through it.
TResultTools::~TResultTools() {
    TVisaGraf::SetHost(nullptr);
}

bool TResultTools::Closing() const {
    return form_.Closing;
}

TResultTools::Windows TResultTools::ResultWindows() const {
    Windows w;
    TPlotResult& plot = analysis_.PlotResult();
    w.TransVTime = plot.TransVTime;
    w.TransVFreq = plot.TransVFreq;
    w.TransITime = plot.TransITime;
    w.TransIFreq = plot.TransIFreq;
    w.FrekvensVTabell = plot.FrekvensVTabell;
    w.FrekvensITabell = plot.FrekvensITabell;
    return w;
}

std::vector<QPointer<QWidget>>& TResultTools::PlotWindows() {
    return form_.PlotWindows;
}

void TResultTools::MinimizeAll() {
    form_.MinimizeResultWindows();
    UpdateWindowList();
}

void TResultTools::RestoreAll() {
    form_.RestoreResultWindows();
    UpdateWindowList();
}

void TResultTools::CloseAll() {
    form_.ClosePlotWindows();
}

void TResultTools::SetDockedToolFocused(bool focused) {
    form_.DockedToolFocused = focused;
}

bool TResultTools::WindowListVisible() const {
    return WindowListDock && WindowListDock->isVisible();
}

void TResultTools::UpdateWindowList() {
    if (WindowList)
        WindowList->UpdateList();
}

void TResultTools::ppnanyttplottfnster1Click() {
    // The purge comes before the new window is added, because the list size gives both its title
    // number and its position.
    auto& list = form_.PlotWindows;
    // Hidden windows leave the list; the main window still owns them.
    std::erase_if(list, [](const QPointer<QWidget>& w) { return !w || !w->isVisible(); });
    auto* w = new TVisaGraf(&form_.Window());
    list.emplace_back(w);
    w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    w->Chart1->RemoveAllSeries();
    // The number counts the listed windows with this one included; it is not a running serial
    // number.
    w->setWindowTitle(forms::Str(560) + QStringLiteral(" (%1)").arg(list.size()));
    w->Chart1->titleLines = QStringList{forms::Str(563)};
    w->Chart1->titleVisible = true;
    w->Chart1->BottomAxis().title = forms::Str(561);
    w->Chart1->LeftAxis().title = forms::Str(562);
    // Beside the drawing, each new one a little further in, never over the menu.
    const int step = 20 * int((list.size() - 1) % 10);
    // The first window lands at (160, 100) and the third at (200, 140); the eleventh has step 0
    // again and starts over at the first place.
    forms::PlaceWindow(*w, &form_.Window(), QPoint(160 + step, 100 + step));
    w->show();
    if (WindowListVisible())
        UpdateWindowList();
}

// The dialog is made at the first request and reused. If the main window has deleted it, the
// guarded pointer is null and a new one is made.
TConvertASCIIToMatfile& TResultTools::ConvertASCIIToMatfile() {
    if (!convert_) {
        convert_ = forms::Create<TConvertASCIIToMatfile>(&form_.Window());
        convert_->ChooseFile = [this](const QString& current) -> QString {
            if (!ListFiles)
                ListFiles = forms::Create<TListFiles>();
            // The file list dialog is a shared global, so its filter, folder and names are set
            // anew before each showing. An empty string returned to the converter means that
            // nothing was chosen.
            ListFiles->Extension = "*.dat";
            ListFiles->Folder = form_.LibraryFolders().PathFreqData;
            ListFiles->FileName = current.toStdString();
            ListFiles->DefaultFile.clear();
            if (ListFiles->ShowModal() != forms::mrOk)
                return {};
            return QString::fromStdString(ListFiles->FileName);
        };
    }
    return *convert_;
}

void TResultTools::ConvertTextFileClick() {
    ConvertASCIIToMatfile().ShowModal();
}

TResultTools* ResultToolsOf(forms::ProgramServices& form) {
    return form.Window().findChild<TResultTools*>("ResultTools", Qt::FindDirectChildrenOnly);
}
