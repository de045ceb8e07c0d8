/*
 * Fills a dialog's controls, runs it, then translates the result.
 */
#include "panels/CModalDialog.h"

int CModalDialog::DoModal() {
    InitModal();
    return ModalResult(RunModalDialog(*this));
}
