#pragma once
// The junction editor: name, number of terminals, the wiring of the attached
// cables' wires to the terminals, and deletion. Edits the junction in place;
// Cancel (also the close box) puts back what it held when the editor was shown.
#include "dialogs/ObjectEditor.h"
#include "model/Objects.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class knut;
class zon;

class TEditKnut : public TObjectEditor {
    Q_OBJECT

public:
    explicit TEditKnut(QWidget* parent = nullptr);

    int ZoneIndex = -1, JunctionIndex = -1;

    QLabel* Label4 = nullptr;
    QLineEdit* PlintSize = nullptr;
    QSpinBox* PlintUpDown = nullptr;
    QPushButton* ConnectionBtn = nullptr;
    QPushButton* utseende = nullptr;

    void namnedChange();
    void PlintUpDownClick();
    void ConnectionBtnClick();
    void DeleteBtnClick();
    void HelpBtnClick();
    void FitConnectionTable();
    void ShowInfo();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    zon& Zone() const;
    knut& Junction() const;

    // The undo copy.
    std::string undoName_;
    LabelFont undoFont_;
    i3Darray undoTable_;
};

extern TEditKnut* EditKnut;
