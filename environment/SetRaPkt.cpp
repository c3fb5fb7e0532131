/*
 * Builds a one-field modal dialog and wraps it in a single call. AskPointCount fills the field,
 * runs the dialog and turns the typed text into a count, or into nullopt on cancel or refusal. The
 * form is shared between calls, so the field is set anew before each showing.
 */
#include "environment/SetRaPkt.h"

#include "environment/Forms.h"
#include "environment/envfiles/Checks.h"
#include "platform/forms/Dialogs.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

using forms::Make;
using forms::Tr;

TSetRaPkt::TSetRaPkt(QWidget* parent) : Form(parent) {
    setObjectName("SetRaPkt");
    SetCaption(Tr("Number of points", "Antal punkter"));
    auto* rows = new QFormLayout;
    Edit1 = Make<QLineEdit>(this, "Edit1");
    rows->addRow(Make<QLabel>(this, "Label1", Tr("Number of break points:", "Antal brytpunkter:")),
                 Edit1);
    QBoxLayout* buttons = forms::LayOutAbove(*this, rows);
    forms::DialogButtons b =
        forms::AddDialogButtons(*this, buttons, forms::OkButton | forms::CancelButton);
    SetDefaultButton(b.Ok);
}

TSetRaPkt& TSetRaPkt::Instance() {
    return environment::SingleInstance<TSetRaPkt>();
}

namespace environment {

std::optional<int> AskPointCount(int rows) {
    TSetRaPkt& d = TSetRaPkt::Instance();
    d.Edit1->setText(QString::number(rows));
    if (d.ShowModal() != forms::mrOk)
        return std::nullopt;
    const std::string text = d.Edit1->text().toStdString();
    const auto n = envfiles::PointCount(text);
    if (!n) {
        forms::ErrorBox("'" + text + "' is not a valid integer value");
        return std::nullopt;
    }
    // PointCount sets only an upper limit, so 0 or -3 gets this far and becomes 1.
    return std::max(*n, 1);
}

} // namespace environment
