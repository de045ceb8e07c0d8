// A recording killed in the middle of its run (SIGKILL: no end sequence, as
// after a crash or a power cut) opens afterwards with every sample up to the
// record's last update on disk, and the channels, the virtual channel and
// the bookmarks agree with it. The recording runs in a child program of its
// own (tests/app/child) on the simulated bus, so that the kill takes a whole
// process at whatever point it has reached; the samples are then checked
// against the signals the bus was configured with.
#include "ShellTestSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/CCommandTable.h"
#include "command/CommandIds.h"
#include "derived/CVirtualTable.h"
#include "model/CBookmarkFile.h"
#include "model/DataFileHeader.h"
#include "shell/CShellServices.h"
#include "support/DataFileSamples.h"
#include "support/ScriptedFileDialogs.h"
#include "tests/app/CrashRecordingSupport.h"

extern char** environ;

namespace {


class CrashRecordingTest : public ShellTest {
protected:
    // Runs the child until the record it has on disk holds at least
    // `samples`, then kills it. The last count it reported, or -1; the
    // child's other lines go into m_unexpected.
    int RecordAndKill(int samples) {
        int out[2];
        if (::pipe(out) != 0) return -1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, out[1]);
        const std::string projects = JoinPath(m_root, "projects");
        std::string program = VQ_RECORD_CHILD;
        char* argv[] = {program.data(), m_programDir.data(), const_cast<char*>(projects.c_str()), nullptr};
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (spawned != 0) {
            ::close(out[0]);
            return -1;
        }
        FILE* lines = ::fdopen(out[0], "r");
        int reported = -1;
        char line[4096];
        for (;;) {
            // A limit in real time keeps a child that hangs from hanging the
            // test; nothing waits on it otherwise.
            pollfd p{out[0], POLLIN, 0};
            if (::poll(&p, 1, 60000) <= 0) break;
            if (!std::fgets(line, sizeof line, lines)) break;
            int n = 0;
            if (std::sscanf(line, "checkpoint %d", &n) == 1) {
                reported = n;
                if (n >= samples) break;
            } else {
                m_unexpected.push_back(line);
            }
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        std::fclose(lines);
        m_killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        return reported;
    }

    std::vector<std::string> m_unexpected;
    bool m_killed = false;
};

struct KillCase {
    const char* name;
    int killAfter;      // samples on disk before the kill
    int bookmarksAtLeast;
};

TEST_F(CrashRecordingTest, KilledRecordingOpensWithEverySampleItsRecordCounts) {
    const std::vector<KillCase> cases = {
        {"within the first block: the clock's updates alone", 150, 0},
        {"after several blocks and the three bookmarks", 8000, 3},
    };
    for (const KillCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        const std::string folder = crashrun::ProjectFolder(m_root);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        m_unexpected.clear();
        const int reported = RecordAndKill(tc.killAfter);
        for (const std::string& l : m_unexpected) ADD_FAILURE() << "child: " << l;
        ASSERT_TRUE(m_killed);
        ASSERT_GE(reported, tc.killAfter);

        // The project opens as a user opens it, without a message.
        UseBus(crashrun::Bus());
        const std::string project = JoinPath(folder, std::string(crashrun::kProjectName) + ".v2p");
        CShellServices::SetFileDialogFunction(ChooseAlways(project));
        ASSERT_TRUE(Start());
        CMainFrame* f = Frame();
        m_sink.boxes.clear();
        ASSERT_TRUE(f->Commands().Execute(ID_FILE_OPEN));
        CShellServices::SetFileDialogFunction(nullptr);
        for (const RecordedBox& b : m_sink.boxes) ADD_FAILURE() << "box: " << b.text;
        ASSERT_TRUE(f->m_bProjectOpen);
        const int total = f->m_nTotalDataCount;
        EXPECT_GE(total, reported);
        EXPECT_EQ(f->m_nDataBlockCount, total / 1024);
        ASSERT_EQ(g_channelCount, 16);

        // Every channel holds every counted sample, each the kept frame's.
        std::vector<int16_t> first;
        for (int k = 0; k < g_channelCount; ++k) {
            const int c = g_channelList[k];
            const std::string path = GetChannelDataFilePath(folder, crashrun::kProjectName, c);
            const std::vector<int16_t> got = testsupport::DataFileValues<int16_t>(path);
            ASSERT_GE(got.size(), static_cast<size_t>(total)) << "channel " << c;
            for (int j = 0; j < total; ++j) {
                const int frame = crashrun::kDecimation * j + crashrun::kDecimation - 1;
                ASSERT_EQ(got[static_cast<size_t>(j)], m_bus->Instrument(c / 8)->Value(c % 8, frame))
                    << "channel " << c << " sample " << j;
            }
            DataFileHeader h;
            CoefficientBlock b;
            ASSERT_EQ(ReadDataFileHeader(path, &h, &b), 1);
            // A header may be a step ahead of the project file, never ahead of its samples.
            EXPECT_GE(h.TotalDataCount, total) << c;
            EXPECT_LE(h.TotalDataCount, static_cast<int>(got.size())) << c;
            if (k == 0) first = got;
        }
        // The virtual channel: twice the first channel's value for every counted sample.
        const std::vector<float> vir =
            testsupport::DataFileValues<float>(GetVirtualDataFilePath(folder, crashrun::kProjectName, 0));
        ASSERT_GE(vir.size(), static_cast<size_t>(total));
        const int c0 = g_channelList[0];
        for (int j = 0; j < total; ++j)
            ASSERT_FLOAT_EQ(vir[static_cast<size_t>(j)],
                            ConvertRawToValue(static_cast<float>(first[static_cast<size_t>(j)]), c0) * 2.0f)
                << "virtual sample " << j;

        // The bookmarks: made in order, each after its moment, all inside the record.
        EXPECT_GE(f->m_nBookmarkCount, tc.bookmarksAtLeast);
        EXPECT_LE(f->m_nBookmarkCount, 3);
        int32_t marks[CBookmarkFile::kMaxBookmarks];
        const int read = CBookmarkFile::Read(JoinPath(folder, std::string(crashrun::kProjectName) + ".mrk"),
                                             total, marks);
        EXPECT_EQ(read, f->m_nBookmarkCount);
        for (int i = 0; i < read; ++i) {
            EXPECT_GE(marks[i], crashrun::kBookmarkAt[i]) << i;
            EXPECT_LE(marks[i], total) << i;
        }
        CloseAndExit();
    }
}

}  // namespace
