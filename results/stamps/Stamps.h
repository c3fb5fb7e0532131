#pragma once
// The stamp (`TimeName`: time, project) and the node names (`Nodnamn`) of a
// result MAT-file, exchanged with the caller through text files, one item a
// line. Every other variable of the file stays as it was. Each entry returns 0;
// errors throw matrix::ModuleError.
#include <filesystem>
#include <string>

namespace results {

void InitializeModule_savetimename();
double mlfSavetimename(const std::filesystem::path& matfilename, const std::string& TimeStamp,
                       const std::string& OrgName);
void TerminateModule_savetimename();

void InitializeModule_gettimename();
double mlfGettimename(const std::filesystem::path& matfilename,
                      const std::filesystem::path& TextFileName);
void TerminateModule_gettimename();

void InitializeModule_getnodenames();
// A file without names gets an empty text file.
double mlfGetnodenames(const std::filesystem::path& matfilename,
                       const std::filesystem::path& TextFileName);
void TerminateModule_getnodenames();

void InitializeModule_savenodenames();
// An empty text file stores an empty cell row.
double mlfSavenodenames(const std::filesystem::path& matfilename,
                        const std::filesystem::path& Textfil);
void TerminateModule_savenodenames();

} // namespace results
