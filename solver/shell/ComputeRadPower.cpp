/*
 * Turns a chosen far-field file into a list of radiated or scattered power, one line per block,
 * which can then be saved. SelectFile checks a file and commits its name and counts;
 * ComputeBtnClick computes from those two and fills lines_, the shared source of the list and of
 * the saved table. Both pass their long step through RunBusy with SetBusy as the switch, so the
 * buttons stay off and the dialog refuses to close until it ends. AlignTitles works out the title
 * positions in pixels from the list's font and first line, so it must run again whenever either
 * the layout or that line changes.
 */
#include "solver/shell/ComputeRadPower.h"

#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "solver/engine/ResultFiles.h"
#include "solver/shell/BusyRun.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

using forms::Tr;

namespace {

void PowerMessage(const forms::Text& text) {
    forms::MessageBox(text, Tr("Error", "Fel"), forms::Icon::Warning);
}

} // namespace

// The settings are held by reference and must outlive the dialog; the project folder is read from
// them each time a file dialog opens, so a changed folder is picked up.
TComputeRadPower::TComputeRadPower(const quill::SolverSettings& settings, QWidget* parent)
    : Form(parent), settings_(settings) {
    setObjectName("ComputeRadPower");
    SetCaption(Tr("Compute radiated / scattered power", "Beräkna utstrålad / spridd effekt"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    fffile = forms::Make<QLabel>(this, "fffile");
    BrowseBtn = forms::Make<QPushButton>(this, "BrowseBtn", Tr("Browse...", "Bläddra..."));
    nofreqlabel = forms::Make<QLabel>(this, "nofreqlabel");
    ResultMemo = forms::Make<QPlainTextEdit>(this, "ResultMemo");
    ResultMemo->setReadOnly(true);
    // One line a block under its titles: fixed pitch, never wrapped, wide
    // enough for a frequency, the blanks and a power.
    ResultMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    ResultMemo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Seventy digits hold the 46 characters that come before the power for a nine-digit frequency
    // (1 + 9 + 36) and leave 24 for the power itself.
    ResultMemo->setMinimumWidth(
        QFontMetrics(ResultMemo->font()).horizontalAdvance(QString(70, '0')));
    MultiLineButton1 = forms::Make<QPushButton>(
        this, "MultiLineButton1", Tr("Save result\nin file...", "Spara resultat\ni fil..."));
    ComputeBtn = forms::Make<QPushButton>(this, "ComputeBtn", Tr("Compute", "Beräkna"));
    CloseBtn = forms::Make<QPushButton>(this, "CloseBtn", Tr("Close", "Stäng"));
    SetCancelButton(CloseBtn);
    progresslabel = forms::Make<QLabel>(this, "progresslabel");
    progresslabel->setVisible(false);

    auto* v = new QVBoxLayout(this);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(
        forms::Make<QLabel>(this, "Label1", Tr("Far-field file:", "Fjärrfältsfil:")));
    fileRow->addWidget(fffile, 1);
    fileRow->addWidget(BrowseBtn);
    v->addLayout(fileRow);
    v->addWidget(nofreqlabel);
    // The titles sit between two empty spacer widgets whose widths AlignTitles sets. Margins and
    // spacing are zero because the pixel sums there count nothing but spacers and labels.
    titleRow_ = new QWidget(this);
    auto* titles = new QHBoxLayout(titleRow_);
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(0);
    titleLead_ = new QWidget(titleRow_);
    titleGap_ = new QWidget(titleRow_);
    titles->addWidget(titleLead_);
    titles->addWidget(
        forms::Make<QLabel>(titleRow_, "Label2", Tr("Frequency [Hz]", "Frekvens [Hz]")));
    titles->addWidget(titleGap_);
    titles->addWidget(forms::Make<QLabel>(titleRow_, "Label3", Tr("Power [W]", "Effekt [W]")));
    titles->addStretch(1);
    v->addWidget(titleRow_);
    auto* body = new QHBoxLayout;
    body->addWidget(ResultMemo, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(MultiLineButton1);
    side->addStretch(1);
    body->addLayout(side);
    v->addLayout(body, 1);
    v->addWidget(progresslabel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ComputeBtn);
    buttons->addWidget(CloseBtn);
    v->addLayout(buttons);

    connect(BrowseBtn, &QPushButton::clicked, this, [this] { BrowseBtnClick(); });
    connect(ComputeBtn, &QPushButton::clicked, this, [this] { ComputeBtnClick(); });
    connect(MultiLineButton1, &QPushButton::clicked, this, [this] { MultiLineButton1Click(); });
    // Shown without waiting: a result alone would not close it.
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Puts the new dialog in its "no file" state: empty list, "Compute" off, count label hidden.
    FormShow();
}

// The base class handles the event first; the titles are then placed again, since a new size can
// move the list relative to the title row.
void TComputeRadPower::resizeEvent(QResizeEvent* event) {
    Form::resizeEvent(event);
    AlignTitles();
}

void TComputeRadPower::AlignTitles() {
    // The list's lines are " " + frequency + 36 blanks + power; before a
    // computation a frequency of nine digits stands in.
    const QString first = ResultMemo->document()->firstBlock().text();
    const int powerAt = first.isEmpty() ? 1 + 9 + 36 : static_cast<int>(first.lastIndexOf(' ')) + 1;
    const QFontMetrics fm(ResultMemo->font());
    // Left edge of the list's text in the title row's own coordinates: both widgets are mapped to
    // the dialog, and the document margin is added because the text starts inside it.
    const int origin = ResultMemo->viewport()->mapTo(this, QPoint(0, 0)).x() +
                       static_cast<int>(ResultMemo->document()->documentMargin()) -
                       titleRow_->mapTo(this, QPoint(0, 0)).x();
    const int frequencyX = origin + fm.horizontalAdvance(' ');
    const int powerX = origin + fm.horizontalAdvance(QString(powerAt, ' '));
    auto* frequency = titleRow_->findChild<QLabel*>("Label2");
    // Widths are held at zero or more, as a widget cannot have a negative one. With powerX 368, a
    // lead of 12 and a "Frequency" label 100 wide, the gap becomes 256 and "Power" starts at 368.
    const int lead = std::max(frequencyX, 0);
    titleLead_->setFixedWidth(lead);
    titleGap_->setFixedWidth(std::max(powerX - lead - frequency->sizeHint().width(), 0));
}

// FarFieldFileName and counts_ keep their earlier values, but with selected_ false "Compute" stays
// off, and the old name serves only as the proposal in the next "Browse...".
void TComputeRadPower::FormShow() {
    nofreqlabel->clear();
    SetFileSelected(false);
    ResultMemo->clear();
    lines_.clear();
}

// Set FarFieldFileName before calling this with true, as the label is built from it. The label
// shows the name without its folder, cut with an ellipsis at about 30 average characters.
void TComputeRadPower::SetFileSelected(bool selected) {
    selected_ = selected;
    ComputeBtn->setEnabled(selected);
    nofreqlabel->setVisible(selected);
    fffile->setText(selected ? fontMetrics().elidedText(QFileInfo(FarFieldFileName).fileName(),
                                                        Qt::ElideRight,
                                                        fontMetrics().averageCharWidth() * 30)
                             : forms::Text(Tr("No file selected", "Ingen fil vald")).q());
}

// Calls must come in pairs, true and then false: Qt stacks override cursors, so each one set here
// needs its own restore. "Compute" comes back only if a file is selected, unlike the other
// buttons. The events are processed last, when busy_ is set and the buttons are off, so the
// progress text is painted while a click or close arriving then has no effect.
void TComputeRadPower::SetBusy(bool busy, const forms::Text& what) {
    busy_ = busy;
    for (QPushButton* b : {BrowseBtn, MultiLineButton1, CloseBtn})
        b->setEnabled(!busy);
    ComputeBtn->setEnabled(!busy && selected_);
    progresslabel->setText(busy ? what.q() : QString());
    progresslabel->setVisible(busy);
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    QApplication::processEvents();
}

void TComputeRadPower::BrowseBtnClick() {
    const auto choice =
        forms::OpenFile({.caption = Tr("Select far-field file...", "Välj fjärrfältsfil..."),
                         .filter = "Far-field file (*.farfield.dat)|*.farfield.dat|Data file "
                                   "(*.dat)|*.dat|All files (*.*)|*.*",
                         .folder = forms::Q(settings_.Projectfolder),
                         .fileName = FarFieldFileName,
                         .defaultExt = "*.farfield.dat"});
    if (choice)
        SelectFile(choice->path());
}

// Checks run from cheap to costly: the header, then the full analysis, then the counts it found.
// Each refusal shows its own message and returns before any member is touched.
void TComputeRadPower::SelectFile(const QString& path) {
    // A refused file leaves the file chosen before as it was: its name, its
    // counts, its listed power and "Compute".
    if (!postfield::IsFarFieldFile(forms::S(path))) {
        // The file and the line that failed, below the box's words.
        const QString where = forms::Q(
            "\n" + engine::ResultHeaderFault(forms::S(path), engine::ResultKind::FarField));
        PowerMessage(Tr("The specified file is not a far-field file",
                        "Den angivna filen är ingen fjärrfältsfil")
                         .q() +
                     where);
        return;
    }
    // The analysis writes to this local copy, which reaches counts_ only after the last check.
    postfield::FarFieldCounts counts;
    std::string error, failure;
    bool read = false;
    // Two separate failures can follow: RunBusy returns false with its text in failure when the
    // run itself broke down, while read stays false with the text in error when Analyse turned the
    // file down.
    if (!RunBusy(
            [this](bool busy) { SetBusy(busy, Tr("Analysing file...", "Analyserar filen...")); },
            [&] { read = Analyse(forms::S(path), counts, error); }, failure)) {
        PowerMessage(forms::Q(failure));
        return;
    }
    if (!read) {
        PowerMessage(forms::Q(error));
        return;
    }
    if (counts.noFrequencies <= 0) {
        PowerMessage(
            Tr("The specified far-field file is empty", "Den angivna fjärrfältsfilen är tom"));
        return;
    }
    // At least two theta and two phi values are needed: a 2 by 2 grid passes, one theta with 360
    // phi values is refused.
    if (counts.noTheta <= 1 || counts.noPhi <= 1) {
        PowerMessage(Tr(
            "The specified far-field file doesn't contain a sufficient number of field directions",
            "Den angivna fjärrfältsfilen innehåller för få fältriktningar"));
        return;
    }
    // Name and counts are stored together, and before SetFileSelected, which reads the name for
    // its label.
    FarFieldFileName = path;
    counts_ = counts;
    SetFileSelected(true);
    const int n = counts_.noFrequencies;
    nofreqlabel->setText((n == 1 ? QString("File contains one frequency")
                                 : QString("File contains %1 frequencies").arg(n)) +
                         QString(" and %1 directions").arg(counts_.NoDirections()));
}

// The old result is cleared before the run, so a failed run leaves an empty list and not the
// powers of an earlier one.
void TComputeRadPower::ComputeBtnClick() {
    ResultMemo->clear();
    lines_.clear();
    postfield::PowerResult result;
    std::string failure;
    if (!RunBusy([this](bool busy) { SetBusy(busy, Tr("Computing...", "Beräknar...")); },
                 [&] { result = Compute(forms::S(FarFieldFileName), counts_); }, failure))
        return PowerMessage(forms::Q(failure));
    lines_ = result.lines;
    // The list uses the decimal mark of the default locale, a comma in Swedish for example. The
    // saved table does not depend on it: SavedText passes only the numbers in lines_.
    const char mark = QLocale().decimalPoint().at(0).toLatin1();
    for (const auto& line : lines_)
        ResultMemo->appendPlainText(forms::Q(" " + base::FloatToStr(line.frequency, mark) +
                                             std::string(36, ' ') +
                                             base::FloatToStr(line.power, mark)));
    AlignTitles();
    // A result can carry both lines and a message, so the lines are listed before the message box
    // opens.
    if (!result.message.empty())
        PowerMessage(result.message);
}

void TComputeRadPower::MultiLineButton1Click() {
    const auto choice =
        forms::SaveFile({.caption = Tr("Save computed power as...", "Spara beräknad effekt som..."),
                         .filter = "Data file (*.dat)|*.dat|Text file (*.txt)|*.txt",
                         .folder = forms::Q(settings_.Projectfolder),
                         .defaultExt = "*.dat"});
    if (!choice)
        return;
    // An empty string means the file was written; otherwise it holds the reason, which is shown
    // with the path.
    const std::string why = base::WriteFileAtomic(forms::S(choice->path()), SavedText());
    if (!why.empty())
        PowerMessage(forms::Q("Cannot write \"" + forms::S(choice->path()) + "\": " + why));
}
