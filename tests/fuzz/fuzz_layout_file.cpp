// The layout file (".lyt"): the window count and every window section a view
// reads. Whatever the file says, a view takes only lines, marks, notes and
// bookmarks it can hold; the section the writer makes of what it took reads
// back to the same view, and from the second writing on the text stays the
// same.
#include <algorithm>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "model/CLayoutFile.h"
#include "model/ChannelModel.h"
#include "platform/CProfile.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "views/core/CGraphViewHostValues.h"
#include "views/core/CGraphViewState.h"

namespace {

CGraphViewHostValues& Host() {
    static CGraphViewHostValues* host = [] {
        auto* h = new CGraphViewHostValues;
        h->m_virtualNames = {"v1", "v2"};  // channels 128 and 129
        h->m_nRosetteGroupCount = 3;
        SetGraphViewHost(h);
        CProfile::Instance().SetPath(vqfuzz::ScratchFile("profile.ini"));
        return h;
    }();
    return *host;
}

std::unique_ptr<CGraphViewState> NewView() {
    auto v = std::make_unique<CGraphViewState>();
    v->LineData[0] = 5;
    return v;
}

std::string SectionText(const CGraphViewState& v, int index) {
    CIniFile ini;
    CLayoutFile::WriteView(ini, index, v.GetLayoutRecord());
    return ini.ToText();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vqfuzz::ResetChannelModel();
    Host().m_bProjectOpen = true;
    g_channelCount = 3;
    g_channelList[0] = 2;
    g_channelList[1] = 5;
    g_channelList[2] = 7;
    const std::string path = vqfuzz::ScratchFile("p.lyt");
    vqfuzz::WriteInput(path, data, size);

    const int count = CLayoutFile::ReadViewCount(path);
    // The sections a project would open (8 windows at most), and the first
    // two whatever the count.
    const int sections = std::max(2, std::min(count, 8));
    for (int i = 0; i < sections; ++i) {
        auto a = NewView();
        a->LoadLayout(path, i);
        const LayoutViewRecord r = a->GetLayoutRecord();
        FUZZ_CHECK(r.LineCount >= 1 && r.LineCount <= LayoutViewRecord::kMaxLines, "line count");
        for (int l = 0; l < r.LineCount; ++l) {
            const int d = r.LineData[l];
            const bool shown = r.LineType == 1   ? d == 2 || d == 5 || d == 7
                               : r.LineType == 2 ? d == 128 || d == 129
                                                 : r.LineType >= 3 && d >= 1 && d <= 3;
            FUZZ_CHECK(shown, "line " + std::to_string(l) + " shows " + std::to_string(d));
        }
        FUZZ_CHECK(r.marks.size() <= 8 && r.notes.size() <= 8 && r.bookmarks.size() <= 64, "counts");

        const std::string first = SectionText(*a, i);
        CIniFile written;
        written.Parse(first);
        auto b = NewView();
        FUZZ_CHECK(b->LoadLayout(written, i) == 1, "a written section reads as none");
        const std::string second = SectionText(*b, i);
        CIniFile rewritten;
        rewritten.Parse(second);
        auto c = NewView();
        FUZZ_CHECK(c->LoadLayout(rewritten, i) == 1, "a rewritten section reads as none");
        FUZZ_CHECK(SectionText(*c, i) == second, "section " + std::to_string(i) + " read back otherwise");
        FUZZ_CHECK(b->GetLayoutRecord().LineCount == r.LineCount &&
                       b->GetLayoutRecord().marks.size() == r.marks.size() &&
                       b->GetLayoutRecord().bookmarks.size() == r.bookmarks.size(),
                   "counts read back");
    }
    return 0;
}
