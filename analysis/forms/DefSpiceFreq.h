#pragma once
// The frequencies of a frequency-domain computation: a linear or logarithmic
// sweep, or a free list that OK cleans into one line of numbers. The caller
// proposes start, stop and count; they replace the fields on each showing
// unless "Use the same values next time" is ticked.
#include "platform/forms/Form.h"

#include <QString>

#include <utility>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TNumEdit;

class TDefSpiceFreq : public forms::Form {
    Q_OBJECT

public:
    explicit TDefSpiceFreq(QWidget* parent = nullptr);

    TNumEdit* fstart = nullptr;
    TNumEdit* fstop = nullptr;
    TNumEdit* fantal = nullptr;
    QRadioButton* lin = nullptr;
    QRadioButton* log = nullptr;
    QRadioButton* list = nullptr;
    QPlainTextEdit* freklista = nullptr;
    QCheckBox* NoSuggestion = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HlpBtn = nullptr;
    QPushButton* ClearBtn = nullptr;
    QPushButton* RensaBtn = nullptr;
    QPushButton* SuggestBtn = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;

    // The cleaned list of the last OK with `list` selected.
    QString FrequencyList;
    int SuggestedCount = 0;
    // The most frequencies the computation takes (0: no limit).
    int MostFrequencies = 0;
    double SuggestedStart = 0, SuggestedStop = 0;

    // The memo's numbers as one line, "." as decimal mark, prefixed numbers
    // as their values; words that are no frequency left out.
    QString CleanFrequencyList() const;

    void OkBtnClick();
    void linClick();
    void listClick();
    void ClearBtnClick();
    void RensaBtnClick();
    void SuggestBtnClick();

protected:
    void FormShow() override;

private:
    // The cleaned list and the words left out, joined by ", ".
    std::pair<QString, QString> CleanList() const;
    // One line naming the words left out, when there are any.
    static void SayDropped(const QString& dropped);

    void TakeProposal();
};
