#pragma once
#include "dialogs/OKRightDlg.h"

class TEditPort : public TOKRightDlg {
    Q_OBJECT

public:
    using TOKRightDlg::TOKRightDlg;
    int ZoneIndex = -1, FunitIndex = -1, PortIndex = -1;
};

extern TEditPort* EditPort;
