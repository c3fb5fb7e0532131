/*
 * Lets the user tick computation points and single terminals of each, and turns the ticks into
 * Points when the dialog closes. The upper list has one row for each element of entries_, and
 * entryMasks_ holds the terminal ticks at the same index. A change above refills the lower list
 * through FillTerminalList; a change below goes back through CheckListBox2ClickCheck, which makes
 * the upper tick full, partial or empty. Code also sets check states, so filling_ tells the
 * itemChanged handlers to ignore those changes.
 */
#include "analysis/forms/SetMultiBerNod.h"

#include "analysis/ComputationPoints.h"
#include "analysis/Numbering.h"
#include "platform/base/AsciiCase.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Kit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>

#include <cctype>

using forms::Tr;

namespace {

using forms::Q;

// An empty mask counts as not all set, while NoneSet accepts it, so the two are never true
// together.
bool AllSet(const std::vector<bool>& mask) {
    for (bool b : mask)
        if (!b)
            return false;
    return !mask.empty();
}

bool NoneSet(const std::vector<bool>& mask) {
    for (bool b : mask)
        if (b)
            return false;
    return true;
}

// Upper-cased first character of a trimmed circuit line.
char Letter(const std::string& line) {
    const std::string_view t = base::TrimBlanks(line);
    // A blank line gives a null character, which matches neither side letter.
    return t.empty() ? '\0' : base::AsciiUpper(t.front());
}

} // namespace

TSetMultiBerNod::TSetMultiBerNod(const Project& project, QWidget* parent)
    : Form(parent), project_(project) {
    setObjectName("SetMultiBerNod");
    SetCaption(Tr("Computation nodes", "Beräkningspunkter"));
    SetHelpContext(83);
    Label1 = new QLabel(Tr("Check in lists below nodes for computation of voltages and currents",
                           "Markera i listorna nedan de punkter där beräkning av spänning och "
                           "ström skall utföras"),
                        this);
    Label1->setObjectName("Label1");
    auto* splitter = new QSplitter(Qt::Vertical, this);
    CheckListBox1 = new QListWidget(splitter);
    CheckListBox1->setObjectName("CheckListBox1");
    CheckListBox2 = new QListWidget(splitter);
    CheckListBox2->setObjectName("CheckListBox2");
    const auto button = [this](const char* name, const QString& text) {
        return forms::Make<QPushButton>(this, name, text);
    };
    const forms::DialogButtons buttons =
        forms::AddDialogButtons(*this, nullptr, forms::AllButtons, "OkBtn");
    OkBtn = buttons.Ok;
    CancelBtn = buttons.Cancel;
    HelpBtn = buttons.Help;
    MarkAllBtn = button("MarkAllBtn", Tr("Check all", "Markera alla"));
    UnmarkAllBtn = button("UnmarkAllBtn", Tr("Uncheck all", "Avmarkera alla"));
    FDTDComp = new QCheckBox(Tr("FDTD-cables", "FDTD-kablar"), this);
    FDTDComp->setObjectName("FDTDComp");
    FDTDComp->setVisible(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0, 1, 2);
    layout->addWidget(splitter, 1, 0, 6, 1);
    layout->addWidget(OkBtn, 1, 1);
    layout->addWidget(CancelBtn, 2, 1);
    layout->addWidget(MarkAllBtn, 3, 1);
    layout->addWidget(UnmarkAllBtn, 4, 1);
    layout->addWidget(HelpBtn, 5, 1);
    layout->addWidget(FDTDComp, 7, 0);

    connect(MarkAllBtn, &QPushButton::clicked, this, &TSetMultiBerNod::MarkAllBtnClick);
    connect(UnmarkAllBtn, &QPushButton::clicked, this, &TSetMultiBerNod::UnmarkAllBtnClick);
    connect(CheckListBox1, &QListWidget::currentRowChanged, this, [this] { FillTerminalList(); });
    // The lower list shows only the current row, so a tick on another row needs no refill; its
    // mask is brought up to date when that row becomes current.
    connect(CheckListBox1, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!filling_ && item == CheckListBox1->currentItem())
            FillTerminalList();
    });
    connect(CheckListBox2, &QListWidget::itemChanged, this, [this] {
        if (!filling_)
            CheckListBox2ClickCheck();
    });
}

// Junction is tested first, then Unit; a negative value means the point is not of that kind, and a
// point with both negative is a port of the zone itself. Only for such a zone port does Inside
// choose between inner and outer connections.
int TSetMultiBerNod::TerminalCount(const analysis::ComputationPoint& p) const {
    const zon& z = project_.ZoneList[size_t(p.Zone)];
    if (p.Junction >= 0)
        return z.Junctions[size_t(p.Junction)].Connections.sizeY();
    if (p.Unit >= 0)
        return z.FunctionUnits[size_t(p.Unit)].Ports[size_t(p.Port)].OuterConnections.sizeY();
    const eport& port = z.Ports[size_t(p.Port)];
    return p.Inside ? port.InnerConnections.sizeY() : port.OuterConnections.sizeY();
}

void TSetMultiBerNod::FormShow() {
    OkBtn->setFocus();
    // Undoes the lock that a showing with Preselect puts on the list.
    CheckListBox1->setEnabled(true);
    // Without a rebuild the rows, ticks and masks of the last showing stay.
    if (!RebuildList)
        return;
    RebuildList = false;
    filling_ = true;
    CheckListBox1->clear();
    CheckListBox2->clear();
    entries_ = analysis::AllComputationPoints(project_);
    // The masks start empty; FillTerminalList gives one its size when its row is shown.
    entryMasks_.assign(entries_.size(), {});
    int preselected = -1;
    for (size_t k = 0; k < entries_.size(); ++k) {
        const analysis::ComputationPoint& p = entries_[k];
        auto* item = new QListWidgetItem(Q(p.Label), CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // The first match wins and junctions never match. Inside is compared only for a zone's own
        // port, because a unit's port has just its outer connections here.
        if (Preselect && preselected < 0 && p.Junction < 0 && p.Zone == PreselectZone &&
            p.Unit == PreselectUnit && p.Port == PreselectPort &&
            (p.Unit >= 0 || p.Inside == PreselectInside))
            preselected = int(k);
    }
    filling_ = false;
    MarkAllBtn->setVisible(!Preselect);
    UnmarkAllBtn->setVisible(!Preselect);
    if (Preselect && CheckListBox1->count() > 0) {
        // If nothing matches, the first point is taken, so a preselected showing has a ticked row
        // whenever the list has any.
        const int row = preselected < 0 ? 0 : preselected;
        filling_ = true;
        CheckListBox1->item(row)->setCheckState(Qt::Checked);
        filling_ = false;
        CheckListBox1->setCurrentRow(row);
        // setCurrentRow signals only when the row changes; the direct call fills the terminals
        // also when this row was already current.
        FillTerminalList();
        if (CheckListBox2->count() > 0) {
            QListWidgetItem* last = CheckListBox2->item(CheckListBox2->count() - 1);
            // The last terminal stays ticked but can no longer be changed by the user.
            last->setFlags(last->flags() & ~Qt::ItemIsEnabled);
        }
        CheckListBox1->setEnabled(false);
    }
}

// Rebuilds the lower list from the current row's check state and stored mask. Leaves filling_
// false on every return, so a caller that needs it set must set it again afterwards.
void TSetMultiBerNod::FillTerminalList() {
    filling_ = true;
    CheckListBox2->clear();
    filling_ = false;
    const int row = CheckListBox1->currentRow();
    if (row < 0 || size_t(row) >= entries_.size())
        return;
    const analysis::ComputationPoint& p = entries_[size_t(row)];
    const int count = TerminalCount(p);
    if (count < 1)
        return;
    std::vector<bool>& mask = entryMasks_[size_t(row)];
    const Qt::CheckState state = CheckListBox1->item(row)->checkState();
    // A full or empty tick above overrides the stored mask; only a partial tick keeps it.
    if (state == Qt::Checked)
        mask.assign(size_t(count), true);
    else if (state == Qt::Unchecked)
        mask.assign(size_t(count), false);
    // Matters for a partial tick whose terminal count has grown: a mask of {true, false} with
    // three terminals becomes {true, false, false}.
    mask.resize(size_t(count), false);

    // Every name starts as the reference, so terminals that get no name below keep "Ref.".
    std::vector<QString> names(size_t(count), "Ref.");
    const zon& z = project_.ZoneList[size_t(p.Zone)];
    // Takes the last word of each matching circuit line, in line order. Lines beyond the number of
    // terminals are ignored.
    const auto nameFromLines = [&](const TextList& lines, auto matches) {
        size_t k = 0;
        for (const std::string& line : lines)
            if (matches(Letter(line)) && k < names.size())
                names[k++] = Q(analysis::LastWord(base::TrimBlanks(line)));
    };
    if (p.Junction >= 0) {
        for (int k = 0; k < count; ++k)
            names[size_t(k)] = Q(base::LoadStr(369)) + " " + QString::number(k + 1);
    } else if (p.Unit >= 0) {
        nameFromLines(z.FunctionUnits[size_t(p.Unit)].Ports[size_t(p.Port)].Circuit,
                      [](char c) { return c == 'A' || c == 'B'; });
    } else {
        const eport& port = z.Ports[size_t(p.Port)];
        // The point lies on side A when it is on the same side of the port as A: an outside point
        // is A if AInside is false and B if it is true.
        const char side = p.Inside == port.AInside ? 'A' : 'B';
        // A zone port's own circuit is its filter circuit.
        if (!port.FilterCircuit.empty()) {
            nameFromLines(port.FilterCircuit, [side](char c) { return c == side; });
        } else {
            const bool noFilter = port.FilterFile == base::LoadStr(0);
            // Stops one short so the last terminal stays "Ref.". With three terminals on side A
            // the names are A1, A2 and Ref., or 1, 2 and Ref. when the port has no filter.
            for (int k = 0; k + 1 < count; ++k)
                names[size_t(k)] = (noFilter ? QString() : QString(side)) + QString::number(k + 1);
        }
    }
    filling_ = true;
    for (int k = 0; k < count; ++k) {
        auto* item = new QListWidgetItem(names[size_t(k)], CheckListBox2);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(mask[size_t(k)] ? Qt::Checked : Qt::Unchecked);
    }
    filling_ = false;
}

// Reads the whole lower list back into the current row's mask, so the mask holds the ticks even
// after another row is chosen.
void TSetMultiBerNod::CheckListBox2ClickCheck() {
    const int row = CheckListBox1->currentRow();
    if (row < 0 || size_t(row) >= entries_.size() || CheckListBox2->count() == 0)
        return;
    std::vector<bool>& mask = entryMasks_[size_t(row)];
    mask.assign(size_t(CheckListBox2->count()), false);
    for (int k = 0; k < CheckListBox2->count(); ++k)
        mask[size_t(k)] = CheckListBox2->item(k)->checkState() == Qt::Checked;
    filling_ = true;
    // This is where a row becomes partial, and its mask has just been stored; FillTerminalList and
    // FormClose rely on that.
    CheckListBox1->item(row)->setCheckState(AllSet(mask)    ? Qt::Checked
                                            : NoneSet(mask) ? Qt::Unchecked
                                                            : Qt::PartiallyChecked);
    filling_ = false;
}

void TSetMultiBerNod::SetAll(bool checked) {
    // Keeps each changed row from refilling the lower list; a single refill follows for the
    // current row. Masks of other rows may be outdated, which does no harm since a full or empty
    // tick does not use them.
    filling_ = true;
    for (int k = 0; k < CheckListBox1->count(); ++k)
        CheckListBox1->item(k)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    filling_ = false;
    FillTerminalList();
    OkBtn->setFocus();
}

void TSetMultiBerNod::MarkAllBtnClick() {
    SetAll(true);
}

void TSetMultiBerNod::UnmarkAllBtnClick() {
    SetAll(false);
}

void TSetMultiBerNod::FormClose() {
    // Cleared before the result is tested, so any close but OK leaves no points from an earlier
    // showing.
    Points.clear();
    if (ModalResult() != forms::mrOk)
        return;
    for (int k = 0; k < CheckListBox1->count() && size_t(k) < entries_.size(); ++k) {
        const Qt::CheckState state = CheckListBox1->item(k)->checkState();
        if (state == Qt::Unchecked)
            continue;
        analysis::ComputationPoint p = entries_[size_t(k)];
        p.AllTerminals = state == Qt::Checked;
        // The mask is passed on only for a partial tick. With the first and third of three
        // terminals ticked it is {true, false, true} and AllTerminals is false; with all three
        // ticked it is empty and AllTerminals is true.
        p.Mask = p.AllTerminals ? std::vector<bool>{} : entryMasks_[size_t(k)];
        Points.push_back(std::move(p));
    }
}
