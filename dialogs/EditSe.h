#pragma once
// The cable editor: name, length, line data (from a parameter file, the
// default cable file, another cable or the line-matrix dialog), and deletion.
// Edits the cable in place; Cancel (also the close box) puts back what it held
// when the editor was shown. OK stores the length and fits the connection
// tables at both ends and the per-shield end loads to the line data; the
// connections the new line data do not keep it names first, to be confirmed.
#include "dialogs/ObjectEditor.h"
#include "model/EditSession.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TBerTraParNew;
class TDefTra;
class TNumEdit;

class TEditSe : public TObjectEditor {
    Q_OBJECT

public:
    explicit TEditSe(QWidget* parent = nullptr);
    ~TEditSe() override;

    int ZoneIndex = -1, CableIndex = -1;

    QLabel* Label5 = nullptr;
    TNumEdit* Length = nullptr;
    QLabel* Label2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* ReadFileBtn = nullptr;
    QPushButton* copyfromother = nullptr;
    QRadioButton* DefGeoCheck = nullptr;
    QRadioButton* DefParaCheck = nullptr;
    QPushButton* DefGeoBtn = nullptr;
    QPushButton* UtseendeBtn = nullptr;

    void namnedChange();
    void CheckBox1Click();
    void ReadFileBtnClick();
    void copyfromotherClick();
    void DefGeoBtnClick();
    void DeleteBtnClick();
    void OKBtnClick();
    void HelpBtnClick();
    void ShowInfo();

    // The line-matrix dialog the editor hands matrix data to.
    TDefTra* DefTra();
    // The cross-section editor: the program's, or one of its own.
    TBerTraParNew* CrossSectionEditor();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    senhet& Cable() const;
    // The edited cable's address in the model.
    NodeData Self() const;
    // "Define / inspect" works only for the dialog that exists.
    void UpdateDefineButton();
    void SelectKind(const std::string& kind);
    // Geometry data through the cross-section editor.
    void EditGeometry();
    // "Read file" on a chosen file: a cut or unreadable one is refused, the cable kept.
    void ReadLineDataFile(const std::string& path);

    TDefTra* defTra_ = nullptr;
    std::unique_ptr<TBerTraParNew> editor_;
    // The undo copy.
    EditSnapshot<senhet> undo_;
    DefaultFileChoice<TextList> default_;
};

extern TEditSe* EditSe;
