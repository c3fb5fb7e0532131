/*
 * Edits the radio receiver file a function unit refers to and settles, on closing, which file the
 * unit refers to from then on. ZoneIndex and UnitIndex pick the unit, so they must be set before
 * the form is shown and stay the same until it closes. shown_ follows the file last read or saved,
 * while SavedFile keeps the reference as it was found. The unit is written in FormClose alone, so
 * Cancel can drop a file that was read in the meantime.
 */
#include "environment/DefRadEg.h"

#include "common/NumEdit.h"
#include "environment/BerRadioLevel.h"
#include "environment/Forms.h"
#include "environment/envfiles/Checks.h"
#include "environment/envfiles/EnvFiles.h"
#include "model/Objects.h"
#include "model/Project.h"
#include "platform/forms/Dialogs.h"
#include "platform/system/DataFiles.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using forms::Make;
using forms::Tr;
using namespace environment;

TDefRadEg::TDefRadEg(QWidget* parent) : Form(parent) {
    setObjectName("DefRadEg");
    SetCaption(Tr("Properties for radio receiver", "Egenskaper för radiomottagare"));
    SetHelpContext(32);
    auto* body = new QVBoxLayout;
    Memo1 = Make<QPlainTextEdit>(this, "Memo1");
    Memo1->setMaximumHeight(90);
    body->addWidget(Make<QLabel>(this, "Label5", Tr("Notes:", "Anteckningar:")));
    body->addWidget(Memo1);
    auto* group = Make<QGroupBox>(this, "GroupBox2", Tr("Parameters", "Parametrar"));
    auto* rows = new QFormLayout(group);
    fstart = Make<TNumEdit>(group, "fstart");
    fstop = Make<TNumEdit>(group, "fstop");
    bandwidth = Make<TNumEdit>(group, "bandwidth");
    emi = Make<TNumEdit>(group, "emi");
    rows->addRow(
        Make<QLabel>(group, "Label3", Tr("Lowest frequency [Hz]:", "Lägsta frekvens [Hz]:")),
        fstart);
    rows->addRow(
        Make<QLabel>(group, "Label4", Tr("Highest frequency [Hz]:", "Högsta frekvens [Hz]:")),
        fstop);
    rows->addRow(Make<QLabel>(group, "Label2", Tr("Band width [Hz]:", "Bandbredd [Hz]:")),
                 bandwidth);
    computeemi = Make<QPushButton>(group, "computeemi", Tr("Compute...", "Beräkna..."));
    auto* level = new QHBoxLayout;
    level->addWidget(emi, 1);
    level->addWidget(computeemi);
    rows->addRow(
        Make<QLabel>(group, "Label6",
                     Tr("Permissible noise level [dBuV/m]:", "Tillåten störnivå [dBuV/m]:")),
        level);
    body->addWidget(group);
    QBoxLayout* column = forms::LayOutBeside(*this, body);
    const forms::DialogButtons buttons = AddEditorButtons(*this, column);
    Button1 = buttons.Ok, Button2 = buttons.Cancel, Button3 = buttons.Help;
    Button4 = forms::AddButton(*this, column, "Button4", Tr("Read file", "Läs från fil"));
    column->addStretch(1);
    connect(Button1, &QPushButton::clicked, this, &TDefRadEg::Button1Click);
    connect(Button4, &QPushButton::clicked, this, &TDefRadEg::Button4Click);
    connect(computeemi, &QPushButton::clicked, this, &TDefRadEg::computeemiClick);
    // Only the memo reports its changes here; edits in the number fields are found by the
    // comparison in Button1Click, which sets Modified anew.
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { Modified = true; });
}

TDefRadEg& TDefRadEg::Instance() {
    return environment::SingleInstance<TDefRadEg>();
}

// Looked up at each call, so no reference into the model is held while the form is open. at()
// throws on an index out of range, and on -1 too, since the cast turns that into the largest
// size_t.
fenhet& TDefRadEg::Unit() const {
    return Model().ZoneList.at(size_t(ZoneIndex)).FunctionUnits.at(size_t(UnitIndex));
}

void TDefRadEg::FormShow() {
    // The reference is kept as it stands: a missing file shows empty fields
    // and only a save replaces it.
    SavedFile = Unit().RadioFile;
    shown_ = SavedFile;
    // Emptied first because ReadFile leaves the fields alone when it refuses a file; values from
    // an earlier showing would otherwise stand beside this unit's file name.
    Memo1->clear();
    for (TNumEdit* f : {fstart, fstop, bandwidth, emi})
        f->setText("");
    // Holds unless the ReadFile below succeeds and clears it.
    Modified = true;
    if (envfiles::FileOpens(shown_))
        ReadFile(shown_);
    Button1->setFocus();
}

// Returns true only when the content is in the fields. A refusal comes before the first field is
// touched, so the earlier values stay, and setting shown_ is left to the caller.
bool TDefRadEg::ReadFile(const std::string& file) {
    if (!envfiles::FileOpens(file))
        return false;
    const auto text = envfiles::ReadText(file);
    const auto r =
        text ? envfiles::ParseReceiver(*text) : envfiles::NumbersRead<envfiles::ReceiverData>{};
    if (!r.ok) {
        RefuseRead(35, file, r.line);
        return false;
    }
    SetMemoLines(Memo1, r.data.notes);
    fstart->setText(FieldText(r.data.fstart));
    fstop->setText(FieldText(r.data.fstop));
    bandwidth->setText(FieldText(r.data.bandwidth));
    emi->setText(FieldText(r.data.level));
    // Has to come last: filling the memo fires textChanged, which sets the flag.
    Modified = false;
    return true;
}

bool TDefRadEg::CheckValues() {
    // In the same order as the values given to CheckReceiver, because focus is an index into this
    // array; a negative focus points at no field.
    TNumEdit* const fields[] = {fstart, fstop, bandwidth, emi};
    const envfiles::CheckResult r =
        envfiles::CheckReceiver({Number(fstart), Number(fstop), Number(bandwidth), Number(emi)});
    if (r)
        return true;
    Refuse(r.message, r.focus >= 0 ? fields[r.focus] : nullptr);
    return false;
}

void TDefRadEg::Button1Click() {
    // The content as the writer would save it, against the file as it would be saved.
    envfiles::ReceiverData d;
    d.notes = MemoLines(Memo1);
    const auto values = std::array{Number(fstart), Number(fstop), Number(bandwidth), Number(emi)};
    // If a number is missing, d lacks the values of the fields and is not fit for comparing. The
    // flag then forces Modified, so that CheckValues gets to judge the input before d is saved.
    const bool numbers = values[0] && values[1] && values[2] && values[3];
    if (numbers)
        d.fstart = *values[0], d.fstop = *values[1], d.bandwidth = *values[2], d.level = *values[3];
    if (envfiles::FileOpens(shown_)) {
        const auto text = envfiles::ReadText(shown_);
        const auto stored =
            text ? envfiles::ParseReceiver(*text) : envfiles::NumbersRead<envfiles::ReceiverData>{};
        // Comparing the texts as written makes another spelling of the same number, such as 1e3
        // for 1000, count as no change. A stored file that does not parse counts as changed.
        Modified = !numbers || !stored.ok ||
                   envfiles::ReceiverText(stored.data) != envfiles::ReceiverText(d);
    } else {
        Modified = true;
    }
    // Unchanged content skips the check as well as the save; OK then just takes the file shown.
    if (!Modified)
        return;
    if (!CheckValues()) {
        SetModalResult(forms::mrNone);
        return;
    }
    const auto name = SaveWithDialog(
        *this, Tr("Save changes in radio property file", "Spara ändringar i radioegenskapsfil"),
        Tr("Radio properties (*.rae)|*.rae", "Radioegenskaper (*.rae)|*.rae"), Folders().PathRadio,
        shown_, ".rae", [&d] { return envfiles::ReceiverText(d); });
    // Without a name shown_ stays as it was, so FormClose does not point the unit at a file that
    // was not written.
    if (!name)
        return;
    shown_ = *name;
    Modified = false;
}

void TDefRadEg::Button4Click() {
    LibraryChoice c{Folders().PathRadio, "*.rae", shown_, Defaults().DefaultRadioPropertiesFile};
    if (ChooseLibraryFile && ChooseLibraryFile(c) && envfiles::FileOpens(c.fileName)) {
        // shown_ moves only when the content was accepted, which keeps the name and the fields
        // together. The library default is stored even if the content was refused.
        if (ReadFile(c.fileName))
            shown_ = c.fileName;
        Defaults().DefaultRadioPropertiesFile = c.defaultFile;
    }
    Button1->setFocus();
}

// After OK the label holds a computed value, since that form's OkBtnClick turns down an OK while
// it reads "?". After Cancel emi keeps its text.
void TDefRadEg::computeemiClick() {
    TBerRadioLevel& level = TBerRadioLevel::Instance();
    level.result->setText("?");
    if (level.ShowModal() == forms::mrOk)
        emi->setText(level.result->text());
}

void TDefRadEg::FormClose() {
    // OK takes the file shown (saved or read); Cancel leaves the reference as found.
    if (ModalResult() == forms::mrOk && shown_ != SavedFile)
        Unit().RadioFile = shown_;
    else
        Unit().RadioFile = SavedFile;
}
