#pragma once
#include "dialogs/OKRightDlg.h"

class TEditSe : public TOKRightDlg {
    Q_OBJECT

public:
    using TOKRightDlg::TOKRightDlg;
    int ZoneIndex = -1, CableIndex = -1;
};

extern TEditSe* EditSe;
