#include "solver/shell/PatternColorMap.h"

#include "common/NumEdit.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/system/Registry.h"
#include "solver/view3d/ColorMap.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

namespace quill {

namespace {
QColor Rgb(int c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
int WinRgb(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}
QString General(double v) {
    return QString::fromStdString(base::FormatG(v, 15));
}
} // namespace

TPatternColorMap::TPatternColorMap(QWidget* parent) : Form(parent) {
    setObjectName("PatternColorMap");
    SetCaption("Color mapping");
    MapColors = DefaultColorMap();
    DrawGrid1 = forms::Named(new QListWidget(this), "DrawGrid1");
    DrawGrid1->setToolTip("Change order by dragging with the mouse or use arrow buttons.");
    DrawGrid1->setDragDropMode(QAbstractItemView::InternalMove);
    DrawGrid1->setFixedWidth(100);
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
    max = forms::Named(new TNumEdit(this), "max");
    max->setText("1");
    max->SetFloatMin(0);
    max->SetGreaterThanMin(true);
    max->SetFloatMax(1e38);
    max->SetSmallerThanMax(true);
    max->SetRangeCheck(true);
    min = forms::Named(new TNumEdit(this), "min");
    min->setText("0");
    min->SetFloatMin(0);
    min->SetGreaterThanMin(false);
    min->SetFloatMax(1e38);
    min->SetSmallerThanMax(true);
    min->SetRangeCheck(true);
    max->setEnabled(false);
    min->setEnabled(false);
    autoscale = forms::Make<QCheckBox>(this, "autoscale", "Auto scale");
    autoscale->setChecked(true);
    logscale = forms::Make<QCheckBox>(this, "logscale", "Log scale");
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
    connect(autoscale, &QCheckBox::clicked, this, &TPatternColorMap::autoscaleClick);
    // A row dragged to another place moves its colour there.
    connect(DrawGrid1->model(), &QAbstractItemModel::rowsMoved, this, [this] {
        std::vector<int> colors;
        for (int r = DrawGrid1->count() - 1; r >= 0; --r)
            colors.push_back(DrawGrid1->item(r)->data(Qt::UserRole).toInt());
        MapColors = colors;
    });
}

void TPatternColorMap::ShowList(int selected) {
    DrawGrid1->clear();
    const int n = int(MapColors.size());
    // Row r shows colour N-1-r: the highest beside "High".
    for (int r = 0; r < n; ++r) {
        const int c = MapColors[std::size_t(n - 1 - r)];
        QPixmap swatch(70, 14);
        swatch.fill(Rgb(c));
        auto* item = new QListWidgetItem(QIcon(swatch), QString(), DrawGrid1);
        item->setData(Qt::UserRole, c);
    }
    DrawGrid1->setIconSize(QSize(70, 14));
    if (n > 0)
        DrawGrid1->setCurrentRow(std::clamp(selected, 0, n - 1));
}

int TPatternColorMap::Current() const {
    return int(MapColors.size()) - 1 - DrawGrid1->currentRow();
}

void TPatternColorMap::FormShow() {
    savedAuto_ = autoscale->isChecked();
    savedMin_ = min->text();
    savedMax_ = max->text();
    if (autoscale->isChecked()) {
        min->setText(General(MapDataMin));
        max->setText(General(MapDataMax));
    }
    BackgroundBtn->setVisible(MapCaller == "Pattern3D");
    ShowList(0);
    DrawGrid1->setFocus();
}

void TPatternColorMap::FormClose() {
    if (ModalResult() != forms::mrOk) {
        autoscale->setChecked(savedAuto_);
        min->setText(savedMin_);
        max->setText(savedMax_);
        autoscaleClick();
    }
    if (autoscale->isChecked()) {
        min->setText(General(MapDataMin));
        max->setText(General(MapDataMax));
    }
}

void TPatternColorMap::ReadRange(double& low, double& high) const {
    low = min->GetFloatValue();
    high = max->GetFloatValue();
    if (logscale->isChecked() && !(low > 0))
        low = 0.001 * high;
}

void TPatternColorMap::SpeedButton1Click() {
    const int r = DrawGrid1->currentRow(), n = int(MapColors.size());
    if (r > 0) {
        std::swap(MapColors[std::size_t(n - 1 - r)], MapColors[std::size_t(n - r)]);
        ShowList(r - 1);
    }
}

void TPatternColorMap::SpeedButton2Click() {
    const int r = DrawGrid1->currentRow(), n = int(MapColors.size());
    if (r >= 0 && r < n - 1) {
        std::swap(MapColors[std::size_t(n - 1 - r)], MapColors[std::size_t(n - 2 - r)]);
        ShowList(r + 1);
    }
}

void TPatternColorMap::SpeedButton3Click() {
    // The last colour stays: a table needs one.
    if (MapColors.size() <= 1 || DrawGrid1->currentRow() < 0)
        return;
    const int r = DrawGrid1->currentRow();
    MapColors.erase(MapColors.begin() + Current());
    ShowList(std::min(r, int(MapColors.size()) - 1));
}

void TPatternColorMap::AddBtnClick() {
    if (MapColors.size() >= std::size_t(kMaxColors))
        return;
    QColor chosen = Qt::black;
    if (!forms::ColourBox(chosen))
        return;
    MapColors.insert(MapColors.begin(), WinRgb(chosen));
    ShowList(int(MapColors.size()) - 1);
}

void TPatternColorMap::BackgroundBtnClick() {
    QColor chosen = Rgb(MapBackground);
    if (forms::ColourBox(chosen))
        MapBackground = WinRgb(chosen);
}

void TPatternColorMap::autoscaleClick() {
    min->setEnabled(!autoscale->isChecked());
    max->setEnabled(!autoscale->isChecked());
}

void TPatternColorMap::OkBtnClick() {
    if (autoscale->isChecked()) {
        min->setText(General(MapDataMin));
        max->setText(General(MapDataMax));
    } else {
        const double low = min->GetFloatValue();
        if (min->ErrorFlag) {
            forms::MessageBox(min->ErrorText, "Error !", forms::Icon::Warning);
            return;
        }
        const double high = max->GetFloatValue();
        if (max->ErrorFlag) {
            forms::MessageBox(max->ErrorText, "Error !", forms::Icon::Warning);
            return;
        }
        if (!(low < high)) {
            forms::MessageBox("High value should be larger than low", "Error !",
                              forms::Icon::Warning);
            max->setFocus();
            return;
        }
        if (logscale->isChecked() && !(low > 0)) {
            forms::MessageBox("Low value should be larger than zero when logarithmic scale is used",
                              "Error !", forms::Icon::Warning);
            min->setFocus();
            return;
        }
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
    const std::string failed = WriteColorMapFile(forms::S(chosen->path()), MapColors);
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
    std::string message;
    if (!ReadColorMapFile(forms::S(chosen->path()), MapColors, message)) {
        forms::MessageBox(message, "Error", forms::Icon::Warning);
        return;
    }
    ShowList(0);
}

void TPatternColorMap::DefaultBtnClick() {
    sys::Registry store(sys::kSolverKey);
    const bool pattern = MapCaller == "Pattern3D";
    const char* section = pattern ? "PatternColor" : "View3DPatternColor";
    // Erased first, so that a shorter table leaves no colours of a longer one.
    store.EraseSection(section);
    if (pattern)
        store.WriteInteger(section, "Background", MapBackground);
    for (const auto& [name, value] : ColorMapValues(MapColors))
        store.WriteInteger(section, name, value);
}

} // namespace quill
