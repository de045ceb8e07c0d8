#pragma once
// The window moves of the locate dialog, free of any display: the slider's
// range over the whole record, and one view's window placed at a slider
// position with the width the view shows (cut at the record's end), its
// buffers reloaded and a peak or valley cursor searched again.
//
// Acts on the view handed in (graph or overview state; the block length is
// the view's m_nCompressPoints). User-interface thread; the reload takes
// g_csData itself around the buffer change.
class CGraphViewState;

class CLocateDataCore {
public:
    // Sets the view's window width and point count to the shown width and
    // returns the slider's largest position: blockCount blocks less that
    // width, never below 0 (a record shorter than the window has one
    // position).
    static int Prepare(CGraphViewState* view, int blockCount);
    // The view's window at `position` (kept inside the record: from 0 to the
    // last start that still shows two samples), its buffers reloaded. 0 when
    // the reload failed: the view keeps the new start with invalid buffers.
    static int MoveTo(CGraphViewState* view, int position);
};
