/*
 * Lets the user define computation frequencies in one of several forms, checks the definition and
 * writes it as a text file. The sweep view and the band table view share one dialog, and what is
 * visible or checked is the only record of which form is in use, so OK reads the controls' state
 * to choose the text to build. A failed check shows a message and sets the modal result back to
 * none, which keeps the dialog open. The text is complete before a file name is asked for or a
 * file is touched.
 */
#include "analysis/run/SetFreq.h"

#include "common/NumEdit.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"
#include "platform/system/WorkingFolders.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

using forms::Tr;

namespace {

using forms::Str;

// The grid has one row more than this: row 0 holds the headings and rows 1 to 50 hold the bands.
constexpr int kBandRows = 50;

// A table cell as a plain number; "," is taken as the decimal mark too.
std::optional<double> CellNumber(const QTableWidgetItem* cell) {
    // A grid cell that was never filled has no item at all, so null means an empty cell here.
    if (!cell)
        return std::nullopt;
    std::string t = cell->text().trimmed().toStdString();
    // A comma is never a thousands separator: "1,5" becomes 1.5, and "1,000" becomes 1.000, which
    // is one.
    std::replace(t.begin(), t.end(), ',', '.');
    return base::ParseDouble(t);
}

QString G(double v) {
    return QString::fromStdString(base::FormatG(v, 6));
}

} // namespace

// Builds the controls of both views at once; the views differ only in what is shown. The
// connections are made after the starting values are set, and the last calls bring the visible
// controls in line with the checked sweep type.
TSetFreq::TSetFreq(QWidget* parent) : TOKRightDlg(parent) {
    setObjectName("SetFreq");
    SetCaption(Tr("Define frequencies for computation", "Definiera beräkningsfrekvenser"));
    SetHelpContext(10);
    // No frame around the controls here.
    Bevel1->setFrameStyle(QFrame::NoFrame);
    Panel->setContentsMargins(0, 0, 0, 0);

    Label6 = forms::Make<QLabel>(this, "Label6",
                                 Tr("Enter frequencies in Hz", "Skriv in frekvenser i Hz"));
    RadioGroup1 = forms::Make<QGroupBox>(this, "RadioGroup1", Tr("Type", "Typ"));
    auto* radios = new QVBoxLayout(RadioGroup1);
    linsweep =
        forms::Make<QRadioButton>(RadioGroup1, "linsweep", Tr("Linear swep", "Linjärt svep"));
    logsweep = forms::Make<QRadioButton>(RadioGroup1, "logsweep",
                                         Tr("Logarithmic swep", "Logaritmiskt svep"));
    listsweep = forms::Make<QRadioButton>(RadioGroup1, "listsweep", Tr("From list", "Från lista"));
    auto* group = new QButtonGroup(this);
    for (QRadioButton* r : {linsweep, logsweep, listsweep}) {
        group->addButton(r);
        radios->addWidget(r);
    }
    // Checking a button from code does not emit clicked, so logsweepClick does not run here. The
    // group box is therefore created with the logarithmic title already in place.
    logsweep->setChecked(true);

    GroupBox1 =
        forms::Make<QGroupBox>(this, "GroupBox1", Tr("Logarithmic swep", "Logaritmiskt svep"));
    auto* fields = new QGridLayout(GroupBox1);
    // Row by row the grid holds the label in column 0, the number in column 1 and the unit in
    // column 2; the empty column 3 takes the spare width.
    const auto field = [this, fields](const char* name, const char* text, int row) {
        auto* e = forms::Make<TNumEdit>(GroupBox1, name);
        e->SetText(text);
        fields->addWidget(e, row, 1);
        return e;
    };
    startf = field("startf", "1e6", 0);
    stopf = field("stopf", "1e9", 1);
    antalf = field("antalf", "100", 2);
    // This field is a count and not a frequency, so it is not written in engineering form.
    antalf->SetFormatEngineering(false);
    const auto label = [this, fields](const char* name, const QString& text, int row, int column) {
        auto* l = forms::Make<QLabel>(GroupBox1, name, text);
        fields->addWidget(l, row, column);
        return l;
    };
    Label1 = label("Label1", Tr("Start:", "Start:"), 0, 0);
    Label2 = label("Label2", Tr("Stop:", "Stopp:"), 1, 0);
    Label3 = label("Label3", Tr("No. freq.:", "Antal:"), 2, 0);
    Label1->setBuddy(startf);
    Label2->setBuddy(stopf);
    Label3->setBuddy(antalf);
    Label4 = label("Label4", "Hz", 0, 2);
    Label5 = label("Label5", "Hz", 1, 2);
    fields->setColumnStretch(3, 1);

    Memo1 = forms::Make<QPlainTextEdit>(this, "Memo1");
    Button1 = forms::Make<QPushButton>(this, "Button1", Tr("Delete list", "Radera lista"));
    Button2 = forms::Make<QPushButton>(this, "Button2", Tr("Read file", "Läs från fil"));
    Button3 = forms::Make<QPushButton>(this, "Button3", Tr("Save in file", "Spara i fil"));
    auto* listButtons = new QHBoxLayout;
    for (QPushButton* b : {Button1, Button2, Button3})
        listButtons->addWidget(b);

    StringGrid1 = new QTableWidget(kBandRows + 1, 4, this);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setDefaultSectionSize(99);
    StringGrid1->setMinimumSize(420, 262);
    Panel->addWidget(Label6);
    Panel->addWidget(RadioGroup1);
    Panel->addWidget(GroupBox1, 1);
    Panel->addWidget(Memo1, 1);
    Panel->addLayout(listButtons);
    Panel->addWidget(StringGrid1, 1);

    HelpBtn = forms::Make<QPushButton>(this, "HelpBtn", Tr("&Help", "&Hjälp"));
    Bandbredd = forms::Make<QPushButton>(this, "Bandbredd", Tr("Bandwidth", "Bandbredd"));
    RaderaTabell =
        forms::Make<QPushButton>(this, "RaderaTabell", Tr("Delete table", "Radera tabell"));
    // The rising index keeps the buttons in the order listed; inserting each at the same index
    // would reverse them.
    for (int k = 2; QPushButton * b : {HelpBtn, Bandbredd, RaderaTabell})
        Buttons->insertWidget(k++, b);
    // The band table is not offered: its button stays hidden.
    Bandbredd->hide();

    connect(linsweep, &QRadioButton::clicked, this, &TSetFreq::linsweepClick);
    connect(logsweep, &QRadioButton::clicked, this, &TSetFreq::logsweepClick);
    connect(listsweep, &QRadioButton::clicked, this, &TSetFreq::listsweepClick);
    connect(Button1, &QPushButton::clicked, this, &TSetFreq::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TSetFreq::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TSetFreq::Button3Click);
    connect(Bandbredd, &QPushButton::clicked, this, &TSetFreq::BandbreddClick);
    connect(RaderaTabell, &QPushButton::clicked, this, &TSetFreq::RaderaTabellClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TSetFreq::HelpBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &TSetFreq::OKBtnClick);
    SweepFields(true);
    ShowSweepView();
}

// The sweep fields and the list controls exclude each other, so one flag drives both groups in
// opposite directions.
void TSetFreq::SweepFields(bool visible) {
    GroupBox1->setVisible(visible);
    for (QWidget* w : std::initializer_list<QWidget*>{Memo1, Button1, Button2, Button3})
        w->setVisible(!visible);
}

// Both sweep types use the same three number fields. Only the title changes, and the values typed
// so far stay when the user switches type.
void TSetFreq::linsweepClick() {
    SweepFields(true);
    GroupBox1->setTitle(Str(299));
}

void TSetFreq::logsweepClick() {
    SweepFields(true);
    GroupBox1->setTitle(Str(323));
}

void TSetFreq::listsweepClick() {
    SweepFields(false);
}

// Goes back to the controls of the checked type, so a list chosen before a visit to the table is
// shown again. The size is adjusted last, when the set of visible controls is settled.
void TSetFreq::ShowSweepView() {
    StringGrid1->hide();
    RaderaTabell->hide();
    Bandbredd->setText(Str(444));
    for (QWidget* w : std::initializer_list<QWidget*>{RadioGroup1, Label6})
        w->show();
    SweepFields(!listsweep->isChecked());
    adjustSize();
}

// Showing the grid is also what marks table mode: BandbreddClick and OKBtnClick both test its
// visibility to know which view is active.
void TSetFreq::ShowTableView() {
    for (QWidget* w : std::initializer_list<QWidget*>{RadioGroup1, Label6, GroupBox1, Memo1,
                                                      Button1, Button2, Button3})
        w->hide();
    StringGrid1->show();
    RaderaTabell->show();
    Bandbredd->setText(Str(445));
    adjustSize();
}

// Each showing starts in the sweep view with its headings renewed, while the band rows keep what
// was entered earlier.
void TSetFreq::FormShow() {
    ShowSweepView();
    for (int c = 0; c < 4; ++c) {
        // Columns 0 to 2 take strings 446 to 448 and column 3 takes string 354. Setting an item
        // deletes the one it replaces, so repeated showings do not pile up headings.
        auto* heading = new QTableWidgetItem(Str(c == 3 ? 354 : 446 + c));
        heading->setFlags(heading->flags() & ~Qt::ItemIsEditable);
        StringGrid1->setItem(0, c, heading);
    }
    OKBtn->setFocus();
}

void TSetFreq::Button1Click() {
    Memo1->clear();
}

// The file's lines replace the whole list and are not checked as numbers. If the choice is
// cancelled or the reading fails, the list stays as it was.
void TSetFreq::Button2Click() {
    const auto choice = forms::OpenFile(
        {.filter = Tr("Text file (*.txt)|*.txt|All files (*.*)|*.*",
                      "Textfil (*.txt)|*.txt|Alla filer (*.*)|*.*"),
         .folder = QString::fromStdString(sys::WorkingFolders::ProgramFolder().string()),
         .defaultExt = "*.txt"});
    if (!choice)
        return;
    std::string text, error;
    if (!base::ReadFile(choice->path().toStdString(), text, error, base::FileKind::Data)) {
        forms::ErrorBox(choice->path() + ": " + QString::fromStdString(error));
        return;
    }
    QStringList lines;
    for (const std::string& l : base::SplitLines(text))
        lines << QString::fromStdString(l);
    Memo1->setPlainText(lines.join('\n'));
}

// Each line gets its own line end, the last one too. Splitting an empty text yields one empty
// line, so an empty list is saved as a single line end.
void TSetFreq::Button3Click() {
    const auto choice = forms::SaveFile(
        {.filter = Tr("Text file (*.txt)|*.txt", "Textfil (*.txt)|*.txt"),
         .folder = QString::fromStdString(sys::WorkingFolders::ProgramFolder().string()),
         .defaultExt = "*.txt"});
    if (!choice)
        return;
    std::string text;
    for (const QString& l : Memo1->toPlainText().split('\n'))
        text += l.toStdString() + "\r\n";
    if (const std::string why = base::WriteFileAtomic(choice->path().toStdString(), text);
        !why.empty())
        forms::ErrorBox(choice->path() + ": " + QString::fromStdString(why));
}

void TSetFreq::BandbreddClick() {
    if (StringGrid1->isVisible())
        ShowSweepView();
    else
        ShowTableView();
    OKBtn->setFocus();
}

void TSetFreq::RaderaTabellClick() {
    // Taking an item out of the grid hands it to the caller, who must delete it. Cells never
    // filled give null, which delete accepts. The loop starts at row 1 to spare the headings.
    for (int r = 1; r <= kBandRows; ++r)
        for (int c = 0; c < 4; ++c)
            delete StringGrid1->takeItem(r, c);
    OKBtn->setFocus();
}

void TSetFreq::HelpBtnClick() {
    ShowDialogHelp();
}

// Reports a broken rule and cancels the closing of the dialog. The caller must still return, since
// nothing here stops the rest of the OK handler.
void TSetFreq::Fail(int message, QWidget* focus) {
    forms::ErrorBox(Str(message));
    SetModalResult(forms::mrNone);
    if (focus)
        focus->setFocus();
}

void TSetFreq::FailNumber(int message, const TNumEdit& field) {
    // The field has taken the focus itself.
    forms::ErrorBox(forms::FieldMessage(Str(message), field));
    SetModalResult(forms::mrNone);
}

// Turns the band table into file text in stages: count the rows, read them, check each band, then
// check the bands against each other. The text is assigned only after the last check, so a failure
// leaves the caller's string alone.
bool TSetFreq::TableText(QString& text) {
    int n = 0;
    // The first row with an empty start cell ends the table. With rows 1, 2 and 4 filled, n is 2
    // and row 4 is ignored.
    while (n < kBandRows && StringGrid1->item(n + 1, 0) &&
           !StringGrid1->item(n + 1, 0)->text().isEmpty())
        ++n;
    struct Band {
        double start, stop, width;
        int count;
    };
    std::vector<Band> bands;
    // The cell order is start, stop, count and width; a missing or unreadable cell in a counted
    // row fails the whole table.
    for (int r = 1; r <= n; ++r) {
        const auto start = CellNumber(StringGrid1->item(r, 0));
        const auto stop = CellNumber(StringGrid1->item(r, 1));
        const auto width = CellNumber(StringGrid1->item(r, 3));
        const QTableWidgetItem* countCell = StringGrid1->item(r, 2);
        const auto count =
            countCell ? base::ParseInt(countCell->text().trimmed().toStdString()) : std::nullopt;
        if (!start || !stop || !width || !count) {
            Fail(201, StringGrid1);
            return false;
        }
        bands.push_back({*start, *stop, *width, *count});
    }
    for (const Band& b : bands) {
        // The first broken rule decides the message. The comparisons are negated so that a value
        // that is not a number fails as well. A band from 10 to 10 gives 208, because the stop
        // must lie above the start.
        const int message = !(b.start > 0)        ? 207
                            : !(b.stop > b.start) ? 208
                            : b.count < 2         ? 209
                            : !(b.width > 0)      ? 210
                                                  : 0;
        if (message) {
            Fail(message, StringGrid1);
            return false;
        }
    }
    // Equal starts pass this test but fail the next one, since each stop is already known to lie
    // above its start.
    for (size_t i = 0; i + 1 < bands.size(); ++i)
        if (bands[i].start > bands[i + 1].start) {
            Fail(211, StringGrid1);
            return false;
        }
    // Bands may touch but not overlap: 10 to 20 followed by 20 to 30 passes, while 19 to 30 as the
    // second gives 212. Comparing neighbours is enough because the starts are in rising order.
    for (size_t i = 0; i + 1 < bands.size(); ++i)
        if (bands[i + 1].start < bands[i].stop) {
            Fail(212, StringGrid1);
            return false;
        }
    text = "rade\r\n";
    // Each line repeats the total number of bands as its last field. An empty table leaves the
    // heading line alone in the text.
    for (const Band& b : bands)
        text += G(b.start) + " " + G(b.stop) + " " + QString::number(b.count) + " 1 " + G(b.width) +
                " " + QString::number(n) + "\r\n";
    return true;
}

// Reads all three fields before judging their ranges. Each ErrorFlag is tested right after the
// read it belongs to, and unreadable text is reported before a value out of range.
bool TSetFreq::SweepText(QString& text) {
    const int count = antalf->GetIntValue();
    if (antalf->ErrorFlag) {
        FailNumber(199, *antalf);
        return false;
    }
    const double start = startf->GetFloatValue();
    if (startf->ErrorFlag) {
        FailNumber(200, *startf);
        return false;
    }
    const double stop = stopf->GetFloatValue();
    if (stopf->ErrorFlag) {
        FailNumber(200, *stopf);
        return false;
    }
    // Start and stop may be equal. A start of 2e9 with a stop of 1e9 gives 215, and a count of 0
    // gives 213 whatever the frequencies are.
    const int message = count < 1      ? 213
                        : !(start > 0) ? 214
                        : !(stop > 0)  ? 214
                        : start > stop ? 215
                                       : 0;
    if (message) {
        // The order of tests matches the one above, so the focus lands on the field the message is
        // about; when the start lies above the stop, that is the stop field.
        Fail(message, count < 1 ? antalf : !(start > 0) ? startf : stopf);
        return false;
    }
    // The last field tells the sweep type, 1 for linear and 2 for logarithmic, so the dialog's
    // starting values end the line with 2.
    text = "fsvp\r\n" + G(start) + " " + G(stop) + " " + QString::number(count) +
           (linsweep->isChecked() ? " 1" : " 2") + "\r\n";
    return true;
}

void TSetFreq::OKBtnClick() {
    QString text;
    if (StringGrid1->isVisible()) {
        if (!TableText(text))
            return;
    } else if (listsweep->isChecked()) {
        text = "fpkt\r\n";
        // The lines are written as typed. The test for an empty text is needed because splitting
        // it would still give one empty line; without entries the file holds only its heading.
        if (!Memo1->toPlainText().isEmpty())
            for (const QString& l : Memo1->toPlainText().split('\n'))
                text += l + "\r\n";
    } else if (!SweepText(text)) {
        return;
    }
    // Without a file name the user names one (Cancel keeps the dialog open);
    // a file that cannot be written keeps it open with the reason.
    if (FrequencyFile.isEmpty()) {
        // The dialog can also be made without a running program, and the file dialog is then given
        // no starting folder.
        const forms::ProgramServices* program = forms::Program();
        const auto choice = forms::SaveFile(
            {.filter = Tr("Text file (*.txt)|*.txt", "Textfil (*.txt)|*.txt"),
             .folder = program ? QString::fromStdString(program->UserFilesFolder().string())
                               : QString(),
             .defaultExt = "*.txt"});
        if (!choice) {
            SetModalResult(forms::mrNone);
            return;
        }
        // The name is kept in the dialog, so a later OK writes to the same file without asking.
        FrequencyFile = choice->path();
    }
    // The returned string is the reason for a failure, and empty means that the file was written.
    if (const std::string why =
            base::WriteFileAtomic(FrequencyFile.toStdString(), text.toStdString());
        !why.empty()) {
        forms::ErrorBox(FrequencyFile + ": " + QString::fromStdString(why));
        SetModalResult(forms::mrNone);
    }
}
