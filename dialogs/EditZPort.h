#pragma once
// The editor of a zone port: name, filter (a measured filter file or a filter
// circuit, or plain through conductors), the direction of the filter, and the
// wiring of the cables inside and outside the zone. Edits the port in place;
// Cancel (also Esc and the close box) puts back what it held when shown. The
// rules are the model's ZonePortEditor; this form shows them.
#include "dialogs/ObjectEditor.h"
#include "model/ZonePortEditor.h"

#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TEditZPort : public TObjectEditor {
    Q_OBJECT

public:
    explicit TEditZPort(QWidget* parent = nullptr);
    ~TEditZPort() override;

    int ZoneIndex = -1, PortIndex = -1;

    // The measured filter's information dialog, handed the file and its
    // terminal count; returns its modal result. Unset, "Define / inspect"
    // stays disabled.
    static std::function<int(const std::string& file, int count)> ShowFilterInfo;

    QCheckBox* FilterCheck = nullptr;
    QCheckBox* DefaultCheck = nullptr;
    QPushButton* ReadFile = nullptr;
    QPushButton* DefCircuit = nullptr;
    QPushButton* copyfromother = nullptr;
    QLabel* DirectionLabel = nullptr;
    QRadioButton* outin = nullptr;
    QRadioButton* inout = nullptr;
    QGroupBox* GroupBox1 = nullptr; // "Connections"
    QLabel* PlintLabel = nullptr;
    QLineEdit* PlintSize = nullptr;
    QSpinBox* PlintUpDown = nullptr;
    QPushButton* ConnectionInBtn = nullptr;
    QPushButton* ConnectionOutBtn = nullptr;
    QPushButton* utseende = nullptr;

    void namnedChange();
    void FilterCheckClick();
    void DefaultCheckClick();
    void ReadFileClick();
    void DefCircuitClick();
    void inoutClick();
    void PlintUpDownClick();
    void copyfromotherClick();
    void ConnectionInBtnClick();
    void ConnectionOutBtnClick();
    void DeleteBtnClick();
    void HelpBtnClick();

    // The connection buttons and the information box.
    void RefreshInfo();
    ZonePortEditor* Editor() const { return editor_.get(); }

protected:
    void FormShow() override;
    void FormClose() override;

private:
    eport& Port() const;
    // The controls from the editor's state.
    void ShowState();
    void Connect(bool inside);

    std::unique_ptr<ZonePortEditor> editor_;
};

extern TEditZPort* EditZPort;
