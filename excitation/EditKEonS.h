#pragma once
// The editor of one coupling unit on a cable: its name, its kind of coupling,
// its plane wave (through the plane-wave dialog), the font of its label and
// its deletion. Edits the unit in place; Cancel (also the close box) puts back
// the unit and the zone (its shield lines and placement) as they were shown.
#include "dialogs/ObjectEditor.h"
#include "model/EditSession.h"

#include <array>

class QGroupBox;
class QRadioButton;

class TEditKEonS : public TObjectEditor {
    Q_OBJECT

public:
    explicit TEditKEonS(QWidget* parent = nullptr);

    int ZoneIndex = -1, CableIndex = -1, UnitIndex = -1;

    QLabel* snamn = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    // One per kind of coupling 0 … 5; only the plane wave can be chosen.
    std::array<QRadioButton*, 6> Kinds{};
    QPushButton* EgenskaperBtn = nullptr;
    QPushButton* UtseendeBtn = nullptr;

    void namnedChange();
    void EgenskaperBtnClick();
    void DeleteBtnClick();
    void OKBtnClick();

    // What the first end of the cable is attached to.
    std::string StartEndText() const;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    kenhet& Unit() const;
    senhet& Cable() const;
    zon& Zone() const;
    int CheckedKind() const;

    EditSnapshot<kenhet> unitUndo_;
    EditSnapshot<zon> zoneUndo_;
};

extern TEditKEonS* EditKEonS;
