#pragma once
// The three result pages' loads, lists and plots, and the small dialogs they
// ask their choices in. The numbers come from the Qt-free result library;
// these classes only show them and forward the choices.
#include "platform/forms/Form.h"
#include "solver/results/ResultPages.h"

#include <QObject>

#include <array>
#include <functional>
#include <map>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;
class TPlot2D;
class TVisaGraf;
class TVisaPolar;

// "Reading...": the bar and "Abort" while a result file loads. Shown
// application-modal, so only "Abort" answers meanwhile.
class TReadProgress : public forms::Form {
    Q_OBJECT

public:
    explicit TReadProgress(QWidget* parent = nullptr);
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* AbortBtn = nullptr;
    bool Aborted = false;
    // Shows the box while `load` runs on a thread of its own, handing it a
    // progress hook that the bar follows every 20 ms and that asks it to
    // stop after "Abort" (the outcome is then Aborted, unless it was done).
    solres::LoadOutcome
    Run(const std::function<solres::LoadOutcome(const solres::Progress& progress)>& load);
};

// A choice dialog of drop-down lists, radio groups and check boxes, each
// named as its page expects, above OK and Cancel.
class TChoiceDialog : public forms::Form {
    Q_OBJECT

public:
    TChoiceDialog(const char* name, const forms::Text& caption, QWidget* parent = nullptr);
    QComboBox* AddList(const char* name, const forms::Text& label);
    // Radio buttons of one group; the first is checked.
    QButtonGroup* AddRadios(const forms::Text& title,
                            const std::vector<std::pair<const char*, forms::Text>>& buttons);
    QCheckBox* AddCheck(const char* name, const forms::Text& text);
    void Finish();
    // Checked button's index in its group.
    static int Checked(const QButtonGroup* group);
    std::map<std::string, QComboBox*> Lists;
    std::function<bool()> AcceptCheck; // false keeps the dialog open

private:
    class QVBoxLayout* body_ = nullptr;
};

// The pages' choice dialogs by name ("PlotSelection", "PlotRadSelection",
// "PlotRadFreqSelection", "PlotNearFreqSelection", "PlotNearSelection",
// "PlotNearSelection2D").
TChoiceDialog* MakeResultDialog(std::string_view name, QWidget* parent = nullptr);

// One more curve in the plot window: a hidden window drops its curves first.
// `leftTitle` names the quantity and its unit (empty: no title).
void PlotCurve(TVisaGraf& window, const solres::Curve& curve, const char* chartTitle,
               const char* bottomTitle, const QString& leftTitle = {});

// "Plot S-parameters": any entry of an S-parameter file against frequency.
class TPlotSparam : public forms::Form {
    Q_OBJECT

public:
    TPlotSparam(std::function<TVisaGraf&()> plotWindow, QWidget* parent = nullptr);
    std::string FileName;
    class QLabel* status = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QButtonGroup* Parts = nullptr; // abs, arg, repart, impart
    QCheckBox* db = nullptr;
    QPushButton* LoadBtn = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

    // Reads the header and port count; false leaves nothing to choose.
    bool LoadSparamFile(const std::string& name);
    void SetFileLoaded(bool loaded);
    // Selects the first entry and abs, then loads FileName (no message).
    void Prepare();
    void LoadBtnClick();
    void Button1Click();

private:
    std::function<TVisaGraf&()> plotWindow_;
};

class TResultViewers : public QObject {
    Q_OBJECT

public:
    // `root` holds the pages' controls by name; `plotWindow` makes or gives
    // the solver's plot window.
    TResultViewers(QWidget* root, std::function<TVisaGraf&()> plotWindow);

    TReadProgress* ReadProgress = nullptr;
    TChoiceDialog* PlotSelection = nullptr;
    TChoiceDialog* PlotRadSelection = nullptr;
    TChoiceDialog* PlotRadFreqSelection = nullptr;
    TChoiceDialog* PlotNearFreqSelection = nullptr;
    TChoiceDialog* PlotNearSelection = nullptr;
    TChoiceDialog* PlotNearSelection2D = nullptr;
    // Make or give the polar window and the 2D map window.
    std::function<TVisaPolar&()> PolarWindow;
    std::function<TPlot2D&()> MapWindow;

    void loadcurrentfileClick();
    void listcurrentClick();
    void plotcurrentClick();
    void plotifClick();
    void loadfarfieldfileClick();
    void listfarfieldClick();
    void plotfarfieldClick();
    void plotfarfieldoffClick();
    void loadresnearfieldClick();
    void listnearClick();
    void plotnearoffreqClick();
    void plotnearofxClick();
    // The rows of the far-field block listed now.
    const engine::ResultRows& ListedFarField() const { return *pages_[1].listed; }
    void plotnear2dClick();

private:
    struct Page {
        solres::ResultKind kind;
        class QLineEdit* edit = nullptr;
        QWidget* group = nullptr;
        QTableView* grid = nullptr;
        QComboBox* freq = nullptr;
        solres::ResultData data;
        std::string loadedPath;
        // The rows the grid lists: a block of `data`, or `chosen`.
        const engine::ResultRows* listed = &kNoRows;
        engine::ResultRows chosen;
    };
    static inline const engine::ResultRows kNoRows;
    bool Load(Page& page);
    int ChosenBlock(const Page& page) const;
    std::string FreqText(const Page& page) const;
    // Lists `rows` (kept until the next list) in the page's grid, column c
    // showing field fields[c]; none with null.
    void SetRows(Page& page, const engine::ResultRows* rows,
                 std::vector<std::size_t> fields = {});
    void Plot(const solres::Curve& curve, const char* chartTitle, const char* bottomTitle,
              const QString& leftTitle = {});

    QWidget* root_;
    std::function<TVisaGraf&()> plotWindow_;
    std::array<Page, 3> pages_;
    QComboBox* wires_ = nullptr;
    QRadioButton* listE_ = nullptr;
};
