#pragma once
// The zone editor: name, shield, topology text and deletion of one zone, edited
// in place; Cancel puts back what the zone held when the editor was shown.
#include "dialogs/ObjectEditor.h"
#include "model/EditSession.h"

class QCheckBox;

class TEditZon : public TObjectEditor {
    Q_OBJECT

public:
    explicit TEditZon(QWidget* parent = nullptr);

    int ZoneIndex = -1;
    // Set around a call of jordegenskaperClick that only brings the list up to date.
    bool GroundingSyncOnly = false;

    QCheckBox* skarm = nullptr;
    QPushButton* skarmegenskaper = nullptr;
    QCheckBox* aperturer = nullptr;
    QPushButton* aperturegenskaper = nullptr;
    QFrame* Bevel4 = nullptr;
    QPushButton* Defmil = nullptr;
    QPushButton* jordegenskaper = nullptr;
    QPushButton* utseende = nullptr;
    QPushButton* RealSize = nullptr;

    void ShowInfo();
    void skarmClick();
    // The zone's shield in the shield dialog; OK gives the zone its lines.
    void skarmegenskaperClick();
    void DefmilClick();
    void namnedChange();
    // The position dialog for the zone's real size, origin and position.
    void RealSizeClick();
    void DeleteClick();
    void HelpBtnClick();
    // Brings the zone's grounding list up to date with its objects.
    void jordegenskaperClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    zon& Zone() const;
    EditSnapshot<zon> undo_;
};

extern TEditZon* EditZon;
