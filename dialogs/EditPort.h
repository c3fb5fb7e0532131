#pragma once
// The editor of an environment port on a function unit: name, electrical
// description (a circuit, or "E" and the path of an equivalent MAT file), the
// wiring of the attached cables to the description's connections, and
// deletion. Edits the port in place; Cancel (also the close box) puts back
// what it held when the editor was shown.
#include "dialogs/ObjectEditor.h"
#include "model/EditSession.h"
#include "model/PortConnections.h"
#include "platform/forms/Text.h"

#include <QString>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// What an equivalent's MAT file says of itself.
struct EquivalentTexts {
    std::string Type; // "E" for an equivalent of a port
    int NodeCount = 0;
    std::vector<std::string> NodeNames; // line 0 first
};

// What the three object editors share of their look and their connection step.
namespace editors {

// Ends an opening of the cable connection editor: its message when it keeps
// the editor closed, else the size message when the table was fitted and the
// editor; unless that ends with OK `table` is as before the editor.
void WireCableEnds(const ConnectionOpening& opening, i3Darray& table);

} // namespace editors

class TEditPort : public TObjectEditor {
    Q_OBJECT

public:
    explicit TEditPort(QWidget* parent = nullptr);

    int ZoneIndex = -1, FunitIndex = -1, PortIndex = -1;

    // The cable connection dialog on the table its request names; returns its
    // modal result. Unset, the Connection buttons stay disabled.
    static std::function<int(CableConnectionRequest&)> CableConnection;
    // Reads an equivalent's texts; false when it cannot. Unset, every
    // equivalent counts as unreadable.
    static std::function<bool(const std::string& matFile, EquivalentTexts& texts)>
        ReadEquivalentTexts;
    // Shows an equivalent in the equivalent dialog, its Cancel named
    // `cancelText`; returns how it closed, mrNone when it could not be shown.
    // Unset, "Define / inspect" stays disabled.
    static std::function<int(const std::string& matFile, const forms::Text& cancelText)>
        ShowEquivalent;

    QCheckBox* CheckBox1 = nullptr;
    QPushButton* ReadEkvBtn = nullptr;
    QPushButton* ReadFileBtn = nullptr;
    QPushButton* copyfromother = nullptr;
    QPushButton* egenskaper = nullptr;
    QPushButton* ConnectionBtn = nullptr;
    QPushButton* utseende = nullptr;
    QPlainTextEdit* MemoNames = nullptr;

    void namnedChange();
    void CheckBox1Click();
    void ReadEkvBtnClick();
    void ReadFileBtnClick();
    void copyfromotherClick();
    void ConnectionBtnClick();
    void egenskaperClick();
    void DeleteBtnClick();
    void HelpBtnClick();

    bool IsEquivalentPort() const;
    // The node count of an equivalent MAT file; -1 when it is none or unreadable.
    int EquivalentNodeCount(const std::string& path) const;
    bool HasConnectionNodes() const;
    // The port's terminals now; the connection table fitted to them from
    // those it had (`was`), each connection kept on its terminal.
    PortTerminals Terminals() const;
    void FitConnectionTable(const PortTerminals& was);
    void ShowInfo();
    // N of the port's description.
    int ConnectionCount() const;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    eport& Port() const;
    // The edited port's address in the model.
    NodeData Self() const;
    // Steps shared by the two library buttons.
    void ReadFromLibrary(const std::string& folder, const char* mask, int captionMessage);
    // A description read from a file: an equivalent reference for a MAT file,
    // else the file's lines.
    bool DescriptionFromFile(const std::string& path, TextList& lines) const;

    EditSnapshot<eport> undo_;
    DefaultFileChoice<TextList> default_;
    std::vector<ShieldConnectionValues> shieldsAtShow_;
};

extern TEditPort* EditPort;
