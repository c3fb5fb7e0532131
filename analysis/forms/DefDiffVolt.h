#pragma once
// The differential voltages at one computation point: the voltages available
// at a zone-port side, a unit port or a junction, and pairs of them (plus side,
// minus side) that the user builds by dragging. OK turns the pairs into
// positions in the available list for the network writer. The pairs stay from
// one showing to the next while all their entries are still available.
#include "analysis/NetworkWriter.h"
#include "common/Arrays.h"
#include "platform/forms/Form.h"

#include <QString>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QMimeData;
class QPushButton;

class TDefDiffVolt : public forms::Form {
    Q_OBJECT

public:
    explicit TDefDiffVolt(const Project& project, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* PortName = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QListWidget* AvailList = nullptr;
    QListWidget* Sp1List = nullptr;
    QListWidget* Sp2List = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HlpBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;

    int ZoneIndex = -1, UnitIndex = -1, PortIndex = -1, JunctionIndex = -1;
    bool Inside = true;

    // Set by OK: entry k (from 1) of both arrays is the 0-based position in
    // AvailList of the plus and minus voltage of differential voltage k.
    i1Darray PlusIndex, MinusIndex;
    std::vector<std::string> VoltageNames;

    // What the network writer reads after OK.
    analysis::DiffVoltDefinitions Definitions() const;

    void ShowPortName();
    void FillAvailableList();
    static QString LastWordOf(const QString& text);

    void OkBtnClick();
    void DeleteBtnClick();
    // A drop of `source`'s selected entries on a pair list at `row` (-1: below the end).
    void Sp1ListDragDrop(QListWidget* source, int row);
    void Sp2ListDragDrop(QListWidget* source, int row);
    // Delete or Backspace in a pair list removes its selected entries.
    void Sp1ListKeyDown(int key);
    void Sp2ListKeyDown(int key);
    // A click in one list deselects the other two.
    void AvailListClick();
    void Sp1ListClick();
    void Sp2ListClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DropOn(QListWidget* target, QListWidget* source, int row);
    // The list of this dialog a drag's data came out of, or null.
    QListWidget* SourceOf(const QMimeData* data) const;
    void DeselectOthers(QListWidget* keep);
    void RemoveSelected(QListWidget* list);
    const zon* Zone() const;

    const Project& project_;
};
