#pragma once
// Chooses the function unit whose field exposure is assessed, from all units
// in running order; keeps the choice for the next show.
#include "platform/forms/Form.h"

#include <string>

class QLabel;
class QListWidget;
class QPushButton;

class TSetFaltPkt : public forms::Form {
    Q_OBJECT

public:
    explicit TSetFaltPkt(QWidget* parent = nullptr);
    static TSetFaltPkt& Instance();

    int PointIndex = 0;
    int ZoneIndex = 0;
    std::string ImmunityFile, RadioReceiverFile;

    QListWidget* ListBox1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr;

    void Button1Click();

protected:
    void FormShow() override;
    void FormActivate() override;
};
