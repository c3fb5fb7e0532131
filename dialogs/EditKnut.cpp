/*
 * Edits one junction in place, looking it up through ZoneIndex and JunctionIndex at each access,
 * so both must be set before the form is shown. FormShow copies the junction for undo, name and
 * count changes then go straight into the model, and FormClose has work to do only on Cancel. The
 * terminal count runs from the spin box through FitConnectionTable into the second dimension of
 * Connections, and ShowInfo reads it back from there. Wiring goes through WireCableEnds, shared
 * with the port editor.
 */
#include "dialogs/EditKnut.h"
#include "dialogs/EditorSupport.h"

#include "dialogs/EditPort.h"
#include "model/PortConnections.h"
#include "platform/base/Messages.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Program.h"

#include "platform/forms/Kit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

// While this is null, TEditObject::EditObject does nothing for objects of whatever kind.
TEditKnut* EditKnut = nullptr;

using namespace editors;
using forms::Make;
using forms::MarkNotAvailable;
using forms::Tr;

TEditKnut::TEditKnut(QWidget* parent) : TObjectEditor(parent, "DeleteBtn") {
    setObjectName("EditKnut");
    SetCaption(Tr("Properties for junction", "Egenskaper för knutpunkt"));
    SetHelpContext(5);
    SetControlTopics();
    Label4 = Make<QLabel>(this, "Label4", Tr("Number of connections:", "Antal anslutningar:"));
    PlintSize = Make<QLineEdit>(this, "PlintSize", "1");
    PlintSize->setReadOnly(true);
    PlintSize->setMaximumWidth(60);
    PlintUpDown = Make<QSpinBox>(this, "PlintUpDown");
    PlintUpDown->setRange(1, 100);
    PlintUpDown->setValue(1);
    ConnectionBtn = Make<QPushButton>(this, "ConnectionBtn", Tr("Connection", "Anslutning"));
    ConnectionBtn->setEnabled(false);
    utseende = Make<QPushButton>(this, "utseende", Tr("Appearance", "Utseende"));
    forms::SetControlHelpContext(ConnectionBtn, 1012);
    forms::SetControlHelpContext(utseende, 1008);
    // The appearance dialog comes with the topology dialogs.
    auto* grid = new QGridLayout;
    auto* count = new QHBoxLayout;
    count->addWidget(Label4);
    count->addWidget(PlintSize);
    count->addWidget(PlintUpDown);
    count->addStretch(1);
    grid->addLayout(count, 0, 0, 1, 2);
    grid->addWidget(ConnectionBtn, 1, 0);
    grid->addWidget(utseende, 1, 1);
    Fields->addLayout(grid);

    // Connected last, so that setting the start values above runs no handler while the indices are
    // still -1.
    connect(namned, &QLineEdit::textChanged, this, &TEditKnut::namnedChange);
    connect(PlintUpDown, &QSpinBox::valueChanged, this, &TEditKnut::PlintUpDownClick);
    connect(ConnectionBtn, &QPushButton::clicked, this, &TEditKnut::ConnectionBtnClick);
    connect(utseende, &QPushButton::clicked, this, [this] { AppearanceClick(Junction()); });
    connect(DeleteBtn, &QPushButton::clicked, this, &TEditKnut::DeleteBtnClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TEditKnut::HelpBtnClick);
}

zon& TEditKnut::Zone() const {
    return EditedModel().ZoneList.at(size_t(ZoneIndex));
}

knut& TEditKnut::Junction() const {
    return Zone().Junctions.at(size_t(JunctionIndex));
}

void TEditKnut::FormShow() {
    DeleteRequested = false;
    knut& j = Junction();
    {
        // Without the blocker, setValue would run PlintUpDownClick and refit the table before the
        // undo copy exists.
        const QSignalBlocker block(PlintUpDown);
        if (j.Connections.sizeY() <= 0) {
            // Before the undo copy: a terminal-less junction keeps its one terminal.
            PlintUpDown->setValue(1);
            FitConnectionTable();
        }
        undo_ = EditSnapshot<knut>(j);
        // The shield values belong to the zone's cables, outside the junction's undo copy, so they
        // are remembered separately.
        shieldsAtShow_ = ShieldConnectionsOf(Zone());
        PlintUpDown->setValue(j.Connections.sizeY());
    }
    // The blocked signal did not reach PlintUpDownClick, so the text is set by hand.
    PlintSize->setText(QString::number(PlintUpDown->value()));
    ShowInfo();
    {
        const QSignalBlocker block(namned);
        namned->setText(QString::fromStdString(j.Name));
    }
    namned->setFocus();
}

void TEditKnut::FormClose() {
    if (ModalResult() != forms::mrCancel)
        return;
    undo_.Restore(Junction());
    // Restoring the junction leaves the zone's shield values as they are. If they changed while
    // the editor was open, the project counts as modified even after Cancel.
    if (ShieldConnectionsOf(Zone()) != shieldsAtShow_)
        Services().SetModified(true, false);
    Services().RedrawCanvas();
}

void TEditKnut::namnedChange() {
    Junction().Name = namned->text().toStdString();
    Services().RedrawCanvas();
}

void TEditKnut::PlintUpDownClick() {
    PlintSize->setText(QString::number(PlintUpDown->value()));
    FitConnectionTable();
    ShowInfo();
}

// Changes only the second dimension: a table of 2 x 1 x 3 with the spin box at 4 is fitted to 2 x
// 4 x 3.
void TEditKnut::FitConnectionTable() {
    i3Darray& t = Junction().Connections;
    FitTable(t, t.sizeX(), PlintUpDown->value(), t.sizeZ());
}

void TEditKnut::ShowInfo() {
    const zon& z = Zone();
    const int cables = CablesNamingJunction(z, JunctionIndex);
    ShowInfoText(base::Msg(400) + z.Name +
                 "\nNumber of connected cables: " + std::to_string(cables) + "\n" + base::Msg(417) +
                 std::to_string(Junction().Connections.sizeY()));
    const bool available = bool(TEditPort::CableConnection);
    // Wiring needs the connection dialog installed and a cable to wire; with no cable the button
    // is grey but has no tooltip.
    ConnectionBtn->setEnabled(available && cables >= 1);
    ConnectionBtn->setToolTip(available ? QString() : forms::Q(forms::NotAvailableText()));
}

void TEditKnut::ConnectionBtnClick() {
    OKBtn->setFocus();
    const ConnectionOpening opening =
        OpenJunctionConnections(EditedModel(), ZoneIndex, JunctionIndex, PlintUpDown->value());
    WireCableEnds(opening, Junction().Connections);
    ShowInfo();
}

// Only asks. The junction is removed by TEditObject::EditObject, once the editor has closed with
// mrOk and DeleteRequested set.
void TEditKnut::DeleteBtnClick() {
    AskDelete(base::Msg(100) + "'" + namned->text().toStdString() + "' ?");
}

void TEditKnut::HelpBtnClick() {
    ShowDialogHelp();
}
