#pragma once
// The choice before an equivalent is computed at a port: whether the port's own
// circuit is part of the equivalent and whether all its nodes enter it. The
// choices stay from one showing to the next.
#include "platform/forms/Form.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace analysis {
struct RunRequest;
}

class TSelectEkvType : public forms::Form {
    Q_OBJECT

public:
    explicit TSelectEkvType(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QRadioButton* InclPort = nullptr;
    QRadioButton* DoNotInclPort = nullptr;
    QCheckBox* AllNodesCheck = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
};

namespace analysis {

enum class EquivalentChoice { Cancelled, AllNodes, ChooseNodes };

// Before an equivalent run at a port: shows the dialog unless the test
// generator is active, and puts its "leave the port's circuit out" into `request`.
// ChooseNodes: the caller lets the user pick the port's nodes next.
EquivalentChoice ChooseEquivalent(TSelectEkvType& dialog, bool testGeneratorMode,
                                  RunRequest& request);

} // namespace analysis
