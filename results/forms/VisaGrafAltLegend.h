#pragma once
// The curve list of a plot window: a tick per curve shows or hides it, and
// the line-style dialog opens for the chosen curve.
#include "platform/forms/Form.h"

#include <QPointer>

class QLabel;
class QListWidget;
class QPushButton;
class QStatusBar;
class TVisaGraf;

class TVisaGrafAltLegend : public forms::Form {
    Q_OBJECT
public:
    explicit TVisaGrafAltLegend(QWidget* parent = nullptr);

    QPointer<TVisaGraf> Graf;

    QListWidget* CheckListBox1;
    QLabel* Panel3;
    QPushButton* MarkallBtn;
    QPushButton* UnmarkallBtn;
    QPushButton* ToggleallBtn;
    QPushButton* LineStyleBtn;
    QPushButton* CloseBtn;
    QPushButton* HelpBtn = nullptr; // none in the solver
    QStatusBar* StatusBar1;

    // Every curve drawn exactly when its item is ticked.
    void CheckListBox1ClickCheck();
    void MarkallBtnClick();
    void UnmarkallBtnClick();
    void ToggleallBtnClick();
    void LineStyleBtnClick();

protected:
    void FormShow() override;

private:
    void FillList();
    template <class F> void SetTicks(F tick);
};

// The shared instance, made on its first use.
TVisaGrafAltLegend& VisaGrafAltLegend();
