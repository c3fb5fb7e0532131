/*
 * Builds a fixed-size dialog: a framed panel stacks the name, version and description labels above
 * a centred OK button. The constructor creates everything and then calls FormShow, which fills the
 * version label from the application's version.
 */
#include "solver/shell/AboutBox.h"

#include "platform/forms/Kit.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using forms::Tr;

namespace quill {

TAboutBox::TAboutBox(QWidget* parent) : Form(parent) {
    setObjectName("AboutBox");
    SetCaption(Tr("About", "Om"));
    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    panel->setFrameShape(QFrame::StyledPanel);
    ProductName = forms::Make<QLabel>(panel, "ProductName", "Quillex");
    QFont big = ProductName->font();
    big.setBold(true);
    // Relative to the font the label inherits: 10 points become 24.
    big.setPointSizeF(big.pointSizeF() * 2.4);
    ProductName->setFont(big);
    Version = forms::Make<QLabel>(panel, "Version");
    Comments = forms::Make<QLabel>(panel, "Comments",
                                   Tr("Method of moments program for wire structures.",
                                      "Momentmetodprogram för trådstrukturer."));
    auto* inner = new QVBoxLayout(panel);
    inner->addWidget(ProductName);
    inner->addWidget(Version);
    inner->addWidget(Comments);
    auto* column = new QVBoxLayout(this);
    column->addWidget(panel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    forms::AddDialogButtons(*this, buttons, forms::OkButton, "OKButton");
    buttons->addStretch();
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);
    // Has to come after the labels exist, since FormShow writes through Version. Called from the
    // constructor, the virtual call runs this class's own override.
    FormShow();
}

void TAboutBox::FormShow() {
    // Empty when the program does not know its version.
    const QString v = QCoreApplication::applicationVersion();
    Version->setText(v.isEmpty() ? QString() : "Version " + v);
}

} // namespace quill
