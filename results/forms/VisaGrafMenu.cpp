// The plot window's menu bar: items in the interface language, their
// enabling as the chart changes, and the commands that need no dialog of
// their own.
#include "results/forms/VisaGraf.h"

#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/system/Help.h"
#include "results/forms/DialogParts.h"
#include "results/forms/VisaGrafAltLegend.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QMenuBar>

#include <functional>

using forms::Tr;

namespace {

// One host for all plot windows, null until SetHost is called. It is not owned here, so it must
// stay alive for as long as it is set.
PlotWindowHost* host = nullptr;

// The name becomes the action's object name, by which Item() finds it again. Items that leave out
// the shortcut get null and so none.
struct MenuItem {
    const char* name;
    const char* english;
    const char* swedish;
    const char* shortcut = nullptr;
};

// An item of `menu` (a separator when its text is "-"), named, with its
// shortcut and its handler.
QAction* AddItem(TVisaGraf& window, QMenu* menu, const MenuItem& item,
                 std::function<void()> handler = {}) {
    // The first character alone decides: any English text starting with '-' makes a separator, and
    // its Swedish text is then unused.
    QAction* a = item.english[0] == '-' ? menu->addSeparator()
                                        : menu->addAction(Tr(item.english, item.swedish));
    a->setObjectName(item.name);
    if (item.shortcut)
        a->setShortcut(QKeySequence(item.shortcut));
    // The window is the connection's context object, so the handler is cut off when the window is
    // destroyed. Items added without a handler are connected by the caller, as in
    // BuildMarkersMenu.
    if (handler)
        QObject::connect(a, &QAction::triggered, &window, handler);
    return a;
}

// A menu whose items are enabled afresh each time it opens.
QMenu* NewMenu(TVisaGraf& window, QWidget* parent, const MenuItem& item) {
    auto* m = new QMenu(Tr(item.english, item.swedish), parent);
    m->setObjectName(item.name);
    // The menu's own action gets the same name, so a whole submenu can be looked up through Item()
    // as well.
    m->menuAction()->setObjectName(item.name);
    QObject::connect(m, &QMenu::aboutToShow, &window, &TVisaGraf::UpdateMenuStates);
    return m;
}

} // namespace

void PlotWindowHost::ShowHelp(int context) {
    sys::ShowHelp(context);
}

// Takes effect for every open plot window at once. Passing null brings back the fallback host.
void TVisaGraf::SetHost(PlotWindowHost* h) {
    host = h;
}

// Callers can use the result without a null check, since a plain PlotWindowHost stands in when
// none is set.
PlotWindowHost& TVisaGraf::Host() {
    static PlotWindowHost fallback;
    return host ? *host : fallback;
}

// The search covers nested children, so items inside submenus are found too. An unknown name gives
// null, which callers here use without a check; a renamed item must be renamed in UpdateMenuStates
// and the handlers as well.
QAction* TVisaGraf::Item(const char* name) const {
    return findChild<QAction*>(name);
}

// Chart1 must exist before this runs, because the text menu binds to the chart and
// UpdateMenuStates reads it. The layout should be in place too, or the bar is not attached to it.
void TVisaGraf::BuildMenu() {
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName("MainMenu1");
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->setMenuBar(MainMenu1);
    QMenu* file = BuildFileMenu();
    QMenu* edit = BuildEditMenu();
    QMenu* axes = BuildAxesMenu();
    QMenu* curves = BuildCurvesMenu();
    QMenu* analysis = BuildAnalysisMenu();
    QMenu* text = BuildTextMenu();
    QMenu* markers = BuildMarkersMenu();

    // The order of this list is the order on the bar.
    for (QMenu* m : {file, edit, axes, curves, analysis, text, markers})
        MainMenu1->addMenu(m);

    // Help closes the bar, as in every other window of the program.
    QAction* help = MainMenu1->addAction(Tr("Help", "Hjälp"));
    help->setObjectName("Hjlp1");
    connect(help, &QAction::triggered, this, &TVisaGraf::Hjlp1Click);
    // Has to follow all the Build calls: it looks up items from nearly every menu by name and
    // would meet null for one not yet made.
    UpdateMenuStates();
}

QMenu* TVisaGraf::BuildFileMenu() {
    QMenu* file = NewMenu(*this, MainMenu1, {"File1", "File", "Arkiv"});
    AddItem(*this, file,
            {"SavePlotinFile", "Save plot as picture in file...", "Spara plott som bild i fil..."},
            [this] { SavePlotinFileClick(); });
    AddItem(*this, file,
            {"SaveCurveInFile", "Save curve data in file...", "Spara kurvdata i fil..."},
            [this] { SaveCurveInFileClick(); });
    AddItem(
        *this, file,
        {"Importcurvedatafromfile1", "Import data from file...", "Importera kurvdata från fil..."},
        [this] { Importcurvedatafromfile1Click(); });
    AddItem(*this, file, {"N1", "-", "-"});
    AddItem(*this, file, {"Print", "Print...", "Skriv ut..."}, [this] { PrintClick(); });
    AddItem(*this, file, {"N2", "-", "-"});
    // Closes this plot window by QWidget::close, so the usual close event is still sent.
    AddItem(*this, file, {"Exit", "Close", "Stäng", "Ctrl+Q"}, [this] { close(); });
    return file;
}

QMenu* TVisaGraf::BuildEditMenu() {
    QMenu* edit = NewMenu(*this, MainMenu1, {"Edit1", "Edit", "Redigera"});
    AddItem(*this, edit,
            {"Copytoclipboard", "Copy to clipboard as metafilee",
             "Kopiera till urklipp som metafile", "Ctrl+C"},
            [this] { CopytoclipboardClick(); });
    AddItem(*this, edit,
            {"Copytoclipboardasbitmap1", "Copy to clipboard as bitmap",
             "Kopiera till urklipp som bitmap"},
            [this] { Copytoclipboardasbitmap1Click(); });
    return edit;
}

QMenu* TVisaGraf::BuildAxesMenu() {
    QMenu* axes = NewMenu(*this, MainMenu1, {"Axis1", "Axes", "Axlar"});
    AddItem(*this, axes, {"EditXaxis", "X-axis...", "X-axel...", "Ctrl+X"},
            [this] { EditXaxisClick(); });
    AddItem(*this, axes, {"EditYaxis", "Y-axis...", "Y-axel...", "Ctrl+Y"},
            [this] { EditYaxisClick(); });
    AddItem(*this, axes, {"EditRightYaxis", "Right Y-axis...", "Höger Y-axel..."},
            [this] { EditRightYaxisClick(); });
    AddItem(*this, axes, {"N3", "-", "-"});
    AddItem(*this, axes, {"Autoscale1", "Automatic scale", "Automatisk skalning", "Ctrl+A"},
            [this] { Autoscale1Click(); });
    return axes;
}

QMenu* TVisaGraf::BuildCurvesMenu() {
    QMenu* curves = NewMenu(*this, MainMenu1, {"Curves1", "Curves", "Kurvor"});
    AddItem(*this, curves,
            {"EditLinestyle", "Properties for curve...", "Egenskaper för kurva...", "Ctrl+S"},
            [this] { EditLinestyleClick(); });
    AddItem(*this, curves, {"N5", "-", "-"});
    AddItem(*this, curves, {"Deletecurves1", "Delete curves...", "Radera kurvor..."},
            [this] { Deletecurves1Click(); });
    AddItem(*this, curves, {"Deleteallcurves", "Delete all curves", "Radera alla kurvor"},
            [this] { DeleteallcurvesClick(); });
    return curves;
}

QMenu* TVisaGraf::BuildAnalysisMenu() {
    QMenu* analysis = NewMenu(*this, MainMenu1, {"Statistics1", "Analysis", "Analys"});
    AddItem(*this, analysis,
            {"FouriertransformFFT1", "Fourier transform (FFT)...", "Fouriertransform (FFT)...",
             "Ctrl+F"},
            [this] { FouriertransformFFT1Click(); });
    AddItem(*this, analysis,
            {"InverseFouriertransformIFFT1", "Inverse Fourier transform (IFFT)...",
             "Invers Fouriertransform (IFFT)...", "Ctrl+I"},
            [this] { InverseFouriertransformIFFT1Click(); });
    AddItem(*this, analysis, {"Algebra1", "Evaluate expression...", "Beräkna uttryck...", "Ctrl+B"},
            [this] { Algebra1Click(); });
    AddItem(*this, analysis, {"Movingaverage1", "Moving average...", "\"Rullande\" medelvärde..."},
            [this] { Movingaverage1Click(); });
    AddItem(*this, analysis, {"N4", "-", "-"});
    AddItem(*this, analysis, {"Computestatisticsondata1", "Compute norms", "Beräkna normer"},
            [this] { Computestatisticsondata1Click(); });
    return analysis;
}

QMenu* TVisaGraf::BuildTextMenu() {
    QMenu* text = NewMenu(*this, MainMenu1, {"Text1", "Text", "Text"});
    // Made by NewMenu like the top menus, so opening this submenu also refreshes the item states.
    QMenu* fonts = NewMenu(*this, text, {"EditFont", "Font", "Teckensnitt"});
    text->addMenu(fonts);
    // Adds one font item. The target is a function rather than a font, so each click starts from
    // the chart's current font. The dialog edits a copy, and a cancelled dialog changes nothing.
    // The handler holds its own copy of the target and can therefore outlive this function.
    auto font = [this, fonts](const MenuItem& item, std::function<QFont&()> target) {
        AddItem(*this, fonts, item, [this, target] {
            QFont f = target();
            if (forms::FontBox(f)) {
                target() = f;
                Chart1->Invalidate();
            }
        });
    };
    // The font targets keep a reference to this chart object itself. Replacing Chart1 after the
    // menu is built would leave them pointing at the old chart, unlike the handlers that read
    // Chart1 through the window.
    chart::Chart& c = *Chart1;
    font({"Xaxis1", "Text x-axis...", "Text x-axel..."},
         [&c]() -> QFont& { return c.BottomAxis().titleFont; });
    font({"Siffrorxaxel1", "Digits x-axis...", "Siffror x-axel..."},
         [&c]() -> QFont& { return c.BottomAxis().labelFont; });
    AddItem(*this, fonts, {"N6", "-", "-"});
    font({"Yaxis1", "Text y-axis...", "Text y-axel..."},
         [&c]() -> QFont& { return c.LeftAxis().titleFont; });
    font({"Siffroryaxel1", "Digits y-axis...", "Siffror y-axel..."},
         [&c]() -> QFont& { return c.LeftAxis().labelFont; });
    AddItem(*this, fonts, {"N7", "-", "-"});
    font({"TextRightYaxis", "Text right y-axis...", "Text höger y-axel..."},
         [&c]() -> QFont& { return c.RightAxis().titleFont; });
    font({"NumberRightYaxis", "Digits right y-axis...", "Siffror höger y-axel..."},
         [&c]() -> QFont& { return c.RightAxis().labelFont; });
    AddItem(*this, fonts, {"N8", "-", "-"});
    font({"Title1", "Title...", "Titel..."}, [&c]() -> QFont& { return c.titleFont; });
    font({"Legend1", "Legend...", "Legend..."}, [&c]() -> QFont& { return c.legendFont; });
    AddItem(*this, fonts, {"N10", "-", "-"});
    AddItem(*this, fonts,
            {"Sttsammastilfralltext1", "Set same style for all text...",
             "Sätt samma stil för all text..."},
            [this] {
                // The x-axis title's font is what the dialog starts from. On OK it replaces eight
                // fonts: title and digits for three axes, plus the chart title and the legend.
                // Earlier individual choices are lost.
                QFont f = Chart1->BottomAxis().titleFont;
                if (!forms::FontBox(f))
                    return;
                for (chart::AxisId id :
                     {chart::AxisId::Bottom, chart::AxisId::Left, chart::AxisId::Right}) {
                    Chart1->GetAxis(id).titleFont = f;
                    Chart1->GetAxis(id).labelFont = f;
                }
                Chart1->titleFont = f;
                Chart1->legendFont = f;
                Chart1->Invalidate();
            });
    // Qt flips a checkable action before it emits triggered, so isChecked() in the handler already
    // gives the new state and can be copied straight to the chart.
    QAction* showTitle = AddItem(*this, text, {"ShowTitle", "Title", "Titel"}, [this] {
        Chart1->titleVisible = Item("ShowTitle")->isChecked();
        Chart1->Invalidate();
    });
    QAction* showLegend = AddItem(*this, text, {"ShowLegend", "Legend", "Legend"}, [this] {
        Chart1->legendVisible = Item("ShowLegend")->isChecked();
        Chart1->Invalidate();
    });
    for (QAction* a : {showTitle, showLegend}) {
        a->setCheckable(true);
        // setChecked emits toggled but not triggered, so the handlers above do not run here.
        // UpdateMenuStates later replaces this tick with the chart's own setting.
        a->setChecked(true);
    }
    return text;
}

QMenu* TVisaGraf::BuildMarkersMenu() {
    QMenu* markers = NewMenu(*this, MainMenu1, {"Marker1", "Markers", "Markörer"});
    // The handlers decide the tick themselves, so the automatic one is undone.
    auto reader = [this](QAction* a, void (TVisaGraf::*handler)()) {
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a, handler] {
            // Clicking an unticked item makes Qt tick it, and this line unticks it again, so the
            // handler starts from the state before the click. setChecked does not emit triggered,
            // so there is no loop.
            a->setChecked(!a->isChecked());
            (this->*handler)();
        });
    };
    // No handler is passed to AddItem, since a second connection would run the command twice for
    // each click.
    reader(AddItem(*this, markers, {"ScreenMarker", "Screen reader", "Skärmläsare", "Ctrl+M"}),
           &TVisaGraf::ScreenMarkerClick);
    reader(AddItem(*this, markers, {"DataMarker", "Data reader", "Dataläsare", "Ctrl+Alt+M"}),
           &TVisaGraf::DataMarkerClick);
    AddItem(*this, markers, {"N9", "-", "-"});
    reader(AddItem(*this, markers, {"MenuEditDataPoint", "Edit point", "Redigera punkt"}),
           &TVisaGraf::MenuEditDataPointClick);
    return markers;
}

// Runs once when the bar is built and again whenever a menu opens. Qt ignores the shortcut of a
// disabled action, so the states set here also decide whether keys such as Ctrl+F work until the
// next call.
void TVisaGraf::UpdateMenuStates() {
    const int count = Chart1->SeriesCount();
    bool right = false;
    for (int i = 0; i < count; ++i) {
        const chart::Series* s = Chart1->SeriesAt(i);
        // A curve tied to the right axis counts only while it is active; one such curve is enough.
        right = right || (s->active && s->vertAxis == chart::AxisId::Right);
    }
    for (const char* name :
         {"SavePlotinFile", "SaveCurveInFile", "Print", "Copytoclipboard",
          "Copytoclipboardasbitmap1", "Deletecurves1", "Deleteallcurves", "FouriertransformFFT1",
          "Algebra1", "Movingaverage1", "Computestatisticsondata1", "ScreenMarker", "DataMarker",
          "MenuEditDataPoint", "EditLinestyle"})
        Item(name)->setEnabled(count >= 1);
    // With one curve the forward transform is available but the inverse stays grey; the second
    // curve enables it.
    Item("InverseFouriertransformIFFT1")->setEnabled(count >= 2);
    // These items are hidden rather than greyed, and in the solver they stay hidden even when a
    // curve uses the right axis.
    for (const char* name : {"EditRightYaxis", "TextRightYaxis", "NumberRightYaxis"})
        Item(name)->setVisible(right && !Solver());
    // The chart's flags are the master copy, so a change made outside the menu shows up here.
    // Setting the tick does not trigger the item's handler.
    Item("ShowTitle")->setChecked(Chart1->titleVisible);
    Item("ShowLegend")->setChecked(Chart1->legendVisible);
}

// A single curve leaves nothing to choose, so its style opens at once. With two or more the list
// form comes first, and with none nothing happens.
void TVisaGraf::EditLinestyleClick() {
    if (Chart1->SeriesCount() == 1) {
        EditCurveStyle(0);
    } else if (Chart1->SeriesCount() >= 2) {
        TVisaGrafAltLegend& list = VisaGrafAltLegend();
        // Set before ShowModal, which does not return until the list is closed.
        list.Graf = this;
        list.ShowModal();
    }
}

// Goes through Host() so that a host set by SetHost receives the request; without one, the
// fallback passes context 61 to sys::ShowHelp.
void TVisaGraf::Hjlp1Click() {
    Host().ShowHelp(61);
}
