#pragma once
// Helpers of the export tests: views made of given lines, and reading back
// what an export wrote.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "views/core/GraphViewTestSupport.h"

namespace vqtest {

class ExportTest : public GraphViewTest {
protected:
    std::unique_ptr<CGraphViewState> ViewOf(int lineType, const std::vector<int>& lines,
                                            int totalPoints) {
        auto v = std::make_unique<CGraphViewState>();
        v->LineType = lineType;
        v->LineCount = static_cast<int>(lines.size());
        for (size_t i = 0; i < lines.size(); ++i) v->LineData[i] = lines[i];
        v->m_nTotalPoints = totalPoints;
        v->NowStartData = 0;
        v->ScreenDataLeft = 0;
        v->ScreenDataRight = 1023;
        v->DigitsY = 2;
        v->m_bDataValid = 1;
        return v;
    }
    static std::string Read(const std::string& path) {
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(path, &bytes)) << path;
        return bytes;
    }
    // The lines of a text file without their CR LF ends (an unterminated last
    // part is kept too, so a missing line end shows).
    static std::vector<std::string> Lines(const std::string& bytes) {
        std::vector<std::string> lines;
        size_t at = 0;
        while (at < bytes.size()) {
            const size_t end = bytes.find("\r\n", at);
            if (end == std::string::npos) {
                lines.push_back(bytes.substr(at) + "<no line end>");
                break;
            }
            lines.push_back(bytes.substr(at, end - at));
            at = end + 2;
        }
        return lines;
    }
    static std::string Pad(const std::string& s) {
        return s.size() >= 20 ? s : s + std::string(20 - s.size(), ' ');
    }
    std::vector<std::string> FolderFiles() const { return ListFiles(m_dir.Path()); }

    InstalledSink scripted{IDNO};  // questions answered No once the script is out
};

}  // namespace vqtest
