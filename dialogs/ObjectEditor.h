#pragma once
// What every object editor has: the name row at the top, its own fields, the
// topology text at the foot, and Delete and Help below OK and Cancel.
#include "dialogs/EditorSupport.h"
#include "dialogs/OKRightDlg.h"
#include "dialogs/Utseende.h"

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

class TObjectEditor : public TOKRightDlg {
    Q_OBJECT

public:
    // `deleteName` is the Delete button's control name.
    TObjectEditor(QWidget* parent, const char* deleteName);

    QLabel* Label1 = nullptr;
    QLineEdit* namned = nullptr;
    QLabel* Label3 = nullptr;
    QPlainTextEdit* Info = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

protected:
    // The editor's own controls, between the name and the topology text.
    QVBoxLayout* Fields = nullptr;

    // Shows the topology text from its start.
    void ShowInfoText(const std::string& text);
    // Asks to delete with `text`; a confirmed deletion closes the editor.
    void AskDelete(const std::string& text);
    // F1 on OK, Cancel, Help, the name and Delete opens their own topics.
    void SetControlTopics();
    // The appearance dialog for the edited object, written into it on OK
    // (this editor's Cancel still takes it back).
    template <class T> void AppearanceClick(T& object) {
        if (EditAppearance(object))
            RedrawEditedCanvas();
        OKBtn->setFocus();
    }

    // True when `index` is a place in `list` (the object the editor was given
    // may have gone while it was open).
    template <class List> static bool Has(const List& list, int index) {
        return index >= 0 && size_t(index) < list.size();
    }
};
