/*
 * Imports inductance and capacitance matrices from other programs' files and saves them as one
 * parameter file. The source format decides which pair of read-only memos is shown and used: two
 * separate files fill Memo1 and Memo2, a single file fills Memo3 and Memo4. The memos are the only
 * store between reading and saving, with one matrix row on each line, so the checks at OK count
 * lines and the saved file is built from the text on screen.
 */
#include "cable/ImpLC.h"

#include "cable/LCImport.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using forms::Make;
using forms::Tr;

namespace {

QPlainTextEdit* MatrixMemo(QWidget* parent, const char* name) {
    auto* m = Make<QPlainTextEdit>(parent, name);
    m->setReadOnly(true);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    return m;
}

// A group of the two memos under their labels, with the buttons below.
QGroupBox* MemoGroup(QWidget* parent, const char* name, const Tr& title, QPlainTextEdit* inductance,
                     QPlainTextEdit* capacitance, std::initializer_list<QPushButton*> buttons) {
    auto* box = Make<QGroupBox>(parent, name, title);
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel(Tr("Inductance [H/m]", "Induktans [H/m]"), box), 0, 0);
    grid->addWidget(new QLabel(Tr("Kapacitance [F/m]", "Kapacitans [F/m]"), box), 0, 1);
    // Adding the memos to this layout makes them children of the box, so hiding the box hides its
    // memos and buttons too.
    grid->addWidget(inductance, 1, 0);
    grid->addWidget(capacitance, 1, 1);
    auto* row = new QHBoxLayout;
    for (QPushButton* b : buttons)
        row->addWidget(b);
    row->addStretch();
    grid->addLayout(row, 2, 0, 1, 2);
    return box;
}

QStringList Lines(const QPlainTextEdit* memo) {
    // Empty lines are dropped, so the number of lines equals the number of matrix rows and an
    // empty memo gives 0.
    return memo->toPlainText().split('\n', Qt::SkipEmptyParts);
}

std::vector<std::string> StdLines(const QPlainTextEdit* memo) {
    std::vector<std::string> out;
    for (const QString& l : Lines(memo))
        out.push_back(l.toStdString());
    return out;
}

void Show(QPlainTextEdit* memo, const cable::MatrixRows& rows, bool leading) {
    QStringList lines;
    for (const std::vector<double>& r : rows)
        lines << QString::fromStdString(cable::MatrixRowText(r, leading));
    memo->setPlainText(lines.join('\n'));
}

// The file's text, or nothing after its message.
std::optional<std::string> ReadSource(const QString& path) {
    std::string text, error;
    // The comma expression shows the message first and then returns nullopt, so callers only need
    // to stop.
    if (!base::ReadFile(path.toStdString(), text, error))
        return forms::ErrorBox(error), std::nullopt;
    return text;
}

} // namespace

TImpLC::TImpLC(QWidget* parent) : Form(parent) {
    setObjectName("ImpLC");
    SetCaption(Tr("Import L and C from file", "Importera L och C från fil"));
    SetHelpContext(23);
    ParFileName = QString::fromStdString(base::LoadStr(0));
    ComboBox1 = Make<QComboBox>(this, "ComboBox1");
    ComboBox1->addItem(Tr("L and C files computed by Kestro", "L och C filer uträknade med Kestro"));
    ComboBox1->addItem(Tr("PUL.DAT parameter file", "PUL.DAT parameterfil"));
    auto* source = new QHBoxLayout;
    source->addWidget(Make<QLabel>(this, "Label1", Tr("Source format:", "Källfilsformat:")));
    source->addWidget(ComboBox1, 1);

    Memo1 = MatrixMemo(this, "Memo1");
    Memo2 = MatrixMemo(this, "Memo2");
    Memo3 = MatrixMemo(this, "Memo3");
    Memo4 = MatrixMemo(this, "Memo4");
    Button4 = Make<QPushButton>(this, "Button4", Tr("Read inductance file", "Läs induktansfil"));
    Button5 = Make<QPushButton>(this, "Button5", Tr("Read kapacitance file", "Läs kapacitansfil"));
    Button6 = Make<QPushButton>(this, "Button6", Tr("Read parameter file", "Läs parameterfil"));
    KestroBox = MemoGroup(this, "GroupBox1", Tr("Kestro files", "Kestro filer"), Memo1, Memo2,
                          {Button4, Button5});
    PulBox = MemoGroup(this, "GroupBox2", Tr("PUL.DAT file", "PUL.DAT-fil"), Memo3, Memo4,
                       {Button6});

    auto* body = new QVBoxLayout;
    body->addLayout(source);
    body->addWidget(KestroBox, 1);
    body->addWidget(PulBox, 1);
    QBoxLayout* row = forms::LayOutAbove(*this, body);
    Button1 = forms::AddButton(*this, row, "Button1", "Ok", forms::mrOk);
    Button2 = forms::AddButton(*this, row, "Button2", Tr("Cancel", "Avbryt"), forms::mrCancel);
    Button3 = forms::AddHelpButton(*this, row, "Button3", Button1);
    Button3->setText(Tr("Help", "Hjälp"));
    SetDefaultButton(Button1);
    SetCancelButton(Button2);
    // Connected after the items were added: the first addItem already changes the current index,
    // at a time when the two boxes that the handler shows and hides did not exist.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TImpLC::ComboBox1Change);
    connect(Button4, &QPushButton::clicked, this, &TImpLC::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TImpLC::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TImpLC::Button6Click);
    connect(Button1, &QPushButton::clicked, this, &TImpLC::Button1Click);
    // Matches the first source format, which is current from the start without the handler having
    // run.
    PulBox->hide();
}

void TImpLC::FormShow() {
    ComboBox1->setCurrentIndex(0);
    // Setting index 0 emits nothing if it was already 0, so the handler is called directly to
    // bring the boxes in line.
    ComboBox1Change();
    for (QPlainTextEdit* m : {Memo1, Memo2, Memo3, Memo4})
        m->clear();
    // The dialog is kept between showings; without clearing the memos and this name, results of an
    // earlier import would still be there.
    ParFileName = QString::fromStdString(base::LoadStr(0));
}

void TImpLC::ComboBox1Change() {
    KestroBox->setVisible(ComboBox1->currentIndex() == 0);
    PulBox->setVisible(ComboBox1->currentIndex() == 1);
}

void TImpLC::ReadEntryFile(QPlainTextEdit* memo, const QString& filter) {
    const std::optional<forms::FileChoice> choice = forms::OpenFile({.filter = filter});
    if (!choice)
        return;
    const std::optional<std::string> text = ReadSource(choice->path());
    if (!text)
        return;
    // The memo is written only after the file was read and parsed without error, so a cancelled or
    // failed read keeps the matrix shown before.
    const cable::ImportedMatrix m = cable::ReadEntryMatrix(*text);
    if (!m.error.empty())
        return forms::ErrorBox(base::LoadStr(50) + "\n" + m.error);
    Show(memo, m.rows, false);
}

void TImpLC::Button4Click() {
    ReadEntryFile(Memo1, "Kestro induktansfil (*.ind)|*.ind|Alla filer (*.*)|*.*");
}

void TImpLC::Button5Click() {
    ReadEntryFile(Memo2, "Kestro kapacitansfil (*.cdx)|*.cdx|Kestro kapacitansfil, fri rymd "
                         "(*.c0x)|*.c0x|Alla filer (*.*)|*.*");
}

void TImpLC::Button6Click() {
    const std::optional<forms::FileChoice> choice =
        forms::OpenFile({.filter = Tr("Parameter files (*.dat)|*.dat|All files (*.*)|*.*",
                                      "Parameterfiler (*.dat)|*.dat|Alla filer (*.*)|*.*")});
    if (!choice)
        return;
    const std::optional<std::string> text = ReadSource(choice->path());
    if (!text)
        return;
    const cable::ImportedPair p = cable::ReadPulDat(*text);
    // Both memos are filled after this test, so they always hold matrices from the same file.
    if (!p.error.empty())
        return forms::ErrorBox(base::LoadStr(50) + "\n" + p.error);
    Show(Memo3, p.L, true);
    Show(Memo4, p.C, true);
}

void TImpLC::Button1Click() {
    // The button has already set OK. Taking it back first means that each early return below
    // leaves the dialog open, and only the last line, after a successful write, closes it.
    SetModalResult(forms::mrNone);
    const bool kestro = ComboBox1->currentIndex() == 0;
    const QPlainTextEdit* L = kestro ? Memo1 : Memo3;
    const QPlainTextEdit* C = kestro ? Memo2 : Memo4;
    const qsizetype nL = Lines(L).size(), nC = Lines(C).size();
    // The first matching case wins: nothing read gives 34, only the inductance missing 57, only
    // the capacitance missing 58, and different row counts, such as 2 and 3, give 227. Equal
    // counts above zero give 0 and go on.
    const int problem = nL == 0 && nC == 0 ? 34 : nL == 0 ? 57 : nC == 0 ? 58 : nL != nC ? 227 : 0;
    if (problem)
        return forms::ErrorBox(base::LoadStr(problem));
    const std::optional<forms::FileChoice> choice = forms::SaveFile({
        .filter = Tr("Cable parameters (*.par)|*.par", "Kabelparametrar (*.par)|*.par"),
        .folder = QString::fromStdString(PathCablePara.string()),
        .defaultExt = "*.par",
    });
    if (!choice)
        return;
    // The capacitance lines go before the inductance lines. The file receives the text as
    // displayed, so the number format used by Show also sets the precision saved.
    const std::string error = base::WriteFileAtomic(
        choice->path().toStdString(), cable::BareParText(StdLines(C), StdLines(L)));
    if (!error.empty())
        return forms::ErrorBox(error);
    ParFileName = choice->path();
    // One row for each conductor, without the reference, which TDefTraType adds. Name and count
    // are set only after the write succeeded.
    ConductorCount = int(nL);
    SetModalResult(forms::mrOk);
}
