#pragma once
// The function-unit editor: name, requirement and radio files, topology text
// and deletion of one unit, edited in place; Cancel puts back what the unit
// held when the editor was shown.
#include "dialogs/ObjectEditor.h"
#include "model/EditSession.h"

class QCheckBox;

class TEditFE : public TObjectEditor {
    Q_OBJECT

public:
    explicit TEditFE(QWidget* parent = nullptr);

    int ZoneIndex = -1, FunitIndex = -1;
    // Set around a call of jordegenskaperClick that only brings the list up to date.
    bool GroundingSyncOnly = false;

    QCheckBox* emission = nullptr;
    QPushButton* emissionegenskaper = nullptr;
    QCheckBox* talighet = nullptr;
    QPushButton* talighetegenskaper = nullptr;
    QCheckBox* radio = nullptr;
    QPushButton* radioegenskaper = nullptr;
    QPushButton* jordegenskaper = nullptr;
    QPushButton* utseende = nullptr;
    QPushButton* position = nullptr;

    void ShowInfo();
    void emissionClick();
    void talighetClick();
    void radioClick();
    void RequirementsClick(bool emissionFiles); // the emission or susceptibility curves
    void radioegenskaperClick();
    void namnedChange();
    // The position dialog for the unit's real position.
    void positionClick();
    void tabortClick();
    void HelpBtnClick();
    // Brings the unit's reference-connection list up to date with its ports.
    void jordegenskaperClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    fenhet& Unit() const;
    void EnableProperties();
    EditSnapshot<fenhet> undo_;
};

extern TEditFE* EditFE;
