/*
 * Gives the object editors one way to the running program and its project. Services throws when no
 * program is set, and EditedModel passes that on, while RedrawEditedCanvas then does nothing.
 */
#include "dialogs/EditorSupport.h"

#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/forms/Program.h"
#include "platform/system/WorkingFolders.h"

#include <filesystem>
#include <stdexcept>

forms::ProgramServices& Services() {
    if (!forms::Program())
        throw std::logic_error("no main window");
    return *forms::Program();
}

Project& EditedModel() {
    return Services().EditedProject();
}

void RedrawEditedCanvas() {
    if (forms::ProgramServices* program = forms::Program())
        program->RedrawCanvas();
}

bool DataFileExists(const std::string& name) {
    // Message text 0 stands for "no file" in stored names, so it counts as unset.
    if (name.empty() || name == base::LoadStr(0))
        return false;
    return base::FileExistsAnySeparator(name);
}

std::string FileTitle(const std::string& path, bool dropExtension) {
    // Either separator ends the folder: "lib\Filter/a.b.trm" gives "a.b.trm", and "a.b" without
    // extension. A leading dot is kept, so ".trm" stays whole.
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (dropExtension)
        if (const size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0)
            name.erase(dot);
    return name;
}
