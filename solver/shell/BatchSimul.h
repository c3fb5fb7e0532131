#pragma once
// "Batch simulation": a list of project files run one after another; the
// status column follows each file through the job. The job itself runs over
// the main window's project through `Run`.
#include "platform/forms/Form.h"

#ifndef Q_MOC_RUN
#include "solver/project/BatchJob.h"
#endif

#include <functional>
#include <vector>

class QPushButton;
class QStatusBar;
class QTableWidget;

class TBatchSimul : public forms::Form {
    Q_OBJECT

public:
    explicit TBatchSimul(QWidget* parent = nullptr);

    // Runs the job on the rows (the main window asks its save question first
    // and keeps the last project read); false when the user cancelled it.
    std::function<bool(std::vector<quill::BatchRow>&, const quill::BatchHooks&)> Run;
    // Where the file dialog opens.
    QString Folder;

    QTableWidget* StringGrid1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr,
                *Button5 = nullptr;
    bool AbortRequested = false;

    void AddFiles(const QStringList& files);
    std::vector<quill::BatchRow> Rows() const;
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button5Click();

protected:
    void FormShow() override;
    void FormHide() override;
    bool FormCloseQuery() override;

private:
    void SetRunning(bool running);
    // The row's status word, with the reason of an error as the row's tooltip.
    void ShowStatus(std::size_t row, const quill::BatchRow& entry);
    bool running_ = false;
};
