# The forms below the shell reach the program through forms::ProgramServices:
# no file of their folders includes a header of shell/ (the main window, its
# dialogs or the shell's Qt-free tools). Run with -DROOT=<source folder>.
set(folders analysis dialogs cable canvas shield results environment circuit common)
set(offenders "")
foreach(folder ${folders})
  file(GLOB_RECURSE files "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(file ${files})
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"shell/")
    foreach(line ${lines})
      file(RELATIVE_PATH name "${ROOT}" "${file}")
      string(APPEND offenders "  ${name}: ${line}\n")
    endforeach()
  endforeach()
endforeach()
if(offenders)
  message(FATAL_ERROR "Shell headers included below the shell:\n${offenders}")
endif()
