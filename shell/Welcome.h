#pragma once
// The welcome window of the first activation: open the last project, open a
// project file, create a new project, or leave the program.
#include "platform/forms/Form.h"

class QCheckBox;
class QLabel;
class QToolButton;

class TWelcome : public forms::Form {
    Q_OBJECT

public:
    explicit TWelcome(QWidget* parent = nullptr);

    void SpeedButton1Click(); // open last used project
    void SpeedButton2Click(); // open project saved in file
    void SpeedButton3Click(); // create a new project
    void SpeedButton6Click(); // exit
    void notshowClick();

    QCheckBox* notshow = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddEntry(int row, const char* button, const char* label, const QString& text,
                  void (TWelcome::*action)());
    QLabel* entryLabels_[4] = {};
    int entries_ = 0;
};

extern TWelcome* Welcome;
