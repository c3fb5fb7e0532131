/*
 * Lays out the shared part of a shape form and turns its fields into wires in the grids. The Add
 * functions each fill the next free grid row and advance row_; AddStyleRows supplies the fields
 * that ReadStyle needs, and Finish puts the finished rows into the window. A click on Button1 runs
 * Generate, then the room and tag checks, and only then changes the grids and calls GridChanged.
 * The wires take their style from style_, which ReadStyle fills, so Generate has to set it before
 * it returns a mesh.
 */
#include "solver/shell/ShapeDialog.h"

#include "common/NumEdit.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/Dialogs.h"
#include "solver/project/WireEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using forms::Tr;

TShapeDialog::TShapeDialog(QWidget* parent, const char* name, const Tr& caption, const char* tag)
    : Form(parent) {
    setObjectName(name);
    SetCaption(caption);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::Tool);
    // The rows gather in a layout that belongs to no widget yet; Finish hands it to the dialog.
    body_ = new QGridLayout;
    tagt = forms::Make<QLineEdit>(this, "tagt");
    tagt->setText(tag);
}

TNumEdit* TShapeDialog::Real(const char* name, const char* text) {
    auto* f = forms::Make<TNumEdit>(this, name);
    f->SetFormatEngineering(false);
    f->setText(text);
    return f;
}

// Starts from Real and adds the limits. With both strict comparisons off, the limits themselves
// count as in range: nobast starts at 1, its own minimum.
TNumEdit* TShapeDialog::Integer(const char* name, const char* text, int min, int max) {
    auto* f = Real(name, text);
    f->SetPlainIntegers(true);
    f->SetIntMin(min);
    f->SetIntMax(max);
    f->SetGreaterThanMin(false);
    f->SetSmallerThanMax(false);
    f->SetRangeCheck(true);
    return f;
}

QSpinBox* TShapeDialog::Counter(const char* name, int min, int max, int value) {
    auto* f = forms::Make<QSpinBox>(this, name);
    // The range goes first because setValue clamps to the current range, which is 0 to 99 on a new
    // spin box: a start of 150 would otherwise become 99.
    f->setRange(min, max);
    f->setValue(value);
    return f;
}

namespace {

// Holds n and shows n x n; its text is not typed.
// Shows n as the n x n small triangles; a typed count that is no square
// becomes the nearest that is, within the range.
class SquareCounter : public QSpinBox {
public:
    explicit SquareCounter(QWidget* parent) : QSpinBox(parent) {}

protected:
    // The stored value stays n and only the text is squared, so an arrow steps from 9 to 16 while
    // value() goes from 3 to 4.
    QString textFromValue(int n) const override { return QString::number(n * n); }
    // The inverse of textFromValue, rounded to the nearest n: 6 gives 2.45, so 2 (shown as 4), and
    // 7 gives 2.65, so 3 (shown as 9).
    int valueFromText(const QString& text) const override {
        return static_cast<int>(std::lround(std::sqrt(text.toDouble())));
    }
    QValidator::State validate(QString& text, int&) const override {
        if (text.isEmpty())
            return QValidator::Intermediate;
        bool digits = false;
        const long long typed = text.toLongLong(&digits);
        // Nine digits at most keep n * n within an int: 999999999 gives n = 31623, whose square is
        // 1000014129. Invalid refuses the keystroke itself.
        if (!digits || text.size() > 9 || typed < 0)
            return QValidator::Invalid;
        const int n = valueFromText(text);
        // Non-squares and squares out of range are Intermediate, so that 16 can be typed by way of
        // 1 and fixup can correct what is left at the end. Comparing texts also sends 04 to fixup.
        return n >= minimum() && n <= maximum() && QString::number(n * n) == text
                   ? QValidator::Acceptable
                   : QValidator::Intermediate;
    }
    // Rounds first and clamps after: with a maximum of 10, a typed 150 gives n = 12, then 10, and
    // shows 100. Text that is no number stays as it is.
    void fixup(QString& text) const override {
        bool digits = false;
        const long long typed = text.toLongLong(&digits);
        if (digits)
            text = textFromValue(std::clamp(valueFromText(QString::number(typed)), minimum(),
                                            maximum()));
    }
};

} // namespace

// `max` limits n, not the number shown: with 10 the box goes up to 100. Callers get n from
// value().
QSpinBox* TShapeDialog::SubdivisionCounter(const char* name, int max) {
    auto* f = forms::Named<QSpinBox>(new SquareCounter(this), name);
    f->setRange(1, max);
    f->setValue(1);
    f->setToolTip(QString("1, 4, 9 ... %1 (n x n)").arg(max * max));
    return f;
}

void TShapeDialog::AddRow(const forms::Text& label, QWidget* field) {
    body_->addWidget(new QLabel(label.q(), this), row_, 0);
    // row_ advances here, in the second call, so that label and field share a row. The field spans
    // the three columns that AddPoint uses one by one.
    body_->addWidget(field, row_++, 1, 1, 3);
}

void TShapeDialog::AddRow(QWidget* left, QWidget* field) {
    body_->addWidget(left, row_, 0);
    body_->addWidget(field, row_++, 1, 1, 3);
}

void TShapeDialog::AddSection(const forms::Text& title) {
    auto* label = new QLabel(title.q(), this);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    body_->addWidget(label, row_++, 0, 1, 4);
}

void TShapeDialog::AddHeadings(const std::array<const char*, 3>& headings) {
    // Column 0 stays free for the row labels, which puts each heading above the matching field of
    // the AddPoint rows below.
    for (int c = 0; c < 3; ++c)
        body_->addWidget(new QLabel(headings[static_cast<std::size_t>(c)], this), row_, c + 1);
    ++row_;
}

std::array<TNumEdit*, 3> TShapeDialog::AddPoint(const forms::Text& label,
                                                const std::array<const char*, 3>& names,
                                                const geo::Point& start) {
    std::array<TNumEdit*, 3> fields{};
    body_->addWidget(new QLabel(label.q(), this), row_, 0);
    for (std::size_t c = 0; c < 3; ++c) {
        // QString::number keeps six significant digits, so a start of 1/3 would appear, and be
        // read back, as 0.333333.
        fields[c] = Real(names[c], QString::number(start[c]).toLatin1().constData());
        body_->addWidget(fields[c], row_, static_cast<int>(c) + 1);
    }
    ++row_;
    return fields;
}

// Creates radiust and nobast, which are null until then, so it must run before ReadStyle. The tag
// field already exists and is only placed here.
void TShapeDialog::AddStyleRows(const char* radius) {
    radiust = Real("radiust", radius);
    nobast = Integer("nobast", "1", 1, 999);
    AddRow(Tr("Wire radius [m]", "Trådradie [m]"), radiust);
    AddRow(Tr("No. of basis fcns. on each wire", "Antal basfkn. på varje tråd"), nobast);
    AddRow(Tr("Tag", "Etikett"), tagt);
}

// The fields on the left, "Add to structure" and "Close" in a column beside them.
void TShapeDialog::Finish() {
    Button1 =
        forms::Make<QPushButton>(this, "Button1", Tr("Add to structure", "Lägg till i strukturen"));
    Button2 = forms::Make<QPushButton>(this, "Button2", Tr("Close", "Stäng"));
    SetDefaultButton(Button1);
    SetCancelButton(Button2);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // Closing only hides the window, so the fields keep their contents for the next time it is
    // shown.
    connect(Button2, &QPushButton::clicked, this, [this] { hide(); });
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addStretch(1);
    auto* all = new QHBoxLayout(this);
    all->addLayout(body_, 1);
    all->addLayout(buttons);
    // Ties the window to the size its contents ask for, so the user can't resize it.
    all->setSizeConstraint(QLayout::SetFixedSize);
}

void TShapeDialog::FormShow() {
    if (QWidget* main = parentWidget())
        move(main->frameGeometry().topLeft() + QPoint(20, 100));
}

// Stops at the first field that fails, so one message appears at a time; p may then hold some new
// and some old coordinates.
bool TShapeDialog::Read(const std::array<TNumEdit*, 3>& fields, geo::Point& p) {
    for (std::size_t c = 0; c < 3; ++c)
        if (!Read(fields[c], p[c]))
            return false;
    return true;
}

// The tag is taken unchecked and may be empty. After a failed read style_ can be half updated,
// which does no harm as long as Generate then returns nullopt.
bool TShapeDialog::ReadStyle() {
    style_.tag = forms::S(tagt->text());
    return Read(radiust, style_.radius) && Read(nobast, style_.basis);
}

// Without directions the six direction fields stay null, and ReadEllipseFields must then be called
// without direction pointers.
TShapeDialog::EllipseFields TShapeDialog::AddEllipseFields(bool directions) {
    EllipseFields f;
    AddHeadings();
    f.centre = AddPoint(Tr("Center", "Centrum"), {"x0t", "y0t", "z0t"}, {0, 0, 0});
    f.majort = Real("majort", "1");
    f.minort = Real("minort", "1");
    AddRow(Tr("Major axis", "Storaxel"), f.majort);
    AddRow(Tr("Minor axis", "Lillaxel"), f.minort);
    if (directions) {
        AddHeadings({"x-dir.", "y-dir.", "z-dir."});
        f.majorDir = AddPoint(Tr("Major axis direction", "Storaxelns riktning"),
                              {"maxt", "mayt", "mazt"}, {1, 0, 0});
        f.minorDir = AddPoint(Tr("Minor axis direction", "Lillaxelns riktning"),
                              {"mixt", "miyt", "mizt"}, {0, 1, 0});
    }
    return f;
}

// Reads in the order of the rows and stops at the first failure. A null direction pointer skips
// that direction.
bool TShapeDialog::ReadEllipseFields(const EllipseFields& f, geo::Point& centre, double& major,
                                     double& minor, geo::Point* majorDir, geo::Point* minorDir) {
    return Read(f.centre, centre) && Read(f.majort, major) && Read(f.minort, minor) &&
           (!majorDir || Read(f.majorDir, *majorDir)) && (!minorDir || Read(f.minorDir, *minorDir));
}

void TShapeDialog::Refuse(const geo::Refusal& r) {
    forms::ErrorBox(forms::Text(r.message));
    // The refusal names its field by object name, such as "majort", so renaming a field breaks
    // this link. If no line edit has that name, only the message appears.
    if (auto* field = findChild<QLineEdit*>(QString::fromStdString(r.field))) {
        field->selectAll();
        field->setFocus();
    }
}

void TShapeDialog::Button1Click() {
    if (!Grids)
        return;
    // An empty result means that Generate has already told the user why, so nothing more is shown.
    const std::optional<geo::Mesh> mesh = Generate();
    if (!mesh)
        return;
    // The room check counts the whole mesh, before duplicates are removed, and comes before the
    // tag question so that nobody confirms a tag for wires that won't fit.
    if (const auto refusal =
            quill::AppendRefusal(Grids->WireGrid, static_cast<int>(mesh->size()))) {
        forms::ErrorBox(forms::Text(*refusal));
        return;
    }
    if (geo::TagInUse(Grids->WireGrid, style_.tag) &&
        !forms::AskYesNo(
            Tr("Tag is already used, continue any way?", "Etiketten används redan, fortsätt ändå?"),
            Tr("Confirm", "Bekräfta")))
        return;
    {
        // The inner block ends the busy cursor before GridChanged runs.
        forms::BusyCursor busy;
        geo::AppendWires(*Grids, *mesh, style_, Mark);
        // This has to follow the append, since it works on the grids and not on the mesh.
        if (RemovesDuplicates())
            quill::DeleteDuplicateWires(*Grids, Mark);
    }
    if (GridChanged)
        GridChanged();
}
