#pragma once
// The main window's commands that open the field post-processing and data-file
// windows: each window is made once, as the main window's child, and kept.
#include "solver/project/SolverSettings.h"

#include <QString>

class QWidget;

// "Compute near-field / far-field...": the current, far-field and near-field
// names of the result pages go with it.
void ShowComputeFarField(QWidget* main, const quill::SolverSettings& settings,
                         const QString& currentFile, const QString& farFieldFile,
                         const QString& nearFieldFile);
// "Compute radiated / scattered power...": the far-field page's file goes with it.
void ShowComputeRadPower(QWidget* main, const quill::SolverSettings& settings,
                         const QString& farFieldFile);
// "Interpolate data file...".
void ShowInterpolate(QWidget* main, const quill::SolverSettings& settings);
// "Convert time domain files...", modally.
void ShowTimeConversion(QWidget* main, const quill::SolverSettings& settings);
