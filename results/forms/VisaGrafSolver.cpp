// The solver's variant of the plot window: what differs from the main
// program's window, chosen once per program at start.
#include "results/forms/VisaGraf.h"

#include "common/NumEdit.h"
#include "platform/forms/Dialogs.h"
#include "platform/system/Registry.h"
#include "results/common/PlotTextFiles.h"
#include "results/forms/VisaGrafSelectCol.h"

#include <QAction>
#include <QMenu>
#include <QLineEdit>
#include <QMenuBar>
#include <QSpinBox>

namespace {

// One value for the whole program, not one per window; it is Main until SetVariant is called.
curvetools::PlotVariant variant = curvetools::PlotVariant::Main;

} // namespace

void TVisaGraf::SetVariant(curvetools::PlotVariant v) {
    variant = v;
    // The solver keeps the chart's own red first and blue fourth; the main
    // program has them the other way round.
    const bool solver = v == curvetools::PlotVariant::Solver;
    // Only entries 0 and 3 change, and they are written by index, so the default list must have at
    // least four colours. Both variants set both entries, so an earlier call leaves no trace.
    std::vector<QColor> colors = chart::Chart::DefaultColors();
    colors[0] = solver ? QColor(255, 0, 0) : QColor(0, 0, 255);
    colors[3] = solver ? QColor(0, 0, 255) : QColor(255, 0, 0);
    chart::Chart::SetDefaultColors(std::move(colors));
}

curvetools::PlotVariant TVisaGraf::Variant() {
    return variant;
}

void TVisaGraf::ApplySolverVariant() {
    setWindowTitle(QStringLiteral("Plot"));
    // The solver's texts are English only.
    const std::pair<const char*, const char*> texts[] = {
        {"SavePlotinFile", "Save plot in file..."},
        {"Importcurvedatafromfile1", "Import curve data from file..."},
        {"Copytoclipboard", "Copy to clipboard as metafile"},
        {"Axis1", "Axis"},
        {"Autoscale1", "Autoscale"},
        {"EditLinestyle", "Line style..."},
        {"Siffrorxaxel1", "X-axis labels..."},
        {"Siffroryaxel1", "Y-axis labels..."},
        {"Xaxis1", "X-axis title..."},
        {"Yaxis1", "Y-axis title..."},
        {"Marker1", "Marker"},
    };
    // A name with no matching action is skipped, so a renamed menu item keeps its old text without
    // any error.
    for (const auto& [name, text] : texts)
        if (QAction* a = Item(name))
            a->setText(QString::fromUtf8(text));
    // No shortcut keys, no right axis, no common text style, no point editing, no help.
    for (QAction* a : findChildren<QAction*>())
        a->setShortcut({});
    for (const char* name :
         {"EditRightYaxis", "TextRightYaxis", "NumberRightYaxis", "N7", "N10",
          "Sttsammastilfralltext1", "N9", "MenuEditDataPoint", "Hjlp1"})
        if (QAction* a = Item(name))
            a->setVisible(false);
    if (auto* edit = findChild<QMenu*>("Edit1")) {
        edit->addSeparator()->setObjectName("N11");
        QAction* onTop = edit->addAction(QStringLiteral("Stay on top"));
        onTop->setObjectName("Stayontop1");
        onTop->setCheckable(true);
        connect(onTop, &QAction::triggered, this, [this, onTop] {
            // Qt has already flipped the tick when triggered arrives: from off it is on, this line
            // puts it off again, and Stayontop1Click then turns both tick and window flag on.
            // setChecked does not emit triggered, so nothing loops.
            onTop->setChecked(!onTop->isChecked()); // the handler toggles
            Stayontop1Click();
        });
    }
    // Must follow the creation of the menu item, or the tick would not match the window flag.
    SetStayOnTop(true);
}

bool TVisaGraf::StayOnTop() const {
    const QAction* a = Item("Stayontop1");
    return a && a->isChecked();
}

void TVisaGraf::SetStayOnTop(bool onTop) {
    if (QAction* a = Item("Stayontop1"))
        a->setChecked(onTop);
    // Read before the flag changes, so that a window that was hidden stays hidden.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // Changing a window flag hides the window.
    if (shown)
        show();
}

void TVisaGraf::Stayontop1Click() {
    SetStayOnTop(!StayOnTop());
}

// Readies the window for its next use: the curves go, both axes return to automatic linear scales,
// and the zoom steps, which belonged to the old curves, are dropped.
void TVisaGraf::SolverFormClose() {
    Chart1->RemoveAllSeries();
    for (chart::Axis* axis : {&Chart1->BottomAxis(), &Chart1->LeftAxis()}) {
        axis->automatic = true;
        axis->logarithmic = false;
    }
    DataSeriesIndex = 0;
    delete NormsWindow;
    NormsWindow = nullptr;
    zoomStack_.clear();
}

void TVisaGraf::SolverImport(const QString& file) {
    const results::ColumnCheck check = results::CheckColumnFileCounted(file.toStdString());
    if (check.columns <= 1) {
        forms::ErrorBox(QString::fromStdString(NoColumnsText()));
        return;
    }
    // Two columns without header lines leave nothing to choose, so the curve is added without the
    // dialog; three columns, or two with a header, open it.
    if (check.columns == 2 && check.headerLines == 0) {
        AddCurveFromFile(1, 2, 0, file);
        Chart1->Invalidate();
        return;
    }
    // The dialog is shared, so these fields are set on every import; the x controls are also
    // enabled again after a comma-separated file.
    TVisaGrafSelectCol& d = VisaGrafSelectCol();
    d.ColumnFileName = file;
    d.ColumnCount = check.columns;
    d.SkipLinest->setText(QString::number(check.headerLines));
    d.Graf = this;
    // x always comes from the first field of a comma-separated file.
    const bool csv = results::IsCsvName(file.toStdString());
    d.Edit2->setEnabled(!csv);
    d.UpDown2->setEnabled(!csv);
    d.ShowModal();
    Chart1->Invalidate();
}

void SolverPlotWindowStart(TVisaGraf& window) {
    sys::Registry store(sys::kSolverKey);
    // With nothing stored this gives false, which also clears a flag that ApplySolverVariant has
    // set.
    window.SetStayOnTop(store.OpenKey("Startup").ReadBool("VisaGrafStayOnTop", false));
}

void SolverPlotWindowClose(TVisaGraf& window) {
    window.close();
    sys::Registry store(sys::kSolverKey);
    store.OpenKey("Startup").WriteBool("VisaGrafStayOnTop", window.StayOnTop());
    // Sync is called here by hand so that a failed write can be shown to the user; an empty text
    // means success.
    if (const std::string error = store.Sync(); !error.empty())
        forms::ErrorBox(QString::fromStdString(error));
}
