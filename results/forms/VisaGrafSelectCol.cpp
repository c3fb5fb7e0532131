/*
 * Lets the user choose an x and a y column of a file and adds them to the plot window as a curve.
 * TVisaGraf::Solver() selects between two variants, which differ in their texts, in the help and
 * in a field for header lines to skip. FormShow resets the columns from ColumnCount, and
 * Button1Click checks the input and passes it to Graf. The caller must therefore set Graf,
 * ColumnFileName and ColumnCount before showing the dialog.
 */
#include "results/forms/VisaGrafSelectCol.h"

#include "common/NumEdit.h"
#include "platform/forms/Kit.h"
#include "results/forms/DialogParts.h"
#include "results/forms/VisaGraf.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

using namespace dialogparts;
using forms::Named;
using forms::Tr;

// Creates the controls for both variants and then hides or leaves out what one of them does not
// use.
TVisaGrafSelectCol::TVisaGrafSelectCol(QWidget* parent) : Form(parent) {
    const bool solver = TVisaGraf::Solver();
    setObjectName("VisaGrafSelectCol");
    SetCaption(VariantText(Tr("Select columns to plot", "Välj kolumner att plotta"),
                           "Select columns to plot..."));
    Label1 =
        Named(new QLabel("File contains 3 columns of data, select how to plot.", this), "Label1");
    Edit1 = Named(new QLineEdit(this), "Edit1");
    Edit2 = Named(new QLineEdit(this), "Edit2");
    UpDown1 = Named(new QSpinBox(this), "UpDown1");
    UpDown2 = Named(new QSpinBox(this), "UpDown2");
    auto* label2 =
        Named(new QLabel(Tr("Plot column number", "Plotta kolumn nummer"), this), "Label2");
    auto* label3 = Named(
        new QLabel(VariantText(Tr("as function of column number", "som funktion av kolumn nummer"),
                               "as a function of column number"),
                   this),
        "Label3");
    // The numbers change only through the up-down buttons.
    for (auto [edit, updown] : {std::pair{Edit1, UpDown1}, std::pair{Edit2, UpDown2}}) {
        edit->setReadOnly(true);
        updown->setMinimum(1);
        updown->setWrapping(false);
        updown->setMaximumWidth(20);
        // Keeps the visible number in step with the spin box, which is too narrow to show it well.
        connect(updown, &QSpinBox::valueChanged, edit,
                [edit = edit](int value) { edit->setText(QString::number(value)); });
    }
    if (!solver)
        SetHelpContext(76);
    Label4 = Named(new QLabel(QStringLiteral("Skip number of header lines"), this), "Label4");
    // Made in both variants but visible only in the solver, where Button1Click reads it. The
    // initial 0 means that no lines are skipped.
    SkipLinest = Named(new TNumEdit(this), "SkipLinest");
    SkipLinest->SetFormatEngineering(false);
    SkipLinest->SetRangeCheck(false);
    SkipLinest->SetPlainIntegers(true);
    SkipLinest->setText("0");

    // Created without a parent, because LayOutAbove places it in the dialog together with the
    // button row.
    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0, 1, 3);
    grid->addWidget(label2, 1, 0);
    grid->addWidget(Edit1, 1, 1);
    grid->addWidget(UpDown1, 1, 2);
    grid->addWidget(label3, 2, 0);
    grid->addWidget(Edit2, 2, 1);
    grid->addWidget(UpDown2, 2, 2);
    grid->addWidget(Label4, 3, 0);
    grid->addWidget(SkipLinest, 3, 1, 1, 2);
    Label4->setVisible(solver);
    SkipLinest->setVisible(solver);
    QBoxLayout* buttons = forms::LayOutAbove(*this, grid);
    Button1 = forms::AddButton(*this, buttons, "Button1", Tr("Add to plot", "Lägg till kurva"));
    Button2 = forms::AddButton(*this, buttons, "Button2", Tr("Close", "Stäng"), forms::mrCancel);
    // Button3 is assigned only outside the solver, so code for the solver's variant must not use
    // it.
    if (!solver)
        Button3 = forms::AddHelpButton(*this, buttons, "Button3", Button1);
    SetDefaultButton(Button1);

    connect(Button1, &QPushButton::clicked, this, &TVisaGrafSelectCol::Button1Click);
}

void TVisaGrafSelectCol::FormShow() {
    // Limits first, then values: a spin box clamps to its maximum, so a file with one column turns
    // the 2 below into 1.
    for (QSpinBox* updown : {UpDown1, UpDown2})
        updown->setMaximum(ColumnCount);
    UpDown1->setValue(2);
    UpDown2->setValue(1);
    // Written directly, since valueChanged stays silent when the values were 2 and 1 already.
    Edit1->setText(QString::number(UpDown1->value()));
    Edit2->setText(QString::number(UpDown2->value()));
    Label1->setText(TVisaGraf::Solver()
                        ? QStringLiteral("File contains %1 columns of data, select how to plot.")
                              .arg(ColumnCount)
                        : Str(836) + QString::number(ColumnCount) + Str(837));
    if (!TVisaGraf::Solver())
        Button1->setFocus();
}

// Checks the columns first and, in the solver, the header line count; a failed check shows a
// message and returns before a curve is added.
void TVisaGrafSelectCol::Button1Click() {
    if (UpDown1->value() == UpDown2->value()) {
        forms::ErrorBox(TVisaGraf::Solver()
                            ? QStringLiteral("You must select different columns for x and y-values")
                            : Str(838));
        return;
    }
    if (TVisaGraf::Solver()) {
        const int skip = SkipLinest->GetIntValue();
        // Read after the conversion above, and before skip is used. The faulty text is selected so
        // that typing replaces it.
        if (SkipLinest->ErrorFlag) {
            forms::ErrorBox(QStringLiteral("Number of header lines must be an integer"));
            SkipLinest->selectAll();
            SkipLinest->setFocus();
            return;
        }
        // A negative count is taken as 0, so an entry of -3 skips nothing. The x column goes
        // first, then the y column.
        if (Graf)
            Graf->AddCurveFromFile(UpDown2->value(), UpDown1->value(), std::max(skip, 0),
                                   ColumnFileName);
        return;
    }
    // The main program's variant has no header line field and so calls the form without a count.
    if (Graf)
        Graf->AddCurveFromFile(UpDown2->value(), UpDown1->value(), ColumnFileName);
}

TVisaGrafSelectCol& VisaGrafSelectCol() {
    return VariantForm<TVisaGrafSelectCol>();
}
