// The graph view's save and export commands: text, Excel workbook and MAT
// files of the recorded channels, and the cut of a section into a new project.
// The work itself is display-free (CGraphDataExport, CDataCutCore); here are
// the dialogs, the file dialog and the libraries.
#include "app/CCmdUI.h"
#include "app/CommandIds.h"
#include "model/RunState.h"
#include "views/graph/CExportUi.h"
#include "views/graph/CVQ6052View.h"

namespace {
CExportUi* g_pExportUi = nullptr;
}  // namespace

CExportUi* CVQ6052View::SetExportUi(CExportUi* ui) {
    CExportUi* previous = g_pExportUi;
    g_pExportUi = ui;
    return previous;
}

void CVQ6052View::RegisterExportCommands() {
    OnCommand(ID_SAVE_AS_TEXT, [this] { OnSaveAsText(); });
    OnUpdate(ID_SAVE_AS_TEXT, [this](CCmdUI* ui) { OnUpdateSaveAsText(ui); });
    OnCommand(ID_SAVE_AS_EXCEL, [this] { OnSaveAsExcel(); });
    OnUpdate(ID_SAVE_AS_EXCEL, [this](CCmdUI* ui) { OnUpdateSaveAsExcel(ui); });
    OnCommand(ID_SAVE_AS_MAT, [this] { OnSaveAsMat(); });
    OnUpdate(ID_SAVE_AS_MAT, [this](CCmdUI* ui) { OnUpdateSaveAsMat(ui); });
    OnCommand(ID_CUT_DATA, [this] { OnCutData(); });
    OnUpdate(ID_CUT_DATA, [this](CCmdUI* ui) { OnUpdateCutData(ui); });
}

void CVQ6052View::OnUpdateSaveAsText(CCmdUI* cmdUI) {
    cmdUI->Enable(m_bDataValid && !g_bSampling && !g_bPlayback);
}

// Rosette views are not offered the workbook: their lines are group numbers,
// not channels of data files.
void CVQ6052View::OnUpdateSaveAsExcel(CCmdUI* cmdUI) {
    cmdUI->Enable(m_bDataValid && !g_bSampling && !g_bPlayback && LineType <= 1);
}

void CVQ6052View::OnUpdateSaveAsMat(CCmdUI* cmdUI) {
    cmdUI->Enable(m_bDataValid && !g_bSampling && !g_bPlayback && LineType <= 1);
}

void CVQ6052View::OnUpdateCutData(CCmdUI* cmdUI) { cmdUI->Enable(m_bDataValid && !g_bSampling); }

void CVQ6052View::OnSaveAsText() {}
void CVQ6052View::OnSaveAsExcel() {}
void CVQ6052View::OnSaveAsMat() {}
void CVQ6052View::OnCutData() {}
