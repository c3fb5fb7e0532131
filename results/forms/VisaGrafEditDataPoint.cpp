/*
 * Steps through the points of one curve, writes typed values back to it or deletes the point, and
 * marks the current point on the chart. FormShow reads Graf, SeriesIndex and PointIndex, so these
 * must be set before the form is shown. After that PointIndex and the up-down's value are kept
 * equal: an arrow click stores the new index and ShowPoint refills the fields and moves the mark.
 * The handlers look the curve up again through Curve() and do nothing when it is gone or too
 * short.
 */
#include "results/forms/VisaGrafEditDataPoint.h"

#include "common/NumEdit.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Kit.h"
#include "results/forms/DialogParts.h"
#include "results/forms/VisaGraf.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

using forms::Named;
using forms::Str;
using forms::Tr;

TVisaGrafEditDataPoint::TVisaGrafEditDataPoint(QWidget* parent) : Form(parent) {
    setObjectName("VisaGrafEditDataPoint");
    SetCaption(Tr("Edit data point", "Redigera datapunkt"));
    curvename = Named(new QLabel(this), "curvename");
    pointno = Named(new QLabel(this), "pointno");
    xvalue = Named(new TNumEdit(this), "xvalue");
    yvalue = Named(new TNumEdit(this), "yvalue");
    UpDown1 = Named(new QSpinBox(this), "UpDown1");
    for (TNumEdit* e : {xvalue, yvalue}) {
        e->SetRangeCheck(false);
        e->SetFormatEngineering(true);
        // ChangeBtn is created further down. The lambda reads the member when the signal fires, so
        // the edits must not get any text before the button exists.
        connect(e, &QLineEdit::textChanged, this, [this] { ChangeBtn->setEnabled(true); });
    }
    // Only the arrows show: the number is the point's, shown in pointno.
    UpDown1->setMinimum(0);
    // With five points the range is 0 to 4, and an up click at 4 goes to 0.
    UpDown1->setWrapping(true);
    UpDown1->setMaximumWidth(20);
    connect(UpDown1, &QSpinBox::valueChanged, this, [this] { UpDown1Click(); });

    auto* grid = new QGridLayout;
    grid->addWidget(Named(new QLabel(Tr("Curve:", "Kurva:"), this), "Label1"), 0, 0);
    grid->addWidget(curvename, 0, 1, 1, 2);
    grid->addWidget(Named(new QLabel(Tr("Point: ", "Punkt: "), this), "Label2"), 1, 0);
    grid->addWidget(pointno, 1, 1);
    grid->addWidget(UpDown1, 1, 2);
    grid->addWidget(Named(new QLabel(Tr("X-value:", "X-värde:"), this), "Label3"), 2, 0);
    grid->addWidget(xvalue, 2, 1, 1, 2);
    grid->addWidget(Named(new QLabel(Tr("Y-value:", "Y-värde:"), this), "Label4"), 3, 0);
    grid->addWidget(yvalue, 3, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    QBoxLayout* buttons = forms::LayOutBeside(*this, grid);
    CloseBtn = forms::AddButton(*this, buttons, "CloseBtn", Tr("Close", "Stäng"), forms::mrOk);
    ChangeBtn = forms::AddButton(*this, buttons, "ChangeBtn", Tr("Execute", "Verkställ"));
    DeleteBtn = forms::AddButton(*this, buttons, "DeleteBtn", Tr("Delete", "Radera"));
    HelpBtn = forms::AddHelpButton(*this, buttons, "HelpBtn", CloseBtn);
    SetHelpContext(99);
    SetDefaultButton(CloseBtn);
    connect(ChangeBtn, &QPushButton::clicked, this, &TVisaGrafEditDataPoint::ChangeBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TVisaGrafEditDataPoint::DeleteBtnClick);
}

// Graf is a QPointer and turns null when the plot window is destroyed, so a null result also
// covers a closed window.
chart::Series* TVisaGrafEditDataPoint::Curve() const {
    return Graf ? Graf->Chart1->SeriesAt(SeriesIndex) : nullptr;
}

void TVisaGrafEditDataPoint::FormShow() {
    chart::Series* s = Curve();
    if (!s || s->Count() == 0)
        return;
    // An index left from a longer curve is pulled in: 9 with five points becomes 4. The empty
    // check above keeps the upper bound from being -1, which std::clamp does not allow.
    PointIndex = std::clamp(PointIndex, 0, s->Count() - 1);
    curvename->setText(s->title);
    // Without the block, lowering the maximum could change the up-down's value and run
    // UpDown1Click, which would overwrite PointIndex before setValue uses it. ShowPoint is
    // therefore called by hand below.
    const QSignalBlocker block(UpDown1);
    UpDown1->setMaximum(s->Count() - 1);
    UpDown1->setValue(PointIndex);
    ShowPoint();
    CloseBtn->setFocus();
}

void TVisaGrafEditDataPoint::ShowPoint() {
    const chart::Series* s = Curve();
    if (!s || PointIndex >= s->Count())
        return;
    // Shown one-based with the total behind it: index 2 of five points reads "3 (5)".
    pointno->setText(QStringLiteral("%1 (%2)").arg(PointIndex + 1).arg(s->Count()));
    xvalue->SetText(QString::fromStdString(base::FormatG(s->X(PointIndex), 15)));
    yvalue->SetText(QString::fromStdString(base::FormatG(s->Y(PointIndex), 15)));
    MarkPoint();
    // Comes last because filling the edits can fire textChanged, which enables the button. It then
    // stays off until the user types.
    ChangeBtn->setEnabled(false);
}

void TVisaGrafEditDataPoint::MarkPoint() {
    const chart::Series* s = Curve();
    if (!s || PointIndex >= s->Count())
        return;
    chart::Chart& c = *Graf->Chart1;
    c.ClearOverlays();
    const double x = c.ValueToPixel(chart::AxisId::Bottom, s->X(PointIndex));
    const double y = c.ValueToPixel(chart::AxisId::Left, s->Y(PointIndex));
    // lround has no defined result for NaN or infinity. Such a point gets no dot, while the
    // previous one is already cleared.
    if (std::isfinite(x) && std::isfinite(y))
        c.AddOverlay({chart::Overlay::Dot, QRect(int(std::lround(x)), int(std::lround(y)), 1, 1),
                      Qt::blue});
}

void TVisaGrafEditDataPoint::UpDown1Click() {
    PointIndex = UpDown1->value();
    ShowPoint();
}

void TVisaGrafEditDataPoint::ChangeBtnClick() {
    chart::Series* s = Curve();
    if (!s || PointIndex >= s->Count())
        return;
    // ErrorFlag is read right after its own edit's value. Both edits are checked before the curve
    // is touched, so a bad Y cannot leave a new X behind.
    const double x = xvalue->GetFloatValue();
    const bool xBad = xvalue->ErrorFlag;
    const double y = xBad ? 0 : yvalue->GetFloatValue();
    if (xBad || yvalue->ErrorFlag) {
        forms::ErrorBox(Str(260));
        return;
    }
    s->SetX(PointIndex, x);
    s->SetY(PointIndex, y);
    Graf->Chart1->Invalidate();
    // The point may have moved, so its dot is placed again from the new values.
    MarkPoint();
    CloseBtn->setFocus();
}

void TVisaGrafEditDataPoint::DeleteBtnClick() {
    chart::Series* s = Curve();
    if (!s || PointIndex >= s->Count())
        return;
    if (!forms::AskYesNo(Str(833), Str(6)))
        return;
    s->Delete(PointIndex);
    Graf->Chart1->Invalidate();
    // The curve stays, empty: there is no point left to show.
    if (s->Count() == 0) {
        SetModalResult(forms::mrOk);
        return;
    }
    // The index stays put and so names the point after the deleted one. Deleting the last of five,
    // index 4, gives min(4, 3) = 3.
    PointIndex = std::min(PointIndex, s->Count() - 1);
    {
        // The block ends with this scope; as in FormShow, a clipped value must not reach
        // UpDown1Click.
        const QSignalBlocker block(UpDown1);
        UpDown1->setMaximum(s->Count() - 1);
        UpDown1->setValue(PointIndex);
    }
    ShowPoint();
    CloseBtn->setFocus();
}

void TVisaGrafEditDataPoint::FormClose() {
    if (Graf) {
        Graf->Chart1->ClearOverlays();
        Graf->Chart1->Invalidate();
    }
}

TVisaGrafEditDataPoint& VisaGrafEditDataPoint() {
    return dialogparts::SharedForm<TVisaGrafEditDataPoint>();
}
