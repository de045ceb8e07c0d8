/*
 * Works out how far a window can slide along a record and moves it there. Prepare stores the shown
 * width, and MoveTo reads that stored width, cuts it at the record's end and writes it back before
 * reloading.
 */
#include "views/core/CLocateDataCore.h"

#include <algorithm>
#include <cstdint>

#include "views/core/CGraphViewState.h"

int CLocateDataCore::Prepare(CGraphViewState* view, int blockCount) {
    const int width = view->ScreenDataRight - view->ScreenDataLeft + 1;
    view->m_nWindowWidth = view->m_nPoints = width;
    // The product is taken in 64 bits so that it cannot overflow: 3 blocks of 1024 less a width of
    // 1000 give 2072.
    const int64_t last = int64_t{std::max(0, blockCount)} * view->m_nCompressPoints - width;
    return static_cast<int>(std::clamp<int64_t>(last, 0, INT32_MAX));
}

int CLocateDataCore::MoveTo(CGraphViewState* view, int position) {
    const int total = std::max(0, view->m_nTotalPoints);
    // A position from outside the slider (negative, or at or past the
    // record's last sample) would leave a window of no or negative width.
    const int start = std::clamp(position, 0, std::max(0, total - 2));
    view->NowStartData = start;
    view->ScreenDataLeft = 0;
    view->CurrentBlock = start / view->m_nCompressPoints;
    int right = view->m_nWindowWidth - 1;
    // With 1000 samples, start 900 and width 200, right drops from 199 to 99.
    if (int64_t{start} + right >= total) right = total - start - 1;
    right = std::max(right, std::min(1, std::max(0, total - 1)));
    view->ScreenDataRight = right;
    view->m_nWindowWidth = view->m_nPoints = right + 1;
    if (view->DrawMode != 1) view->ZoomX = view->ZoomXForWindow();
    if (!view->ReloadScreenData()) return 0;
    // The search comes after the reload so that it sees the new window's samples.
    if (view->CursorNumber == 3) view->CursorDataPosX1 = view->FindPeakIndex(view->ScreenDataLeft, view->m_nPoints);
    if (view->CursorNumber == 4) view->CursorDataPosX1 = view->FindValleyIndex(view->ScreenDataLeft, view->m_nPoints);
    if (view->CursorNumber == 3 || view->CursorNumber == 4) view->CursorDataToScreen();
    return 1;
}
