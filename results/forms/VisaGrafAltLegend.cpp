/*
 * Keeps a list of ticks in step with the curves of the plot window in Graf, where row i stands for
 * curve i. FillList copies titles and visibility from the chart to the list with signals blocked.
 * A tick by the user goes the other way, through itemChanged to CheckListBox1ClickCheck. The
 * buttons for all curves change the ticks silently in SetTicks and then apply them in one pass.
 * Graf must be set before the form is shown, since FormShow takes both caption and rows from it.
 */
#include "results/forms/VisaGrafAltLegend.h"

#include "platform/forms/Kit.h"
#include "results/forms/DialogParts.h"
#include "results/forms/VisaGraf.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>

using forms::Named;
using forms::Str;
using forms::Tr;

TVisaGrafAltLegend::TVisaGrafAltLegend(QWidget* parent) : Form(parent) {
    setObjectName("VisaGrafAltLegend");
    using dialogparts::VariantText;
    // Read once here, so the help button and help context are settled for the life of the form.
    // The variant must be chosen before the first instance is made.
    const bool solver = TVisaGraf::Solver();
    SetCaption(Tr("Properties for curve", "Egenskaper för kurva"));
    Panel3 = Named(
        new QLabel(VariantText(Tr("Checked curves are visible", "Markerade kurvor är synliga"),
                               "Selected curves are visible"),
                   this),
        "Panel3");
    Panel3->setFrameShape(QFrame::StyledPanel);
    CheckListBox1 = Named(new QListWidget(this), "CheckListBox1");
    connect(CheckListBox1, &QListWidget::itemChanged, this, [this] { CheckListBox1ClickCheck(); });
    auto* body = new QVBoxLayout;
    body->addWidget(Panel3);
    body->addWidget(CheckListBox1, 1);
    QBoxLayout* buttons = forms::LayOutBeside(*this, body);
    CloseBtn = forms::AddButton(*this, buttons, "CloseBtn", Tr("Close", "Stäng"), forms::mrOk);
    MarkallBtn = forms::AddButton(*this, buttons, "MarkallBtn",
                                  VariantText(Tr("Check all", "Markera alla"), "Select all"));
    UnmarkallBtn =
        forms::AddButton(*this, buttons, "UnmarkallBtn",
                         VariantText(Tr("Uncheck all", "Avmarkera alla"), "Unselect all"));
    ToggleallBtn =
        forms::AddButton(*this, buttons, "ToggleallBtn", Tr("Toggle all", "Toggla alla"));
    LineStyleBtn =
        forms::AddButton(*this, buttons, "LineStyleBtn", Tr("Line style...", "Linjestil..."));
    if (!solver)
        HelpBtn = forms::AddHelpButton(*this, buttons, "HelpBtn", CloseBtn);
    StatusBar1 = Named(new QStatusBar(this), "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    if (auto* outer = qobject_cast<QBoxLayout*>(layout()))
        outer->addWidget(StatusBar1);
    if (!solver)
        SetHelpContext(112);
    SetDefaultButton(CloseBtn);
    connect(MarkallBtn, &QPushButton::clicked, this, &TVisaGrafAltLegend::MarkallBtnClick);
    connect(UnmarkallBtn, &QPushButton::clicked, this, &TVisaGrafAltLegend::UnmarkallBtnClick);
    connect(ToggleallBtn, &QPushButton::clicked, this, &TVisaGrafAltLegend::ToggleallBtnClick);
    connect(LineStyleBtn, &QPushButton::clicked, this, &TVisaGrafAltLegend::LineStyleBtnClick);
}

void TVisaGrafAltLegend::FormShow() {
    if (Graf)
        SetCaption(forms::Text(Str(78) + Graf->windowTitle()));
    FillList();
}

void TVisaGrafAltLegend::FillList() {
    // Without the blocker each new row would fire itemChanged. Already at setFlags the row has no
    // tick, so the handler would switch its curve off before s->active is read below, and every
    // curve would end up hidden.
    const QSignalBlocker block(CheckListBox1);
    CheckListBox1->clear();
    if (!Graf)
        return;
    for (int i = 0; i < Graf->Chart1->SeriesCount(); ++i) {
        const chart::Series* s = Graf->Chart1->SeriesAt(i);
        auto* item = new QListWidgetItem(s->title, CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(s->active ? Qt::Checked : Qt::Unchecked);
    }
}

void TVisaGrafAltLegend::CheckListBox1ClickCheck() {
    // Graf is a QPointer and turns null when the plot window is destroyed, so a list left open
    // does no harm.
    if (!Graf)
        return;
    chart::Chart& c = *Graf->Chart1;
    // Writes every row back, not just the changed one; unchanged curves simply get the value they
    // had. Both counts bound the loop, since curves may have been added or removed after the list
    // was filled.
    for (int i = 0; i < c.SeriesCount() && i < CheckListBox1->count(); ++i)
        c.SeriesAt(i)->active = CheckListBox1->item(i)->checkState() == Qt::Checked;
    c.Invalidate();
}

// Sets each tick to what the callable returns for the present one. With signals blocked, a list of
// 50 curves is applied and redrawn once instead of 50 times.
template <class F> void TVisaGrafAltLegend::SetTicks(F tick) {
    {
        const QSignalBlocker block(CheckListBox1);
        for (int i = 0; i < CheckListBox1->count(); ++i) {
            QListWidgetItem* item = CheckListBox1->item(i);
            item->setCheckState(tick(item->checkState() == Qt::Checked) ? Qt::Checked
                                                                        : Qt::Unchecked);
        }
    }
    // Called by hand because the blocked items reported nothing; without it the ticks would change
    // and the curves would not.
    CheckListBox1ClickCheck();
}

void TVisaGrafAltLegend::MarkallBtnClick() {
    SetTicks([](bool) { return true; });
}

void TVisaGrafAltLegend::UnmarkallBtnClick() {
    SetTicks([](bool) { return false; });
}

void TVisaGrafAltLegend::ToggleallBtnClick() {
    // Each row is inverted on its own: on, off, on becomes off, on, off.
    SetTicks([](bool ticked) { return !ticked; });
}

void TVisaGrafAltLegend::LineStyleBtnClick() {
    const int row = CheckListBox1->currentRow();
    // A row can be current without being selected, so both are asked for. Otherwise the dialog
    // could open for a curve the user has not visibly chosen.
    if (row < 0 || !CheckListBox1->currentItem() || !CheckListBox1->currentItem()->isSelected()) {
        if (TVisaGraf::Solver())
            forms::MessageBox(Str(819), "Error", forms::Icon::Warning);
        else
            forms::ErrorBox(Str(819));
        return;
    }
    if (Graf)
        Graf->EditCurveStyle(row);
    // Rebuilt from the chart so that the list shows what the dialog changed. Clearing it also
    // drops the current row, so a curve must be chosen again before the next edit.
    FillList();
}

TVisaGrafAltLegend& VisaGrafAltLegend() {
    return dialogparts::VariantForm<TVisaGrafAltLegend>();
}
