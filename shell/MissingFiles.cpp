/*
 * Builds a dialog with a read-only list above two buttons: the first closes it with mrOk to go on
 * with an import, the second with mrCancel to stop it. Nothing here puts text in Memo1, so the
 * caller fills it before showing the form.
 */
#include "shell/MissingFiles.h"

#include "platform/forms/Kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using forms::Tr;

TMissingFiles* MissingFiles = nullptr;

TMissingFiles::TMissingFiles(QWidget* parent) : Form(parent) {
    setObjectName("MissingFiles");
    SetCaption(Tr("Missing files", "Saknade filer"));
    setMinimumSize(264, 152);
    resize(628, 378);
    auto* body = new QVBoxLayout;
    body->addWidget(forms::Make<QLabel>(
        this, "Label1", Tr("The following files are missing:", "Följande filer saknas:")));
    Memo1 = forms::Make<QPlainTextEdit>(this, "Memo1");
    Memo1->setReadOnly(true);
    // Without wrapping, a long path stays on one line and cannot be taken for two files.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    body->addWidget(Memo1, 1);
    QBoxLayout* row = forms::LayOutAbove(*this, body);
    auto* go = forms::AddButton(*this, row, "Button1",
                                Tr("Continue import", "Fortsätt importera"), forms::mrOk);
    SetDefaultButton(go);
    SetCancelButton(forms::AddButton(*this, row, "Button2",
                                     Tr("Stop import", "Avbryt importering"), forms::mrCancel));
}

// Made on the main window, it goes with it: no one may find it afterwards.
TMissingFiles::~TMissingFiles() {
    // Destroying some other instance must leave the pointer alone.
    if (MissingFiles == this)
        MissingFiles = nullptr;
}
