#pragma once
// The appearance dialog: line colour, line width, fill colour and label font
// of one object. It knows nothing of the model: the opener hands the values
// over, switches off the rows its object lacks and takes the values back on OK.
#include "model/Appearance.h"
#include "platform/forms/Form.h"

#include <QString>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QSlider;

class TUtseende : public forms::Form {
    Q_OBJECT

public:
    explicit TUtseende(QWidget* parent = nullptr);

    int LineColor = 0, FillColor = 0, LineWidth = 1;
    int FontSize = 12, FontColor = 0;
    QString FontName;
    bool FontBold = false, FontItalic = false, FontUnderline = false;

    QLabel *Label1 = nullptr, *Label4 = nullptr, *LabelFillColor = nullptr, *Label3 = nullptr;
    QFrame *PanelLineColor = nullptr, *PanelLineWidth = nullptr, *PanelFillColor = nullptr;
    QPushButton *ChangeLineColor = nullptr, *ChangeFillColor = nullptr, *ChangeFont = nullptr;
    QSlider* TrackLineWidth = nullptr;
    QLabel* FName = nullptr;
    QCheckBox* FontZoom = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr;

    // Switches the line-colour, line-width and fill-colour rows on or off.
    void ShowRows(unsigned rows);
    // Shows the dialog for `a` (its rows only); on OK `a` takes the values.
    bool Edit(Appearance& a);

    void ChangeLineColorClick();
    void ChangeFillColorClick();
    void ChangeFontClick();
    void TrackLineWidthChange();
    void Button1Click();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowFontName();
};

extern TUtseende* Utseende;

// The appearance dialog for one object; true on OK (the object has the values).
template <class T> bool EditAppearance(T& object);
