#pragma once
// The project notes editor: edits a copy of the project's notes (the model's
// header) and hands it back on OK.
#include "platform/forms/Form.h"

class QAction;
class QMenu;
class QPlainTextEdit;

class TNotes : public forms::Form {
    Q_OBJECT

public:
    explicit TNotes(QWidget* parent = nullptr);

    QPlainTextEdit* Memo2 = nullptr; // the editor
    QMenu* PopupMenu1 = nullptr;
    QAction* WordWrap = nullptr;

    void OkBtnClick();
    void CancelBtnClick();
    void AddDateBtnClick();
    void AddTimeBtnClick();
    void FontBtnClick();
    void PrintBtnClick();

protected:
    void FormShow() override;

private:
    void AppendLine(const QString& line);
};

extern TNotes* Notes;
