#pragma once
// The data-library folders dialog. It works on a copy of the 23 folders and
// stores, on OK, only the lines the user changed (all of them after Reset);
// showing it and Cancel write nothing.
#include "platform/forms/Form.h"

#include <array>
#include <string>

class QListWidget;

class TSetPaths : public forms::Form {
    Q_OBJECT

public:
    explicit TSetPaths(QWidget* parent = nullptr);

    QListWidget* ListBox1 = nullptr; // captions
    QListWidget* ListBox2 = nullptr; // folders

    // Fills the main window's folders from the store (defaults, missing-folder rule).
    static void LoadPaths();
    static void SavePaths();

    void ChangeBtnClick();
    void SetDefPathBtnClick();
    void OkBtnClick();

protected:
    void FormShow() override;

private:
    std::array<bool, 23> changed_{};
};

extern TSetPaths* SetPaths;
