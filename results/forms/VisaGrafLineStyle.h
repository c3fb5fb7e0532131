#pragma once
// The curve style dialog of the plot window: line type, width and colour,
// symbol, its size and visibility, the curve's name, and deletion of the
// curve. One shared instance, made on first use.
#include "platform/forms/Form.h"

#include <QColor>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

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
    QPushButton* Button4 = nullptr; // help; none in the solver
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

// The shared instance, made on its first use.
TVisaGrafLineStyle& VisaGrafLineStyle();
