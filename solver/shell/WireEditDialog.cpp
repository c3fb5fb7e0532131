/*
 * Provides the common part of the wire editing dialogs: choosing wires by number or by tag and
 * running an edit on them. The constructor creates the fields, value rows are then added to
 * `values_`, for instance by AddOffsets, and Finish lays everything out and makes the connections.
 * Button1Click packs the entries into a WireGroup for Apply, and Rows turns such a group into grid
 * rows.
 */
#include "solver/shell/WireEditDialog.h"

#include "common/NumEdit.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/Dialogs.h"
#include "solver/project/WireEdit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using forms::Tr;

TWireEditDialog::TWireEditDialog(QWidget* parent, const char* name, const Tr& caption,
                                 const Tr& action, bool tagMode)
    : Form(parent), tagMode_(tagMode) {
    setObjectName(name);
    SetCaption(caption);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::Tool);
    radiowire = forms::Make<QRadioButton>(this, "radiowire", Tr("Wire numbers", "Trådnummer"));
    radiotag = forms::Make<QRadioButton>(this, "radiotag", Tr("Tag", "Etikett"));
    radiowire->setChecked(true);
    startt = Real("startt", "1");
    stopt = Real("stopt", "1");
    for (TNumEdit* f : {startt, stopt})
        f->SetPlainIntegers(true);
    Panel1 = forms::Make<QWidget>(this, "Panel1");
    tagt = forms::Make<QLineEdit>(Panel1, "tagt");
    Button1 = forms::Make<QPushButton>(this, "Button1", action);
    Button2 = forms::Make<QPushButton>(this, "Button2", Tr("Close", "Stäng"));
    values_ = new QFormLayout;
}

// The group choice above the value fields, the buttons beside them.
void TWireEditDialog::Finish() {
    auto* column = new QVBoxLayout;
    auto* radios = new QHBoxLayout;
    radios->addWidget(radiowire);
    radios->addWidget(radiotag);
    radios->addStretch(1);
    column->addLayout(radios);
    numbers_ = new QWidget(this);
    auto* numbers = new QFormLayout(numbers_);
    numbers->setContentsMargins(0, 0, 0, 0);
    numbers->addRow(Tr("No. for first wire", "Nr för första tråd"), startt);
    numbers->addRow(Tr("No. for last wire", "Nr för sista tråd"), stopt);
    column->addWidget(numbers_);
    auto* tagRow = new QFormLayout(Panel1);
    tagRow->setContentsMargins(0, 0, 0, 0);
    tagRow->addRow(tagMode_ ? Tr("All wires with tag:", "Alla trådar med etikett:")
                            : Tr("Tag", "Etikett"),
                   tagt);
    column->addWidget(Panel1);
    column->addLayout(values_);
    column->addStretch(1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addStretch(1);
    auto* all = new QHBoxLayout(this);
    all->addLayout(column, 1);
    all->addLayout(buttons);
    all->setSizeConstraint(QLayout::SetFixedSize);
    SetDefaultButton(Button1);
    SetCancelButton(Button2);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // Closing just hides the window, and FormShow does no more than move it, so the entries are
    // still there next time.
    connect(Button2, &QPushButton::clicked, this, [this] { hide(); });
    // `toggled` fires when the button goes on and when it goes off, so this one connection covers
    // both radio buttons.
    connect(radiotag, &QRadioButton::toggled, this, [this] { radiotagClick(); });
    radiowire->setVisible(tagMode_);
    radiotag->setVisible(tagMode_);
    radiotagClick();
}

void TWireEditDialog::FormShow() {
    if (QWidget* main = parentWidget())
        move(main->frameGeometry().topLeft() + QPoint(20, 100));
}

void TWireEditDialog::radiotagClick() {
    // In tag mode either the tag or the number fields show, following the radio button. Outside it
    // the radio buttons are hidden and both parts show.
    const bool byTag = tagMode_ && radiotag->isChecked();
    Panel1->setVisible(byTag || !tagMode_);
    numbers_->setVisible(!byTag);
}

TNumEdit* TWireEditDialog::Real(const char* name, const char* text) {
    auto* f = forms::Make<TNumEdit>(this, name);
    f->SetFormatEngineering(false);
    f->setText(text);
    return f;
}

std::array<TNumEdit*, 3> TWireEditDialog::AddOffsets() {
    std::array<TNumEdit*, 3> d{};
    const char* names[3][2] = {{"dxt", "dx [m]"}, {"dyt", "dy [m]"}, {"dzt", "dz [m]"}};
    for (std::size_t k = 0; k < 3; ++k) {
        d[k] = Real(names[k][0], "0");
        values_->addRow(names[k][1], d[k]);
    }
    return d;
}

std::optional<std::vector<std::size_t>> TWireEditDialog::Rows(const WireGroup& group) const {
    // Grids must be set, which Button1Click checks before it reaches Apply.
    const quill::CellTable& t = Grids->WireGrid;
    if (group.byTag)
        return quill::TaggedRows(t, group.tag);
    // The numbers may come in either order: for 7 and 3 the check is made on 3. The higher one is
    // not held against the table's size here.
    const int lo = std::min(group.first, group.last);
    if (lo < 1 || lo > static_cast<int>(t.size()))
        return std::nullopt;
    std::vector<std::size_t> rows = quill::NumberedRows(t, group.first, group.last);
    // Rows count from 0 and the table may have more of them than there are wires: with 4 wires,
    // rows 0 to 3 stay and higher ones are erased. The result can be empty, which is not the same
    // as nullopt.
    const auto n = static_cast<std::size_t>(quill::WireCount(t));
    std::erase_if(rows, [n](std::size_t r) { return r >= n; });
    return rows;
}

void TWireEditDialog::Button1Click() {
    if (!Grids || !ReadValues())
        return;
    WireGroup group;
    group.byTag = tagMode_ && radiotag->isChecked();
    // Taken in number mode too, since outside tag mode the tag field shows beside the numbers.
    group.tag = forms::S(tagt->text());
    if (!group.byTag) {
        if (!Read(startt, group.first) || !Read(stopt, group.last))
            return;
        // Either number 0: nothing happens.
        if (group.first == 0 || group.last == 0)
            return;
    }
    bool changed = false;
    {
        // The inner block ends the busy cursor before GridChanged runs.
        forms::BusyCursor busy;
        changed = Apply(group);
    }
    if (changed && GridChanged)
        GridChanged();
}
