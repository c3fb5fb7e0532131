#pragma once
// The cable connection editor: the conductors and shields of one cable end
// that reaches a port or junction on the left, the terminals on the right;
// the user joins them with the mouse. The editing itself is the model's
// ConnectionEditor; this form draws it and forwards the mouse.
#include "model/ConnectionEditor.h"
#include "platform/forms/Form.h"

#include <memory>

class QComboBox;
class QLabel;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class QWidget;

class TEditAnslutNew : public forms::Form {
    Q_OBJECT

public:
    explicit TEditAnslutNew(QWidget* parent = nullptr);
    ~TEditAnslutNew() override;

    // Takes the caller's lists, terminals and table address and sets the
    // labels for a port or a junction; the next show loads the first cable.
    void Prepare(const CableConnectionRequest& request);
    // Prepare, then show modally; afterwards the labels are the port's again.
    int Open(const CableConnectionRequest& request);

    ConnectionEditor* Editor() const { return editor_.get(); }

    QLabel* Label1 = nullptr;    // "Cable" heading
    QLabel* PortLabel = nullptr; // "Port" heading
    QLabel* Label2 = nullptr;    // "Select cable:"
    QComboBox* SelCable = nullptr;
    QWidget* PBox = nullptr;
    QPushButton* Button1 = nullptr; // delete connections
    QPushButton* Button2 = nullptr; // connect all
    QPushButton* EkvBtn = nullptr;  // show port
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HlpBtn = nullptr;
    QPlainTextEdit* NotesMemo = nullptr;
    QLabel* StatusLine = nullptr;

    void SelCableChange();
    void OkBtnClick();
    void Button1Click();
    void Button2Click();
    // The port's circuit in the circuit editor, shown only.
    void EkvBtnClick();
    void PBoxPaint(QPainter& painter);
    // Paint-box coordinates.
    void PBoxMouseDown(Qt::MouseButton button, int x, int y);
    void PBoxMouseMove(int x, int y);
    void PBoxMouseUp(Qt::MouseButton button, int x, int y);

protected:
    void FormShow() override;
    void FormHide() override;

private:
    ConnectionLayout Layout() const;
    void DrawCable(QPainter& painter, const ConnectionLayout& l) const;
    void DrawTerminals(QPainter& painter, const ConnectionLayout& l) const;
    void DrawConnections(QPainter& painter, const ConnectionLayout& l) const;
    void ShowFilterNotes();
    // Shows the shield's values at the shown end in the shield connection
    // dialog; OK stores them into the cable at once.
    void EditShieldConnection(int conductor);

    std::unique_ptr<ConnectionEditor> editor_;
};

extern TEditAnslutNew* EditAnslutNew;
