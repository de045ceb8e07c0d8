#pragma once
// What the graph view's editing commands ask of the user interface: the
// modal cursor-edit, data-correction and smoothing-count dialogs. The program
// runs them modally (the built-in one); tests install one that answers from a
// script, so no dialog ever blocks a test. The questions and warnings go
// through VQMessageBox and its sink.
//
// Owns nothing. Threads: user-interface thread only.
class CDlgCursorEdit;
class CDlgDataCorrect;
class CDlgSmoothTimes;

class CEditUi {
public:
    virtual ~CEditUi() = default;
    // Each runs the dialog modally; IDOK or IDCANCEL.
    virtual int RunCursorEditDialog(CDlgCursorEdit* dlg) = 0;
    virtual int RunDataCorrectDialog(CDlgDataCorrect* dlg) = 0;
    virtual int RunSmoothTimesDialog(CDlgSmoothTimes* dlg) = 0;
};

// Installs the dialogs' runner of the editing commands (nullptr: the modal
// one). Returns the previous one.
CEditUi* SetGraphEditUi(CEditUi* ui);
// The installed runner, or the modal one.
CEditUi& GraphEditUi();
