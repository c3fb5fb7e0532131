/*
 * Starts other programs and opens documents, reporting failures as base::Exception with the
 * command line or file in the text. StartProgram refuses a bad path first, then either detaches
 * the process or hands back a QProcess that deletes itself after finishing. OpenDocument goes
 * through a replaceable opener, held in one process-wide slot, and falls back to the desktop when
 * that slot is empty.
 */
#include "platform/system/Programs.h"

#include "platform/base/Exception.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace sys {

namespace {

// Returned by reference, so assigning to the result replaces the opener for later calls.
std::function<bool(const QString&)>& Opener() {
    static std::function<bool(const QString&)> opener;
    return opener;
}

QString Reason(const QString& text) {
    return text.isEmpty() ? QStringLiteral("(absent)") : text;
}

[[noreturn]] void ProgramFailed(const QString& program, const QStringList& arguments,
                                const QString& reason) {
    // Joined for reading only: the one argument "a b" looks the same here as the two arguments "a"
    // and "b".
    const QString line = (QStringList{program} + arguments).join(' ');
    throw base::Exception(("Program failed to execute properly. Command line: \"" + line +
                           "\". Error message: " + Reason(reason))
                              .toStdString());
}

} // namespace

QProcess* StartProgram(const QString& program, const QStringList& arguments, ProgramLife life,
                       QObject* owner, qint64* pid) {
    // QProcess would look a bare name up on PATH; a path that names no
    // program file is refused here with a reason of ours.
    const QFileInfo info(program);
    // Any slash makes it a path, so "./tool" is checked against the current folder while "tool"
    // goes on to the PATH lookup.
    if (program.contains('/') && !(info.isFile() && info.isExecutable()))
        ProgramFailed(program, arguments, "No such program file");
    if (life == ProgramLife::Independent) {
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        if (!process.startDetached(pid))
            ProgramFailed(program, arguments, process.errorString());
        return nullptr;
    }
    auto* process = new QProcess(owner);
    process->setProgram(program);
    process->setArguments(arguments);
    process->start();
    // Only the start is awaited: whether exec succeeded is known at once.
    if (!process->waitForStarted()) {
        // The reason is copied before the delete, since the process object holds it.
        const QString reason = process->errorString();
        delete process;
        ProgramFailed(program, arguments, reason);
    }
    // After `finished` the object goes at the next return to the event loop, so a caller must not
    // keep the pointer beyond that.
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    return process;
}

void OpenDocument(const QString& file) {
    auto failed = [&](const QString& reason) {
        throw base::Exception(("Document failed to open properly. Document: \"" + file +
                               "\" Error message: " + Reason(reason))
                                  .toStdString());
    };
    if (!QFileInfo(file).isFile())
        failed("No such file");
    // An empty std::function tests false, which selects the desktop.
    const bool opened = Opener() ? Opener()(file)
                                 : QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    if (!opened)
        failed("No program opens this kind of document");
}

void SetDocumentOpener(std::function<bool(const QString&)> opener) {
    Opener() = std::move(opener);
}

QString FindProgram(const QString& name) {
    return QStandardPaths::findExecutable(name);
}

} // namespace sys
