#pragma once
// The object list: the objects of one kind across the model; the chosen one
// opens its editor. EditObject is also the one place where a request to edit
// or delete the n-th object of a kind becomes an editor and a deletion.
#include "dialogs/OKRightDlg.h"

class QComboBox;
class QLabel;
class QListWidget;

class TEditObject : public TOKRightDlg {
    Q_OBJECT

public:
    explicit TEditObject(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QComboBox* Combo = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* HelpBtn = nullptr;

    void FillList();
    // Opens the editor of object n of `kind` (list numbering); with
    // deleteWithoutAsking it opens none and deletes the object.
    void EditObject(int kind, int n, bool deleteWithoutAsking);
    void ComboChange();
    void ListBox1DblClick();
    void OKBtnClick();

protected:
    void FormShow() override;
    void FormActivate() override;
};

extern TEditObject* EditObject;
