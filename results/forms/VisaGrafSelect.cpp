/*
 * Asks which columns or curves a plot window command should work on. The column dialog adds its
 * curve to Graf directly and can do so repeatedly while open. The other two only settle the modal
 * result: one checks that the ticked curves share their x values, the other asks for confirmation,
 * and the caller then acts on the list. Graf and the column fields must be set, and the lists
 * filled, by the caller before a dialog is shown.
 */
#include "results/forms/VisaGrafSelect.h"

#include "platform/system/Help.h"
#include "results/forms/DialogParts.h"
#include "results/forms/VisaGraf.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

using namespace dialogparts;

// Pairs each read-only text field with a narrow spin box: the spin box holds the number and its
// limits, the field only displays it.
TVisaGrafSelectCol::TVisaGrafSelectCol(QWidget* parent) : Form(parent) {
    setObjectName("VisaGrafSelectCol");
    SetCaption(Tr("Välj kolumner att plotta", "Select columns to plot"));
    Label1 =
        Named(new QLabel("File contains 3 columns of data, select how to plot.", this), "Label1");
    Edit1 = Named(new QLineEdit(this), "Edit1");
    Edit2 = Named(new QLineEdit(this), "Edit2");
    UpDown1 = Named(new QSpinBox(this), "UpDown1");
    UpDown2 = Named(new QSpinBox(this), "UpDown2");
    auto* label2 =
        Named(new QLabel(Tr("Plotta kolumn nummer", "Plot column number"), this), "Label2");
    auto* label3 =
        Named(new QLabel(Tr("som funktion av kolumn nummer", "as function of column number"), this),
              "Label3");
    // The numbers change only through the up-down buttons.
    for (auto [edit, updown] : {std::pair{Edit1, UpDown1}, std::pair{Edit2, UpDown2}}) {
        edit->setReadOnly(true);
        updown->setMinimum(1);
        updown->setWrapping(false);
        updown->setMaximumWidth(20);
        // Fires only when the value really changes, which is why FormShow also writes the texts
        // itself.
        connect(updown, &QSpinBox::valueChanged, edit,
                [edit](int value) { edit->setText(QString::number(value)); });
    }
    // Carries no modal result, so the dialog stays open and further curves can be added; Close
    // ends it.
    Button1 = AddButton(*this, "Button1", Tr("Lägg till kurva", "Add to plot"), forms::mrNone);
    Button2 = AddButton(*this, "Button2", Tr("Stäng", "Close"), forms::mrCancel);
    Button3 = AddButton(*this, "Button3", Tr("&Hjälp", "&Help"), forms::mrNone);
    SetDefaultButton(Button1);
    SetCancelButton(Button2);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 3);
    grid->addWidget(label2, 1, 0);
    grid->addWidget(Edit1, 1, 1);
    grid->addWidget(UpDown1, 1, 2);
    grid->addWidget(label3, 2, 0);
    grid->addWidget(Edit2, 2, 1);
    grid->addWidget(UpDown2, 2, 2);
    grid->addWidget(Button1, 3, 0);
    grid->addWidget(Button2, 3, 1);
    grid->addWidget(Button3, 3, 2);

    connect(Button1, &QPushButton::clicked, this, &TVisaGrafSelectCol::Button1Click);
    connect(Button3, &QPushButton::clicked, this, [this] {
        sys::ShowHelp(76);
        // Puts the focus back on the add button after help was asked for.
        Button1->setFocus();
    });
}

void TVisaGrafSelectCol::FormShow() {
    // The limits come before the values, because a spin box clamps what it is given. With
    // ColumnCount 1, the 2 below becomes 1, both columns are equal and Button1Click refuses them.
    for (QSpinBox* updown : {UpDown1, UpDown2})
        updown->setMaximum(ColumnCount);
    // The usual choice to start from: column 2 as y against column 1 as x.
    UpDown1->setValue(2);
    UpDown2->setValue(1);
    // Needed when the spin boxes already stood at 2 and 1, since no change signal is sent then.
    Edit1->setText(QString::number(UpDown1->value()));
    Edit2->setText(QString::number(UpDown2->value()));
    Label1->setText(Str(836) + QString::number(ColumnCount) + Str(837));
    Button1->setFocus();
}

// A column cannot be plotted against itself, so equal numbers are refused and the dialog stays as
// it was.
void TVisaGrafSelectCol::Button1Click() {
    if (UpDown1->value() == UpDown2->value()) {
        forms::ErrorBox(Str(838));
        return;
    }
    // Graf is a guarded pointer that turns null when the plot window is destroyed. The x column is
    // passed first: the starting values give 1, 2.
    if (Graf)
        Graf->AddCurveFromFile(UpDown2->value(), UpDown1->value(), ColumnFileName);
}

// The list is left empty here. Whoever fills it must add one entry per curve in chart order,
// because row numbers are used as series indices.
TVisaGrafSelectCurve::TVisaGrafSelectCurve(QWidget* parent) : Form(parent) {
    setObjectName("VisaGrafSelectCurve");
    SetCaption(Tr("Välj kurvor", "Select curves"));
    Label1 = Named(new QLabel("Save data for curve:", this), "Label1");
    CheckListBox1 = Named(new QListWidget(this), "CheckListBox1");
    Button1 = AddButton(*this, "Button1", "OK", forms::mrOk);
    Button2 = AddButton(*this, "Button2", Tr("Avbryt", "Cancel"), forms::mrCancel);
    SetDefaultButton(Button1);
    SetCancelButton(Button2);
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(CheckListBox1, 1, 0, 1, 2);
    grid->addWidget(Button1, 2, 0);
    grid->addWidget(Button2, 2, 1);
    connect(Button1, &QPushButton::clicked, this, &TVisaGrafSelectCurve::Button1Click);
}

// Reads the check marks, not the selection, so a highlighted row without a tick is left out.
std::vector<int> TVisaGrafSelectCurve::Ticked() const {
    std::vector<int> ticked;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            ticked.push_back(i);
    return ticked;
}

void TVisaGrafSelectCurve::FormShow() {
    Button1->setFocus();
}

// Checks the choice before it is accepted. With nothing ticked or no plot window there is nothing
// to compare, so the caller has to cope with an empty result from Ticked.
void TVisaGrafSelectCurve::Button1Click() {
    const std::vector<int> ticked = Ticked();
    if (ticked.empty() || !Graf)
        return;
    // Every x is compared, not only the count and the ends: the y values are
    // written against the first curve's x.
    const chart::Chart& chart = *Graf->Chart1;
    // The first ticked curve is the reference; a single ticked curve is compared with itself and
    // passes.
    const chart::Series* ref = chart.SeriesAt(ticked.front());
    for (int index : ticked) {
        const chart::Series* s = chart.SeriesAt(index);
        // The comparison is exact, so a different length or a tiny difference in one x is enough
        // to refuse. A row without a curve counts as a mismatch.
        if (!ref || !s || s->XValues() != ref->XValues())
            return Refuse(*this, 473, CheckListBox1);
    }
}

TVisaGrafSelectDelete::TVisaGrafSelectDelete(QWidget* parent) : Form(parent) {
    setObjectName("VisaGrafSelectDelete");
    SetCaption(Tr("Radera kurvor", "Delete curves"));
    Label1 = Named(new QLabel(Tr("Markera kurvor att radera:", "Select curves to delete:"), this),
                   "Label1");
    ListBox1 = Named(new QListWidget(this), "ListBox1");
    // Several curves can be marked at once with Shift or Ctrl.
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Button1 = AddButton(*this, "Button1", Tr("Radera", "Delete"), forms::mrOk);
    Button2 = AddButton(*this, "Button2", Tr("Avbryt", "Cancel"), forms::mrCancel);
    Button3 = AddButton(*this, "Button3", Tr("&Hjälp", "&Help"), forms::mrNone);
    SetDefaultButton(Button1);
    SetCancelButton(Button2);
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 3);
    grid->addWidget(ListBox1, 1, 0, 1, 3);
    grid->addWidget(Button1, 2, 0);
    grid->addWidget(Button2, 2, 1);
    grid->addWidget(Button3, 2, 2);
    connect(Button1, &QPushButton::clicked, this, &TVisaGrafSelectDelete::Button1Click);
    connect(Button3, &QPushButton::clicked, this, [this] {
        sys::ShowHelp(77);
        Button1->setFocus();
    });
}

void TVisaGrafSelectDelete::FormShow() {
    Button1->setFocus();
}

// Answering no takes back the button's mrOk, so the curves are not reported as confirmed for
// deletion. The deletion itself is left to the caller.
void TVisaGrafSelectDelete::Button1Click() {
    if (!forms::AskYesNo(Str(822), Str(6)))
        SetModalResult(forms::mrNone);
}

// The instance is shared, so Graf, the file name and the column count remain from the last use and
// need setting before each showing.
TVisaGrafSelectCol& VisaGrafSelectCol() {
    return SharedForm<TVisaGrafSelectCol>();
}

TVisaGrafSelectCurve& VisaGrafSelectCurve() {
    return SharedForm<TVisaGrafSelectCurve>();
}

TVisaGrafSelectDelete& VisaGrafSelectDelete() {
    return SharedForm<TVisaGrafSelectDelete>();
}
