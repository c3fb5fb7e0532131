/*
 * Builds two headed lists in a splitter and ties their current rows together. Each list passes its
 * row on to the other, and the exchange ends because setting a row that is already current emits
 * no signal. Double clicks on either list end in the same callback.
 */
#include "shell/PairedLists.h"

#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// A widget created with the splitter as parent becomes its next pane, so the order of calls
// decides which list stands to the left.
QListWidget* HeadedList(QSplitter* splitter, const ListHeading& h) {
    auto* box = new QWidget(splitter);
    box->setMinimumWidth(50);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    auto* head = new QLabel(h.Heading, box);
    head->setObjectName(h.PanelName);
    v->addWidget(head);
    auto* list = new QListWidget(box);
    list->setObjectName(h.ListName);
    v->addWidget(list);
    return list;
}

} // namespace

QSplitter* MakePairedLists(QWidget* owner, const ListHeading& left, const ListHeading& right,
                           QListWidget*& leftList, QListWidget*& rightList,
                           std::function<void()> change) {
    auto* splitter = new QSplitter(owner);
    // The handlers below capture these local pointers by value, so they do not depend on the
    // caller's variables.
    QListWidget* a = leftList = HeadedList(splitter, left);
    QListWidget* b = rightList = HeadedList(splitter, right);
    QObject::connect(a, &QListWidget::currentRowChanged, b,
                     [b](int row) { b->setCurrentRow(row); });
    QObject::connect(b, &QListWidget::currentRowChanged, a,
                     [a](int row) { a->setCurrentRow(row); });
    QObject::connect(a, &QListWidget::itemDoubleClicked, owner, [change] { change(); });
    QObject::connect(b, &QListWidget::itemDoubleClicked, owner, [change] { change(); });
    return splitter;
}
