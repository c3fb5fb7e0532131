#pragma once
// The junction editor: name, number of terminals, the wiring of the attached
// cables' wires to the terminals, and deletion. Edits the junction in place;
// Cancel (also the close box) puts back what it held when the editor was shown.
#include "dialogs/ObjectEditor.h"
#include "model/EditSession.h"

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

    EditSnapshot<knut> undo_;
    std::vector<ShieldConnectionValues> shieldsAtShow_;
};

extern TEditKnut* EditKnut;
