#pragma once
// The line-definition dialog: a cable's per-unit-length parameters typed in
// as inductance and capacitance matrices and kept in the matrix flavour of
// the parameter file (cable/ParFile.h).
#include "cable/ParFile.h"
#include "platform/forms/Form.h"

#include <QString>
#include <filesystem>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class TNumEdit;

class TDefTra : public forms::Form {
    Q_OBJECT

public:
    explicit TDefTra(QWidget* parent = nullptr);

    // The file read at showing and written on OK; set by the opener and read
    // back after OK.
    QString ParFileName;
    // The data-library folder of cable parameter files: the file dialogs start
    // there and the cable dialog's working file "~temp.~" lives there.
    std::filesystem::path PathCablePara;
    // Set by any edit; OK writes only when it is set.
    bool Modified = false;

    void ReadMatrixFile(const QString& name);
    // Writes the grids as a matrix file; an empty text on success, else why not.
    std::string WriteMatrixFile(const QString& name);
    void ResizeGrids();
    // Parses grid g (1 or 2) and corrects its signs; false after message 382.
    bool CheckGrid(int g);

    // The working file of the cable dialog in PathCablePara.
    QString WorkingFile() const;

    // Handlers.
    void OKBtnClick();
    void SaveAsBtnClick();
    void ReadFileBtnClick();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void Button1Click();
    void StringGrid1SetEditText(int row, int col);
    void StringGrid2SetEditText(int row, int col);
    void UpDown1Click();
    void SizeChange();
    void epsChange();

protected:
    void FormShow() override;

private:
    cable::MatrixKind Kind() const;
    void ChooseFormat(cable::MatrixKind kind);
    // The controls of an input format; sets Modified as every format choice does.
    void ShowFormat(cable::MatrixKind kind);
    void ShowGrid(int g);
    QTableWidget* Grid(int g) const;
    cable::MatrixGrids GridContents() const;
    void MirrorCell(QTableWidget* grid, int row, int col);
    // Steps 2 and 3 of OK: the grids and the permittivity; false keeps the dialog open.
    bool CheckInput();
    std::optional<QString> AskSaveName();
    bool Save(const QString& name);

    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QRadioButton* RadioButton4;
    QLineEdit* Size;
    QSpinBox* UpDown1;
    TNumEdit* eps;
    QLabel* Label1;
    QLabel* Label2;
    QTableWidget* StringGrid1;
    QTableWidget* StringGrid2;
    QPushButton* Button1;
    bool mirroring_ = false;
};

// Lists the dialog in the form kit's list.
void ListCableForms();
