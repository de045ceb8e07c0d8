#pragma once
// The display-free part of the data cut: the section the dialog proposes from
// a view, the dialog's checks, and the cut itself, which copies a whole number
// of 1024-sample blocks of every active channel from a start sample into a new
// project folder together with copies of the project, channel parameter and
// layout files.
//
// The new project is built in a temporary folder beside the chosen one and
// renamed into place at the end, so a cut that fails (a short or damaged data
// file, a full disk) leaves no half-made project; the open project's files are
// only read. The new project's files say the cut's length: DataBlockCount and
// TotalDataCount of the project file and of every data-file header.
//
// Stateless; user-interface thread (reads the channel model); messages go
// through VQMessageBox.
#include <string>

class CGraphViewState;

struct DataCutSource {
    std::string projectDir;
    std::string projectName;
    std::string projectFile;  // the open project's ".v2p"
    std::string channelFile;  // its channel parameter file
    std::string layoutFile;   // the current layout file
};

class CDataCutCore {
public:
    static constexpr double kMaxStartMs = 1e12;

    struct Section {
        int startSample = 0;
        int blocks = 1;
        double startMs = 0.0;
    };
    // The proposal from the view's window and cursors, kept inside its record
    // of m_nTotalPoints samples.
    static Section ProposeSection(const CGraphViewState& view, float msPerSample);
    // The edits' checks (the whole text a C number in range); false shows the
    // range message.
    static bool ParseStartMs(const std::string& text, double* value);
    static bool ParseBlocks(const std::string& text, int* value);
    // OK: the start sample of startMs; false, with the message, when the
    // section passes the record of totalDataCount samples.
    static bool CheckSection(double startMs, int blocks, float msPerSample, int totalDataCount,
                             int* startSample);
    // The cut into folder (the chosen path as it stands) with files named
    // title + ... . 1 when the new project is complete; 0 after the message
    // "另存项目失败", nothing of it left behind.
    static int CutProject(const DataCutSource& source, const std::string& folder,
                          const std::string& title, int startSample, int blocks);
};
