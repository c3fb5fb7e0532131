#pragma once
// The position dialog of zones and function units: real size, local origin and
// position relative to the owner's origin, with the position lock; the checks
// on OK keep the object inside its owner.
#include "model/ObjectPosition.h"
#include "platform/forms/Form.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TNumEdit;

class TSetZonPos : public forms::Form {
    Q_OBJECT

public:
    explicit TSetZonPos(QWidget* parent = nullptr);

    QGroupBox *GroupBox1 = nullptr, *GroupBox2 = nullptr, *GroupBox3 = nullptr,
              *GroupBox4 = nullptr;
    TNumEdit *widtht = nullptr, *lengtht = nullptr, *heightt = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    TNumEdit *xpost = nullptr, *ypost = nullptr, *zpost = nullptr;
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr;
    TNumEdit *xofft = nullptr, *yofft = nullptr, *zofft = nullptr;
    std::array<QLabel*, 3> PositionLabels{}, OriginLabels{};
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr;

    int OriginMode = 0;
    RealPoint OwnerSize{-1, -1, -1}, OwnerOrigin{0, 0, 0};

    // Fills the dialog for one object (caption, groups, fields).
    void Prepare(const PositionFields& fields);
    // The accepted values, after OK.
    PositionFields Values() const;

    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void widthtChange();
    void CheckBox1Click();
    void Button1Click();

protected:
    void FormShow() override;

private:
    PositionFields fields_;
};

extern TSetZonPos* SetZonPos;

// Shows the position dialog for zone `zone` (unit -1) or function unit `unit`
// of it and writes the values back on OK; true on OK.
bool EditObjectPosition(Project& project, int zone, int unit);
