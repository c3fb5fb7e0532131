/*
 * Builds a dialog that collects the data of a CAN-bus setup and places the setup in the solver's
 * grids. One table, FieldRows, drives the making of the numeric fields, their default texts and
 * their conversion, with Fields leading from a name to its control. The add button reads and
 * checks the input, asks for a placement if the grids already hold something, calls geo::AddCanBus
 * and then the Added hook. Grids has to be set beforehand, or the button does nothing. Clicks on
 * the setup picture open circuit windows, which are closed along with the dialog.
 */
#include "solver/shell/Kavlo_CAN_BUS.h"

#include "common/NumEdit.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "solver/shell/CanBusPictures.h"
#include "solver/shell/Kavlo_HowToAdd.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using forms::Tr;

namespace {

// One numeric field: its control, label, initial text and value; the
// resistances also take "INF".
struct FieldRow {
    // Key of the control in Fields, so it must be unique. geo::CheckCanBus uses the same names to
    // point out a field.
    const char* name;
    const char* label;
    // Kept as text, because it goes into the field as if typed and is converted from there, as
    // with "4.7n" for a capacitance.
    const char* initial;
    // Pointer to the member that receives the value, which lets one loop fill the whole input
    // structure.
    double geo::CanBusInput::*value;
    bool resistance;
    int group; // 0 bus, 1 termination 1, 2 termination 2, 3 Tx, 4 Rx, 5 bottom row
};

// In the order the fields are converted.
const std::vector<FieldRow>& FieldRows() {
    using I = geo::CanBusInput;
    // Built once, at the first call. The order also sets the order of rows within each box, and
    // which field is reported first: if both "lt" and "ht" are bad, the message is about "lt".
    static const std::vector<FieldRow> rows = {
        {"lt", "Total bus length, L (m)", "1.5", &I::L, false, 0},
        {"ht", "Height over ground plane, h (m)", "0.05", &I::h, false, 0},
        {"dt", "Distance between bus wires, d (m)", "0.01", &I::d, false, 0},
        {"radt", "Wire radius (m)", "0.001", &I::a, false, 0},
        {"dtxt", "Distance between termination 1 and Tx, dTx (m)", "0.01", &I::dTx, false, 0},
        {"drxt", "Distance between termination 2 and Rx, dRx (m)", "0.01", &I::dRx, false, 0},
        {"r11t", "R1 (Ohm)", "60", &I::R1T1, true, 1},
        {"r12t", "R2 (Ohm)", "60", &I::R2T1, true, 1},
        {"rg1t", "Rg (Ohm)", "INF", &I::Rg1, true, 1},
        {"lg1t", "Lg (H)", "0", &I::Lg1, false, 1},
        {"cg1t", "Cg (F)", "4.7n", &I::Cg1, false, 1},
        {"r21t", "R1 (Ohm)", "60", &I::R1T2, true, 2},
        {"r22t", "R2 (Ohm)", "60", &I::R2T2, true, 2},
        {"rg2t", "Rg (Ohm)", "INF", &I::Rg2, true, 2},
        {"lg2t", "Lg (H)", "0", &I::Lg2, false, 2},
        {"cg2t", "Cg (F)", "4.7n", &I::Cg2, false, 2},
        {"rgtxt", "Rg (Ohm)", "0", &I::RgTx, true, 3},
        {"lgtxt", "Lg (H)", "0", &I::LgTx, false, 3},
        {"cgtxt", "Cg (F)", "0", &I::CgTx, false, 3},
        {"r1rxt", "R1 (Ohm)", "30k", &I::R1Rx, true, 4},
        {"c1rxt", "C1 (F)", "12p", &I::C1Rx, false, 4},
        {"r2rxt", "R2 (Ohm)", "30k", &I::R2Rx, true, 4},
        {"c2rxt", "C2 (F)", "12p", &I::C2Rx, false, 4},
        {"r3rxt", "R3 (Ohm)", "50k", &I::R3Rx, true, 4},
        {"c3rxt", "C3 (F)", "10p", &I::C3Rx, false, 4},
        {"rgrxt", "Rg (Ohm)", "0", &I::RgRx, true, 4},
        {"lgrxt", "Lg (H)", "0", &I::LgRx, false, 4},
        {"cgrxt", "Cg (F)", "0", &I::CgRx, false, 4},
        {"maxfreqt", "Highest frequency (MHz)", "300", &I::fmaxMHz, false, 5},
    };
    return rows;
}

} // namespace

TKavlo_CAN_BUS::TKavlo_CAN_BUS(QWidget* parent) : Form(parent) {
    setObjectName("Kavlo_CAN_BUS");
    SetCaption(Tr("CISPR 25 - CAN-bus", "CISPR 25 - CAN-buss"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // The index is the group number of FieldRow, so the titles, names and boxes must keep the same
    // order.
    const Tr titles[5] = {
        Tr("Bus geometry and placement of Tx / Rx", "Bussens geometri och placering av Tx / Rx"),
        Tr("Termination 1", "Terminering 1"), Tr("Termination 2", "Terminering 2"),
        Tr("Transmitter, Tx", "Sändare, Tx"), Tr("Receiver, Rx", "Mottagare, Rx")};
    const char* groupNames[5] = {"GroupBus", "GroupTerm1", "GroupTerm2", "GroupTx", "GroupRx"};
    // One more layout than boxes: group 5, the bottom row, has no frame around it.
    QFormLayout* layouts[6] = {};
    QGroupBox* boxes[5] = {};
    for (int k = 0; k < 5; ++k) {
        boxes[k] = forms::Make<QGroupBox>(this, groupNames[k], titles[k]);
        layouts[k] = new QFormLayout(boxes[k]);
    }
    layouts[5] = new QFormLayout;
    // The transmitter's four files, each with its "...".
    const std::pair<QLineEdit**, const char*> files[] = {
        {&u1txt, "U1 (file)"}, {&z1txt, "Z1 (file)"}, {&u2txt, "U2 (file)"}, {&z2txt, "Z2 (file)"}};
    // Runs parallel to the files list through k, so both must keep the same order. The first pass
    // makes "u1txt" and "Button1", the last "z2txt" and "Button4".
    const char* fileNames[] = {"u1txt", "z1txt", "u2txt", "z2txt"};
    int k = 0;
    for (auto [edit, label] : files) {
        *edit = forms::Make<QLineEdit>(boxes[3], fileNames[k]);
        auto* browse =
            forms::Make<QPushButton>(boxes[3], ("Button" + std::to_string(k + 1)).c_str(), "...");
        // The handler runs long after this pass of the loop, so it captures its own copy of the
        // control's pointer.
        QLineEdit* target = *edit;
        connect(browse, &QPushButton::clicked, this, [target] {
            if (const auto c =
                    forms::OpenFile({.caption = Tr("Select file", "Välj fil"),
                                     .filter = "Data file (*.dat)|*.dat|Text file (*.txt)|*.txt|"
                                               "All files (*.*)|*.*"}))
                target->setText(c->path());
        });
        auto* row = new QHBoxLayout;
        row->addWidget(*edit, 1);
        row->addWidget(browse);
        layouts[3]->addRow(label, row);
        ++k;
    }
    // Runs after the file rows were added, so in the transmitter box the numeric fields stand
    // below the four files.
    for (const FieldRow& f : FieldRows()) {
        // Fields of group 5 have no box to belong to and become children of the dialog itself.
        auto* field = forms::Make<TNumEdit>(
            f.group < 5 ? static_cast<QWidget*>(boxes[f.group]) : this, f.name);
        field->SetFormatEngineering(false);
        field->setText(f.initial);
        Fields[f.name] = field;
        layouts[f.group]->addRow(f.label, field);
    }
    DefaultBtn =
        forms::Make<QPushButton>(this, "DefaultBtn", Tr("Set default values", "Standardvärden"));
    // The button cannot take the focus, so Enter in a field does not end up resetting all values.
    DefaultBtn->setFocusPolicy(Qt::NoFocus);
    AddToStructureBtn = forms::Make<QPushButton>(this, "AddToStructureBtn",
                                                 Tr("Add / Modify", "Lägg till / Ändra"));
    CloseBtn = forms::Make<QPushButton>(this, "CloseBtn", Tr("Close", "Stäng"));
    SetDefaultButton(AddToStructureBtn);
    SetCancelButton(CloseBtn);
    connect(DefaultBtn, &QPushButton::clicked, this, [this] { DefaultBtnClick(); });
    connect(AddToStructureBtn, &QPushButton::clicked, this, [this] { AddToStructureBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { close(); });
    // These windows are made once and stay hidden until needed; as children of the dialog they are
    // destroyed with it.
    HowToAdd = new TKavlo_HowToAdd(this);
    Termination1 = new TTermination1(this);
    Tx = new TTx(this);
    Rx = new TRx(this);
    Termination2 = new TTermination2(this);
    Image1 = new TCanBusSetUp(this);
    // Leads a click on a part of the setup picture to the handler that opens the matching circuit.
    Image1->Clicked = [this](CanBusNetwork n) {
        switch (n) {
        case CanBusNetwork::Termination1:
            return ImageTerm1Click();
        case CanBusNetwork::Tx:
            return ImageTxClick();
        case CanBusNetwork::Rx:
            return ImageRxClick();
        case CanBusNetwork::Termination2:
            return ImageTerm2Click();
        }
    };

    // The bus box spans the two columns above the terminations; the transmitter stands above the
    // receiver in the third.
    auto* grid = new QGridLayout;
    grid->addWidget(boxes[0], 0, 0, 1, 2);
    grid->addWidget(boxes[3], 0, 2);
    grid->addWidget(boxes[1], 1, 0);
    grid->addWidget(boxes[2], 1, 1);
    grid->addWidget(boxes[4], 1, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(layouts[5]);
    bottom->addStretch(1);
    bottom->addWidget(DefaultBtn);
    bottom->addWidget(AddToStructureBtn);
    bottom->addWidget(CloseBtn);
    auto* column = new QVBoxLayout(this);
    column->addWidget(Image1);
    column->addLayout(grid);
    column->addLayout(bottom);
    // Holds the dialog at the size its contents ask for, so the user cannot resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);
}

// Gives the complete input, or nothing after it has shown an error and put the focus on the field
// at fault. The fields are converted first, stopping at the first bad one, and only a full set
// goes on to geo::CheckCanBus.
std::optional<geo::CanBusInput> TKavlo_CAN_BUS::ReadAndCheckInput() {
    geo::CanBusInput in;
    for (const FieldRow& f : FieldRows()) {
        TNumEdit* field = Fields.at(f.name);
        // Tested ahead of the conversion, so the word never reaches GetFloatValue for a
        // resistance. Case and surrounding spaces do not matter: " inf " is accepted. The other
        // fields have no such exception.
        if (f.resistance && field->text().trimmed().compare("INF", Qt::CaseInsensitive) == 0) {
            in.*f.value = geo::kInfinite;
            continue;
        }
        in.*f.value = field->GetFloatValue();
        if (field->ErrorFlag) {
            forms::ErrorBox(forms::Text(field->ErrorText));
            field->setFocus();
            return std::nullopt;
        }
    }
    in.U1Tx = forms::S(u1txt->text());
    in.Z1Tx = forms::S(z1txt->text());
    in.U2Tx = forms::S(u2txt->text());
    in.Z2Tx = forms::S(z2txt->text());
    if (const auto refusal = geo::CheckCanBus(in)) {
        forms::ErrorBox(forms::Text(refusal->message));
        // The name in the refusal must be a key of Fields, as at() throws for an unknown one.
        TNumEdit* field = Fields.at(refusal->field);
        field->selectAll();
        field->setFocus();
        return std::nullopt;
    }
    return in;
}

// Reads the input before asking about placement, so a bad value is reported without opening the
// second window. The dialog stays open after success as well, ready for another setup.
void TKavlo_CAN_BUS::AddToStructureBtnClick() {
    if (!Grids)
        return;
    const std::optional<geo::CanBusInput> in = ReadAndCheckInput();
    if (!in)
        return;
    // Stays at its defaults unless the user chooses to modify.
    geo::CanBusPlacement at;
    using quill::GridKind;
    // With no used rows for wires, voltages or impedances there is nothing to modify, and the
    // question is skipped. One used row in any of the three is enough to ask.
    if (geo::UsedRows(*Grids, GridKind::Wire) > 0 || geo::UsedRows(*Grids, GridKind::Volt) > 0 ||
        geo::UsedRows(*Grids, GridKind::Imp) > 0) {
        HowToAdd->ShowModal();
        // Closed by its frame the ids are not checked: 0 or less appends.
        if (HowToAdd->ModifyRadioBtn->isChecked())
            at = {HowToAdd->widt->GetIntValue(), HowToAdd->voltidt->GetIntValue(),
                  HowToAdd->impidt->GetIntValue()};
    }
    // A returned text is a refusal: it is shown, and Added is not called.
    if (const auto refusal = geo::AddCanBus(*Grids, *in, at, Mark)) {
        forms::ErrorBox(forms::Text(*refusal));
        return;
    }
    // The hook is optional, and runs only after the grids have been changed.
    if (Added)
        Added();
}

// Asks first, since everything typed is overwritten. The numeric fields get the same initial texts
// as in the constructor, and the four file names are emptied.
void TKavlo_CAN_BUS::DefaultBtnClick() {
    if (!forms::AskYesNo(Tr("This will set default values for all parameters, proceed?",
                            "Detta återställer alla parametrar till standardvärden, fortsätta?"),
                         Tr("Confirm!", "Bekräfta!")))
        return;
    for (const FieldRow& f : FieldRows())
        Fields.at(f.name)->setText(f.initial);
    for (QLineEdit* e : {u1txt, z1txt, u2txt, z2txt})
        e->clear();
}

namespace {

// Shows a circuit window without blocking, in front of the others.
void ShowPicture(QWidget* picture) {
    // For a window that is already open show() changes nothing, so the next two calls are what
    // bring it forward.
    picture->show();
    picture->raise();
    picture->activateWindow();
}

} // namespace

void TKavlo_CAN_BUS::ImageTerm1Click() {
    ShowPicture(Termination1);
}

void TKavlo_CAN_BUS::ImageTxClick() {
    ShowPicture(Tx);
}

void TKavlo_CAN_BUS::ImageRxClick() {
    ShowPicture(Rx);
}

void TKavlo_CAN_BUS::ImageTerm2Click() {
    ShowPicture(Termination2);
}

// Closes the circuit windows without deleting them, so the pointers stay in place for a later
// click. HowToAdd is left out, as it is shown modally and is gone before the dialog can be used
// again.
void TKavlo_CAN_BUS::FormClose() {
    for (QWidget* picture : {Termination1, Tx, Rx, Termination2})
        if (picture->isVisible())
            picture->close();
}
