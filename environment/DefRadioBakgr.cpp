/*
 * Edits the two constants and the frequency band of a radio background level, and plots the
 * resulting curve. FormShow loads the caller's file or a fallback through ReadBackgroundFile, and
 * edits after that set BackgroundModified. Both plotting and saving go through Checked first,
 * because they dereference the four numbers without testing them. BackgroundFile is the result the
 * caller sees: it changes only when a file has been read without error or saved.
 */
#include "environment/DefRadioBakgr.h"

#include "common/NumEdit.h"
#include "environment/Forms.h"
#include "environment/envfiles/Checks.h"
#include "environment/envfiles/EnvFiles.h"
#include "environment/envfiles/Radio.h"
#include "platform/forms/Dialogs.h"
#include "platform/system/DataFiles.h"
#include "results/forms/VisaGraf.h"

#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using forms::Make;
using forms::Tr;
using namespace environment;

TDefRadioBakgr::TDefRadioBakgr(QWidget* parent) : Form(parent) {
    setObjectName("DefRadioBakgr");
    SetCaption(Tr("Properties for background", "Egenskaper för bakgrund"));
    SetHelpContext(50);
    auto* body = new QVBoxLayout;
    // The formula takes MHz while the fields below take Hz, so 10 MHz is entered as 10000000. With
    // c = 70 and d = 30 it gives 70 + (20 - 30) * 1 - 95.5 = -35.5 there, and each tenfold rise in
    // frequency adds 20 - d.
    auto* formula = Make<QLabel>(
        this, "Label1",
        Tr("Field strength is computed with the following formula from ITU-R PI.372-6.           "
           "E(dBuV/m/Hz)=c+(20-d)*log(fMHz)-95.5",
           "Fältstyrkan beräknas med följande formel som är hämtad från ITU-R PI.372-6.           "
           "E(dBuV/m/Hz)=c+(20-d)*log(fMHz)-95.5"));
    formula->setWordWrap(true);
    // Wrapped at a width of its own, so that its height is known before the form's.
    formula->setMinimumWidth(formula->fontMetrics().horizontalAdvance(QString(60, 'x')));
    formula->setMinimumHeight(formula->heightForWidth(formula->minimumWidth()));
    body->addWidget(formula);
    auto* rows = new QFormLayout;
    ct = Make<TNumEdit>(this, "ct");
    dt = Make<TNumEdit>(this, "dt");
    fmint = Make<TNumEdit>(this, "fmint");
    fmaxt = Make<TNumEdit>(this, "fmaxt");
    rows->addRow(Make<QLabel>(this, "Label2", Tr("Constant c :", "Konstant c :")), ct);
    rows->addRow(Make<QLabel>(this, "Label3", Tr("Constant d :", "Konstant d :")), dt);
    rows->addRow(
        Make<QLabel>(this, "Label4", Tr("Lowest frequency [Hz] :", "Lägsta frekvens [Hz] :")),
        fmint);
    rows->addRow(
        Make<QLabel>(this, "Label5", Tr("Highest frequency [Hz] :", "Högsta frekvens [Hz] :")),
        fmaxt);
    body->addLayout(rows);
    Memo1 = Make<QPlainTextEdit>(this, "Memo1");
    Memo1->setMaximumHeight(90);
    body->addWidget(Make<QLabel>(this, "Label6", Tr("Notes:", "Anteckningar:")));
    body->addWidget(Memo1);
    QBoxLayout* column = forms::LayOutBeside(*this, body);
    const forms::DialogButtons buttons = AddEditorButtons(*this, column);
    Button1 = buttons.Ok, Button2 = buttons.Cancel, Button3 = buttons.Help;
    Button4 = forms::AddButton(*this, column, "Button4", Tr("Show plot", "Visa kurva"));
    Button5 = forms::AddButton(*this, column, "Button5", Tr("Read file", "Läs från fil"));
    column->addStretch(1);
    connect(Button1, &QPushButton::clicked, this, &TDefRadioBakgr::Button1Click);
    connect(Button4, &QPushButton::clicked, this, &TDefRadioBakgr::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TDefRadioBakgr::Button5Click);
    // Shared by the four number fields and the notes. While filling_ is set, text put in by code
    // doesn't count as an edit.
    const auto changed = [this] {
        if (!filling_)
            BackgroundModified = true;
    };
    for (TNumEdit* f : {ct, dt, fmint, fmaxt})
        connect(f, &QLineEdit::textChanged, this, changed);
    connect(Memo1, &QPlainTextEdit::textChanged, this, changed);
}

TDefRadioBakgr& TDefRadioBakgr::Instance() {
    return environment::SingleInstance<TDefRadioBakgr>();
}

// Tries the caller's file, then Business.itu in the transmitter folder, then leaves the fields
// blank. When the fallback is read without error it also becomes BackgroundFile, so OK without
// edits hands that file to the caller.
void TDefRadioBakgr::FormShow() {
    const std::string business = Folders().PathRadiotransGen + "Business.itu";
    if (envfiles::FileOpens(BackgroundFile)) {
        ReadBackgroundFile(BackgroundFile);
    } else if (envfiles::FileOpens(business)) {
        ReadBackgroundFile(business);
    } else {
        filling_ = true;
        for (TNumEdit* f : {ct, dt, fmint, fmaxt})
            f->setText("");
        Memo1->clear();
        filling_ = false;
    }
    Button1->setFocus();
}

// Shows what could be parsed even when the file is refused, but takes over the file name and
// clears BackgroundModified only when the read went well.
void TDefRadioBakgr::ReadBackgroundFile(const std::string& file) {
    const auto text = envfiles::ReadText(file);
    const auto r =
        text ? envfiles::ParseBackground(*text) : envfiles::NumbersRead<envfiles::BackgroundData>{};
    // Same order as fields below; the loop pairs the two arrays by index.
    const double values[] = {r.data.c, r.data.d, r.data.fmin, r.data.fmax};
    TNumEdit* const fields[] = {ct, dt, fmint, fmaxt};
    filling_ = true;
    SetMemoLines(Memo1, r.data.notes);
    // Fields beyond the parsed count are blanked so that no number of an earlier file remains:
    // with a count of 2, c and d are filled and both frequencies emptied.
    for (int i = 0; i < 4; ++i)
        fields[i]->setText(i < r.count ? FieldText(values[i]) : QString());
    filling_ = false;
    if (!r.ok) {
        RefuseRead(35, file, r.line);
        return;
    }
    BackgroundFile = file;
    BackgroundModified = false;
}

// True means that the four numbers can be dereferenced, which Button4Click and Button1Click rely
// on. On failure the user gets the message here, so callers need only stop.
bool TDefRadioBakgr::Checked() {
    TNumEdit* const fields[] = {ct, dt, fmint, fmaxt};
    const envfiles::CheckResult r =
        envfiles::CheckBackground({Number(ct), Number(dt), Number(fmint), Number(fmaxt)});
    // r.focus is an index into fields, so that array has to keep the order of the numbers passed
    // to CheckBackground. A negative index means that no single field is to blame.
    if (!r)
        Refuse(r.message, r.focus >= 0 ? fields[r.focus] : nullptr);
    return bool(r);
}

void TDefRadioBakgr::Button4Click() {
    // Done before the check, so that it can't take the focus away from a field that Checked passes
    // to Refuse.
    Button1->setFocus();
    if (!Checked())
        return;
    // The window and its fixed settings are made once. Later presses reuse it and add a curve, so
    // curves for different constants lie in the same chart.
    if (!BackgroundPlot) {
        BackgroundPlot = new TVisaGraf(this);
        // Beside the dialog, not over it.
        BackgroundPlot->move(frameGeometry().topRight() + QPoint(8, 0));
        chart::Chart& c = *BackgroundPlot->Chart1;
        c.RemoveAllSeries();
        c.titleLines = {forms::Str(419)};
        c.titleVisible = true;
        c.BottomAxis().title = forms::Str(544);
        c.LeftAxis().title = forms::Str(359);
        c.LeftAxis().logarithmic = false;
        c.LeftAxis().minorTickCount = 9;
    }
    chart::Chart& c = *BackgroundPlot->Chart1;
    c.BottomAxis().logarithmic = true;
    c.BottomAxis().minorTickCount = 8;
    // The count is taken before the series is added, so the names run Bakgr 1, Bakgr 2 and so on;
    // the chart was emptied when the window was made.
    chart::Series* s = c.AddSeries(forms::Q("Bakgr " + std::to_string(c.SeriesCount() + 1)));
    for (const auto& [f, level] :
         envfiles::BackgroundCurve(*Number(ct), *Number(dt), *Number(fmint), *Number(fmaxt)))
        s->AddXY(f, level);
    BackgroundPlot->show();
    // Scaling comes after the points are added, so that the new curve is included in the axis
    // ranges.
    BackgroundPlot->AutoScale();
}

void TDefRadioBakgr::Button1Click() {
    // The check comes before the test for changes, so even untouched values must pass before OK
    // can close the dialog.
    if (!Checked()) {
        SetModalResult(forms::mrNone);
        return;
    }
    if (!BackgroundModified)
        return;
    const envfiles::BackgroundData d{MemoLines(Memo1), *Number(ct), *Number(dt), *Number(fmint),
                                     *Number(fmaxt)};
    // The text is built from d, which was filled before the dialog opened; the callback holds it
    // by reference, so it must be called before this method returns.
    const auto name = SaveWithDialog(
        *this, Tr("Save changes in background file", "Spara ändringar i bakgrundsfil"),
        Tr("Background level radio (*.itu)|*.itu", "Bakgrundsnivå radio (*.itu)|*.itu"),
        Folders().PathRadiotransGen, BackgroundFile, ".itu",
        [&d] { return envfiles::BackgroundText(d); });
    // Without a saved file, BackgroundFile stays and the values still count as modified.
    if (!name)
        return;
    BackgroundFile = *name;
    BackgroundModified = false;
}

void TDefRadioBakgr::Button5Click() {
    LibraryChoice c{Folders().PathRadiotransGen, "*.itu", BackgroundFile,
                    Defaults().DefaultRadioBackgroundFile};
    if (ChooseLibraryFile && ChooseLibraryFile(c) && envfiles::FileOpens(c.fileName)) {
        // ReadBackgroundFile sets BackgroundFile itself and reports no result, so the default
        // below is stored even when the file was refused.
        ReadBackgroundFile(c.fileName);
        Defaults().DefaultRadioBackgroundFile = c.defaultFile;
    }
    Button1->setFocus();
}

// The result of the dialog isn't looked at: the plot window goes after Cancel as well as after OK.
void TDefRadioBakgr::FormClose() {
    ClosePlotWindow(BackgroundPlot);
}
