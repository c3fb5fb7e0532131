#pragma once
// The default data files of nine kinds side by side: pick a file for a kind
// or set it back to "Not defined"; OK stores them in the settings.
#include "platform/forms/Form.h"

#include <string>

class QListWidget;

class TManageDefaultFiles : public forms::Form {
    Q_OBJECT

public:
    explicit TManageDefaultFiles(QWidget* parent = nullptr);

    QListWidget* ListBox1 = nullptr;
    QListWidget* ListBox2 = nullptr;
    bool Changed = false;

    void ChangeBtnClick();
    void OkBtnClick();

protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TManageDefaultFiles* ManageDefaultFiles;
