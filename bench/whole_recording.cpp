// The whole program while it records: the real main frame, offscreen, on the
// simulated bus, for a fixed span of simulated time. Reports the CPU time of
// the process (every thread, getrusage) per recorded second and how many
// times a second each window was painted.
//
// The clock is simulated and kept in step with the user-interface thread:
// whenever the sampling thread waits, every repaint it has queued is carried
// out first, and only then does the time move on. So a run of 20 simulated
// seconds takes as long as its work does, and the work is what the program
// does in 20 real seconds. A wait is therefore taken as the simulated time
// between the two moments (the waits of the sampling loop and the pacing)
// plus the CPU time the process spent between them (the work of feeding and
// drawing, which takes no simulated time, counted without the machine's
// other load); the simulated part alone is printed beside it.
//
// Cases: 128 channels (16 instruments) at 200 Hz with 8 graph windows of 8
// lines, 2 overviews of 8 lines and 8 virtual channels; the same without any
// window; 16 channels at 200 Hz with one window of one line; and the first
// case with a compression time of 5 s (one frame per overview point), its
// series full before the span is measured, and the second overview showing
// the virtual channels: the overview of measured lines then takes its series
// about every half second, the one of virtual lines changes at every point.
//
// Usage: bench_whole_recording [simulated seconds per case, default 20]
//                              [case: all|full|none|small|scroll, default all]
#include "platform/CSimBusDriver.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/CSampleRecorder.h"
#include "app/CCommandTable.h"
#include "app/CGuiDispatcher.h"
#include "app/CLiveViewFeeder.h"
#include "app/CMainFrame.h"
#include "app/CVQ6052App.h"
#include "command/CommandIds.h"
#include "derived/CVirtualTable.h"
#include "model/ChannelModel.h"
#include "model/RunState.h"
#include "platform/CProfile.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "shell/CShellServices.h"
#include "views/graph/CVQ6052View.h"
#include "views/graph/ViewRegistry.h"
#include "views/overview/CVQ6052COMPRESSView.h"

namespace {

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

class QuietSink : public CMessageSink {
public:
    int Show(const std::string& text, const std::string&, MsgButtons buttons, MsgIcon) override {
        std::printf("  message: %s\n", text.c_str());
        return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? IDYES : IDOK;
    }
};

// Simulated time that a worker's wait moves on only after the user-interface
// thread has carried out what is queued for it (the views' repaints).
class LockstepClock : public CClock {
public:
    TimePoint Now() override {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_now;
    }
    void Sleep(Duration d) override {
        CGuiDispatcher* gui = CGuiDispatcher::Instance();
        if (gui && !gui->IsGuiThread()) {
            gui->Send([this] {
                for (int i = 0; i < 3; ++i) {
                    QCoreApplication::sendPostedEvents();
                    QCoreApplication::processEvents();
                }
                if (onWorkerWait) onWorkerWait();
            });
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_now += d;
    }
    int64_t Ms() { return std::chrono::duration_cast<std::chrono::milliseconds>(Now().time_since_epoch()).count(); }
    // Run on the user-interface thread at every wait of a worker.
    std::function<void()> onWorkerWait;

private:
    std::mutex m_mutex;
    TimePoint m_now{};
};

// CPU time of the process, every thread, in milliseconds.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return 1e3 * static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_nsec);
}

// Paint events of every graph and overview window, in the order the windows
// first painted (the windows are gone by the time the figures are printed),
// and the waits of their data for the screen.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(LockstepClock* clock) : m_clock(clock) {}

    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Paint || !qobject_cast<CVQ6052View*>(o)) return false;
        std::lock_guard<std::mutex> lock(m_mutex);
        // Whatever made the paint, it shows the window's newest picture.
        auto pending = drawn.find(o);
        const bool waited = pending != drawn.end();
        Moment fed{};
        if (waited) {
            fed = pending->second;
            drawn.erase(pending);
        }
        if (!counting) return false;
        const bool overview = qobject_cast<CVQ6052COMPRESSView*>(o) != nullptr;
        auto it = index.find(o);
        if (it == index.end()) {
            it = index.emplace(o, windows.size()).first;
            windows.push_back({overview, static_cast<CVQ6052View*>(o)->LineType == 2, 0});
        }
        ++windows[it->second].paints;
        if (waited && fed.ms >= countFromMs) {
            const double simulated = static_cast<double>(m_clock->Ms() - fed.ms);
            const double work = ProcessCpuMs() - fed.cpuMs;
            Waits& w = overview ? overviewWaits : graphWaits;
            w.simulated.push_back(simulated);
            w.total.push_back(simulated + work);
        }
        return false;
    }
    // The live feed's watch (sampling thread, under g_csData).
    void Fed(const QObject* view, int64_t ms) {
        std::lock_guard<std::mutex> lock(m_mutex);
        fed.emplace(view, Moment{ms, ProcessCpuMs()});
    }
    void Painted(const QObject* view) {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = fed.find(view);
        if (it == fed.end()) return;
        // A picture not yet shown keeps the older data's moment.
        drawn.emplace(view, it->second);
        fed.erase(it);
    }

    struct Window {
        bool overview;
        bool virtualLines;
        int paints;
    };
    struct Waits {
        std::vector<double> simulated, total;  // milliseconds
    };
    bool counting = false;
    int64_t countFromMs = 0;  // waits of data handed over before are not counted
    std::map<QObject*, size_t> index;
    std::vector<Window> windows;
    Waits graphWaits, overviewWaits;

private:
    struct Moment {
        int64_t ms;
        double cpuMs;
    };
    LockstepClock* m_clock;
    std::mutex m_mutex;
    std::map<const QObject*, Moment> fed;    // handed over, not yet drawn
    std::map<const QObject*, Moment> drawn;  // drawn, not yet on the screen
};

struct WaitFigures {
    int count = 0;
    double worst = 0, p99 = 0, simulatedWorst = 0, simulatedP99 = 0;
};

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t k = static_cast<size_t>(std::ceil(q * static_cast<double>(v.size())));
    return v[std::min(v.size(), std::max<size_t>(k, 1)) - 1];
}

WaitFigures Figures(const PaintCounter::Waits& w) {
    WaitFigures f;
    f.count = static_cast<int>(w.total.size());
    f.worst = Percentile(w.total, 1.0);
    f.p99 = Percentile(w.total, 0.99);
    f.simulatedWorst = Percentile(w.simulated, 1.0);
    f.simulatedP99 = Percentile(w.simulated, 0.99);
    return f;
}

struct Case {
    const char* name;
    std::vector<int> busSlots;
    int graphWindows;
    int linesPerWindow;
    int overviews;
    int virtualChannels;
    // The compression time in seconds (0: the program's), and whether the
    // last overview shows the virtual channels.
    float compressionSeconds = 0;
    bool virtualOverview = false;
    int64_t warmMs = 1000;
};

struct Result {
    double cpuPerSecond = 0;
    double seconds = 0;
    std::vector<std::pair<std::string, double>> rates;
    int64_t images = 0;
    int samples = 0;
    WaitFigures graphWaits, overviewWaits;
    int64_t feederWorstMs = 0;
};

bool RunCase(const Case& c, double seconds, const std::string& root, Result* out) {
    const std::string caseDir = JoinPath(root, c.name);
    const std::string programDir = JoinPath(caseDir, "prog");
    MakeDirs(programDir);
    std::filesystem::copy_file(std::string(VQ_SOURCE_DIR) + "/resources/Hardware.ini",
                               JoinPath(programDir, "Hardware.ini"));
    for (const char* sub : {"config", "data", "run", "home"}) MakeDirs(JoinPath(caseDir, sub));
    ::setenv("XDG_CONFIG_HOME", JoinPath(caseDir, "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", JoinPath(caseDir, "data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", JoinPath(caseDir, "run").c_str(), 1);
    ::setenv("HOME", JoinPath(caseDir, "home").c_str(), 1);
    CProfile::Instance().SetPath(std::string());

    LockstepClock clock;
    CClock* previousClock = SetClock(&clock);
    CSimBusConfig config;
    config.occupiedSlots = c.busSlots;
    CSimBusDriver bus(config);
    SetDeviceDriver(&bus);
    const std::string project = JoinPath(caseDir, "run.v2p");
    CShellServices::SetFileDialogFunction([project](QWidget*, const CShellServices::FileDialog&) {
        CShellServices::FileChoice choice;
        choice.ok = true;
        choice.path = project;
        choice.fileTitle = "run";
        return choice;
    });

    bool ok = true;
    {
        CVQ6052App app(programDir, std::string());
        if (!app.InitInstance() || !app.GetMainFrame()) {
            std::printf("  the program did not start\n");
            ok = false;
        }
        CMainFrame* f = ok ? app.GetMainFrame() : nullptr;
        if (f) {
            f->resize(1600, 1000);
            f->m_bAlarmSet = 0;
            f->ApplySamplingParameters();
            f->m_fStopDelay = 0.0f;
            f->m_fSampleFrequency = 200.0f;
            f->m_bMeasureTime = 0;
            if (c.compressionSeconds > 0) {
                f->m_fMeasureTime = c.compressionSeconds;
                f->m_strMeasureTime = std::to_string(c.compressionSeconds);
            }
            f->MdiArea()->closeAllSubWindows();
            QCoreApplication::processEvents();
            CVirtualTable& table = *f->m_pVirtualTable;
            table.SetCount(c.virtualChannels);
            for (int v = 0; v < c.virtualChannels; ++v) {
                VirtualChannelRecord r;
                r.channel = 128 + v;
                char formula[64];
                std::snprintf(formula, sizeof formula, "Ch%02d * 2.000000 + Ch%02d", 2 * v + 1, 2 * v + 2);
                r.SetFormula(formula);
                r.enabled = 1;
                table.SetRecord(v, r);
            }
        }

        PaintCounter counter(&clock);
        QCoreApplication::instance()->installEventFilter(&counter);
        if (f) {
            // Made here when the frame has not made it yet.
            if (!f->m_pLiveFeeder) f->BeginLiveFeed();
            CLiveViewFeeder::PictureWatch watch;
            watch.fed = [&counter](const CVQ6052View* v, int64_t ms) { counter.Fed(v, ms); };
            watch.painted = [&counter](const CVQ6052View* v, int64_t, int64_t) { counter.Painted(v); };
            f->m_pLiveFeeder->SetPictureWatch(std::move(watch));
        }
        const int64_t warmMs = c.warmMs;
        const int64_t endMs = warmMs + static_cast<int64_t>(seconds * 1000.0);
        double cpuAtWarm = 0, cpuAtEnd = 0;
        int samplesAtWarm = 0, samplesAtEnd = 0;
        int64_t imagesAtWarm = 0, imagesAtEnd = 0;
        bool windowsOpen = false, measured = false;
        int64_t startMs = 0;
        clock.onWorkerWait = [&] {
            if (!f || !g_bSampling) return;
            const int64_t t = clock.Ms() - startMs;
            if (!windowsOpen && t >= 200) {
                // An overview is refused once eight graph windows are open:
                // the overviews come first.
                windowsOpen = true;
                for (int k = 0; k < c.overviews; ++k) f->Commands().Execute(ID_OVERVIEW_WINDOW);
                for (int w = 0; w < c.graphWindows; ++w) f->Commands().Execute(ID_WINDOW_NEW);
                std::lock_guard<std::recursive_mutex> lock(g_csData);
                auto lines = [&](CVQ6052View* v, int first) {
                    v->LineCount = c.linesPerWindow;
                    for (int i = 0; i < c.linesPerWindow; ++i)
                        v->LineData[i] = g_channelList[(first + i) % g_channelCount];
                    v->AllocLineBuffers();
                };
                for (int k = 0; k < g_nCompressViewCount; ++k) lines(g_pCompressViews[k], k * c.linesPerWindow);
                if (c.virtualOverview && g_nCompressViewCount > 0) {
                    CVQ6052View* v = g_pCompressViews[g_nCompressViewCount - 1];
                    v->LineType = 2;
                    v->LineCount = std::min(c.linesPerWindow, c.virtualChannels);
                    for (int i = 0; i < v->LineCount; ++i) v->LineData[i] = 128 + i;
                    v->AllocLineBuffers();
                }
                for (int w = 0; w < g_nViewCount; ++w) lines(g_pViews[w], w * c.linesPerWindow);
                f->MdiArea()->tileSubWindows();
            }
            if (!counter.counting && t >= warmMs) {
                counter.counting = true;
                counter.countFromMs = clock.Ms();
                cpuAtWarm = CpuSeconds();
                samplesAtWarm = f->m_pRecorder ? f->m_pRecorder->TotalDataCount() : 0;
                imagesAtWarm = f->m_pLiveFeeder ? f->m_pLiveFeeder->PaintCount() : 0;
            }
            if (counter.counting && !measured && t >= endMs) {
                measured = true;
                counter.counting = false;
                cpuAtEnd = CpuSeconds();
                samplesAtEnd = f->m_pRecorder ? f->m_pRecorder->TotalDataCount() : 0;
                imagesAtEnd = f->m_pLiveFeeder ? f->m_pLiveFeeder->PaintCount() : 0;
                f->Commands().Execute(ID_STOP_SAMPLING);
            }
        };

        if (f) {
            startMs = clock.Ms();
            if (!f->Commands().Execute(ID_START_SAMPLING) || !f->IsWorkerAlive()) {
                std::printf("  the recording did not start\n");
                ok = false;
            }
            const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(10);
            // The user-interface thread waits for its events as the message
            // loop does (a spinning loop would be counted as the program's
            // time); the timer only notices the end of the thread.
            QTimer wake;
            wake.start(50);
            while (ok && f->IsWorkerAlive() && std::chrono::steady_clock::now() < limit)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
            f->JoinSampleThread(false);
            CGuiDispatcher::Instance()->RunPending();
            clock.onWorkerWait = nullptr;
            if (!measured) {
                std::printf("  the recording ended before the span was measured\n");
                ok = false;
            }
        }
        QCoreApplication::instance()->removeEventFilter(&counter);
        if (ok) {
            const double recorded = static_cast<double>(samplesAtEnd - samplesAtWarm) / 200.0;
            out->seconds = recorded;
            out->samples = samplesAtEnd - samplesAtWarm;
            out->cpuPerSecond = recorded > 0 ? (cpuAtEnd - cpuAtWarm) / recorded : 0;
            out->images = imagesAtEnd - imagesAtWarm;
            out->graphWaits = Figures(counter.graphWaits);
            out->overviewWaits = Figures(counter.overviewWaits);
            out->feederWorstMs = f->m_pLiveFeeder ? f->m_pLiveFeeder->WorstWaitMs() : 0;
            int index = 0;
            for (const PaintCounter::Window& w : counter.windows) {
                char name[64];
                std::snprintf(name, sizeof name, "%s %d%s", w.overview ? "overview" : "graph", index++,
                              w.virtualLines ? " (virtual lines)" : "");
                out->rates.push_back({name, recorded > 0 ? w.paints / recorded : 0});
            }
        }
        if (f) f->close();
        app.ExitInstance();
    }
    SetDeviceDriver(nullptr);
    CShellServices::SetFileDialogFunction(nullptr);
    SetClock(previousClock);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char runtime[] = "/tmp/vqbenchrunXXXXXX";
    ::setenv("XDG_RUNTIME_DIR", ::mkdtemp(runtime), 1);
    // The offscreen platform's notes about window hints are no part of the figures.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && type != QtInfoMsg && !text.contains("propagateSizeHints"))
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    });
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 20.0;
    const std::string which = argc > 2 ? argv[2] : "all";
    int qargc = 1;
    QApplication qapp(qargc, argv);
    QuietSink sink;
    SetMessageSink(&sink);
    CGuiDispatcher dispatcher;

    char templ[] = "/tmp/vqbenchXXXXXX";
    const std::string root = ::mkdtemp(templ);
    std::vector<int> sixteen;
    for (int s = 0; s < 16; ++s) sixteen.push_back(s);
    const Case cases[] = {
        {"full", sixteen, 8, 8, 2, 8},
        {"none", sixteen, 0, 8, 0, 8},
        {"small", {0, 1}, 1, 1, 0, 0},
        {"scroll", sixteen, 8, 8, 2, 8, 5.0f, true, 7000},
    };
    std::printf("whole program recording at 200 Hz, %.0f simulated seconds per case\n", seconds);
    int failed = 0;
    for (const Case& c : cases) {
        if (which != "all" && which != c.name) continue;
        std::printf("%s: %d channels, %d graph windows x %d lines, %d overviews, %d virtual channels\n",
                    c.name, static_cast<int>(c.busSlots.size()) * 8, c.graphWindows,
                    c.graphWindows ? c.linesPerWindow : 0, c.overviews, c.virtualChannels);
        if (c.compressionSeconds > 0)
            std::printf("  compression time %.0f s, %s; measured after %.0f s\n", c.compressionSeconds,
                        c.virtualOverview ? "the last overview of virtual lines" : "overviews of measured lines",
                        c.warmMs / 1000.0);
        std::fflush(stdout);
        Result r;
        if (!RunCase(c, seconds, root, &r)) {
            ++failed;
            continue;
        }
        std::printf("  CPU %.2f ms per recorded second (%.1f s recorded, %d samples per channel)\n",
                    1000.0 * r.cpuPerSecond, r.seconds, r.samples);
        if (!r.rates.empty()) {
            std::printf("  images painted by the live feed: %.1f per second\n",
                        r.seconds > 0 ? r.images / r.seconds : 0.0);
            std::printf("  window updates per second:");
            for (const auto& [name, rate] : r.rates) std::printf(" %s %.1f;", name.c_str(), rate);
            std::printf("\n");
            auto waits = [](const char* kind, const WaitFigures& w) {
                if (w.count == 0) return;
                std::printf("  %s: data to screen worst %.1f ms, 99th percentile %.1f ms over %d paints "
                            "(simulated time alone: worst %.0f ms, 99th percentile %.0f ms)\n",
                            kind, w.worst, w.p99, w.count, w.simulatedWorst, w.simulatedP99);
            };
            waits("graph windows", r.graphWaits);
            waits("overviews", r.overviewWaits);
            std::printf("  longest wait of a window for its picture, whole run, simulated: %lld ms "
                        "(goal: one frame interval, 40 ms)\n",
                        static_cast<long long>(r.feederWorstMs));
        }
        std::fflush(stdout);
    }
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    return failed ? 1 : 0;
}
