#pragma once
// The one way the programs start other programs and open documents: a program
// file and its arguments as a list (no shell, no command line to split), and
// documents through the desktop's associations.
#include <QString>
#include <QStringList>
#include <functional>

class QObject;
class QProcess;

namespace sys {

// How a started program relates to the caller.
enum class ProgramLife {
    Independent, // runs on by itself; the caller neither waits for it nor ends it
    Watched,     // the caller gets its QProcess and may wait for `finished`
};

// Starts `program` with `arguments`. For a watched program returns its
// QProcess (child of `owner`, deleted later once it has finished); for an
// independent one nullptr, its process id in `pid` when given. Throws base::Exception "Program failed to execute
// properly. Command line: "<program and arguments>". Error message: <reason>"
// when it cannot be started.
QProcess* StartProgram(const QString& program, const QStringList& arguments,
                       ProgramLife life = ProgramLife::Independent, QObject* owner = nullptr,
                       qint64* pid = nullptr);

// Opens `file` with the program the desktop associates with it. Throws
// base::Exception "Document failed to open properly. Document: "<file>" Error
// message: <reason>" when the file is missing or nothing opens it.
void OpenDocument(const QString& file);

// Test hook: what opens a document instead of the desktop (true: opened);
// an empty function returns to the desktop.
void SetDocumentOpener(std::function<bool(const QString&)> opener);

// The path of an executable named `name` on PATH, or empty.
QString FindProgram(const QString& name);

} // namespace sys
