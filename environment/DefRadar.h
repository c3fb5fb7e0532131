#pragma once
// The radar files of a zone: one page per ".rad" file (carrier and repetition
// frequency, pulse length in s or % of the period, peak field and notes), each
// read from and saved to its own file. OK hands the zone the pages' files;
// Cancel leaves the zone as it was. No command opens it yet.
#include "platform/forms/Form.h"

#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TNumEdit;

class TDefRadar : public forms::Form {
    Q_OBJECT

public:
    explicit TDefRadar(QWidget* parent = nullptr);
    static TDefRadar& Instance();

    struct Page {
        QWidget* sheet = nullptr;
        TNumEdit* numedit[4] = {}; // f0, fp, pulse length, E
        QRadioButton *radio1 = nullptr, *radio2 = nullptr;
        QLabel* label3 = nullptr;
        QPlainTextEdit* memo = nullptr;
        bool modified = true;
    };

    int ZoneIndex = 0;
    std::vector<std::string> RadarFileList;
    std::vector<Page> Pages;

    QTabWidget* PageControl1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr,
                *Button5 = nullptr, *Button6 = nullptr;

    void AddRadarPage(bool newEntry);
    void DeleteRadarPage();
    void ReadRadarFile(const std::string& file, int page);
    bool ValidateRadarPage(int page);
    bool WriteRadarFile(const std::string& file, int page);
    void Button1Click(); // OK
    void Button4Click(); // read file

protected:
    void FormShow() override;
    void FormClose() override;

private:
    int Active() const;
    void Renumber();
    bool filling_ = false;
};
