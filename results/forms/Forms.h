#pragma once
// Lists the plot window and its dialogs in the form kit's list.
void ListPlotForms();
