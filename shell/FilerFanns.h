#pragma once
// The name conflicts of an import: files that exist already where the
// archive's files would go. Overwrite them all, give new names, or cancel.
#include "platform/forms/Form.h"
#include "shell/core/ProjectArchive.h"

#include <vector>

class QTableWidget;

class TFilerFanns : public forms::Form {
    Q_OBJECT

public:
    explicit TFilerFanns(QWidget* parent = nullptr);
    ~TFilerFanns() override;

    QTableWidget* StringGrid1 = nullptr;

    void SetConflicts(const std::vector<NameConflict>& conflicts);
    // The conflicts with the new names typed in the third column.
    std::vector<NameConflict> Conflicts() const;

    void Button1Click();
    void Button3Click();

private:
    std::vector<NameConflict> conflicts_;
};

extern TFilerFanns* FilerFanns;
