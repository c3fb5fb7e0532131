#pragma once
// The paste dialog: rebuilds the zone or function unit of the object
// clipboard inside a zone the user picks. The whole clipboard text is checked
// before the size question and before anything is added.
#include "platform/forms/Form.h"

class QLabel;
class QListWidget;
class QPushButton;
namespace forms {
class ProgramServices;
}

class TSetPaste : public forms::Form {
    Q_OBJECT

public:
    explicit TSetPaste(QWidget* parent = nullptr);

    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Labelx = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;

    // The kind of the clipboard's object at the last activation that named one.
    int PasteKind = 0;

    void Button1Click();
    void ListBox1DblClick();

protected:
    void FormActivate() override;
    void FormShow() override;
};

extern TSetPaste* SetPaste;

// The main window's copy and paste commands: "Copy...", "Paste..." (enabled
// by the first copy) and the two paste-from-file commands.
void AttachCopyAndPaste(forms::ProgramServices& form);
