/*
 * Lets the user pick one function unit and gives the caller its index, zone and file names.
 * FormShow lists the units in running order, so a row number is also the unit's index, and
 * FormActivate marks the last choice. Button1Click looks the row up in a freshly made list, fills
 * the public members and only then closes the form with mrOk; after a cancel they keep their
 * former values.
 */
#include "environment/SetFaltPkt.h"

#include "environment/Forms.h"
#include "environment/envfiles/Frad.h"
#include "model/Objects.h"
#include "model/Project.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using forms::Make;
using forms::Tr;
using namespace environment;

TSetFaltPkt::TSetFaltPkt(QWidget* parent) : Form(parent) {
    setObjectName("SetFaltPkt");
    SetCaption(Tr("Field point", "Fältberäkningspunkt"));
    SetHelpContext(30);
    auto* body = new QVBoxLayout;
    body->addWidget(Make<QLabel>(this, "Label2",
                                 Tr("Select object in list to define field point",
                                    "Markera objekt i listan för att definiera beräkningspunkt")));
    ListBox1 = Make<QListWidget>(this, "ListBox1");
    body->addWidget(ListBox1);
    QBoxLayout* row = forms::LayOutAbove(*this, body);
    // Has no modal result of its own, because Button1Click may refuse the choice.
    Button1 = forms::AddButton(*this, row, "Button1", "OK");
    Button2 = forms::AddButton(*this, row, "Button2", Tr("Cancel", "Avbryt"), forms::mrCancel);
    Button3 = forms::AddHelpButton(*this, row, "Button3", Button1);
    SetDefaultButton(Button1);
    SetCancelButton(Button2);
    connect(Button1, &QPushButton::clicked, this, &TSetFaltPkt::Button1Click);
    // A double click takes the same path as OK, checks included.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TSetFaltPkt::Button1Click);
}

TSetFaltPkt& TSetFaltPkt::Instance() {
    return environment::SingleInstance<TSetFaltPkt>();
}

void TSetFaltPkt::FormShow() {
    ListBox1->clear();
    const Project& p = Model();
    for (const envfiles::UnitRef& u : envfiles::UnitsInRunningOrder(p))
        ListBox1->addItem(forms::Q(envfiles::UnitItemText(p, u, base::SwedishUI)));
    // Clearing the list dropped the selection, so it is set again once the rows are in place.
    FormActivate();
}

void TSetFaltPkt::FormActivate() {
    // The project may have fewer units than when PointIndex was stored; the selection is then left
    // alone.
    if (PointIndex >= 0 && PointIndex < ListBox1->count())
        ListBox1->setCurrentRow(PointIndex);
    ListBox1->setFocus();
}

void TSetFaltPkt::Button1Click() {
    const int row = ListBox1->currentRow();
    // A list can have a current row that is not selected, so the highlight is checked as well as
    // the row number.
    if (row < 0 || !ListBox1->currentItem() || !ListBox1->currentItem()->isSelected()) {
        Refuse(161);
        return;
    }
    const Project& p = Model();
    const std::vector<envfiles::UnitRef> units = envfiles::UnitsInRunningOrder(p);
    // The list shows the units as they were at FormShow, while this one is new; a row past its end
    // is ignored.
    if (size_t(row) >= units.size())
        return;
    PointIndex = row;
    ZoneIndex = units[size_t(row)].zone;
    const fenhet& u = envfiles::Unit(p, units[size_t(row)]);
    // Only the first susceptibility file is used; a unit without one gives the "Not defined" text.
    // The radio file is passed on as it stands.
    ImmunityFile = u.Susceptibility.empty() ? base::LoadStr(0) : u.Susceptibility.front();
    RadioReceiverFile = u.RadioFile;
    SetModalResult(forms::mrOk);
}
