#pragma once
// Calls from the worker threads into the user-interface thread.
//
// Send() runs a function on the user-interface thread and makes the caller
// wait until it has returned, as the sampling and playback threads report to
// the main frame (the sender must not hold g_csData). Post() queues it without
// waiting. Called on the user-interface thread itself, Send() runs the
// function at once, so it never waits for itself.
//
// The user-interface thread must never block on a worker that may be inside
// Send(): WaitServing() waits for a condition (a worker's end) while it keeps
// running the calls that arrive. When the dispatcher is destroyed, calls still
// waiting are dropped and their senders released (Send() returns false), so a
// worker never hangs at program exit.
//
// Owns the queue of waiting calls. Made once by the application on the
// user-interface thread; Instance() finds it.
//
// Threads: Send, Post from any thread; RunPending, WaitServing on the
// user-interface thread only.
#include <QObject>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class CGuiDispatcher : public QObject {
    Q_OBJECT
public:
    explicit CGuiDispatcher(QObject* parent = nullptr);
    ~CGuiDispatcher() override;

    static CGuiDispatcher* Instance();

    // True when the function ran (an exception it threw is passed on).
    bool Send(std::function<void()> fn);
    // False when the dispatcher is closing and the function was dropped.
    bool Post(std::function<void()> fn);

    bool IsGuiThread() const { return std::this_thread::get_id() == m_guiThread; }

    // Runs every call waiting now; returns how many ran.
    int RunPending();
    // Serves calls until done() is true.
    void WaitServing(const std::function<bool()>& done);

private:
    struct Call {
        std::function<void()> fn;
        bool wait = false;
        bool finished = false;
        bool ran = false;
        std::exception_ptr error;
    };
    bool Enqueue(const std::shared_ptr<Call>& call);

    std::thread::id m_guiThread;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::shared_ptr<Call>> m_queue;
    bool m_closed = false;
    bool m_wakePosted = false;
};
