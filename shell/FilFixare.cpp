/*
 * Lets the user pick project files and runs each through UpdateProjectFormat, collecting the
 * returned lines in a read-only log. The button handler only chooses files and clears the log;
 * UpdateFiles does the work and can be called with a list of paths without the file dialog.
 */
#include "shell/FilFixare.h"

#include "platform/base/Exception.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "shell/core/FileFixer.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFilFixare* FilFixare = nullptr;

TFilFixare::TFilFixare(QWidget* parent) : Form(parent) {
    setObjectName("FilFixare");
    // A maintenance tool with Swedish texts only.
    SetCaption(QString("Uppdatera format för projektfil..."));
    auto* layout = new QVBoxLayout(this);
    auto* label1 = forms::Make<QLabel>(
        this, "Label1",
        "Uppdaterar YRLA-projektfiler till att inkludera imaginärdel för dielektrikum inuti "
        "skärmade kablar.");
    auto* label2 = forms::Make<QLabel>(
        this, "Label2", "Justerar också skärmens tjocklek så att den är större än noll.");
    for (QLabel* l : {label1, label2}) {
        l->setWordWrap(true);
        layout->addWidget(l);
    }
    SelectFiles = forms::Make<QPushButton>(this, "SelectFiles", "Välj filer att uppdatera...");
    layout->addWidget(SelectFiles, 0, Qt::AlignLeft);
    Memo2 = forms::Make<QPlainTextEdit>(this, "Memo2");
    Memo2->setReadOnly(true);
    Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo2->setMinimumSize(420, 160);
    layout->addWidget(Memo2, 1);
    connect(SelectFiles, &QPushButton::clicked, this, &TFilFixare::SelectFilesClick);
}

void TFilFixare::SelectFilesClick() {
    const auto choice = forms::OpenFile({.caption = "Markera projektfil(er)...",
                                         .filter = "YRLA projektfil (*.pro)|*.pro|Alla filer (*.*)|*.*",
                                         .defaultExt = "*.pro",
                                         .multiSelect = true});
    if (!choice)
        return;
    // Cleared only once files are chosen, so a cancelled dialog keeps the log of the previous run.
    Memo2->clear();
    UpdateFiles(choice->paths);
}

void TFilFixare::UpdateFiles(const QStringList& files) {
    for (const QString& file : files) {
        try {
            const std::string line = UpdateProjectFormat(file.toStdString());
            // An empty result is skipped, since appending it would put a blank line in the log.
            if (!line.empty())
                Memo2->appendPlainText(forms::Q(line));
        } catch (const base::Exception& e) {
            // The first failure ends the run. With files A, B and C and an error in B, A keeps its
            // update and its log line, and C is not touched.
            forms::ErrorBox(forms::Q(e.Message()));
            return;
        }
    }
}
