// Construction, lifecycle and title of the view state.
#include "views/core/CGraphViewState.h"

#include <algorithm>
#include <cstring>

#include "model/ChannelModel.h"
#include "model/DataFileHeader.h"
#include "model/RunState.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "views/core/CGraphViewHost.h"

// Builds the state of a graph view, binds it to recorded or live data and releases it again. The
// constructor leaves a consistent view without data; Construct then chooses the lines, loads
// appearance and layout, checks the file headers and loads the screen data before it sets up
// scales and zoom history. That order matters, because the window depends on the draw mode and the
// history on the final window. A refused header or a failed load ends Construct early with a view
// that shows no data.
CGraphViewState::CGraphViewState(int compressPoints)
    : m_nCompressPoints(compressPoints > 1 ? compressPoints : 1024) {
    ResetEnvelope();
    const int maxAD = GetGraphViewHost().GetMaxADBase();
    // Ranges here are inclusive, so 1024 points run from 0 to 1023. A compressPoints of 1 or less
    // was replaced by 1024, so the range always has at least two points.
    m_nLogXMax = m_nCompressPoints - 1;
    m_nLogXMin = 0;
    m_nLogYMax = maxAD - 1;
    // The Y range is that of a signed converter: a maxAD of 2048 gives -2048 to 2047.
    m_nLogYMin = -maxAD;
    m_nTotalPoints = m_nCompressPoints;
    m_nPoints = m_nCompressPoints;
    ScreenDataRight = m_nCompressPoints - 1;
    m_nWindowWidth = m_nCompressPoints;
    m_fXMax = static_cast<float>(m_nLogXMax);
    for (int i = 0; i < kMaxLines; ++i) {
        m_fVoltsPerCount[i] = 1.0f;
        m_fStrainPerCount[i] = 1.0f;
        m_fFullScale[i] = 5000.0f;
    }
    SetDefaultAppearance();
    m_trackerCursor = CRectTracker(RECT{1, 1, 101, 51}, CRectTracker::solidLine);
    m_trackerStat = CRectTracker(RECT{1, 1, 101, 101}, CRectTracker::solidLine);
    m_trackerStat.m_sizeMin = SIZE{50, 30};
    m_trackerStat.m_nHandleSize = 5;
    // Entry 0 is the unzoomed window; Construct replaces it once the real window is known.
    m_zoomHistory[0] = ZoomHistoryEntry{0, m_nCompressPoints - 1, 0, m_nCompressPoints - 1};
}

CGraphViewState::~CGraphViewState() {
    ClearMarksAndNotes();
    FreeLineBuffers();
    CloseDataFiles();
}

// Clears all four tables together with the column count, so no old column can be taken for a valid
// one.
void CGraphViewState::ResetEnvelope() {
    std::memset(m_fFullFirst, 0, sizeof(m_fFullFirst));
    std::memset(m_fFullMax, 0, sizeof(m_fFullMax));
    std::memset(m_fFullMin, 0, sizeof(m_fFullMin));
    std::memset(m_fFullLast, 0, sizeof(m_fFullLast));
    m_nFullColumnCount = 0;
}

// The order must match kFontKeys in the settings code. An index outside 0..kFontCount-1 gives
// null, and the loops that dereference the result rely on staying inside that range.
LOGFONT* CGraphViewState::Font(int i) {
    LOGFONT* fonts[kFontCount] = {&FontCoordX, &FontCoordY, &FontUnitX, &FontUnitY,
                                  &FontCursor, &FontStat,   &FontMark,  &FontNote};
    return (i >= 0 && i < kFontCount) ? fonts[i] : nullptr;
}

const LOGFONT* CGraphViewState::Font(int i) const {
    // Casting const away is harmless here because the other overload only takes addresses and
    // changes nothing.
    return const_cast<CGraphViewState*>(this)->Font(i);
}

// Returns 0 only when sampling is on and the line buffers cannot be allocated. Recorded data that
// fails to load still returns 1.
int CGraphViewState::Construct(const CGraphViewState* activeView, int registeredViews) {
    CGraphViewHost& host = GetGraphViewHost();
    const int P = m_nCompressPoints;

    ChooseFirstLines(registeredViews);

    // Window defaults, after the line choice so that an X-Y view gets its own.
    if (DrawMode == 1) {
        // The product is cut to an integer: a multiple of 2.5 with 1024 points gives 2560. At
        // least 2 points are kept so that the window has a distinct start and end.
        m_nTotalPoints = static_cast<int>(DataMultiple_XY * static_cast<float>(P));
        if (m_nTotalPoints < 2) m_nTotalPoints = 2;
    } else {
        m_nTotalPoints = P;
    }
    ScreenDataLeft = 0;
    ScreenDataRight = m_nTotalPoints - 1;
    m_nWindowWidth = m_nPoints = ScreenDataRight + 1;
    ZoomX = DrawMode == 1 ? 1.0f : ZoomXForWindow();

    // Appearance.
    LoadGraphSettings(activeView);

    // The layout section of this window.
    const bool projectPath = host.IsOpeningProjectViews() && !host.IsBuffersReset() &&
                             !host.GetAppLayoutFile().empty();
    // The project's layout file wins when both conditions hold; the view index selects this
    // window's part in either case.
    if (projectPath) {
        LoadLayout(host.GetAppLayoutFile(), host.GetViewIndex());
    } else if (host.IsOpeningLayoutWindows()) {
        LoadLayout(host.GetLayoutPath(), host.GetViewIndex());
        ValidateLayout();
    }

    // The record.
    m_nBlockCount = std::max(0, host.GetDataBlockCount());
    // Replaces the provisional total set above with the length of the record; negative counts from
    // the host become 0.
    m_nTotalPoints = std::max(0, host.GetTotalDataCount());

    // Recorded data.
    const bool recorded = host.IsProjectOpen() && !host.IsBuffersReset() && !g_bPlayback;
    // Starts as true so that views without recorded data pass straight on. With recorded data it
    // turns true again only after headers, buffers and screen data have all succeeded.
    bool constructed = true;
    if (recorded) {
        constructed = false;
        if (BuildDataFilePaths()) {
            const std::string refused = LineType != 2 ? ReadLineHeaders() : std::string();
            if (!refused.empty()) {
                VQMessageBox(refused, MsgButtons::Ok, MsgIcon::Warning);
                m_bDataValid = 0;
            } else {
                // A layout may name a block or start that this record does not have. A start of
                // 5000 in a record of 3000 points goes back to 0, before NormalizeWindow works
                // with it.
                if (CurrentBlock < 0 || CurrentBlock >= m_nBlockCount) CurrentBlock = 0;
                if (NowStartData < 0 || NowStartData >= m_nTotalPoints) NowStartData = 0;
                NormalizeWindow(true);
                // A short record may have shrunk the window under the cursors.
                CheckCursorIndexes();
                if (AllocLineBuffers()) {
                    if (LoadScreenData() != 0) {
                        m_bDataValid = 1;
                        constructed = true;
                    } else {
                        // Buffers that were allocated but not filled are given back, so the view
                        // does not keep them without data.
                        FreeLineBuffers();
                    }
                }
            }
        }
    }
    if (!constructed) return 1;  // the view exists and shows no data

    // Pens and fonts, then the scales.
    m_bGdiCreated = 0;
    CreateGdiObjects();
    InitLineScales();

    // Live buffers while sampling; without them the view is refused.
    if (g_bSampling) {
        if (!AllocLineBuffers()) return 0;
    }

    // Range and factors of the recorded window.
    if (recorded) {
        ComputeYRange();
        ComputePixelFactors();
    }

    // Rubber band, history, selection.
    m_bRubberBand = 0;
    m_ptDragStart = m_ptDragEnd = m_ptButtonUp = POINT{};
    m_nZoomHistoryCount = 1;
    m_nZoomHistoryIndex = 0;
    // The history restarts with the current window as its only entry. A start of 2000 with 1024
    // points is stored as 2000 to 3023, both ends included.
    m_zoomHistory[0] =
        ZoomHistoryEntry{NowStartData, NowStartData + m_nPoints - 1, ScreenDataLeft, ScreenDataRight};
    // Indexes count from 0, so -1 stands for no selection.
    m_nSelectedMark = m_nSelectedNote = -1;
    m_bButtonHeld = m_bKeyHeld = 0;
    return 1;
}

void CGraphViewState::ChooseFirstLines(int registeredViews) {
    // The n-th window shows the n-th active channel (a torsion test: the
    // pulse channel against it).
    CGraphViewHost& host = GetGraphViewHost();
    for (int i = 0; i < 4; ++i) LineData[i] = g_channelList[i];
    LineCount = 1;
    if (registeredViews >= 0 && registeredViews < g_channelCount) {
        if (host.GetMeasureMode() == 1) {
            DrawMode = 1;
            LineCount = 2;
            LineData[0] = host.GetPulseChannel();
            LineData[1] = g_channelList[registeredViews];
        } else {
            LineData[0] = g_channelList[registeredViews];
        }
    }
}

CGraphViewState::LineHeaderResult CGraphViewState::ReadLineHeader(int line, int* namedChannel) {
    if (line < 0 || line >= kMaxLines) return kLineHeaderUnreadable;
    DataFileHeader header;
    CoefficientBlock block;
    if (!ReadDataFileHeader(m_strDataPath[line], &header, &block)) return kLineHeaderUnreadable;
    // Stored before the channel is compared, so the caller can name the wrong channel in its
    // message. It is left untouched when the header cannot be read.
    if (namedChannel) *namedChannel = header.channel;
    // From line type 3 on, a readable header is enough: the channel is not compared and the header
    // is not applied.
    if (LineType >= 3) return kLineHeaderTaken;
    // A header of another channel would overwrite a record this file has no
    // say in, and the line would show that channel's conversion.
    if (header.channel != LineData[line]) return kLineHeaderOtherChannel;
    ApplyDataFileHeader(header, block);
    return kLineHeaderTaken;
}

std::string CGraphViewState::OtherChannelHeaderText(int line, int namedChannel) const {
    const std::string path = line >= 0 && line < kMaxLines ? m_strDataPath[line] : std::string();
    const int own = line >= 0 && line < kMaxLines ? LineData[line] : -1;
    return "数据文件" + path + "记录的是通道" + GetChannelLabel(namedChannel) + "的数据，不是通道" +
           GetChannelLabel(own) + "的数据文件";
}

// An empty result means that all lines were accepted. The loop stops at the first refusal, and
// headers of earlier lines have been applied by then.
std::string CGraphViewState::ReadLineHeaders() {
    for (int i = 0; i < LineCount && i < kMaxLines; ++i) {
        int named = -1;
        switch (ReadLineHeader(i, &named)) {
        case kLineHeaderTaken:
            break;
        case kLineHeaderUnreadable:
            return "打开数据文件失败";
        case kLineHeaderOtherChannel:
            return "打开数据文件失败\n" + OtherChannelHeaderText(i, named);
        }
    }
    return std::string();
}

std::string CGraphViewState::BuildTitle(bool projectOpen, const std::string& projectName) const {
    std::string title;
    if (projectOpen) title = "[" + projectName + "]";
    title += " ";
    title += GetRecordModeName(DrawMode);
    title += " ";
    for (int i = 0; i < LineCount && i < kMaxLines; ++i) {
        const int c = LineData[i];
        if (LineType >= 3)
            title += StrFormat("应变花%d", c);
        else if (LineType == 2 && c >= 128)
            title += StrFormat("虚拟CH%03d", c - 127);
        else
            title += GetChannelLabel(c);
        title += " ";
    }
    return title;
}

void CGraphViewState::ReportMissingDataFile(const std::string& path) {
    VQMessageBox(path + "文件不存在，无法打开。", MsgButtons::Ok, MsgIcon::Warning);
}

void CGraphViewState::ReportUnopenableDataFile(const std::string& path) {
    VQMessageBox("打开数据文件失败\n" + path, MsgButtons::Ok, MsgIcon::Warning);
}

// Only sets the flag; no pen or font is created here. Construct clears the flag just before this
// call.
int CGraphViewState::CreateGdiObjects() {
    m_bGdiCreated = 1;
    return 1;
}

int CGraphViewState::DeleteGdiObjects() {
    m_bGdiCreated = 0;
    return 1;
}

void CGraphViewState::ClearMarksAndNotes() {
    // Runs over the full capacity and not just MarkCount, so no text or tracker remains in a slot
    // beyond the current count.
    for (int i = 0; i < kMaxMarks; ++i) {
        MarkPoint[i] = 0;
        MarkText[i].clear();
        m_pMarkTrackers[i] = CRectTracker();
    }
    for (int i = 0; i < kMaxNotes; ++i) {
        NoteText[i].clear();
        m_pNoteTrackers[i] = CRectTracker();
    }
    MarkCount = 0;
    NoteCount = 0;
}
