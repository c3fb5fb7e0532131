#pragma once
// What the object editors share: the model they edit and the files they name.
#include <string>

class Project;

namespace forms {
class ProgramServices;
}

// The program's services; throws when the program has set none.
forms::ProgramServices& Services();
// The program's project.
Project& EditedModel();
// Redraws the canvas when a program is there to draw it.
void RedrawEditedCanvas();

// A stored file name that is set and names an existing file ("\" accepted).
bool DataFileExists(const std::string& name);
// The file name without folder ("\" or "/") and, with dropExtension, without extension.
std::string FileTitle(const std::string& path, bool dropExtension);
