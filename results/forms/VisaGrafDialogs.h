#pragma once
// The small modal dialogs of the plot window: axis, curve style and title
// (edited in place on the chart by the window's openers), and the column,
// curve and deletion choices. One shared instance each, made on first use.
#include "platform/forms/Form.h"

#include <QColor>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class TNumEdit;
class TVisaGraf;

class TVisaGrafAxis : public forms::Form {
    Q_OBJECT
public:
    explicit TVisaGrafAxis(QWidget* parent = nullptr);

    TNumEdit* mint;
    TNumEdit* maxt;
    TNumEdit* stept;
    QLineEdit* Edit5;
    QLineEdit* Edit3;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;

protected:
    void FormShow() override;
    void FormActivate() override;

private:
    void Button1Click();
    void CheckBox3Click();
};

class TVisaGrafLineStyle : public forms::Form {
    Q_OBJECT
public:
    explicit TVisaGrafLineStyle(QWidget* parent = nullptr);

    QComboBox* ltype;
    QLineEdit* lwidth;
    QPushButton* lcolor; // shows the curve colour; a click picks another
    QComboBox* mtype;
    QLineEdit* msize;
    QCheckBox* mvisible;
    QLineEdit* namn;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    bool DeleteCurve = false;

    QColor Colour() const { return colour_; }
    void SetColour(const QColor& colour);

protected:
    void FormShow() override;

private:
    void Button1Click();
    void Button3Click();
    void lcolorClick();

    QColor colour_;
};

class TVisaGrafTitle : public forms::Form {
    Q_OBJECT
public:
    explicit TVisaGrafTitle(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    QPushButton* Button1;
    QPushButton* Button2;

protected:
    void FormShow() override;
    void FormActivate() override;
};

// The shared instances; each is made on its first use.
TVisaGrafAxis& VisaGrafAxis();
TVisaGrafLineStyle& VisaGrafLineStyle();
TVisaGrafTitle& VisaGrafTitle();
