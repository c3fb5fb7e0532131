#pragma once
// The point editor of a plot window: one point of one curve, stepped through
// with an up-down that wraps, changed or deleted, and marked on the chart
// while the editor is shown.
#include "platform/forms/Form.h"

#include <QPointer>

class QLabel;
class QPushButton;
class QSpinBox;
class TNumEdit;
class TVisaGraf;
namespace chart {
class Series;
}

class TVisaGrafEditDataPoint : public forms::Form {
    Q_OBJECT
public:
    explicit TVisaGrafEditDataPoint(QWidget* parent = nullptr);

    QPointer<TVisaGraf> Graf;
    int SeriesIndex = 0;
    int PointIndex = 0;

    QLabel* curvename;
    QLabel* pointno;
    TNumEdit* xvalue;
    TNumEdit* yvalue;
    QSpinBox* UpDown1; // its value is the point index
    QPushButton* ChangeBtn;
    QPushButton* DeleteBtn;
    QPushButton* CloseBtn;
    QPushButton* HelpBtn;

    void UpDown1Click();
    void ChangeBtnClick();
    void DeleteBtnClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    chart::Series* Curve() const;
    void ShowPoint();
    void MarkPoint();
};

// The shared instance, made on its first use.
TVisaGrafEditDataPoint& VisaGrafEditDataPoint();
