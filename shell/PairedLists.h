#pragma once
// Two lists side by side under their headings, with a splitter between them;
// selecting a line in either selects the same line in the other, and a
// double click on either runs `change`.
#include <QString>
#include <functional>

class QListWidget;
class QSplitter;
class QWidget;

struct ListHeading {
    const char* PanelName;
    QString Heading;
    const char* ListName;
};

QSplitter* MakePairedLists(QWidget* owner, const ListHeading& left, const ListHeading& right,
                           QListWidget*& leftList, QListWidget*& rightList,
                           std::function<void()> change);
