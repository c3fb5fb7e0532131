#pragma once
// The OK/Cancel dialog base: a framed panel on the left, OK and Cancel on the
// right. Enter presses OK (modal result OK), Esc and the close box cancel.
// Object editors derived from it follow one protocol: the caller sets the
// object's indices and shows the editor; the editor changes the object in
// place and restores it on Cancel; a confirmed deletion closes with OK and
// DeleteRequested set, and the caller deletes the object.
#include "platform/forms/Form.h"

class QBoxLayout;
class QFrame;
class QPushButton;
class QVBoxLayout;

class TOKRightDlg : public forms::Form {
    Q_OBJECT

public:
    explicit TOKRightDlg(QWidget* parent = nullptr);

    QFrame* Bevel1 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    // The controls of a derived dialog go into Panel (inside Bevel1); its
    // further buttons into Buttons, at the foot of the column below OK and Cancel.
    QVBoxLayout* Panel = nullptr;
    QBoxLayout* Buttons = nullptr;

    // Set by a confirmed deletion; cleared each time the dialog is shown.
    bool DeleteRequested = false;

    // Asks "Confirm delete" with `text`; on Yes sets DeleteRequested and
    // closes with OK. Returns whether the user confirmed.
    bool ConfirmDelete(const QString& text);
    // The help of the dialog's context number; the focus goes back to OK.
    void ShowDialogHelp();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TOKRightDlg* OKRightDlg;
