#pragma once
// The plot window's expression calculator and moving average: each adds a
// curve to the window `Graf` and stays open for the next. One shared
// instance of each, made on first use.
#include "platform/forms/Form.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TNumEdit;
class TVisaGraf;
namespace chart {
class Chart;
}

class TVisaGrafAnalysis : public forms::Form {
    Q_OBJECT
public:
    explicit TVisaGrafAnalysis(QWidget* parent = nullptr);

    TVisaGraf* Graf = nullptr;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
    QLineEdit* Edit1;
    QCheckBox* rescale;
    QFrame* Bevel3; // the list of commands, shown by Label2
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr;

    void Button1Click();
    void Label2Click();

protected:
    void FormShow() override;
};

class TVisaGrafMoveAvg : public forms::Form {
    Q_OBJECT
public:
    explicit TVisaGrafMoveAvg(QWidget* parent = nullptr);

    TVisaGraf* Graf = nullptr;
    QLabel *Label1, *Label2;
    QComboBox* ComboBox1;
    TNumEdit* ws2;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr;

    void Button1Click();

protected:
    void FormShow() override;
};

// The curve titles of a chart in a list, in chart order, the first chosen.
void FillCurveTitles(QComboBox* list, const chart::Chart& chart);

TVisaGrafAnalysis& VisaGrafAnalysis();
TVisaGrafMoveAvg& VisaGrafMoveAvg();
