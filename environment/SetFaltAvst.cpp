/*
 * Asks for the distance from one exposed unit to each interfering unit and hands the numbers to
 * the caller. The caller sets ExposedUnitIndex before showing the form; FormShow then makes one
 * row per unit and puts back the texts kept from earlier shows. Button4Click can fill the
 * distances from the model, Button1Click accepts them only if all can be read, and Distances
 * returns them in row order. Row r, keys_[r] and entry r of InterferingUnits must stay the same
 * unit throughout a show.
 */
#include "environment/SetFaltAvst.h"

#include "common/NumEdit.h"
#include "environment/Forms.h"
#include "environment/envfiles/Checks.h"
#include "environment/envfiles/Frad.h"
#include "model/Project.h"
#include "platform/forms/Dialogs.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

using forms::Make;
using forms::Tr;
using namespace environment;

TSetFaltAvst::TSetFaltAvst(QWidget* parent) : Form(parent) {
    setObjectName("SetFaltAvst");
    SetCaption(Tr("Distance between functional units", "Avstånd mellan funktionsenheter"));
    SetHelpContext(31);
    auto* body = new QGridLayout;
    body->addWidget(
        Make<QLabel>(this, "Label1", Tr("Specify distance between:", "Ange avstånd mellan:")), 0,
        0);
    utsattfenhet = Make<QLabel>(this, "utsattfenhet");
    body->addWidget(utsattfenhet, 0, 1);
    body->addWidget(Make<QLabel>(this, "Label2",
                                 Tr("and functional units in table below:",
                                    "och funktionsenheter i tabellen nedan:")),
                    1, 0, 1, 2);
    StringGrid1 = Make<QTableWidget>(this, "StringGrid1");
    StringGrid1->verticalHeader()->hide();
    body->addWidget(StringGrid1, 2, 0, 1, 2);
    body->setColumnStretch(1, 1);
    QBoxLayout* row = forms::LayOutAbove(*this, body);
    Button4 = forms::AddButton(*this, row, "Button4", Tr("Compute distance", "Beräkna avstånd"));
    // Gets no modal result here, unlike Cancel: Button1Click sets mrOk once every distance has
    // been read.
    Button1 = forms::AddButton(*this, row, "Button1", Tr("Compute", "Starta beräkning"));
    Button2 = forms::AddButton(*this, row, "Button2", Tr("Cancel", "Avbryt"), forms::mrCancel);
    Button3 = forms::AddHelpButton(*this, row, "Button3", Button1);
    SetDefaultButton(Button1);
    SetCancelButton(Button2);
    connect(Button1, &QPushButton::clicked, this, &TSetFaltAvst::Button1Click);
    connect(Button4, &QPushButton::clicked, this, &TSetFaltAvst::Button4Click);
    resize(520, 320);
}

TSetFaltAvst& TSetFaltAvst::Instance() {
    return environment::SingleInstance<TSetFaltAvst>();
}

// Builds the rows anew each time, since the project's units may have changed since the last show.
void TSetFaltAvst::FormShow() {
    const Project& p = Model();
    const std::vector<envfiles::UnitRef> units = envfiles::InterferingUnits(p, ExposedUnitIndex);
    // Column 0 holds the unit's text and column 1 its distance; the other methods rely on these
    // two columns.
    ResetGrid(StringGrid1, {forms::Str(298), forms::Str(297)}, 0);
    keys_.clear();
    // Counts how often a text has come up so far. Two units that both read "A" get the keys "A\n0"
    // and "A\n1", so each finds its own distance again.
    std::map<std::string, int> seen;
    std::vector<std::vector<std::string>> rows;
    for (const envfiles::UnitRef& u : units) {
        const std::string text = envfiles::UnitItemText(p, u, base::SwedishUI);
        // Units of one name in one zone are told apart by their order.
        const std::string key = text + "\n" + std::to_string(seen[text]++);
        keys_.push_back(key);
        // The text returns just as it was typed; a unit not seen before starts with an empty cell.
        const auto kept = kept_.find(key);
        rows.push_back({text, kept == kept_.end() ? std::string() : kept->second});
    }
    SetGridRows(StringGrid1, rows);
    // The unit's text is not to be edited. SetGridRows has filled every cell, so item(r, 0)
    // exists.
    for (int r = 0; r < StringGrid1->rowCount(); ++r)
        StringGrid1->item(r, 0)->setFlags(StringGrid1->item(r, 0)->flags() & ~Qt::ItemIsEditable);
    // The names take what the distances leave.
    StringGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    StringGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    Button1->setFocus();
}

// Overwrites whatever was typed in column 1 for the rows it reaches.
void TSetFaltAvst::Button4Click() {
    const Project& p = Model();
    const std::vector<envfiles::UnitRef> all = envfiles::UnitsInRunningOrder(p);
    // The index counts in running order over all units. One outside the range leaves the grid
    // untouched.
    if (ExposedUnitIndex >= 0 && size_t(ExposedUnitIndex) < all.size()) {
        const RealPoint exposed = envfiles::UnitPosition(p, all[size_t(ExposedUnitIndex)]);
        const std::vector<envfiles::UnitRef> units =
            envfiles::InterferingUnits(p, ExposedUnitIndex);
        // Asks for the same list as FormShow, so row r is unit r; the row limit keeps item(r, 1)
        // from being null should the list be longer than the grid.
        for (int r = 0; r < int(units.size()) && r < StringGrid1->rowCount(); ++r) {
            const double d =
                envfiles::TruncatedDistance(envfiles::UnitPosition(p, units[size_t(r)]), exposed);
            // Written with the user's decimal mark, because CellNumber reads the cell back with
            // that mark.
            StringGrid1->item(r, 1)->setText(
                forms::Q(envfiles::CellText(d, UserDecimalSeparator())));
        }
    }
    Button1->setFocus();
}

// Reads the grid itself, which keeps its rows after closing until the next FormShow. An unreadable
// cell counts as 0, which cannot occur after OK since Button1Click has refused it.
std::vector<double> TSetFaltAvst::Distances() const {
    std::vector<double> d;
    for (const auto& row : GridRows(StringGrid1))
        d.push_back(envfiles::CellNumber(row[1], UserDecimalSeparator()).value_or(0));
    return d;
}

// The first unreadable cell stops the check and leaves the form open. Small distances are only
// noted on the way, so one warning covers them all: 0.5 and 12 give a single warning and are still
// accepted, while exactly 1 gives none.
void TSetFaltAvst::Button1Click() {
    bool below = false;
    for (const auto& row : GridRows(StringGrid1)) {
        const auto d = envfiles::CellNumber(row[1], UserDecimalSeparator());
        if (!d) {
            Refuse(202);
            return;
        }
        below = below || *d < 1;
    }
    if (below)
        forms::WarningBox(base::LoadStr(204));
    SetModalResult(forms::mrOk);
}

// Does not look at the modal result, so distances survive a cancel too. Texts of units missing
// from this show stay in kept_ and return when the unit does.
void TSetFaltAvst::FormClose() {
    const auto rows = GridRows(StringGrid1);
    for (size_t r = 0; r < rows.size() && r < keys_.size(); ++r)
        kept_[keys_[r]] = rows[r][1];
}
