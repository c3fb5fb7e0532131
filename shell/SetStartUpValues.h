/*
 * Declares a form whose widgets hold the values being edited: FormShow fills them from the main
 * window, and OkBtnClick writes them back.
 */
#pragma once
// The defaults for new projects and objects: canvas font, drawing colour,
// line widths, name prefixes, grid size and four switches.
#include "platform/forms/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

class TSetStartUpValues : public forms::Form {
    Q_OBJECT

public:
    explicit TSetStartUpValues(QWidget* parent = nullptr);

    // Its own font is the canvas font being edited.
    QLabel* fontexempel = nullptr;
    // Shows the colour as its background, set through SetSampleColour.
    QLabel* colorpanel = nullptr;
    // Line widths, limited to 1 to 10 by the sliders.
    QSlider *Trackzonwidth = nullptr, *Trackfewidth = nullptr, *Trackcablewidth = nullptr;
    QLineEdit *nyttzonnamn = nullptr, *nyttytterstanamn = nullptr, *nyttfenhetnamn = nullptr,
              *nytteportnamn = nullptr, *nyttkabelnamn = nullptr, *nyttknutnamn = nullptr,
              *gridsize = nullptr;
    QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr,
              *CheckBox4 = nullptr, *Diagnostik = nullptr;
    // Hidden at first; mousePressEvent toggles it together with Diagnostik.
    QPushButton* FilFix = nullptr;

    void OkBtnClick();
    void Button1Click(); // font
    void Button3Click(); // colour

protected:
    void FormShow() override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void SetSampleColour(const QColor& colour);
    // Invalid while the main window's colour is negative and no other has been picked.
    QColor colour_;
};

extern TSetStartUpValues* SetStartUpValues;
