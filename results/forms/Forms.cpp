/*
 * Hands the form kit a table that pairs each window's class name with a function that makes one.
 * Most entries go through forms::Create, while the plot window, the frequency table, the plot
 * result and the norms window are constructed directly with new. ListPlotForms only passes the
 * table on and keeps nothing itself.
 */
#include "results/forms/Forms.h"

#include "platform/forms/Kit.h"
#include "results/forms/ConvertASCIIToMatfile.h"
#include "results/forms/FrekvensTabell.h"
#include "results/forms/ImportData.h"
#include "results/forms/PlotResult.h"
#include "results/forms/PlotSettings.h"
#include "results/forms/SelectPlotMatFile.h"
#include "results/forms/VisaGraf.h"
#include "results/forms/VisaGrafAnalysis.h"
#include "results/forms/VisaGrafAltLegend.h"
#include "results/forms/VisaGrafAxis.h"
#include "results/forms/VisaGrafEditDataPoint.h"
#include "results/forms/VisaGrafLineStyle.h"
#include "results/forms/VisaGrafSelectCol.h"
#include "results/forms/VisaGrafSelectCurve.h"
#include "results/forms/VisaGrafSelectDelete.h"
#include "results/forms/VisaGrafSelectFFT.h"
#include "results/forms/VisaGrafNorms.h"
#include "results/forms/VisaGrafTitle.h"

// A new dialog needs both its header above and an entry here, and the name in an entry is a plain
// string, so renaming a class does not change it.
void ListPlotForms() {
    // Construction sits inside the lambdas, so building the table creates no window; each is made
    // when its lambda is called. Windows that take an owner get nullptr and so have no parent
    // widget to delete them. TFrekvensTabell's constructor calls show(), so running its entry also
    // puts the window on screen.
    forms::ListForms({
        {"TVisaGraf", [] { return new TVisaGraf(nullptr); }},
        {"TFrekvensTabell", [] { return new TFrekvensTabell(nullptr); }},
        {"TPlotResult", [] { return new TPlotResult; }},
        {"TPlotSettings", [] { return forms::Create<TPlotSettings>(); }},
        {"TVisaGrafAxis", [] { return forms::Create<TVisaGrafAxis>(); }},
        {"TVisaGrafLineStyle", [] { return forms::Create<TVisaGrafLineStyle>(); }},
        {"TVisaGrafTitle", [] { return forms::Create<TVisaGrafTitle>(); }},
        {"TVisaGrafSelectCol", [] { return forms::Create<TVisaGrafSelectCol>(); }},
        {"TVisaGrafSelectCurve", [] { return forms::Create<TVisaGrafSelectCurve>(); }},
        {"TVisaGrafSelectDelete", [] { return forms::Create<TVisaGrafSelectDelete>(); }},
        {"TVisaGrafSelectFFT", [] { return forms::Create<TVisaGrafSelectFFT>(); }},
        {"TVisaGrafSelectIFFT", [] { return forms::Create<TVisaGrafSelectIFFT>(); }},
        {"TVisaGrafAnalysis", [] { return forms::Create<TVisaGrafAnalysis>(); }},
        {"TVisaGrafMoveAvg", [] { return forms::Create<TVisaGrafMoveAvg>(); }},
        {"TVisaGrafNorms", [] { return new TVisaGrafNorms(nullptr); }},
        {"TVisaGrafEditDataPoint", [] { return forms::Create<TVisaGrafEditDataPoint>(); }},
        {"TVisaGrafAltLegend", [] { return forms::Create<TVisaGrafAltLegend>(); }},
        {"TConvertASCIIToMatfile", [] { return forms::Create<TConvertASCIIToMatfile>(); }},
        {"TSelectPlotMatFile", [] { return forms::Create<TSelectPlotMatFile>(); }},
        {"TImportData", [] { return forms::Create<TImportData>(); }},
        {"TImportText", [] { return forms::Create<TImportText>(); }},
    });
}
