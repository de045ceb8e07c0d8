/*
 * Hands functions from other threads to the thread that built the dispatcher, through a queue
 * guarded by one mutex. Enqueue() adds a call and posts at most one wake-up event per batch;
 * RunPending(), reached from that event or from WaitServing(), takes the whole queue and marks
 * each call finished. One condition variable serves both directions: it tells WaitServing() of new
 * calls and a blocked Send() of its result.
 */
#include "app/CGuiDispatcher.h"

#include <QMetaObject>
#include <atomic>
#include <chrono>

namespace {
std::atomic<CGuiDispatcher*> g_dispatcher{nullptr};
}

CGuiDispatcher::CGuiDispatcher(QObject* parent)
    : QObject(parent), m_guiThread(std::this_thread::get_id()) {
    CGuiDispatcher* expected = nullptr;
    // Only the first dispatcher registers; a later one leaves the pointer alone, and the
    // destructor clears it only if it is its own.
    g_dispatcher.compare_exchange_strong(expected, this);
}

CGuiDispatcher::~CGuiDispatcher() {
    CGuiDispatcher* self = this;
    g_dispatcher.compare_exchange_strong(self, nullptr);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closed = true;
    for (auto& call : m_queue) call->finished = true;  // dropped, not run
    m_queue.clear();
    m_cv.notify_all();
}

CGuiDispatcher* CGuiDispatcher::Instance() { return g_dispatcher.load(); }

bool CGuiDispatcher::Enqueue(const std::shared_ptr<Call>& call) {
    bool postWake = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_closed) return false;
        m_queue.push_back(call);
        // Three calls queued before the event loop turns post one event, and its RunPending() runs
        // all three.
        if (!m_wakePosted) {
            m_wakePosted = true;
            postWake = true;
        }
    }
    m_cv.notify_all();  // a WaitServing() on the user-interface thread picks it up
    if (postWake) QMetaObject::invokeMethod(this, [this] { RunPending(); }, Qt::QueuedConnection);
    return true;
}

bool CGuiDispatcher::Send(std::function<void()> fn) {
    if (IsGuiThread()) {
        fn();
        return true;
    }
    auto call = std::make_shared<Call>();
    call->fn = std::move(fn);
    call->wait = true;
    if (!Enqueue(call)) return false;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_cv.wait(lock, [&] { return call->finished; });
    if (call->error) std::rethrow_exception(call->error);
    return call->ran;
}

bool CGuiDispatcher::Post(std::function<void()> fn) {
    auto call = std::make_shared<Call>();
    call->fn = std::move(fn);
    return Enqueue(call);
}

int CGuiDispatcher::RunPending() {
    std::deque<std::shared_ptr<Call>> calls;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Swapped out so that the functions run unlocked: one that calls Post() takes this
        // non-recursive mutex again. Clearing the flag under the same lock makes the next call
        // post a new event.
        calls.swap(m_queue);
        m_wakePosted = false;
    }
    int n = 0;
    for (auto& call : calls) {
        try {
            call->fn();
        } catch (...) {
            // A waiting sender gets the exception; a posted call has nobody to tell.
            if (call->wait) call->error = std::current_exception();
        }
        ++n;
        std::lock_guard<std::mutex> lock(m_mutex);
        call->ran = true;
        call->finished = true;
        m_cv.notify_all();
    }
    return n;
}

void CGuiDispatcher::WaitServing(const std::function<bool()>& done) {
    while (!done()) {
        RunPending();
        std::unique_lock<std::mutex> lock(m_mutex);
        // The worker's end is not signalled on this condition: look again soon.
        m_cv.wait_for(lock, std::chrono::milliseconds(2), [&] { return !m_queue.empty(); });
    }
    // Runs calls queued between the last pass and done() turning true.
    RunPending();
}
