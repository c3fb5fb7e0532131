#pragma once
// The small window shown while a computation runs; the busy cursor while shown.
#include <QWidget>
#include <memory>

class QLabel;
namespace forms {
class BusyCursor;
}

class TCompInProgress : public QWidget {
    Q_OBJECT

public:
    explicit TCompInProgress(QWidget* parent = nullptr);
    ~TCompInProgress() override;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::unique_ptr<forms::BusyCursor> busy_;
};

extern TCompInProgress* CompInProgress;
