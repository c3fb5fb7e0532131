#pragma once
// The test generator of a function-unit port: its circuit file and the
// connections of its terminals to the port's. The caller copies the port's
// file into GeneratorFile and takes it back after OK; the connection table is
// changed in the port at once and put back on Cancel or the close box, so the
// port never keeps a table sized for a file it did not take.
#include "model/EditSession.h"
#include "platform/forms/Form.h"

#include <string>

class QLabel;
class QPushButton;
class TAnslTestGen;

class TDefTestGen : public forms::Form {
    Q_OBJECT

public:
    explicit TDefTestGen(QWidget* parent = nullptr);

    int ZoneIndex = 0, UnitIndex = 0, PortIndex = 0;
    std::string PortName;
    std::string GeneratorFile;
    // The port's terminals plus its reference.
    int PortNodeCount = 1;
    // The connection dialog; made on first use unless given.
    TAnslTestGen* Connections = nullptr;

    QPushButton* TestGenBtn = nullptr;
    QPushButton* InspectGenBtn = nullptr;
    QPushButton* AnslBtn = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* FileNameLabel = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    void TestGenBtnClick();
    void InspectGenBtnClick();
    void AnslBtnClick();
    void OkBtnClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    // The edited port; null when it is not there (any more).
    eport* FindPort();
    eport& Port();
    void ShowFileName();
    // Message 722 with the warning caption and the information icon.
    void NoTerminals();
    // Takes a generator file that names its terminals; false (said) when it names none.
    bool TakeGeneratorFile(const std::string& file);

    EditSnapshot<eport> saved_;
};

// Opens the dialog on port `port` of unit `unit` in zone `zone` and, after OK,
// stores the chosen file in the port.
void EditTestGenerator(TDefTestGen& dialog, Project& project, int zone, int unit, int port);
