#pragma once
// "Toolbox": a small window that stays on top with one button per page of the
// main window, in three groups; the button of the active page is down.
#include <QWidget>

#include <functional>

class QAbstractButton;
class QButtonGroup;

namespace quill {

class TToolBox : public QWidget {
    Q_OBJECT

public:
    explicit TToolBox(QWidget* parent = nullptr);

    // A button was clicked: the main window shows that page.
    std::function<void(int page)> PageChosen;
    // The user closed the box: the "Show toolbox" setting follows.
    std::function<void()> Closed;

    QButtonGroup* Buttons = nullptr;
    QAbstractButton* Button(int page) const;
    // Puts down the button of `page` without choosing it again.
    void SetPage(int page);
    int Page() const;

protected:
    void closeEvent(QCloseEvent* event) override;
};

} // namespace quill
