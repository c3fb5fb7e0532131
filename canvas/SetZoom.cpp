/*
 * Reads a zoom percentage from a field and applies it to the edited project's view. Each showing
 * fills the field with the current zoom, and Button1Click parses the text with the same user
 * decimal separator, changes the view about the centre of the paint box and redraws the canvas.
 */
#include "canvas/SetZoom.h"

#include "common/NumEdit.h"
#include "model/Zoom.h"
#include "platform/base/Messages.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using forms::Make;
using forms::Tr;

TSetZoom::TSetZoom(forms::ProgramServices& form, QWidget* parent) : Form(parent), form_(form) {
    setObjectName("SetZoom");
    setWindowFlag(Qt::Tool);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Not modal, so the canvas can still be used while the window is open.
    setModal(false);
    SetCaption(Tr("Zoom factor", "Zoomfaktor"));
    auto* body = new QHBoxLayout;
    Label1 = Make<QLabel>(this, "Label1", Tr("Zoom factor in percent:", "Zoomfaktor i procent:"));
    faktor = Make<QLineEdit>(this, "faktor");
    body->addWidget(Label1);
    body->addWidget(faktor);
    QBoxLayout* row = forms::LayOutAbove(*this, body);
    Button1 = forms::AddButton(*this, row, "Button1", Tr("Execute", "Verkställ"));
    Button2 = forms::AddButton(*this, row, "Button2", Tr("Close", "Stäng"));
    SetDefaultButton(Button1);
    connect(Button1, &QPushButton::clicked, this, &TSetZoom::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TSetZoom::Button2Click);
}

void TSetZoom::FormShow() {
    faktor->setText(
        forms::Q(ZoomPercentText(form_.EditedProject().View.Zoom, UserDecimalSeparator())));
    faktor->setFocus();
}

void TSetZoom::Button1Click() {
    const ZoomEntry entry = ReadZoomPercent(forms::S(faktor->text()), UserDecimalSeparator());
    // A non-zero Message is the number of the text to show. Returning here leaves the view
    // unchanged and the typed text in place for correction.
    if (entry.Message) {
        forms::ErrorBox(base::LoadStr(entry.Message));
        faktor->setFocus();
        return;
    }
    // Without a paint box the drawing area is passed on as 0 x 0.
    const QWidget* box = form_.PaintBox();
    ZoomAboutCentre(form_.EditedProject().View, entry.Zoom, box ? box->width() : 0,
                    box ? box->height() : 0);
    form_.RedrawCanvas();
}

void TSetZoom::Button2Click() {
    close();
}
