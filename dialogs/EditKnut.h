#pragma once
#include "dialogs/OKRightDlg.h"

class TEditKnut : public TOKRightDlg {
    Q_OBJECT

public:
    using TOKRightDlg::TOKRightDlg;
    int ZoneIndex = -1, JunctionIndex = -1;
};

extern TEditKnut* EditKnut;
