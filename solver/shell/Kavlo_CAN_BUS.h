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

    // The fields converted and checked, or nullopt after a message.
    std::optional<geo::CanBusInput> ReadAndCheckInput();
    void AddToStructureBtnClick();
    void DefaultBtnClick();
};
