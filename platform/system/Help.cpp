#include "platform/system/Help.h"

#include "platform/base/Exception.h"
#include "platform/forms/Dialogs.h"
#include "platform/system/Programs.h"
#include "platform/system/WorkingFolders.h"

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace sys {

namespace {

struct Viewer {
    const char* name;
    bool takesContext; // understands "-c <context>"
};

constexpr Viewer kViewers[] = {{"xchm", true}, {"kchmviewer", false}};

// The process id of the viewer the last help call started (0: none).
qint64& ViewerPid() {
    static qint64 pid = 0;
    return pid;
}

QString ViewerList() {
    QStringList names;
    for (const Viewer& v : kViewers)
        names << v.name;
    return names.join(" and ");
}

} // namespace

bool ShowHelp(int context, std::string_view helpFile) {
    const QString file =
        QString::fromStdString(SubPath(WorkingFolders::ProgramFolder(), helpFile).string());
    if (!QFileInfo(file).isFile()) {
        // No help file ships with the program; one placed there is used.
        forms::WarningBox(QString("No help file is installed for this program. Help would be "
                                  "looked for in the file \"%1\".")
                              .arg(file));
        return false;
    }

    for (const Viewer& v : kViewers) {
        const QString program = QStandardPaths::findExecutable(v.name);
        if (program.isEmpty())
            continue;
        QStringList args;
        if (v.takesContext && context > 0)
            args << "-c" << QString::number(context);
        args << file;
        // On its own, so it outlives the program; its id tells while it runs.
        try {
            StartProgram(program, args, ProgramLife::Independent, nullptr, &ViewerPid());
            return true;
        } catch (const base::Exception&) {
            forms::WarningBox(
                QString("The help viewer \"%1\" could not be started to open \"%2\".")
                    .arg(program, file));
            return false;
        }
    }

    forms::WarningBox(QString("Help file \"%1\" couldn't be opened: no help viewer was "
                              "found. Looked for %2 in the folders of PATH.")
                          .arg(file, ViewerList()));
    return false;
}

bool HelpViewerRunning() {
    // A detached viewer belongs to init once started. Signal 0 also finds one
    // that has ended and that init has not reaped yet (a second or more here;
    // an init that never reaps would keep help from ever opening again): its
    // state in /proc tells.
    const qint64 pid = ViewerPid();
    if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) != 0)
        return false;
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // "<pid> (<name>) <state> ...": the name may hold anything, ")" too.
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos || nameEnd + 2 >= stat.size())
        return true;
    const char state = stat[nameEnd + 2];
    return state != 'Z' && state != 'X';
}

} // namespace sys
