#pragma once
// The circuit computation's dialogs, for the test that opens every form.
void ListCircuitAnalysisForms();
