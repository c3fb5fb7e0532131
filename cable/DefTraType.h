#pragma once
// Asks how a cable's line parameters are to be given and opens the matching
// tool: the cross-section editor, the matrix import or the matrix dialog.
#include "platform/forms/Form.h"

#include <QString>
#include <functional>
#include <memory>

class QPushButton;
class QRadioButton;
class TDefTra;
class TImpLC;

class TDefTraType : public forms::Form {
    Q_OBJECT

public:
    explicit TDefTraType(QWidget* parent = nullptr);
    ~TDefTraType() override;

    // The parameter file the chosen tool produced, and its number of
    // conductors including the reference.
    QString ParFileName;
    int ConductorCount = 1;
    // Opens the cross-section editor on a parameter file; the first choice is
    // not offered while it is unset.
    std::function<void(const QString& parFileName)> ComputeFromGeometry;

    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr,
                 *RadioButton4 = nullptr, *RadioButton5 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr;

    // The tools it opens, made on first use.
    TImpLC& ImportDialog();
    TDefTra& MatrixDialog();

    void Button1Click();

protected:
    void FormShow() override;

private:
    // Windows of their own, not children: their controls' names must stay unique.
    std::unique_ptr<TImpLC> import_;
    std::unique_ptr<TDefTra> matrix_;
};

// The program's one chooser, made at start-up.
extern TDefTraType* DefTraType;
