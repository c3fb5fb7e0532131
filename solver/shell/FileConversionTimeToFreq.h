#pragma once
// "Processing of time domain data files": two voltage records of a one-port,
// over a high and a low resistance, become its Thevenin equivalent U0(f) and
// Z(f), written as the V(f)/Z(f) files of the source and load grids.
#include "platform/forms/Form.h"

#ifndef Q_MOC_RUN
#include "solver/postfield/Thevenin.h"
#include "solver/project/SolverSettings.h"
#endif

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TNumEdit;

class TFileConversionTimeToFreq : public forms::Form {
    Q_OBJECT

public:
    explicit TFileConversionTimeToFreq(const quill::SolverSettings& settings,
                                       QWidget* parent = nullptr);

    TNumEdit *Rhight = nullptr, *Rlowt = nullptr;
    QLineEdit *UhighFileName = nullptr, *UlowFileName = nullptr;
    QPushButton *BrowseUhigh = nullptr, *BrowsUlow = nullptr, *Button4 = nullptr,
                *CloseBtn = nullptr;
    QCheckBox* PosRealPart = nullptr;
    QLabel* StatusLabel = nullptr;

    void BrowseUhighClick();
    void BrowsUlowClick();
    void Button4Click();

private:
    bool Refuse(const forms::Text& message, QWidget* control);
    void Status(const forms::Text& text);
    void Save(const std::vector<postfield::TheveninLine>& lines, bool impedance);

    const quill::SolverSettings& settings_;
};
