/*
 * Lets the user name a text file and shows the note lines read from it. Browsing only fills in the
 * name; the file is read when the extract button is clicked, from whatever the name field then
 * holds. Every showing of the dialog starts with the name and both memos empty.
 */
#include "results/forms/ConvertASCIIToMatfile.h"

#include "platform/forms/Kit.h"
#include "results/common/PlotTextFiles.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

using forms::Named;
using forms::Tr;

TConvertASCIIToMatfile::TConvertASCIIToMatfile(QWidget* parent) : Form(parent) {
    setObjectName("ConvertASCIIToMatfile");
    SetCaption(Tr("Convert ASCII-file to Mat-file", "Konvertera ASCII-fil till Mat-fil"));
    ASCIIFileNameT = Named(new QLineEdit(this), "ASCIIFileNameT");
    BrowseBtn = Named(new QPushButton(Tr("Browse...", "Bläddra..."), this), "BrowseBtn");
    ExtractInfoBtn = Named(new QPushButton(Tr("Extract notes and file information",
                                              "Extrahera anteckningar och filinformation"),
                                           this),
                           "ExtractInfoBtn");
    MemoNotes = Named(new QTextEdit(this), "MemoNotes");
    MemoInfo = Named(new QTextEdit(this), "MemoInfo");
    // Both memos hold plain text, so pasted formatting is dropped, and without wrapping one line
    // of the file stays one row.
    for (QTextEdit* memo : {MemoNotes, MemoInfo}) {
        memo->setAcceptRichText(false);
        memo->setLineWrapMode(QTextEdit::NoWrap);
    }
    auto* grid = new QGridLayout;
    grid->addWidget(Named(new QLabel(Tr("ASCII - filename:", "ASCII - filnamn:"), this), "Label1"),
                    0, 0, 1, 2);
    grid->addWidget(ASCIIFileNameT, 1, 0);
    grid->addWidget(BrowseBtn, 1, 1);
    grid->addWidget(ExtractInfoBtn, 2, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(Named(new QLabel(Tr("Notes:", "Anteckningar:"), this), "Label2"), 3, 0, 1, 2);
    grid->addWidget(MemoNotes, 4, 0, 1, 2);
    grid->addWidget(Named(new QLabel(Tr("Information:", "Information:"), this), "Label3"), 5, 0,
                    1, 2);
    grid->addWidget(MemoInfo, 6, 0, 1, 2);
    grid->setRowStretch(4, 2);
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(0, 1);
    QBoxLayout* buttons = forms::LayOutAbove(*this, grid);
    CloseBtn = forms::AddButton(*this, buttons, "CloseBtn", Tr("Close", "Stäng"), forms::mrCancel);
    SetCancelButton(CloseBtn);
    setMinimumWidth(400);
    connect(BrowseBtn, &QPushButton::clicked, this, &TConvertASCIIToMatfile::BrowseBtnClick);
    connect(ExtractInfoBtn, &QPushButton::clicked, this,
            &TConvertASCIIToMatfile::ExtractInfoBtnClick);
}

// Clearing belongs here and not in the constructor, since the same dialog object can be shown
// again with an earlier file's text still in it.
void TConvertASCIIToMatfile::FormShow() {
    MemoNotes->clear();
    MemoInfo->clear();
    ASCIIFileNameT->clear();
}

void TConvertASCIIToMatfile::BrowseBtnClick() {
    // Calling an empty std::function would throw, so an unset chooser ends the click here.
    if (!ChooseFile)
        return;
    const QString chosen = ChooseFile(ASCIIFileNameT->text());
    // A cancelled choice comes back empty and leaves the current name alone; so does a folder or a
    // path that no longer exists.
    if (!chosen.isEmpty() && QFileInfo(chosen).isFile())
        ASCIIFileNameT->setText(chosen);
}

void TConvertASCIIToMatfile::ExtractInfoBtnClick() {
    // Blanks around a typed or pasted name would otherwise become part of the path.
    const QString file = ASCIIFileNameT->text().trimmed();
    ReadNotes(file);
    ReadFileInfo(file);
}

// The memo is emptied before reading, so a file that yields no result leaves it blank and not with
// the notes of the file before.
void TConvertASCIIToMatfile::ReadNotes(const QString& file) {
    MemoNotes->clear();
    if (const auto notes = results::ReadNoteLines(file.toStdString())) {
        QStringList lines;
        for (const std::string& line : *notes)
            lines << QString::fromStdString(line);
        MemoNotes->setPlainText(lines.join(QLatin1Char('\n')));
    }
    // Marks the loaded text as unedited, so the document's modified flag reports only changes made
    // after loading.
    MemoNotes->document()->setModified(false);
}

// Nothing is known about the file beyond its notes yet.
void TConvertASCIIToMatfile::ReadFileInfo(const QString&) {
    MemoInfo->clear();
}
