#pragma once
// Pick one text from a list the caller fills; the caller reads the chosen
// position (ListBox1->currentRow(), -1 for none) after OK.
#include "platform/forms/Form.h"

class QListWidget;

class TListFEZonPort : public forms::Form {
    Q_OBJECT

public:
    explicit TListFEZonPort(QWidget* parent = nullptr);
    QListWidget* ListBox1 = nullptr;

protected:
    void FormShow() override;
};

extern TListFEZonPort* ListFEZonPort;
