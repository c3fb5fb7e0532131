#pragma once
// The plot window's choice of the curves saved together. One shared
// instance, made on first use.
#include "platform/forms/Form.h"

#include <QPointer>

#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class TVisaGraf;

class TVisaGrafSelectCurve : public forms::Form {
    Q_OBJECT
public:
    explicit TVisaGrafSelectCurve(QWidget* parent = nullptr);

    QPointer<TVisaGraf> Graf;
    QLabel* Label1;
    QListWidget* CheckListBox1; // a tick box per curve, in curve order
    QPushButton* Button1;
    QPushButton* Button2;

    // The ticked entries in list order.
    std::vector<int> Ticked() const;

protected:
    void FormShow() override;

private:
    void Button1Click();
};

// The shared instance, made on its first use.
TVisaGrafSelectCurve& VisaGrafSelectCurve();
