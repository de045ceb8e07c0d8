#pragma once
// The layout file (".lyt"): an INI file in GBK that keeps the graph windows of
// the main frame: [Layout] ViewCount, then one section "View%d" per window
// with its placement and the view's layout keys in a fixed order.
//
// Writing replaces keys and adds missing ones; it never removes a section or a
// key, so the sections of an earlier, larger layout stay in the file. Mark and
// note texts are stored on one line: every line break (CR LF, or a bare CR or
// LF as a text editor may hand it over) becomes "||"; DecodeText turns "||"
// back into CR LF. The readers of a view's section (the graph and overview
// views, the child frame's placement) work on the same CIniFile document.
//
// Stateless; called on the user-interface thread.
#include <cstdint>
#include <string>
#include <vector>

#include "model/LayoutViewRecord.h"
#include "platform/Files.h"

class CIniFile;
class CRemovedSamples;

class CLayoutFile {
public:
    // The graph windows the program can have open at once: no layout opens
    // more, whatever its ViewCount says.
    static constexpr int kMaxViews = 8;
    // Eight windows with every key the readers take (about 330 each), every
    // value at the 253 bytes a value is read with, stay below 800 KB: a larger
    // file is no layout and is refused unread.
    static constexpr int64_t kMaxFileBytes = 1ll << 20;

    // Reads the file into the document within that bound; no message.
    static FileReadResult Load(const std::string& path, CIniFile* ini);

    // Writes ViewCount = views.size() and, when there are views, one section
    // per view into the file at path, keeping everything else the file holds.
    // An empty path writes nothing and succeeds. False when the file could not
    // be saved or could not be read first (it then stays as it was).
    static bool Save(const std::string& path, const std::vector<LayoutViewRecord>& views);
    static void Write(CIniFile& ini, const std::vector<LayoutViewRecord>& views);
    static void WriteView(CIniFile& ini, int index, const LayoutViewRecord& view);

    // ViewCount of section Layout as the file says it; 0 when the file or the
    // key is missing, and for a file larger than any layout (named in a
    // message). Callers open at most kMaxViews windows of it.
    static int ReadViewCount(const std::string& path);
    static int ReadViewCount(const CIniFile& ini);

    // After samples were cut out of the record, in the windows the layout
    // opens (its ViewCount, at most kMaxViews): the marks and bookmarks on
    // later samples move back, those on cut samples go (a mark with its text
    // and box, the following entries renumbered) and CurrentBookmark follows
    // its entry. Counts the readers would refuse are left as they are. True
    // when anything changed.
    static bool RemoveSamples(CIniFile& ini, const CRemovedSamples& cut);

    static std::string SectionName(int index);  // "View%d"
    static std::string EncodeText(const std::string& text);
    static std::string DecodeText(const std::string& text);
};
