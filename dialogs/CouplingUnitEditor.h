#pragma once
// The coupling-unit editor lives with the excitation forms, above this folder:
// the canvas and the object list reach it through this hook, which sets it up
// for one unit and hands it out (nullptr while the program has none).
#include <functional>

class TOKRightDlg;

extern std::function<TOKRightDlg*(int zone, int cable, int unit)> CouplingUnitEditor;
