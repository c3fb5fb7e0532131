// The plot window that the solver's result pages open: the solver's own
// window, its menus and its stay-on-top tick kept from one run to the next.
#include "solver/shell/MainWindow.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"
#include "results/forms/VisaGraf.h"
#include "tests/solver/shell/OwnStore.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <fstream>

namespace {

// One frequency, one wire of two points.
constexpr const char* kCurrents = "n wire x y z re im abs arg\n"
                                  "-1 -1 300000000 0 0 0 0 0 0\n"
                                  "0 1 0 0 -0.1 1 0 1 0\n"
                                  "1 1 0 0 0.1 3 4 5 53.13\n";

// The current page loads `file` and plots the current along the wire; the
// plot window it opened, if any.
TVisaGraf* PlotCurrent(TMain& w, const std::string& file) {
    w.findChild<QLineEdit*>("rescurrentfile")->setText(QString::fromStdString(file));
    w.findChild<QPushButton*>("loadcurrentfile")->click();
    forms::CurrentScript().ExpectForm("PlotSelection", [](forms::Form& f) {
        forms::Click(f, "abs");
        forms::Click(f, "OKBtn");
    });
    w.findChild<QPushButton*>("plotcurrent")->click();
    return w.VisaGraf;
}

// The items a menu shows, "-" for a separator, a submenu as its title
// followed by its items in brackets.
std::string Shown(const QMenu& menu) {
    std::string items;
    for (const QAction* a : menu.actions()) {
        if (!a->isVisible())
            continue;
        if (!items.empty())
            items += " | ";
        items += a->isSeparator() ? std::string("-") : a->text().toStdString();
        if (a->menu())
            items += " [" + Shown(*a->menu()) + "]";
    }
    return items;
}

QAction* Item(TVisaGraf& g, const char* name) {
    return g.findChild<QAction*>(name);
}

} // namespace

TEST(SolverPlotWindowMenus, AResultPageOpensTheSolversPlotWindow) {
    OwnStore store;
    const std::string file = (store.dir / "a.current.dat").string();
    std::ofstream(file, std::ios::binary) << kCurrents;
    quill::SolverSettings settings;
    TMain w(settings);
    TVisaGraf* plot = PlotCurrent(w, file);
    ASSERT_NE(plot, nullptr);
    TVisaGraf& g = *plot;
    EXPECT_EQ(g.windowTitle(), "Plot");
    ASSERT_EQ(g.Chart1->SeriesCount(), 1);
    // The solver's chart keeps the chart pack's red first curve.
    EXPECT_EQ(g.Chart1->SeriesAt(0)->color, QColor(255, 0, 0));

    const std::pair<const char*, const char*> menus[] = {
        {"File", "Save plot in file... | Save curve data in file... | "
                 "Import curve data from file... | - | Print... | - | Close"},
        {"Edit", "Copy to clipboard as metafile | Copy to clipboard as bitmap | - | Stay on top"},
        {"Axis", "X-axis... | Y-axis... | - | Autoscale"},
        {"Curves", "Line style... | - | Delete curves... | Delete all curves"},
        {"Analysis", "Fourier transform (FFT)... | Inverse Fourier transform (IFFT)... | "
                     "Evaluate expression... | Moving average... | - | Compute norms"},
        {"Text", "Font [X-axis title... | X-axis labels... | - | Y-axis title... | "
                 "Y-axis labels... | - | Title... | Legend...] | Title | Legend"},
        {"Marker", "Screen reader | Data reader"},
    };
    std::vector<std::string> titles;
    for (QAction* a : g.MainMenu1->actions())
        if (a->isVisible())
            titles.push_back(a->text().toStdString());
    ASSERT_EQ(titles.size(), std::size(menus)) << "no help menu";
    for (size_t i = 0; i < std::size(menus); ++i) {
        QMenu* menu = g.MainMenu1->actions()[qsizetype(i)]->menu();
        ASSERT_NE(menu, nullptr) << menus[i].first;
        EXPECT_EQ(titles[i], menus[i].first);
        // Each menu updates its items as it opens.
        emit menu->aboutToShow();
        EXPECT_EQ(Shown(*menu), menus[i].second) << menus[i].first;
    }
    for (QAction* a : g.findChildren<QAction*>())
        EXPECT_TRUE(a->shortcut().isEmpty()) << a->objectName().toStdString();
    g.close();
}

TEST(SolverPlotWindowMenus, StayOnTopIsKeptFromOneRunToTheNext) {
    OwnStore store;
    const std::string file = (store.dir / "a.current.dat").string();
    std::ofstream(file, std::ios::binary) << kCurrents;
    // Nothing stored: the window opens as a normal one; each run's choice is
    // what the next run opens with.
    bool expected = false;
    for (int run = 0; run < 3; ++run) {
        quill::SolverSettings settings;
        TMain w(settings);
        TVisaGraf* plot = PlotCurrent(w, file);
        ASSERT_NE(plot, nullptr);
        TVisaGraf& g = *plot;
        EXPECT_EQ(g.StayOnTop(), expected) << run;
        EXPECT_EQ(g.windowFlags().testFlag(Qt::WindowStaysOnTopHint), expected) << run;
        QAction* onTop = Item(g, "Stayontop1");
        ASSERT_NE(onTop, nullptr);
        onTop->trigger();
        expected = !expected;
        EXPECT_EQ(onTop->isChecked(), expected);
        EXPECT_EQ(g.windowFlags().testFlag(Qt::WindowStaysOnTopHint), expected);
        EXPECT_TRUE(w.close());
    }
}
