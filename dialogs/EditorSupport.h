#pragma once
// What the object editors share: the model they edit and the files they name.
#include <string>

class Project;

// The main window's project.
Project& EditedModel();

// A stored file name that is set and names an existing file ("\" accepted).
bool DataFileExists(const std::string& name);
// The file name without folder ("\" or "/") and, with dropExtension, without extension.
std::string FileTitle(const std::string& path, bool dropExtension);
