/*
 * A modal editor for a list of colours and the value range they cover. Map holds the working state
 * and decides what changes are allowed, while the controls display it: Pull copies the controls
 * into Map, Push writes Map back, and ShowList rebuilds the colour rows. Code that changes Map's
 * range or check boxes must pull first and push after, or typed text is lost. Edit works on a copy
 * of the caller's colours and returns them after OK. Tables can also be kept in files or stored as
 * the default.
 */
#include "solver/shell/PatternColorMap.h"

#include "common/NumEdit.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/system/Registry.h"
#include "solver/view3d/ColorMap.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>
#include <optional>

namespace quill {

namespace {
// Unpacks a colour whose low byte is red: 255 is pure red and 0xFF0000 pure blue.
QColor Rgb(int c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
// The inverse of Rgb, with the alpha value dropped.
int WinRgb(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

// The sizes fit together: in a row 80 wide the colour takes pixels 0 to 69 and the dot 71 to 78,
// and 4 pixels above and below centre the dot in a height of 16.
constexpr int kRowHeight = 16, kColumnWidth = 80, kMargin = 10, kDot = 8;

// A row of the colour list: white, the colour up to a margin at the right,
// and in that margin a black dot on the current row.
class ColorRow : public QStyledItemDelegate {
public:
    // The list becomes the delegate's parent and frees it; list_ merely refers back to it for the
    // current row.
    explicit ColorRow(QListWidget* list) : QStyledItemDelegate(list), list_(list) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QRect r = option.rect;
        p->fillRect(r, Qt::white);
        p->fillRect(r.adjusted(0, 0, -kMargin, 0), Rgb(index.data(Qt::UserRole).toInt()));
        if (index.row() == list_->currentRow())
            p->fillRect(QRect(r.right() - kDot, r.top() + 4, kDot, kDot), Qt::black);
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {kColumnWidth, kRowHeight};
    }

private:
    QListWidget* list_;
};
} // namespace

TPatternColorMap::TPatternColorMap(QWidget* parent) : Form(parent) {
    setObjectName("PatternColorMap");
    SetCaption("Color mapping");
    DrawGrid1 = forms::Named(new QListWidget(this), "DrawGrid1");
    DrawGrid1->setToolTip("Change order by dragging with the mouse or use arrow buttons.");
    DrawGrid1->setDragDropMode(QAbstractItemView::InternalMove);
    DrawGrid1->setItemDelegate(new ColorRow(DrawGrid1));
    DrawGrid1->setUniformItemSizes(true);
    DrawGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DrawGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Room for one column, both frame edges and the scroll bar, which is kept visible so that the
    // width fits whatever the number of colours.
    DrawGrid1->setFixedWidth(kColumnWidth + 2 * DrawGrid1->frameWidth() +
                             DrawGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    SpeedButton1 = forms::Make<QPushButton>(this, "SpeedButton1", "Move up");
    SpeedButton2 = forms::Make<QPushButton>(this, "SpeedButton2", "Move down");
    SpeedButton3 = forms::Make<QPushButton>(this, "SpeedButton3", "Delete color");
    AddBtn = forms::Make<QPushButton>(this, "AddBtn", "Add color");
    OkBtn = forms::Make<QPushButton>(this, "OkBtn", "OK");
    CancelBtn = forms::Make<QPushButton>(this, "CancelBtn", "Cancel");
    BackgroundBtn = forms::Make<QPushButton>(this, "BackgroundBtn", "Background");
    SaveBtn = forms::Make<QPushButton>(this, "SaveBtn", "Save in file");
    LoadBtn = forms::Make<QPushButton>(this, "LoadBtn", "Load from file");
    DefaultBtn = forms::Make<QPushButton>(this, "DefaultBtn", "Set as default");
    // The two fields differ at the lower bound: the high limit must be above 0, while the low one
    // may be 0 itself.
    max = forms::Named(new TNumEdit(this), "max");
    max->SetFloatMin(0);
    max->SetGreaterThanMin(true);
    max->SetFloatMax(1e38);
    max->SetSmallerThanMax(true);
    max->SetRangeCheck(true);
    min = forms::Named(new TNumEdit(this), "min");
    min->SetFloatMin(0);
    min->SetGreaterThanMin(false);
    min->SetFloatMax(1e38);
    min->SetSmallerThanMax(true);
    min->SetRangeCheck(true);
    // Room for a range of 15 digits.
    for (TNumEdit* e : {min, max})
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance("-1.23456789012345e-300") + 12);
    autoscale = forms::Make<QCheckBox>(this, "autoscale", "Auto scale");
    logscale = forms::Make<QCheckBox>(this, "logscale", "Log scale");
    // Gives the controls Map's initial values. Edit begins with a Pull, which would otherwise copy
    // blank controls into Map. No handler is connected yet, so nothing reacts.
    Push();
    SetDefaultButton(OkBtn);
    forms::SetButtonResult(CancelBtn, forms::mrCancel);
    SetCancelButton(CancelBtn);

    auto* grid = new QGridLayout(this);
    auto* list = new QVBoxLayout;
    list->addWidget(new QLabel("High", this));
    list->addWidget(DrawGrid1, 1);
    list->addWidget(new QLabel("Low", this));
    grid->addLayout(list, 0, 0, 8, 1);
    int row = 0;
    for (QPushButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, AddBtn, BackgroundBtn, SaveBtn,
                           LoadBtn, DefaultBtn})
        grid->addWidget(b, row++, 1);
    auto* range = new QGridLayout;
    range->addWidget(new QLabel("High", this), 0, 0);
    range->addWidget(max, 0, 1);
    range->addWidget(new QLabel("Low", this), 1, 0);
    range->addWidget(min, 1, 1);
    range->addWidget(autoscale, 2, 0, 1, 2);
    range->addWidget(logscale, 3, 0, 1, 2);
    grid->addLayout(range, 0, 2, 5, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    grid->addLayout(buttons, 8, 0, 1, 3);

    connect(SpeedButton1, &QPushButton::clicked, this, &TPatternColorMap::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TPatternColorMap::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TPatternColorMap::SpeedButton3Click);
    connect(AddBtn, &QPushButton::clicked, this, &TPatternColorMap::AddBtnClick);
    connect(BackgroundBtn, &QPushButton::clicked, this, &TPatternColorMap::BackgroundBtnClick);
    connect(OkBtn, &QPushButton::clicked, this, &TPatternColorMap::OkBtnClick);
    connect(SaveBtn, &QPushButton::clicked, this, &TPatternColorMap::SaveBtnClick);
    connect(LoadBtn, &QPushButton::clicked, this, &TPatternColorMap::LoadBtnClick);
    connect(DefaultBtn, &QPushButton::clicked, this, &TPatternColorMap::DefaultBtnClick);
    // Uses clicked, which a setChecked in Push does not emit, so the handler does not call itself.
    connect(autoscale, &QCheckBox::clicked, this, &TPatternColorMap::autoscaleClick);
    connect(DrawGrid1, &QListWidget::currentRowChanged, this, [this](int r) { Map.row = r; });
    // A row dragged onto another moves its colour there.
    connect(DrawGrid1->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int start, int, const QModelIndex&, int destination) {
                // Qt counts the destination before the row is taken out. Dragging row 1 to just
                // before row 4 reports 4, but the row ends up at 3; an upward move needs no
                // correction.
                Map.Drag(start, destination > start ? destination - 1 : destination);
                DrawGrid1->viewport()->update();
            });
}

void TPatternColorMap::Pull() {
    Map.autoscale = autoscale->isChecked();
    Map.logscale = logscale->isChecked();
    // The limits are kept as typed, so text that is not a number survives until OK checks it.
    Map.minText = forms::S(min->text());
    Map.maxText = forms::S(max->text());
}

void TPatternColorMap::Push() {
    autoscale->setChecked(Map.autoscale);
    logscale->setChecked(Map.logscale);
    min->setText(forms::Q(Map.minText));
    max->setText(forms::Q(Map.maxText));
    // Under auto scale the limits are not the user's to type, so both fields are locked.
    min->setEnabled(!Map.autoscale);
    max->setEnabled(!Map.autoscale);
}

void TPatternColorMap::Select(int row) {
    // An empty list is skipped, since its upper bound of -1 would break clamp. With three rows, a
    // wish for row 5 selects row 2.
    if (Map.Rows() > 0)
        DrawGrid1->setCurrentRow(std::clamp(row, 0, Map.Rows() - 1));
}

void TPatternColorMap::ShowList() {
    const int selected = Map.row;
    // Clearing the list would report that no row is current, and the connected handler would then
    // overwrite Map.row.
    const QSignalBlocker quiet(DrawGrid1);
    DrawGrid1->clear();
    for (int r = 0; r < Map.Rows(); ++r) {
        auto* item = new QListWidgetItem(DrawGrid1);
        item->setData(Qt::UserRole, Map.ColorAt(r));
        // Rows refuse drops onto themselves, so a dragged row lands between two others and does
        // not replace one.
        item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled);
    }
    Map.row = selected;
    Select(selected);
    DrawGrid1->viewport()->update();
}

bool TPatternColorMap::Edit(const char* caller, double dataMin, double dataMax,
                            std::vector<int>& colors, int* background, double& low, double& high) {
    // Picks up the check boxes as they stand, so the scale settings carry over from one call to
    // the next.
    Pull();
    Map.caller = caller;
    Map.dataMin = dataMin;
    Map.dataMax = dataMax;
    Map.colors = colors;
    // A caller without a background passes null; its limits are then not put into the fields here,
    // and the background button is hidden.
    if (background) {
        // The pattern view shows its present range in the fields.
        Map.background = *background;
        Map.minText = base::FormatG(low, 15);
        Map.maxText = base::FormatG(high, 15);
    }
    BackgroundBtn->setVisible(background != nullptr);
    // Must come before the dialog opens, because FormShow pulls first and would replace the new
    // limits with the old text.
    Push();
    const bool ok = ShowModal() == forms::mrOk;
    // After a cancel the caller's colours and background stay as they were. An emptied table is
    // not handed back either, so the caller is not left without colours.
    if (ok && !Map.colors.empty()) {
        colors = Map.colors;
        if (background)
            *background = Map.background;
    }
    // Runs after a cancel too. By then FormClose has pushed Map's final limits into the fields
    // that are read here.
    ReadRange(low, high);
    return ok;
}

void TPatternColorMap::ReadRange(double& low, double& high) const {
    std::tie(low, high) =
        ColorMapEditor::CallerRange(min->GetFloatValue(), max->GetFloatValue(), LogScale());
}

// Takes a new data range while keeping the user's settings: the limits follow it under auto scale,
// and typed ones stay otherwise.
void TPatternColorMap::SetDataRange(double dataMin, double dataMax) {
    Pull();
    Map.dataMin = dataMin;
    Map.dataMax = dataMax;
    if (Map.autoscale) {
        Map.minText = base::FormatG(dataMin, 15);
        Map.maxText = base::FormatG(dataMax, 15);
    }
    Push();
}

bool TPatternColorMap::LogScale() const {
    return logscale->isChecked();
}

void TPatternColorMap::FormShow() {
    Pull();
    // Map prepares itself between a Pull and a Push, so it sees the present controls and its
    // changes reach them before the rows are built.
    Map.Show();
    Push();
    ShowList();
    DrawGrid1->setFocus();
}

void TPatternColorMap::FormClose() {
    Pull();
    // Map is told whether OK was pressed, and the Push shows what it settled on.
    Map.Close(ModalResult() == forms::mrOk);
    Push();
}

void TPatternColorMap::SpeedButton1Click() {
    // Takes the row from the list itself, the one the user sees marked. The rows are rebuilt only
    // if Map reports a change.
    Map.row = DrawGrid1->currentRow();
    if (Map.MoveUp())
        ShowList();
}

void TPatternColorMap::SpeedButton2Click() {
    Map.row = DrawGrid1->currentRow();
    if (Map.MoveDown())
        ShowList();
}

void TPatternColorMap::SpeedButton3Click() {
    Map.row = DrawGrid1->currentRow();
    // Map may refuse the deletion, and the list is then left alone.
    if (Map.Delete())
        ShowList();
}

void TPatternColorMap::AddBtnClick() {
    QColor chosen = Qt::black;
    // A cancelled colour box ends the test before Add is reached, so the table is unchanged.
    if (forms::ColourBox(chosen) && Map.Add(WinRgb(chosen)))
        ShowList();
}

void TPatternColorMap::BackgroundBtnClick() {
    QColor chosen = Rgb(Map.background);
    if (forms::ColourBox(chosen))
        Map.background = WinRgb(chosen);
}

void TPatternColorMap::autoscaleClick() {
    // The new tick goes into Map, and the Push then locks or unlocks the limit fields by it.
    Pull();
    Push();
}

// Checks the limits before closing. Under auto scale the fields are not read, and both values go
// to the check empty.
void TPatternColorMap::OkBtnClick() {
    Pull();
    std::optional<double> low, high;
    std::string lowError, highError;
    if (!Map.autoscale) {
        low = min->GetFloatValue();
        // The flag belongs to the read just made, so it is tested after the value is fetched. A
        // failed field passes on its error text and no number.
        if (min->ErrorFlag) {
            low.reset();
            lowError = forms::S(min->ErrorText);
        }
        high = max->GetFloatValue();
        if (max->ErrorFlag) {
            high.reset();
            highError = forms::S(max->ErrorText);
        }
    }
    const ColorMapEditor::Verdict verdict = Map.CheckOk(low, lowError, high, highError);
    // The fields show Map as the check left it before any message appears.
    Push();
    if (!verdict.ok) {
        forms::MessageBox(verdict.message, "Error !", forms::Icon::Warning);
        (verdict.focus == ColorMapEditor::Field::Low ? min : max)->setFocus();
        // Without a modal result the dialog stays open, with the focus in the field to correct.
        return;
    }
    SetModalResult(forms::mrOk);
}

void TPatternColorMap::SaveBtnClick() {
    const auto chosen =
        forms::SaveFile({.caption = "Save color map",
                         .filter = "Color map file (*.col)|*.col",
                         .folder = Folder ? QString::fromStdString(Folder().string()) : QString(),
                         .defaultExt = "col"});
    if (!chosen)
        return;
    // Writes the colours as edited so far, whether or not they are later confirmed; an empty
    // result means success.
    const std::string failed = WriteColorMapFile(forms::S(chosen->path()), Map.colors);
    if (!failed.empty())
        forms::ErrorBox(failed);
}

void TPatternColorMap::LoadBtnClick() {
    const auto chosen =
        forms::OpenFile({.caption = "Load color map",
                         .filter = "Color map file (*.col)|*.col|All files (*.*)|*.*",
                         .folder = Folder ? QString::fromStdString(Folder().string()) : QString(),
                         .defaultExt = "col"});
    if (!chosen)
        return;
    // Reads into a table of its own, so a file that fails leaves the present colours untouched.
    std::vector<int> table;
    std::string message;
    if (!ReadColorMapFile(forms::S(chosen->path()), table, message)) {
        forms::MessageBox(message, "Error", forms::Icon::Warning);
        return;
    }
    Map.Load(std::move(table));
    ShowList();
}

void TPatternColorMap::DefaultBtnClick() {
    // Takes effect at once: cancelling the dialog afterwards does not undo it.
    sys::Registry store(sys::kSolverKey);
    const char* section = Map.DefaultSection();
    // Erased first, so that a shorter table leaves no colours of a longer one.
    store.EraseSection(section);
    for (const auto& [name, value] : Map.DefaultValues())
        store.WriteInteger(section, name, value);
}

// Gives one editor per owner, found by the object name its constructor sets. The search covers
// direct children, so an editor belonging to a nested widget is not picked up.
TPatternColorMap& SharedColorMap(QWidget& owner) {
    if (auto* f = owner.findChild<TPatternColorMap*>("PatternColorMap", Qt::FindDirectChildrenOnly))
        return *f;
    auto* f = forms::Create<TPatternColorMap>(&owner);
    // Colour maps are kept beside the program.
    f->Folder = [] {
        return std::filesystem::path(forms::S(QCoreApplication::applicationDirPath()));
    };
    return *f;
}

} // namespace quill
