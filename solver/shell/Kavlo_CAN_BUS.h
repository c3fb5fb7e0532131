#pragma once
// "CISPR 25 - CAN-bus": the set-up of a two-wire CAN bus over a ground
// plane from its dimensions and component values.
#include "platform/forms/Form.h"

#ifndef Q_MOC_RUN
#include "solver/geometry/CanBus.h"
#endif

#include <functional>
#include <map>
#include <optional>
#include <string>

class QLineEdit;
class QPushButton;
class TCanBusPicture;
class TCanBusSetUp;
class TKavlo_HowToAdd;
class TNumEdit;

class TKavlo_CAN_BUS : public forms::Form {
    Q_OBJECT

public:
    explicit TKavlo_CAN_BUS(QWidget* parent = nullptr);

    quill::InputGrids* Grids = nullptr;
    char Mark = '.';
    // After a bus was written: the unit, the ground plane and the grids changed.
    std::function<void()> Added;

    std::map<std::string, TNumEdit*> Fields; // by control name ("lt", "r11t"...)
    QLineEdit *u1txt = nullptr, *z1txt = nullptr, *u2txt = nullptr, *z2txt = nullptr;
    QPushButton *DefaultBtn = nullptr, *AddToStructureBtn = nullptr, *CloseBtn = nullptr;
    TKavlo_HowToAdd* HowToAdd = nullptr;
    // The set-up drawing; its hot spots open the circuit windows below.
    TCanBusSetUp* Image1 = nullptr;
    TCanBusPicture *Termination1 = nullptr, *Tx = nullptr, *Rx = nullptr, *Termination2 = nullptr;

    // The fields converted and checked, or nullopt after a message.
    std::optional<geo::CanBusInput> ReadAndCheckInput();
    void AddToStructureBtnClick();
    void DefaultBtnClick();
    void ImageTerm1Click();
    void ImageTxClick();
    void ImageRxClick();
    void ImageTerm2Click();

protected:
    // Closes the circuit windows that are open.
    void FormClose() override;
};
