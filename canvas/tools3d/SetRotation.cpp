/*
 * Lets the user type the rotation and elevation of a 3D view as whole numbers. The caller sets
 * OpenGL and fills the fields with SetAngles; OkBtnClick then checks both texts and stores the
 * angles.
 */
#include "canvas/tools3d/SetRotation.h"

#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/view3d/Projection.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TSetRotation* SetRotation = nullptr;

TSetRotation::TSetRotation(QWidget* parent) : Form(parent) {
    using forms::Tr;
    setObjectName("SetRotation");
    SetCaption(Tr("Rotation and elevation angles", "Rotation och elevationsvinklar"));
    rotation = forms::Make<QLineEdit>(this, "rotation");
    elevation = forms::Make<QLineEdit>(this, "elevation");
    Label1 =
        forms::Make<QLabel>(this, "Label1", Tr("Rotation in degrees", "Rotationsvinkel i grader"));
    Label2 = forms::Make<QLabel>(this, "Label2",
                                 Tr("Elevation in degrees", "Elevationsvinkel i grader"));
    auto* rows = new QFormLayout;
    rows->addRow(Label1, rotation);
    rows->addRow(Label2, elevation);
    const forms::DialogButtons b = forms::AddDialogButtons(
        *this, forms::LayOutAbove(*this, rows), forms::OkButton | forms::CancelButton, "OkBtn");
    OkBtn = b.Ok;
    CancelBtn = b.Cancel;
    connect(OkBtn, &QPushButton::clicked, this, &TSetRotation::OkBtnClick);
}

void TSetRotation::SetAngles(int r, int e) {
    rotation->setText(QString::number(r));
    elevation->setText(QString::number(e));
}

void TSetRotation::FormActivate() {
    rotation->setFocus();
}

void TSetRotation::OkBtnClick() {
    // Shows the message, cancels the closing result and puts the focus in the field to correct.
    const auto refuse = [this](int message, QLineEdit* field) {
        forms::ErrorBox(base::Msg(message));
        SetModalResult(forms::mrNone);
        field->setFocus();
    };
    // Rotation is checked before elevation, so if both are unreadable the message concerns
    // rotation. The test is for a parsed value, not for a nonzero one, so a typed 0 gets past it.
    const auto r = base::ParseInt(base::TrimBlanks(rotation->text().toStdString()));
    if (!r)
        return refuse(199, rotation);
    const auto e = base::ParseInt(base::TrimBlanks(elevation->text().toStdString()));
    if (!e)
        return refuse(199, elevation);
    // Zero means both angles are allowed. Otherwise the number also tells which field is at fault:
    // up to 291 it is rotation, above that elevation.
    if (const int message = view3d::AngleLimitMessage(*r, *e, OpenGL))
        return refuse(message, message <= 291 ? rotation : elevation);
    // Both angles are stored together after the last check, so a refused entry leaves the earlier
    // pair untouched.
    Rotation = *r;
    Elevation = *e;
}
