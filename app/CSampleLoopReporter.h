#pragma once
// The main frame as the recording core sees it from the sampling thread: each
// report of the run becomes a blocking call on the user-interface thread
// (SendMessage with UM_SAMPLING, UM_BLOCK_COUNT, UM_SAMPLE_END and
// UM_SAMPLE_STOPPED, and the run's messages as boxes shown there), and the
// thread's own work on the graph views is done under g_csData: their live
// buffers at the start, their first window of the recorded project at the end.
//
// g_csData is never held across a call to the user-interface thread: that
// thread takes the lock in its handlers, and a worker waiting for it while
// holding the lock would stop both.
//
// Made by CMainFrame::SampleLoop on the sampling thread for one run; owns
// nothing. Every member runs on the sampling thread.
#include "acquisition/CSampleRecorder.h"

class CMainFrame;

class CSampleLoopReporter : public CSampleLoopHost {
public:
    static constexpr const char* kViewMemoryText = "内存不足，请关闭部分程序或重新启动计算机";

    explicit CSampleLoopReporter(CMainFrame& frame) : m_frame(frame) {}

    // Setup of the views for live data: every graph view loses its loaded
    // data and gets live buffers. False (the message shown) when a view's
    // buffers could not be had.
    bool PrepareLiveViews();

    void OnSamplingStarted() override;
    void OnKeptFrame(const KeptFrame& frame) override;
    void OnReadDone(int taken) override;
    void OnBlockEnd(int currentBlock) override;
    void OnRestart() override;
    // The pulse-counter window gets its pulses queued (never with g_csData held).
    void OnPulse() override;
    void ShowMessage(const std::string& text, const std::string& caption, MsgIcon icon) override;
    // The graph views free their live buffers and take the first window of
    // the record, then the main frame reopens the project.
    void OnSampleEnd() override;
    void OnSampleStopped() override;

private:
    CMainFrame& m_frame;
};
