#pragma once
// "Rotation and elevation angles": the angles of a 3D view typed as whole
// degrees, within 270..360, or 0..360 when the view's OpenGL toggle is down.
#include "platform/forms/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TSetRotation : public forms::Form {
    Q_OBJECT
public:
    explicit TSetRotation(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* rotation = nullptr;
    QLineEdit* elevation = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // Set by the caller before showing: the angles may go round the whole circle.
    bool OpenGL = false;
    // The angles after an OK close.
    int Rotation = 0, Elevation = 0;

    // Fills both fields.
    void SetAngles(int rotation, int elevation);
    void OkBtnClick();

protected:
    void FormActivate() override;
};

extern TSetRotation* SetRotation;
