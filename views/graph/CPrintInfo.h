#pragma once
// What a print job tells the views' print callbacks: the size of the page in
// the printer's device units and the screen measures the page layout scales
// from (screen height, caption height of a frame). The print command fills it
// from the printer and the screen; tests fill it themselves.
//
// A plain value; user-interface thread (print jobs run there).
struct CPrintInfo {
    int m_nPageWidth = 0;      // HORZRES of the printer
    int m_nPageHeight = 0;     // VERTRES of the printer
    int m_nScreenHeight = 0;   // SM_CYSCREEN
    int m_nCaptionHeight = 0;  // SM_CYCAPTION
    bool m_bPreview = false;
};
