#include "analysis/forms/SelectEkvType.h"

#include "analysis/SystemRun.h"
#include "analysis/forms/DialogButtons.h"
#include "platform/base/Messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

TSelectEkvType::TSelectEkvType(QWidget* parent) : Form(parent) {
    setObjectName("SelectEkvType");
    const auto tr = analysis::UiText;
    SetCaption(base::LoadStr(377));
    SetHelpContext(116);
    Label1 = new QLabel(tr("Inkludera krets i port:", "Include circuit in port:"), this);
    Label1->setObjectName("Label1");
    InclPort = new QRadioButton(tr("Ja", "Yes"), this);
    InclPort->setObjectName("InclPort");
    DoNotInclPort = new QRadioButton(tr("Nej", "No"), this);
    DoNotInclPort->setObjectName("DoNotInclPort");
    auto* group = new QButtonGroup(this);
    group->addButton(InclPort);
    group->addButton(DoNotInclPort);
    DoNotInclPort->setChecked(true);
    AllNodesCheck = new QCheckBox(tr("Tag med alla portnoder", "Include all nodes in port"), this);
    AllNodesCheck->setObjectName("AllNodesCheck");
    AllNodesCheck->setChecked(true);
    const analysis::DialogButtons buttons = analysis::AddDialogButtons(*this, "OkBtn");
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

EquivalentChoice ChooseEquivalent(TSelectEkvType& dialog, bool testGeneratorMode,
                                  RunRequest& request) {
    // With the test generator active the last choices hold without asking.
    if (!testGeneratorMode && dialog.ShowModal() != forms::mrOk)
        return EquivalentChoice::Cancelled;
    request.DoNotInclPort = dialog.DoNotInclPort->isChecked();
    return dialog.AllNodesCheck->isChecked() ? EquivalentChoice::AllNodes
                                             : EquivalentChoice::ChooseNodes;
}

} // namespace analysis
