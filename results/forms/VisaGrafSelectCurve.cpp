/*
 * Lets the user tick which curves go into one save, and lets OK through only when the ticked
 * curves share their x values. The opener sets Graf, fills CheckListBox1 in the chart's curve
 * order, runs the dialog and reads Ticked(), whose numbers serve directly as series indices in
 * Graf's Chart1.
 */
#include "results/forms/VisaGrafSelectCurve.h"

#include "platform/forms/Kit.h"
#include "results/forms/DialogParts.h"
#include "results/forms/VisaGraf.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace dialogparts;
using forms::Named;
using forms::Tr;

TVisaGrafSelectCurve::TVisaGrafSelectCurve(QWidget* parent) : Form(parent) {
    setObjectName("VisaGrafSelectCurve");
    SetCaption(Tr("Select curves", "Välj kurvor"));
    Label1 = Named(new QLabel(VariantText("Save data for curve:", "Save data for curves:"), this),
                   "Label1");
    CheckListBox1 = Named(new QListWidget(this), "CheckListBox1");
    auto* body = new QVBoxLayout;
    body->addWidget(Label1);
    body->addWidget(CheckListBox1);
    QBoxLayout* buttons = forms::LayOutAbove(*this, body);
    Button1 = forms::AddButton(*this, buttons, "Button1", "OK", forms::mrOk);
    Button2 = forms::AddButton(*this, buttons, "Button2", Tr("Cancel", "Avbryt"), forms::mrCancel);
    connect(Button1, &QPushButton::clicked, this, &TVisaGrafSelectCurve::Button1Click);
}

std::vector<int> TVisaGrafSelectCurve::Ticked() const {
    std::vector<int> ticked;
    // Rows 0 and 2 ticked out of three give {0, 2}, so the front is the lowest ticked curve.
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            ticked.push_back(i);
    return ticked;
}

void TVisaGrafSelectCurve::FormShow() {
    Button1->setFocus();
}

void TVisaGrafSelectCurve::Button1Click() {
    const std::vector<int> ticked = Ticked();
    // Both cases leave the button's mrOk standing, so the dialog closes as accepted and the opener
    // has to cope with an empty list.
    if (ticked.empty() || !Graf)
        return;
    // Every x is compared, not only the count and the ends: the y values are
    // written against the first curve's x.
    const chart::Chart& chart = *Graf->Chart1;
    const chart::Series* ref = chart.SeriesAt(ticked.front());
    for (int index : ticked) {
        const chart::Series* s = chart.SeriesAt(index);
        // The first curve is compared with itself too, which also catches a missing first series;
        // x of 0, 1, 2 against 0, 1, 3 is refused.
        if (!ref || !s || s->XValues() != ref->XValues()) {
            if (TVisaGraf::Solver()) {
                forms::MessageBox(Str(473), "Error", forms::Icon::Warning);
                SetModalResult(forms::mrNone);
                CheckListBox1->setFocus();
                return;
            }
            return Refuse(*this, 473, CheckListBox1);
        }
    }
}

TVisaGrafSelectCurve& VisaGrafSelectCurve() {
    return VariantForm<TVisaGrafSelectCurve>();
}
