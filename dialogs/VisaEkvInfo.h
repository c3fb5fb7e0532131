#pragma once
// A computed equivalent with its description, notes and node names: the notes
// and names can be edited and the equivalent saved under a chosen name. The
// class also carries the text exchange between an equivalent's matrix file
// and the working folder's text files, which other parts of the program call.
#include "platform/forms/Form.h"
#include "platform/forms/Text.h"

#include <filesystem>
#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTableWidget;
struct EquivalentTexts;

class TVisaEkvInfo : public forms::Form {
    Q_OBJECT

public:
    explicit TVisaEkvInfo(QWidget* parent = nullptr);

    // Set by the caller before the show.
    bool IsNewEquivalent = false;
    std::string EquivalentFile; // after a save: the name it was saved under

    // The exchange files of the working folder and the computation's
    // temporary equivalent.
    static std::filesystem::path NotesFile();
    static std::filesystem::path InfoFile();
    static std::filesystem::path NodeNamesFile();
    static std::filesystem::path TemporaryEquivalent();

    QPlainTextEdit* Memo1 = nullptr; // description, read only
    QPlainTextEdit* Memo2 = nullptr; // notes
    QPlainTextEdit* Memo3 = nullptr; // node names as read, hidden
    QTableWidget* NameGrid = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* LabelNodname = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    // Writes the notes, description and node names of `matFile` into the three
    // files; false after a shown error (the grid then has no rows).
    bool ReadEquivalentTexts(const std::string& matFile, const std::string& notesFile,
                             const std::string& infoFile, const std::string& nodeNamesFile,
                             int& type, int& nodeCount, int& frequencyCount, double& maxFrequency);
    // Stores the lines of the notes and node-name files into `matFile`; false
    // after a shown error.
    bool WriteEquivalentTexts(const std::string& notesFile, const std::string& nodeNamesFile,
                              const std::string& matFile);

    // Reviews an existing equivalent file in this dialog, the working
    // folder's exchange files removed before and after; nothing is shown when
    // its texts cannot be read. `cancelText` names Cancel for this show only.
    // Returns how the dialog closed, mrNone when it was not shown.
    int Review(const std::string& matFile, const forms::Text& cancelText = {});
    // What the port editor reads of an equivalent: type, node count, names.
    bool ReadForPort(const std::string& matFile, EquivalentTexts& texts);

    bool NodeNamesChanged() const;
    // Selects the first blank name and returns false when there is one.
    bool AllNodeNamesGiven();
    void OkBtnClick();

protected:
    void FormShow() override;

private:
    std::vector<std::string> GridRows() const;
    std::vector<std::string> Lines(const QPlainTextEdit& memo) const;

    QString saveName_; // the save dialog's file name, kept between showings
};

extern TVisaEkvInfo* VisaEkvInfo;
