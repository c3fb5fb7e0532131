/*
 * Builds a dialog that examines a column data file, writes a resampled copy of it and plots files
 * of that kind. A change of the file name runs AnalyzeBtnClick, which renews analysis_ and the
 * figures on show. The handlers that take the range, create the file or plot the original run it
 * again first, so they work from the file as it is now, and stop if analysis_.ok is not set. Both
 * plot buttons share one plot window, made at the first plot and deleted when the dialog closes.
 */
#include "solver/shell/Interpolate.h"

#include "common/NumEdit.h"
#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "results/common/PlotTextFiles.h"
#include "results/forms/VisaGraf.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/chart/Chart.h"

using forms::Tr;

namespace {

// Descriptions and patterns alternate, with a bar between them. Both open dialogs use this list;
// the save dialog has its own, without the csv entry.
constexpr const char* kColumnFileFilter =
    "Data file (*.dat)|*.dat|Text file (*.txt)|*.txt|Oscilloscope file (*.csv)|*.csv|Any file "
    "(*.*)|*.*";

// With no widget given, the cast yields null and only the box is shown. Otherwise a line edit gets
// its text selected, so that typing replaces the bad value once the focus is back.
void InterpolationMessage(const forms::Text& text, QWidget* select = nullptr) {
    if (auto* edit = qobject_cast<QLineEdit*>(select))
        edit->selectAll();
    forms::MessageBox(text, Tr("Error", "Fel"), forms::Icon::Error);
    // The focus is moved after the box, as a box takes the focus while it is open.
    if (select)
        select->setFocus();
}

// Formats the value in its shortest form, parses that text again and prints the result with the
// decimal sign of the current locale. Under a Swedish locale 0.5 is thus shown as "0,5".
QString ShortestText(double v) {
    return forms::Q(base::FloatToStr(*base::ParseDouble(base::FormatShortest(v)),
                                     QLocale().decimalPoint().at(0).toLatin1()));
}

} // namespace

TInterpolate::TInterpolate(const quill::SolverSettings& settings, QWidget* parent)
    : Form(parent), settings_(settings) {
    setObjectName("Interpolate");
    SetCaption(Tr("Interpolate data file", "Interpolera datafil"));
    OrgFileNameEdit = forms::Make<QLineEdit>(this, "OrgFileNameEdit");
    // Room for about 50 average characters in the dialog's own font, so the width follows the font
    // size.
    OrgFileNameEdit->setMinimumWidth(fontMetrics().averageCharWidth() * 50);
    BrowseBtn = forms::Make<QPushButton>(this, "BrowseBtn", Tr("Browse...", "Bläddra..."));
    AnalyzeBtn =
        forms::Make<QPushButton>(this, "AnalyzeBtn", Tr("Analyze file", "Analysera filen"));
    PlotOrgFileBtn =
        forms::Make<QPushButton>(this, "PlotOrgFileBtn", Tr("Plot file", "Rita filen"));
    xstartlabel = forms::Make<QLabel>(this, "xstartlabel", "-");
    xstoplabel = forms::Make<QLabel>(this, "xstoplabel", "-");
    norowslabel = forms::Make<QLabel>(this, "norowslabel", "-");
    nocolslabel = forms::Make<QLabel>(this, "nocolslabel", "-");
    nocomlineslabel = forms::Make<QLabel>(this, "nocomlineslabel", "-");
    StartXEdit = forms::Make<TNumEdit>(this, "StartXEdit");
    StopXEdit = forms::Make<TNumEdit>(this, "StopXEdit");
    NoPointsEdit = forms::Make<TNumEdit>(this, "NoPointsEdit");
    // The fields start out empty. SetOrgXvaluesBtnClick can fill the first two, but the number of
    // points must be typed.
    for (TNumEdit* f : {StartXEdit, StopXEdit, NoPointsEdit}) {
        f->SetFormatEngineering(false);
        f->clear();
    }
    SetOrgXvaluesBtn = forms::Make<QPushButton>(
        this, "SetOrgXvaluesBtn",
        Tr("Take  X values from original data file", "Ta X-värden från originalfilen"));
    CreateFileBtn =
        forms::Make<QPushButton>(this, "CreateFileBtn", Tr("Create file...", "Skapa fil..."));
    PlotFileBtn = forms::Make<QPushButton>(this, "PlotFileBtn", Tr("Plot file", "Rita fil"));
    CloseBtn = forms::Make<QPushButton>(this, "CloseBtn", Tr("Close", "Stäng"));
    SetCancelButton(CloseBtn);
    StatusLabel = forms::Make<QLabel>(this, "StatusLabel");
    // A hidden label takes no room in the layout; Status shows it while there is a text.
    StatusLabel->setVisible(false);

    auto* v = new QVBoxLayout(this);
    // Compact enough for a small screen at twice the scale: the analysis
    // values and the X range two to a row.
    auto* about = new QLabel(
        Tr("This utility is used for creating more (or less) number of points in data files by "
           "linear interpolation.",
           "Verktyget skapar fler (eller färre) punkter i datafiler genom linjär interpolation.") +
            " " +
            Tr("The original file should contain at least two columns of data (x, y1, ...yN).",
               "Originalfilen ska ha minst två datakolumner (x, y1, ...yN)."),
        this);
    about->setWordWrap(true);
    v->addWidget(about);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(OrgFileNameEdit, 1);
    fileRow->addWidget(BrowseBtn);
    v->addLayout(fileRow);
    auto* analysis = new QGridLayout;
    // Puts a caption and its value side by side, with two grid columns to each pair: col 0 uses
    // columns 0 and 1, col 1 uses columns 2 and 3.
    const auto pair = [&](int row, int col, const forms::Text& caption, QLabel* value) {
        analysis->addWidget(new QLabel(caption, this), row, 2 * col);
        analysis->addWidget(value, row, 2 * col + 1);
    };
    pair(0, 0, Tr("X-start:", "X-start:"), xstartlabel);
    pair(0, 1, Tr("X-stop:", "X-stopp:"), xstoplabel);
    pair(1, 0, Tr("Number of rows:", "Antal rader:"), norowslabel);
    pair(1, 1, Tr("Number of columns:", "Antal kolumner:"), nocolslabel);
    pair(2, 0, Tr("Number of comment lines:", "Antal kommentarrader:"), nocomlineslabel);
    // Spare width goes to the value columns 1 and 3, so the captions keep their natural width.
    analysis->setColumnStretch(1, 1);
    analysis->setColumnStretch(3, 1);
    auto* analysisButtons = new QHBoxLayout;
    analysisButtons->addWidget(AnalyzeBtn);
    analysisButtons->addWidget(PlotOrgFileBtn);
    // Fills the right half of the third row, columns 2 and 3, which the single pair in that row
    // leaves free.
    analysis->addLayout(analysisButtons, 2, 2, 1, 2, Qt::AlignRight);
    v->addLayout(analysis);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(Tr("Start value for X", "Startvärde för X"), this), 0, 0);
    fields->addWidget(StartXEdit, 0, 1);
    fields->addWidget(new QLabel(Tr("Stop value for X", "Stoppvärde för X"), this), 0, 2);
    fields->addWidget(StopXEdit, 0, 3);
    fields->addWidget(new QLabel(Tr("Number of points (rows)", "Antal punkter (rader)"), this), 1,
                      0);
    fields->addWidget(NoPointsEdit, 1, 1);
    v->addLayout(fields);
    v->addWidget(SetOrgXvaluesBtn);
    v->addWidget(StatusLabel);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CreateFileBtn);
    buttons->addWidget(PlotFileBtn);
    buttons->addStretch(1);
    buttons->addWidget(CloseBtn);
    v->addLayout(buttons);

    // The signals are connected last, when every control the handlers touch exists and the fields
    // have been cleared.
    connect(BrowseBtn, &QPushButton::clicked, this, [this] { BrowseBtnClick(); });
    connect(AnalyzeBtn, &QPushButton::clicked, this, [this] { AnalyzeBtnClick(); });
    // Runs for typed text and for a name set by BrowseBtnClick alike, so the figures on show
    // belong to the name in the edit.
    connect(OrgFileNameEdit, &QLineEdit::textChanged, this, [this] { AnalyzeBtnClick(); });
    connect(PlotOrgFileBtn, &QPushButton::clicked, this, [this] { PlotOrgFileBtnClick(); });
    connect(SetOrgXvaluesBtn, &QPushButton::clicked, this, [this] { SetOrgXvaluesBtnClick(); });
    connect(CreateFileBtn, &QPushButton::clicked, this, [this] { CreateFileBtnClick(); });
    connect(PlotFileBtn, &QPushButton::clicked, this, [this] { PlotFileBtnClick(); });
    // Shown without waiting: a result alone would not close it.
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// An empty text hides the label again. Callers set a text before a long step and clear it
// afterwards.
void TInterpolate::Status(const forms::Text& text) {
    StatusLabel->setText(text);
    StatusLabel->setVisible(!text.q().isEmpty());
    // The work that follows blocks the event loop, so the label must be painted now or the text
    // would not be seen.
    QApplication::processEvents();
}

// Leaves the edit as it is on cancel. There is no call to the analysis here: setText emits
// textChanged when the text differs, and that starts it.
void TInterpolate::BrowseBtnClick() {
    const QString current = OrgFileNameEdit->text();
    const auto choice =
        forms::OpenFile({.caption = Tr("Select data file...", "Välj datafil..."),
                         .filter = kColumnFileFilter,
                         .folder = QDir::currentPath(),
                         .fileName = QFileInfo::exists(current) ? current : QString()});
    if (choice)
        OrgFileNameEdit->setText(choice->path());
}

void TInterpolate::AnalyzeBtnClick() {
    analysis_ = {};
    for (QLabel* l : {xstartlabel, xstoplabel, norowslabel, nocolslabel, nocomlineslabel})
        l->setText("-");
    const QString file = OrgFileNameEdit->text();
    // Empty names, missing files and folders end here without a message, because this also runs at
    // each change while a path is being typed.
    if (!QFileInfo(file).isFile())
        return;
    Status(Tr("Analyzing file...", "Analyserar filen..."));
    const postfield::ColumnAnalysis a = postfield::AnalyseColumnFile(forms::S(file));
    Status({});
    // A file that cannot be analysed is passed over silently too; CreateFileBtnClick is the one
    // that reports it.
    if (!a.ok)
        return;
    analysis_ = a;
    xstartlabel->setText(ShortestText(a.xFirst));
    xstoplabel->setText(ShortestText(a.xLast));
    norowslabel->setText(QString::number(a.rows));
    nocolslabel->setText(QString::number(a.columns));
    nocomlineslabel->setText(QString::number(a.comments));
}

// Copies the x range of the original file into the start and stop fields. Both keep their texts if
// the analysis fails, and the number of points is not touched.
void TInterpolate::SetOrgXvaluesBtnClick() {
    AnalyzeBtnClick();
    if (!analysis_.ok)
        return;
    // The shortest texts that read back exactly: the range then passes its check.
    StartXEdit->setText(ShortestText(analysis_.xFirst));
    StopXEdit->setText(ShortestText(analysis_.xLast));
}

// Works in stages: a fresh analysis, the three fields, the range check, the choice of output file,
// then read, interpolate and write. Each refusal ends the run before the save dialog opens, so
// nothing is written from bad input.
void TInterpolate::CreateFileBtnClick() {
    AnalyzeBtnClick();
    if (!analysis_.ok)
        return InterpolationMessage(Tr("A valid original data file is not specified!",
                                       "Ingen giltig originalfil angiven!"));
    const double start = StartXEdit->GetFloatValue();
    // ErrorFlag tells about the conversion just made, so it is tested before the next field is
    // read.
    if (StartXEdit->ErrorFlag)
        return InterpolationMessage(Tr("Not a valid float value!", "Inget giltigt flyttal!"),
                                    StartXEdit);
    const double stop = StopXEdit->GetFloatValue();
    if (StopXEdit->ErrorFlag)
        return InterpolationMessage(Tr("Not a valid float value!", "Inget giltigt flyttal!"),
                                    StopXEdit);
    const int points = NoPointsEdit->GetIntValue();
    if (NoPointsEdit->ErrorFlag)
        return InterpolationMessage(Tr("Not a valid integer value!", "Inget giltigt heltal!"),
                                    NoPointsEdit);
    // The range may be entered either way round. With start 10 and stop 2 the check is given 2 and
    // 10, while InterpolatedText further down still gets 10 and 2 in the order entered.
    const std::string refusal = postfield::CheckInterpolationRange(analysis_, std::min(start, stop),
                                                                   std::max(start, stop), points);
    if (!refusal.empty()) {
        // The field to focus is picked from the first word of the refusal: "Start" or "Stop" at
        // position 0 selects that field, and all other messages go to the number of points. A
        // change to the wording in CheckInterpolationRange must therefore be matched here.
        QWidget* focus = refusal.find("Start") == 0  ? static_cast<QWidget*>(StartXEdit)
                         : refusal.find("Stop") == 0 ? static_cast<QWidget*>(StopXEdit)
                                                     : static_cast<QWidget*>(NoPointsEdit);
        return InterpolationMessage(forms::Q(refusal), focus);
    }
    const auto choice = forms::SaveFile(
        {.caption = Tr("Save data file as...", "Spara datafil som..."),
         .filter = "Data file (*.dat)|*.dat|Text file (*.txt)|*.txt|Any file (*.*)|*.*",
         .folder = QDir::currentPath(),
         .defaultExt = "*.dat"});
    // A cancelled save dialog ends the run without a message and without a file.
    if (!choice)
        return;
    Status(Tr("Interpolating...", "Interpolerar..."));
    const QString input = OrgFileNameEdit->text();
    std::string contents, error;
    // Collects the failure of either step; still empty at the end, it means the file was written.
    std::string why;
    // The source is read whole into memory before the output is written, so the chosen output may
    // be the source file itself.
    if (!base::ReadFile(forms::S(input), contents, error, base::FileKind::Data))
        why = "Cannot read \"" + forms::S(input) + "\": " + error;
    else {
        // Whether the contents are treated as csv depends on the name of the source file, not on
        // that of the output. The precision comes from the solver settings.
        const std::string text =
            postfield::InterpolatedText(contents, results::IsCsvName(forms::S(input)), analysis_,
                                        start, stop, points, settings_.FilePrecision);
        const std::string reason = base::WriteFileAtomic(forms::S(choice->path()), text);
        // WriteFileAtomic returns an empty text on success and the reason otherwise.
        if (!reason.empty())
            why = "Cannot write \"" + forms::S(choice->path()) + "\": " + reason;
    }
    // Cleared before a possible error box, so that "Interpolating..." does not stand behind it.
    Status({});
    if (!why.empty())
        InterpolationMessage(forms::Q(why));
}

// Adds one curve for each y column, with column 1 as x. With columns = 3 the loop adds 2 against 1
// and 3 against 1; with a single column it adds none. Earlier curves stay, so several files can be
// compared in one window, while the title names the latest file.
void TInterpolate::PlotColumns(const QString& file, int columns) {
    if (!PlotWindow) {
        PlotWindow = new TVisaGraf(this);
        PlotWindow->SetStayOnTop(true);
        // Done only when the window is made: a later call must not remove the curves already
        // plotted.
        PlotWindow->Chart1->RemoveAllSeries();
        PlotWindow->Chart1->BottomAxis().title = "X-value";
        PlotWindow->Chart1->LeftAxis().title = "Y-value";
    }
    // Only lines that are no numbers are passed over, wherever they stand.
    for (int k = 2; k <= columns; ++k)
        PlotWindow->AddCurveFromFile(1, k, 0, file);
    PlotWindow->setWindowTitle(file);
    PlotWindow->show();
    // Scaled after the loop, so that the new curves are taken into account.
    PlotWindow->AutoScale();
}

// Analyses again first, since the number of columns found decides how many curves are drawn.
void TInterpolate::PlotOrgFileBtnClick() {
    AnalyzeBtnClick();
    if (analysis_.ok)
        PlotColumns(OrgFileNameEdit->text(), analysis_.columns);
}

// Plots a file of the user's choice, for instance one just created. The analysis is kept in a
// local, so analysis_ and the figures shown for the original file stay as they are.
void TInterpolate::PlotFileBtnClick() {
    const auto choice =
        forms::OpenFile({.caption = Tr("Select file to plot...", "Välj fil att rita..."),
                         .filter = kColumnFileFilter,
                         .folder = QDir::currentPath()});
    if (!choice || !QFileInfo(choice->path()).isFile())
        return;
    Status(Tr("Analyzing file...", "Analyserar filen..."));
    const postfield::ColumnAnalysis a = postfield::AnalyseColumnFile(forms::S(choice->path()));
    Status({});
    if (a.ok)
        PlotColumns(choice->path(), a.columns);
}

// Deletes the plot window with its curves. The pointer must be set back to null, because
// PlotColumns takes a null pointer as the sign to make a new window.
void TInterpolate::FormClose() {
    if (PlotWindow) {
        PlotWindow->close();
        delete PlotWindow;
        PlotWindow = nullptr;
    }
}
