#pragma once
// The inductance of a cable entry plate, a wire mesh or a homogeneous plate
// screwed along its edges: a calculator window that stays on top.
#include "platform/forms/Form.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TNumEdit;

class TDefEnterPlate : public forms::Form {
    Q_OBJECT

public:
    explicit TDefEnterPlate(QWidget* parent = nullptr);

    QRadioButton* NetCheck = nullptr;
    QRadioButton* HomoCheck = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
           *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr;
    TNumEdit *maskt = nullptr, *diamt = nullptr, *breddt = nullptr, *hojdt = nullptr,
             *skruvxt = nullptr, *skruvyt = nullptr, *IndValue = nullptr;
    QSpinBox *UpDownBredd = nullptr, *UpDownHojd = nullptr, *UpDownskruvx = nullptr,
             *UpDownskruvy = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QWidget* PBox = nullptr;
    QLabel* SizePreLabel = nullptr;
    QLabel* SizeLabel = nullptr;
    QPushButton* ComputeBtn = nullptr;
    QPushButton* OkBtn = nullptr;

    void NetCheckClick();
    void ComputeBtnClick();
    // The picture's size label: the plate in square metres, or nothing.
    void ShowPlateSize();

    // The grid the picture draws: 10, 20 or 40 lines by the plate's meshes.
    static int GridCount(double w, double h);
};

extern TDefEnterPlate* DefEnterPlate;
