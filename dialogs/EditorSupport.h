#pragma once
// What the object editors share: the model they edit, the files they name, and
// the mark on commands whose dialog is not in the program yet.
#include <string>

class Project;
class QWidget;

namespace forms {
class ProgramServices;
}

// The program's services; throws when the program has set none.
forms::ProgramServices& Services();
// The program's project.
Project& EditedModel();
// Redraws the canvas when a program is there to draw it.
void RedrawEditedCanvas();

// Disables a command whose work is not available yet and says so in its hint.
void MarkNotAvailable(QWidget* control);
// "Not available yet" in the interface language.
std::string NotAvailableText();

// A stored file name that is set and names an existing file ("\" accepted).
bool DataFileExists(const std::string& name);
// The file name without folder ("\" or "/") and, with dropExtension, without extension.
std::string FileTitle(const std::string& path, bool dropExtension);

// The caption in the interface language.
const char* Cap(const char* swedish, const char* english);

// A control named `name` at (x, y), w × h, on `parent`.
template <class T> T* MakeControl(QWidget* parent, const char* name, int x, int y, int w, int h) {
    T* c = new T(parent);
    c->setObjectName(name);
    c->setGeometry(x, y, w, h);
    return c;
}
