#pragma once
// The property dialog of one shield of a cable cross-section: position,
// diameters, materials, name, and its kind: a homogeneous tube, a braid
// (edited in the braided-shield dialog) or a transfer-impedance data file
// (tested when chosen). The editor fills it from a shield and reads it back
// after OK.
#include "cable/ShieldValues.h"
#include "platform/forms/Form.h"

#include <QString>
#include <filesystem>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDefFlatadSkrm;
class TNumEdit;

class TBerTraParSkrmEd : public forms::Form {
    Q_OBJECT

public:
    explicit TBerTraParSkrmEd(QWidget* parent = nullptr);
    ~TBerTraParSkrmEd() override;

    TNumEdit *xc = nullptr, *yc = nullptr, *id = nullptr, *yd = nullptr, *inkld = nullptr,
             *epsisol = nullptr, *epsfyllre = nullptr, *epsfyllim = nullptr, *sigma = nullptr,
             *my = nullptr;
    QLineEdit* namn = nullptr;
    QLabel* ydLabel = nullptr;
    QRadioButton *homogen = nullptr, *flatad = nullptr, *datafil = nullptr;
    QPushButton *FlatPropBtn = nullptr, *FileNameBtn = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr, *HlpBtn = nullptr;

    // The dialog's copies of the braid data and the data file (the name of
    // string 0, "Not defined", when none is chosen).
    double diam = 0; // braid wire radius, mm
    double vinkel = 0;
    int antcar = 0, anttrad = 0;
    QString ztfil;
    // Where the file chooser starts.
    std::filesystem::path PathCableShield;

    void Fill(const cable::ShieldValues& s);
    // The shield as the dialog holds it (after OK).
    cable::ShieldValues Values() const;

    // The braided-shield dialog this one opens, made on first use.
    TDefFlatadSkrm& BraidDialog();

    void RadioClick();
    void FlatPropBtnClick();
    void FileNameBtnClick();
    void OkBtnClick();

private:
    bool NoFile() const;
    // A window of its own, not a child: its controls' names must stay unique.
    std::unique_ptr<TDefFlatadSkrm> braid_;
};
