#pragma once
// The main frame as the playback reader sees it from the playback thread:
// the block reports become blocking calls on the user-interface thread
// (SendMessage with UM_SAMPLING, UM_BLOCK_COUNT and UM_PLAYBACK_END, the
// messages as boxes shown there, the pulses for the pulse-counter window),
// and the painting of the views happens on the playback thread under the
// g_csData the reader holds.
//
// It also owns the list of graph views the playback feeds: made from the
// registry at the start command and handed to the reader. A graph window
// that is closed while the playback runs leaves the list (its entry becomes
// null, under g_csData) before its view is removed or destroyed, so the
// thread never writes into a view that is gone.
//
// Ownership: made by the start command, destroyed by the next start or the
// frame once the thread has ended; owns the view list, not the views.
// Threads: construction, Views() handed over and the close filter on the
// user-interface thread; the CPlaybackHost calls on the playback thread.
#include <QObject>
#include <vector>

#include "acquisition/CPlaybackReader.h"

class CMainFrame;
class QMdiSubWindow;

class CPlaybackReporter : public QObject, public CPlaybackHost {
public:
    // The views of g_pViews in registry order (user-interface thread, under
    // g_csData).
    explicit CPlaybackReporter(CMainFrame& frame);
    ~CPlaybackReporter() override;

    // The list the reader walks; entries of closed windows are null.
    const std::vector<CGraphViewSink*>& Views() const { return m_views; }

    int PlaybackInterval() override;
    void OnSampling() override;
    void OnBlockCount(int blocks) override;
    void OnPulseCounterReset() override;
    void OnPulses(int count) override;
    // Every registered bar-indicator view takes the block and paints.
    void FeedBarBlock(const int16_t* const* blocks, const int* means, int channels,
                      int samples) override;
    void PaintViews() override;
    void ShowMessage(const std::string& text, MsgIcon icon) override;
    void OnPlaybackEnd() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Forget(QObject* window);

    CMainFrame& m_frame;
    std::vector<CGraphViewSink*> m_views;
    std::vector<QMdiSubWindow*> m_frames;  // the child window of each entry
};
