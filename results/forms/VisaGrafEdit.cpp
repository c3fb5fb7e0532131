// The plot window's side of its axis, curve-style, title and deletion dialogs.
#include "results/forms/ChartEdits.h"
#include "results/forms/VisaGraf.h"
#include "results/forms/VisaGrafAxis.h"
#include "results/forms/VisaGrafLineStyle.h"
#include "results/forms/VisaGrafSelectCol.h"
#include "results/forms/VisaGrafSelectCurve.h"
#include "results/forms/VisaGrafSelectDelete.h"
#include "results/forms/VisaGrafTitle.h"

#include "common/NumEdit.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Kit.h"
#include "results/common/ColumnFile.h"
#include "results/common/PlotTextFiles.h"
#include "results/forms/DialogParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>

using forms::Tr;

// The number is a message number, which TVisaGraf::EditAxis looks up as the caption of the dialog.
void TVisaGraf::EditXaxisClick() {
    EditAxis(chart::AxisId::Bottom, 357);
}
void TVisaGraf::EditYaxisClick() {
    EditAxis(chart::AxisId::Left, 358);
}
void TVisaGraf::EditRightYaxisClick() {
    EditAxis(chart::AxisId::Right, 846);
}

// Works on whatever chart it is given, not just that of a TVisaGraf window; the member function of
// the same name merely adds its own chart and the caption.
void chartedit::EditAxis(chart::Chart& chart, chart::AxisId id, const forms::Text& caption) {
    chart::Axis& axis = chart.GetAxis(id);
    // Comes before the limits are read, so the dialog is filled after any automatic axis has been
    // brought up to date.
    chart.UpdateAutomaticAxes();
    TVisaGrafAxis& d = VisaGrafAxis();
    d.SetCaption(caption);
    d.mint->SetText(QString::fromStdString(base::FormatG(axis.Min(), 5)));
    d.maxt->SetText(QString::fromStdString(base::FormatG(axis.Max(), 5)));
    d.stept->SetText(QString::fromStdString(base::FormatG(axis.increment, 5)));
    d.Edit5->setText(axis.format);
    d.Edit3->setText(axis.title);
    // After the numeric fields: writing them clears the automatic box.
    d.CheckBox1->setChecked(axis.logarithmic);
    d.CheckBox2->setChecked(axis.automatic);
    // The grid box goes before the minor one, because unticking it clears the minor box through
    // CheckBox3Click.
    d.CheckBox3->setChecked(axis.grid);
    d.CheckBox4->setChecked(axis.minorGrid);
    d.AxisTitleFont = axis.titleFont;
    d.AxisLabelsFont = axis.labelFont;
    // Nothing from the dialog has reached the axis yet, so a cancel needs no undoing.
    if (d.ShowModal() != forms::mrOk)
        return;
    // Both limits at once, so a range wholly outside the old one is taken;
    // fixing them clears the automatic flag, so the box is applied after.
    axis.SetMinMax(d.mint->GetFloatValue(), d.maxt->GetFloatValue());
    axis.automatic = d.CheckBox2->isChecked();
    // The numbers are read again without testing ErrorFlag, as the dialog's OK check has already
    // refused texts that do not parse.
    axis.increment = d.stept->GetFloatValue();
    axis.format = d.Edit5->text();
    axis.title = d.Edit3->text();
    axis.grid = d.CheckBox3->isChecked();
    axis.minorGrid = d.CheckBox4->isChecked();
    // The fonts are handed to the dialog in both variants, but the solver alone has buttons to
    // change them, so they are stored back just there.
    if (TVisaGraf::Solver()) {
        axis.titleFont = d.AxisTitleFont;
        axis.labelFont = d.AxisLabelsFont;
    }
    axis.logarithmic = d.CheckBox1->isChecked();
    // Follows the line above because it depends on the new scale, not on the one the axis had
    // before.
    axis.minorTickCount = axis.logarithmic ? 8 : 9;
    chart.Invalidate();
}

// Copies the curve's style into the shared dialog and back again after OK. An index without a
// series ends the call before the dialog is touched.
void chartedit::EditCurve(chart::Chart& chart, int index) {
    chart::Series* s = chart.SeriesAt(index);
    if (!s)
        return;
    TVisaGrafLineStyle& d = VisaGrafLineStyle();
    d.lwidth->setText(QString::number(s->penWidth));
    d.SetColour(s->color);
    // The style enums are used directly as list indices here and turned back by casts below, so
    // their order and that of the dialog's items must agree.
    d.ltype->setCurrentIndex(int(s->lineStyle));
    d.mtype->setCurrentIndex(int(s->markerStyle));
    d.msize->setText(QString::number(s->markerSize));
    d.mvisible->setChecked(s->markerVisible);
    d.namn->setText(s->title);
    if (d.ShowModal() != forms::mrOk)
        return;
    // toInt() gives 0 for text it cannot read; the dialog's OK check is what keeps such text from
    // getting here.
    s->penWidth = d.lwidth->text().trimmed().toInt();
    s->color = d.Colour();
    s->lineStyle = chart::LineStyle(d.ltype->currentIndex());
    s->markerStyle = chart::MarkerStyle(d.mtype->currentIndex());
    s->markerSize = d.msize->text().trimmed().toInt();
    s->markerVisible = d.mvisible->isChecked();
    s->title = d.namn->text();
    // Removal comes last: the writes above still go through `s`, which must not be used once the
    // series is gone. The delete button closes the dialog with OK, so this point is reached the
    // same way as after an edit.
    if (d.DeleteCurve)
        chart.RemoveSeries(index);
    chart.Invalidate();
}

void chartedit::EditTitle(chart::Chart& chart) {
    TVisaGrafTitle& d = VisaGrafTitle();
    // value(0) gives an empty string when the chart has no title lines, where plain indexing would
    // be out of range.
    d.Edit1->setText(chart.titleLines.value(0));
    d.TitleFont = chart.titleFont;
    if (d.ShowModal() != forms::mrOk)
        return;
    // Just the first line is edited; further title lines stay as they are.
    if (chart.titleLines.isEmpty())
        chart.titleLines.append(d.Edit1->text());
    else
        chart.titleLines[0] = d.Edit1->text();
    if (TVisaGraf::Solver())
        chart.titleFont = d.TitleFont;
    chart.Invalidate();
}

void TVisaGraf::EditAxis(chart::AxisId id, int caption) {
    chartedit::EditAxis(*Chart1, id, base::Msg(caption));
}

void TVisaGraf::EditCurveStyle(int index) {
    chartedit::EditCurve(*Chart1, index);
}

void TVisaGraf::Chart1ClickTitle() {
    // While either reader is on, a click on the title does not open the dialog.
    if (ScreenReaderOn() || DataReaderOn())
        return;
    // Cleared before the dialog opens, as EditTitle does not return until it is closed.
    bandActive_ = false;
    chartedit::EditTitle(*Chart1);
}

void TVisaGraf::Deletecurves1Click() {
    TVisaGrafSelectDelete& d = VisaGrafSelectDelete();
    // The list is shared between showings, so it is emptied first. Entries follow chart order,
    // which lets the loop below use a row number as a series index.
    d.ListBox1->clear();
    for (int i = 0; i < Chart1->SeriesCount(); ++i)
        d.ListBox1->addItem(Chart1->SeriesAt(i)->title);
    if (d.ShowModal() != forms::mrOk)
        return;
    // From the last entry down, so the positions still to go stay valid.
    for (int i = d.ListBox1->count() - 1; i >= 0; --i)
        if (d.ListBox1->item(i)->isSelected() && i < Chart1->SeriesCount())
            Chart1->RemoveSeries(i);
    // One redraw covers all the removals. With rows 1 and 3 chosen, 3 goes first and then 1; the
    // other way round, the old 3 would have moved to 2.
    Chart1->Invalidate();
}

void TVisaGraf::SaveCurveInFileClick() {
    const int count = Chart1->SeriesCount();
    if (count == 0)
        return;
    TVisaGrafSelectCurve& d = VisaGrafSelectCurve();
    d.Graf = this;
    d.CheckListBox1->clear();
    for (int i = 0; i < count; ++i) {
        auto* item = new QListWidgetItem(Chart1->SeriesAt(i)->title, d.CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    d.CheckListBox1->setCurrentRow(0);
    d.Label1->setText(QString::fromStdString(base::LoadStr(843)));
    // A lone curve is saved without asking; this starting value of index 0 stands when the dialog
    // is skipped.
    std::vector<int> chosen{0};
    if (count > 1) {
        if (d.ShowModal() != forms::mrOk)
            return;
        chosen = d.Ticked();
        // OK with nothing ticked ends quietly. It also guards chosen.front() below, which needs at
        // least one entry.
        if (chosen.empty())
            return;
    }
    // The first chosen curve suggests the file name, with path and separator characters replaced:
    // "a/b:c" becomes "a_b_c".
    QString name = Chart1->SeriesAt(chosen.front())->title;
    for (QChar c : {u':', u'<', u'>', u'/', u'\\', u'|'})
        name.replace(c, u'_');
    // The user's folder is just the starting point; once a save has succeeded, its folder is used
    // instead.
    if (curveDataFolder_.isEmpty())
        curveDataFolder_ = UserFilesFolder();
    const auto file = forms::SaveFile({
        .caption = Tr("Save curve data as...", "Spara kurvdata som..."),
        .filter = Tr("Data file (*.dat)|*.dat", "Datafil (*.dat)|*.dat"),
        .folder = curveDataFolder_,
        .fileName = name,
        .defaultExt = "*.dat",
    });
    if (!file)
        return;
    const QString error = WriteCurveData(chosen, file->path());
    if (!error.isEmpty()) {
        forms::ErrorBox(error);
        return;
    }
    // Reached after a successful write, so a cancelled or failed save does not change the
    // remembered folder.
    curveDataFolder_ = QFileInfo(file->path()).absolutePath();
}

std::string TVisaGraf::NoColumnsText() {
    return Solver() ? "File doesn't seem to contain columns of data" : base::Msg(826);
}

// Reads the file whole and checks its text before either variant's import starts, so a file
// refused there leaves the chart as it was. After that the solver goes its own way, and the main
// program decides by the number of columns.
void TVisaGraf::Importcurvedatafromfile1Click() {
    const auto file = forms::OpenFile({
        .caption = Solver() ? QStringLiteral("Import curve data...")
                            : QString(Tr("Import data...", "Importera kurvdata...")),
        .filter = Solver() ? QStringLiteral("Data file (*.dat)|*.dat|Text file (*.txt)|*.txt|"
                                            "Oscilloscope file (*.csv)|*.csv|All files (*.*)|*.*")
                           : QString(Tr("Data file (*.dat)|*.dat|Text file (*.txt)|*.txt|All "
                                        "files (*.*)|*.*",
                                        "Datafil (*.dat)|*.dat|Textfil (*.txt)|*.txt|Alla filer "
                                        "(*.*)|*.*")),
        .folder = QCoreApplication::applicationDirPath(),
        .defaultExt = "*.dat",
    });
    if (!file)
        return;
    const std::filesystem::path path = file->path().toStdString();
    std::string contents, error;
    if (!base::ReadFile(path, contents, error, base::FileKind::Data)) {
        forms::ErrorBox(QString::fromStdString(base::ReadErrorText(path.string()) + ": " + error));
        return;
    }
    // The reason and the line go with the refusal: a hand-made file is mended
    // by its maker.
    const std::optional<results::LineFault> fault =
        results::ColumnTextFaultCounted(contents, Solver() && results::IsCsvName(path));
    // The text is checked with CSV handling just when the solver opens a file with a CSV name; the
    // main program checks any name as plain columns.
    if (fault) {
        forms::ErrorBox(
            QString::fromStdString(results::ColumnFaultText(NoColumnsText(), path, *fault)));
        return;
    }
    if (Solver()) {
        SolverImport(file->path());
        return;
    }
    // One column cannot make a curve. Two are taken as column 1 against column 2 without asking,
    // and from three on the user has to choose.
    const int n = CheckColumnFile(file->path());
    if (n <= 1) {
        forms::ErrorBox(QString::fromStdString(NoColumnsText()));
    } else if (n == 2) {
        AddCurveFromFile(1, 2, file->path());
        Chart1->Invalidate();
    } else {
        TVisaGrafSelectCol& d = VisaGrafSelectCol();
        d.ColumnFileName = file->path();
        d.ColumnCount = n;
        d.Graf = this;
        // The result is not looked at: the dialog has the file, the column count and `Graf` to
        // work with, and the chart is redrawn however it closes.
        d.ShowModal();
        Chart1->Invalidate();
    }
}
