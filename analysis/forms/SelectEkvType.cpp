/*
 * Holds two independent choices in a form and translates them for an equivalent run.
 * ChooseEquivalent shows the form, then reads its controls: the port choice goes into the request
 * and the node choice becomes the return value. The controls are the only storage, so the
 * constructor's defaults apply until something changes them.
 */
#include "analysis/forms/SelectEkvType.h"

#include "analysis/SystemRun.h"
#include "platform/base/Messages.h"
#include "platform/forms/Kit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using forms::Tr;

TSelectEkvType::TSelectEkvType(QWidget* parent) : Form(parent) {
    setObjectName("SelectEkvType");
    SetCaption(base::LoadStr(377));
    SetHelpContext(116);
    Label1 = new QLabel(Tr("Include circuit in port:", "Inkludera krets i port:"), this);
    Label1->setObjectName("Label1");
    InclPort = new QRadioButton(Tr("Yes", "Ja"), this);
    InclPort->setObjectName("InclPort");
    DoNotInclPort = new QRadioButton(Tr("No", "Nej"), this);
    DoNotInclPort->setObjectName("DoNotInclPort");
    auto* group = new QButtonGroup(this);
    group->addButton(InclPort);
    group->addButton(DoNotInclPort);
    // These defaults also serve a test-generator run before the form has been shown: DoNotInclPort
    // becomes true in the request and the result is AllNodes.
    DoNotInclPort->setChecked(true);
    AllNodesCheck = new QCheckBox(Tr("Include all nodes in port", "Tag med alla portnoder"), this);
    AllNodesCheck->setObjectName("AllNodesCheck");
    AllNodesCheck->setChecked(true);
    const forms::DialogButtons buttons =
        forms::AddDialogButtons(*this, nullptr, forms::AllButtons, "OkBtn");
    OkBtn = buttons.Ok;
    CancelBtn = buttons.Cancel;
    HelpBtn = buttons.Help;

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(InclPort, 0, 1);
    layout->addWidget(DoNotInclPort, 0, 2);
    layout->addWidget(AllNodesCheck, 1, 0, 1, 3);
    layout->addWidget(OkBtn, 0, 3);
    layout->addWidget(CancelBtn, 1, 3);
    layout->addWidget(HelpBtn, 2, 3);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

namespace analysis {

// On Cancelled the request is untouched. In test-generator mode ShowModal is not called at all, so
// this mode cannot return Cancelled.
EquivalentChoice ChooseEquivalent(TSelectEkvType& dialog, bool testGeneratorMode,
                                  RunRequest& request) {
    // With the test generator active the last choices hold without asking.
    if (!testGeneratorMode && dialog.ShowModal() != forms::mrOk)
        return EquivalentChoice::Cancelled;
    // Reading one button is enough, since the exclusive group makes InclPort its opposite.
    request.DoNotInclPort = dialog.DoNotInclPort->isChecked();
    return dialog.AllNodesCheck->isChecked() ? EquivalentChoice::AllNodes
                                             : EquivalentChoice::ChooseNodes;
}

} // namespace analysis
