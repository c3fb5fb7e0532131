#pragma once
// The environment of the outermost zone: its radio transmitter (".sre") and
// radio background (".itu") files. The caller sets ZoneIndex and shows it.
// The zone is changed on OK only, and only where the user changed something:
// a reference to a file that has gone stays as it was unless the user touches
// its box or its editor.
#include "platform/forms/Form.h"

#include <string>

class QCheckBox;
class QLabel;
class QPushButton;

class TSetMil : public forms::Form {
    Q_OBJECT

public:
    explicit TSetMil(QWidget* parent = nullptr);
    static TSetMil& Instance();

    int ZoneIndex = 0;
    std::string SavedRadioFile, SavedBackgroundFile; // the zone's, verbatim, when shown

    QCheckBox *CheckBox3 = nullptr, *CheckBox5 = nullptr;
    QPushButton *Button3 = nullptr, *Button5 = nullptr;
    QLabel *radionamn = nullptr, *bakgrnamn = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr, *HelpBtn = nullptr;

    void CheckBox3Click();
    void CheckBox5Click();
    void Button3Click(); // radio transmitter editor
    void Button5Click(); // background editor
    void OKBtnClick();

    // The references the dialog holds now.
    const std::string& RadioFile() const { return radio_.file; }
    const std::string& BackgroundFile() const { return background_.file; }

protected:
    void FormShow() override;
    void FormClose() override;

private:
    struct Choice {
        std::string file;
        bool touched = false;
    };
    void Show(Choice& c, QCheckBox* box, QPushButton* button, QLabel* label);
    void Toggle(Choice& c, QCheckBox* box, QPushButton* button, QLabel* label,
                const std::string& defaultFile);
    Choice radio_, background_;
};
