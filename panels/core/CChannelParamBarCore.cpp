/*
 * Keeps the channel-parameter grid as text cells and turns clicks, keys and edits into changes of
 * g_ChannelTable. A click records the selected rows and an anchor row, whose channel decides what
 * the cell editor offers. Leaving the edit box or picking a list item leads to CommitCell, which
 * hands the input to the commit of the current tab. That commit stages copies of the selected
 * records, checks and stores them, then rebuilds the grid from the table. Editors neither open nor
 * commit while a recording or playback runs.
 */
#include "panels/core/CChannelParamBarCore.h"

#include <algorithm>

#include "model/CTriggerTable.h"
#include "model/ChannelParamFile.h"
#include "model/RunState.h"
#include "panels/core/CChannelParamHost.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace {

// TextMatrix returns a reference, so a position outside the grid needs an empty string that
// outlives the call.
const std::string kEmpty;

int ActiveCount() { return std::clamp<int>(g_channelCount, 0, kMaxChannels); }

bool ValidChannel(int c) { return c >= 0 && c < kMaxChannels; }

// A limit above the full scale drops to half of it, not to the full scale itself: 800 on a channel
// of 500 becomes 250, while exactly 500 stays.
void ClampAlarmLimit(ChannelRecord& r) {
    if (r.alarmUpperLimit > r.fullScale) r.alarmUpperLimit = 0.5f * r.fullScale;
}

}  // namespace

CChannelParamBarCore::CChannelParamBarCore(CChannelParamHost& host) : m_host(host) {}

// ---- the grid -------------------------------------------------------------------

const std::string& CChannelParamBarCore::TextMatrix(int row, int col) const {
    if (row < 0 || row >= Rows() || col < 0 || col >= m_nCols) return kEmpty;
    return m_cells[row][col];
}

// A write outside the grid is dropped and leaves m_revision alone; the counter also rises in
// SetupColumns and FillRows.
void CChannelParamBarCore::SetTextMatrix(int row, int col, const std::string& text) {
    if (row < 0 || row >= Rows() || col < 0 || col >= m_nCols) return;
    m_cells[row][col] = text;
    ++m_revision;
}

// Column 0 and columns outside the grid answer 0, a kind that none of the switches here handle, so
// a click there opens no editor.
int CChannelParamBarCore::ColData(int col) const {
    if (col < 1 || col >= static_cast<int>(m_colData.size())) return 0;
    return m_colData[col];
}

int CChannelParamBarCore::FindColumnByKind(int kind) const {
    for (int c = 1; c < static_cast<int>(m_colData.size()); ++c)
        if (m_colData[c] == kind) return c;
    return -1;
}

// The channel is read back from the label in column 1, because row numbers do not follow active
// positions once the strain tab has left channels out. Column 1 must therefore stay a label that
// ParseChannelLabel can read. Row 0 holds the titles and has no channel.
int CChannelParamBarCore::ChannelOfRow(int row) const {
    if (row < 1 || row >= Rows()) return -1;
    const int c = ParseChannelLabel(TextMatrix(row, 1));
    return ValidChannel(c) ? c : -1;
}

int CChannelParamBarCore::CountChannelsOfKind(int kind) {
    int n = 0;
    for (int k = 0; k < ActiveCount(); ++k)
        if (ValidChannel(g_channelList[k]) && g_ChannelTable[g_channelList[k]].kind == kind) ++n;
    return n;
}

// ---- refresh and tabs ---------------------------------------------------------------

void CChannelParamBarCore::Refresh() {
    SetupColumns(m_nCurTab);
    FillRows(m_nCurTab);
}

// Throws away the data rows and leaves the title row alone, so FillRows has to follow. The titles
// are cut or padded to n + 1 because an untitled column 0 stands before the n titled ones.
void CChannelParamBarCore::SetupColumns(int tab) {
    int n = 0;
    GetParamBarTitles(tab, &n);
    std::vector<std::string> titles = SplitFormatString(BuildParamBarFormatString(tab));
    titles.resize(n + 1);
    m_nCols = n + 1;
    m_cells.assign(1, titles);
    m_colData.assign(m_nCols, 0);
    // A column's kind is its number within the tab. The same kind means different things on
    // different tabs: 5 is the full scale on the parameter tab and the gauge factor on the strain
    // tab.
    for (int i = 1; i <= n; ++i) m_colData[i] = i;
    ++m_revision;
}

// Not a pure read: on the alarm tab it corrects the record it shows. A jump increment of 900 on a
// channel with full scale 600 is stored as 300 and shown as 300. A kind unknown to the tab gives
// an empty text.
std::string CChannelParamBarCore::CellText(int tab, int kind, int channel) {
    ChannelRecord& r = g_ChannelTable[channel];
    if (kind == 1) return GetChannelLabel(channel);
    switch (tab) {
        case kParamTab:
            switch (kind) {
                case 2: return GetMeasureKindName(r.kind);
                case 3: return GetChannelUnit(r);
                case 4: return FormatParam3(r.quadB);
                case 5: return FormatParam3(r.fullScale);
                case 6: return FormatParam3(r.quadC);
                case 7: return FormatParam3(r.quadA);
            }
            break;
        case kStrainTab:
            switch (kind) {
                case 2: return GetBridgeTypeName(r.bridgeType);
                case 3: return FormatParam3(r.gaugeResistance);
                case 4: return FormatParam3(r.leadResistance);
                case 5: return FormatParam3(r.gaugeFactor);
                case 6: return FormatParam3(r.poissonRatio);
                case 7: return FormatParam3(r.elasticModulus);
                case 8: return FormatParam3(r.correctionFactor);
                case 9: return GetChannelUnit(r);
                case 10: return FormatParam3(r.fullScale);
            }
            break;
        case kAlarmTab:
            switch (kind) {
                case 2: return AlarmFlagText(r.alarmEnabled != 0);
                case 3:
                    if (r.jumpIncrement > r.fullScale) r.jumpIncrement = 0.5f * r.fullScale;
                    return FormatParam3(r.jumpIncrement);
                case 4:
                    ClampAlarmLimit(r);
                    return FormatParam3(r.alarmUpperLimit);
            }
            break;
    }
    return std::string();
}

// Relies on the column count and kinds left by SetupColumns for the same tab. Shrinking to one row
// keeps the titles and drops the old channels.
void CChannelParamBarCore::FillRows(int tab) {
    std::vector<int> shown;
    for (int k = 0; k < ActiveCount(); ++k) {
        const int c = g_channelList[k];
        if (!ValidChannel(c)) continue;
        if (tab == kStrainTab && g_ChannelTable[c].kind != kKindStrain) continue;
        shown.push_back(c);
    }
    m_cells.resize(1);
    for (int c : shown) {
        std::vector<std::string> row(m_nCols);
        for (int col = 1; col < m_nCols; ++col) row[col] = CellText(tab, ColData(col), c);
        m_cells.push_back(std::move(row));
    }
    ++m_revision;
}

// The editor closes even when the tab stays the same or the number is out of range.
void CChannelParamBarCore::OnTabSelChange(int tab) {
    HideEditors();
    if (tab == m_nCurTab || tab < 0 || tab >= kParamBarTabCount) return;
    m_nCurTab = tab;
    SetupColumns(tab);
    FillRows(tab);
}

// ---- selection and editors -------------------------------------------------------------

bool CChannelParamBarCore::Reviewing() const {
    // While this holds, ShowCellEditor locks the measuring kind and range on the parameter tab,
    // the unit and range on the strain tab and the whole alarm tab. StoreRows also writes accepted
    // changes into the channels' data-file headers.
    return m_host.ProjectOpen() && !m_host.RecordedThisRun();
}

bool CChannelParamBarCore::WorkerRuns() { return g_bSampling || g_bPlayback; }

// Closes without committing: text still in the edit box is dropped. m_strOpeningText is kept,
// since OnEditKillFocus compares with it after calling this.
void CChannelParamBarCore::HideEditors() {
    m_editor = Editor::None;
    m_strEditText.clear();
    m_listItems.clear();
    m_nListSel = -1;
}

void CChannelParamBarCore::OnGridClick(int row, int col, int rowSel, int colSel) {
    HideEditors();
    m_nCurCol = col;
    m_nAnchorRow = m_nFirstRow = row;
    m_nLastRow = rowSel;
    // A selection spanning several columns opens no editor, since an edit applies to one column.
    if (colSel != col) return;
    // A selection dragged upwards is turned round: from row 5 to row 2 gives first 2, last 5, and
    // the anchor becomes row 2.
    if (m_nLastRow < m_nFirstRow) {
        std::swap(m_nFirstRow, m_nLastRow);
        m_nAnchorRow = m_nFirstRow;
    }
    m_nAnchorChannel = ChannelOfRow(m_nAnchorRow);
    ShowCellEditor();
}

// The click runs first to set the anchor and the row range. The anchor's flag is then flipped and
// its new state given to every selected row, rather than each row being flipped: flags 1, 0, 1 all
// become 0.
void CChannelParamBarCore::OnGridDblClick(int row, int col, int rowSel, int colSel) {
    if (WorkerRuns() || Rows() < 2) return;
    OnGridClick(row, col, rowSel, colSel);
    if (colSel != col) return;
    if (m_nCurTab != kAlarmTab || ColData(m_nCurCol) != 2) return;
    if (!ValidChannel(m_nAnchorChannel)) return;
    const bool on = ToggleAlarmFlag();
    CommitCell(on ? 1 : 0, AlarmFlagText(on));
    m_host.RefreshAllViews();
}

bool CChannelParamBarCore::ToggleAlarmFlag() {
    ChannelRecord& r = g_ChannelTable[m_nAnchorChannel];
    r.alarmEnabled = r.alarmEnabled ? 0 : 1;
    return r.alarmEnabled != 0;
}

// An index outside the items, such as a stored range index beyond the list, opens the list with
// nothing selected.
void CChannelParamBarCore::ShowList(std::vector<std::string> items, int selected) {
    m_listItems = std::move(items);
    m_nListSel = selected >= 0 && selected < static_cast<int>(m_listItems.size()) ? selected : -1;
    m_editor = Editor::List;
}

void CChannelParamBarCore::SetEditValue(double value) {
    m_strEditText = FormatEditValue(value);
    // Remembered so that leaving the box unchanged commits nothing; otherwise the formatted text
    // would replace the stored number.
    m_strOpeningText = m_strEditText;
    m_editor = Editor::Edit;
}

void CChannelParamBarCore::FillKindList() {
    std::vector<std::string> items = BuildKindList(m_host.MeasureMode());
    const std::string name = GetMeasureKindName(g_ChannelTable[m_nAnchorChannel].kind);
    int sel = 0;
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (items[i] == name) sel = i;
    ShowList(std::move(items), sel);
}

void CChannelParamBarCore::FillUnitList() {
    m_strUnitsFile = m_host.UnitsFile();
    std::vector<std::string> items = ReadUnitList(m_strUnitsFile);
    const std::string unit = GetChannelUnit(g_ChannelTable[m_nAnchorChannel]);
    // A unit missing from the file leaves the first item selected.
    int sel = 0;
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (items[i] == unit) {
            sel = i;
            break;
        }
    ShowList(std::move(items), sel);
}

// The items fit the anchor channel's type only. The other selected rows are matched by the range's
// value when the choice is committed, not by its index.
void CChannelParamBarCore::FillRangeList() {
    const ChannelRecord& r = g_ChannelTable[m_nAnchorChannel];
    ShowList(BuildRangeList(r), r.rangeIndex);
}

void CChannelParamBarCore::FillBridgeList() {
    ShowList(BuildBridgeList(), g_ChannelTable[m_nAnchorChannel].bridgeType);
}

// Leaves the editor closed if the cell cannot be edited, so callers hide the previous one first.
// On the parameter tab a strain channel gets no list for unit or range.
void CChannelParamBarCore::ShowCellEditor() {
    if (WorkerRuns()) return;
    if (!ValidChannel(m_nAnchorChannel) || m_nAnchorRow < 1 || m_nAnchorRow >= Rows()) return;
    const ChannelRecord& r = g_ChannelTable[m_nAnchorChannel];
    const bool strain = r.kind == kKindStrain;
    const int kind = ColData(m_nCurCol);
    switch (m_nCurTab) {
        case kParamTab:
            if (Reviewing() && (kind == 2 || kind == 5)) return;
            switch (kind) {
                case 2: FillKindList(); break;
                case 3:
                    if (!strain) FillUnitList();
                    break;
                case 4: SetEditValue(r.quadB); break;
                case 5:
                    if (!strain) FillRangeList();
                    break;
                case 6: SetEditValue(r.quadC); break;
                case 7: SetEditValue(r.quadA); break;
            }
            break;
        case kStrainTab:
            if (Reviewing() && (kind == 9 || kind == 10)) return;
            switch (kind) {
                case 2: FillBridgeList(); break;
                case 3: SetEditValue(r.gaugeResistance); break;
                case 4: SetEditValue(r.leadResistance); break;
                case 5: SetEditValue(r.gaugeFactor); break;
                case 6: SetEditValue(r.poissonRatio); break;
                case 7: SetEditValue(r.elasticModulus); break;
                case 8: SetEditValue(r.correctionFactor); break;
                case 9: FillUnitList(); break;
                case 10: FillRangeList(); break;
            }
            break;
        case kAlarmTab:
            if (Reviewing()) return;
            if (kind == 3) SetEditValue(r.jumpIncrement);
            if (kind == 4) SetEditValue(r.alarmUpperLimit);
            break;
    }
}

void CChannelParamBarCore::OnGridScroll() { HideEditors(); }

void CChannelParamBarCore::OnEditKillFocus(const std::string& text) {
    if (m_editor != Editor::Edit) return;
    // Closing comes before the commit: if a message box raised by the commit causes another loss
    // of focus, that call finds no open edit and returns.
    HideEditors();
    // An edit left open when a recording or playback started changes nothing.
    if (WorkerRuns()) return;
    if (text.empty() || text == m_strOpeningText) return;
    // The number as typed goes into the record; the grid shows it rounded.
    CommitCell(0, TrimBlanks(text));
    m_host.RefreshAllViews();
}

void CChannelParamBarCore::OnListSelChange(int index) {
    if (m_editor != Editor::List) return;
    // HideEditors clears m_listItems, so the chosen text has to be taken from a copy.
    const std::vector<std::string> items = m_listItems;
    HideEditors();
    if (WorkerRuns()) return;
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    CommitCell(index, items[index]);
    m_host.RefreshAllViews();
}

// Shrinks the selection to this one row, so the next commit from here starts and, unless
// m_bRepeatRemaining is set, ends with it.
void CChannelParamBarCore::MoveEditorTo(int row) {
    m_nAnchorRow = m_nFirstRow = m_nLastRow = row;
    m_nAnchorChannel = ChannelOfRow(row);
    HideEditors();
    ShowCellEditor();
}

// Returns false when no editor is open, leaving the key unused. With rows 3 to 5 selected, an edit
// is committed to all three and the editor then opens on row 2 alone; at row 1 it stays there. An
// open list closes without a commit.
bool CChannelParamBarCore::OnKeyUp(const std::string& editText) {
    if (m_editor == Editor::None) return false;
    // What was typed is kept: the edit commits before the editor moves.
    if (m_editor == Editor::Edit) OnEditKillFocus(editText);
    MoveEditorTo(m_nAnchorRow > 1 && m_nAnchorRow < Rows() ? m_nFirstRow - 1 : m_nAnchorRow);
    return true;
}

// Moves from the first selected row, not the last: with rows 3 to 5 selected the editor goes to
// row 4. On the last row it opens there again.
bool CChannelParamBarCore::OnKeyDown(const std::string& editText) {
    if (m_editor == Editor::None) return false;
    if (m_editor == Editor::Edit) OnEditKillFocus(editText);
    MoveEditorTo(m_nAnchorRow < Rows() - 1 ? m_nFirstRow + 1 : m_nAnchorRow);
    return true;
}

// ---- commits ------------------------------------------------------------------------------
//
// Every commit works in two passes. The first works out each selected row's
// record as it would become, on a copy, and checks it; one refused row
// refuses the whole edit with a message, before anything has changed. The
// second puts the records into the table and does what follows from them
// (instrument, trigger values, data-file headers), then the grid, the default
// channel file and the views are refreshed.

void CChannelParamBarCore::CommitCell(int index, const std::string& text) {
    switch (m_nCurTab) {
        case kParamTab: CommitParameterCell(index, text); break;
        case kStrainTab: CommitStrainCell(index, text); break;
        case kAlarmTab: CommitAlarmCell(index, text); break;
    }
}

// With m_bRepeatRemaining the edit runs from the first selected row to the end of the grid.
// Otherwise the end of the selection is held within the grid, which may have become shorter since
// the click.
int CChannelParamBarCore::LastCommitRow() const {
    return m_bRepeatRemaining ? Rows() - 1 : std::min(m_nLastRow, Rows() - 1);
}

// Each staged row holds its own copy of the record, so dropping the vector undoes the whole edit.
// The title row and rows without a valid channel are left out, and the grid's order is kept.
std::vector<CChannelParamBarCore::StagedRow> CChannelParamBarCore::StageRows() const {
    std::vector<StagedRow> rows;
    for (int row = std::max(m_nFirstRow, 1); row <= LastCommitRow(); ++row) {
        const int ch = ChannelOfRow(row);
        if (ch >= 0) rows.push_back(StagedRow{row, ch, g_ChannelTable[ch]});
    }
    return rows;
}

// False covers both a cell without a number rule, which stays silent, and a refused number, which
// shows the rule's message. The caller simply stops in either case.
bool CChannelParamBarCore::TakeNumber(const std::string& text, double* value) const {
    const ParamNumberRule* rule = GetParamNumberRule(m_nCurTab, ColData(m_nCurCol));
    if (!rule) return false;
    if (CheckParamNumber(text, *rule, value)) return true;
    VQMessageBox(ParamNumberRefusalText(*rule), MsgButtons::Ok, MsgIcon::Warning);
    return false;
}

// Turns the list index into the range's value, because the index has a meaning only for the
// anchor's type. If it stands for 500 there, a row whose type keeps 500 at another index can still
// find it.
bool CChannelParamBarCore::ChosenRangeValue(int index, double* value) const {
    if (!ValidChannel(m_nAnchorChannel)) return false;
    return GetRangeValue(g_ChannelTable[m_nAnchorChannel].type, index, value);
}

// Stops at the first refused row, so a large selection brings up one message. Rows whose range was
// not applied again are not checked.
bool CChannelParamBarCore::CheckFullScales(const std::vector<StagedRow>& rows) const {
    for (const StagedRow& s : rows) {
        if (s.skipped || !s.rangeApplied) continue;
        const std::string refusal = FullScaleRefusalText(s.channel, s.rec);
        if (refusal.empty()) continue;
        VQMessageBox(refusal, MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    return true;
}

void CChannelParamBarCore::StoreRows(const std::vector<StagedRow>& rows, bool sendRange) {
    const bool reviewing = Reviewing();
    for (const StagedRow& s : rows) {
        if (s.skipped) continue;
        // The record goes into the table first: the calls below receive only the channel number,
        // and UpdateTriggerValue reads the new full scale from the table.
        g_ChannelTable[s.channel] = s.rec;
        if (sendRange) {
            m_host.SendChannelCommand(s.channel);
            // The wait follows each command, so a range change over 32 rows holds the
            // user-interface thread for at least 160 ms.
            GetClock().SleepMs(5);
        }
        // The trigger value is a level of the full scale: it follows it.
        if (s.rangeApplied) UpdateTriggerValue(PositionOfChannel(s.channel), s.channel);
        if (reviewing) m_host.UpdateChannelDataFileHeader(s.channel);
    }
}

// The grid is rebuilt before the default channel file is saved, so any limit that CellText
// corrects on the alarm tab is already in the table by then.
void CChannelParamBarCore::FinishCommit() {
    Refresh();
    m_host.SetWaitCursor(false);
    m_host.SaveDefaultChannelFile();
    m_host.RefreshAllViews();
}

// Only the wait cursor has to be put back; the staged copies are dropped by the caller and the
// table was not touched by them.
void CChannelParamBarCore::AbortCommit() { m_host.SetWaitCursor(false); }

int CChannelParamBarCore::PositionOfChannel(int channel) {
    for (int k = 0; k < ActiveCount(); ++k)
        if (g_channelList[k] == channel) return k;
    return -1;
}

// The trigger arrays go by active position, the channel table by channel number, hence the two
// arguments. A level of 0.25 on a full scale of 1000 gives the value 250 and the text "250".
// Position -1, a channel that is not active, is ignored.
void CChannelParamBarCore::UpdateTriggerValue(int position, int channel) {
    if (position < 0 || position >= kMaxChannels || !ValidChannel(channel)) return;
    CTriggerTable& t = m_host.Triggers();
    t.m_fTriggerValue[position] = t.m_fTriggerLevel[position] * g_ChannelTable[channel].fullScale;
    t.m_strTriggerValue[position] = StrFormat("%.0f", t.m_fTriggerValue[position]);
}

void CChannelParamBarCore::CommitParameterCell(int index, const std::string& text) {
    const int kind = ColData(m_nCurCol);
    double value = 0.0;
    // All input checks stand before the wait cursor is set, so these early returns need no
    // AbortCommit.
    if ((kind == 4 || kind == 6 || kind == 7) && !TakeNumber(text, &value)) return;
    double rangeValue = 0.0;
    if (kind == 5 && !ChosenRangeValue(index, &rangeValue)) return;
    if (kind == 2 && (index < kKindVoltage || index > kKindPulse)) return;
    m_host.SetWaitCursor(true);

    std::vector<StagedRow> rows = StageRows();
    std::vector<int> withoutRange;
    int pulseChannel = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        StagedRow& s = rows[i];
        ChannelRecord& r = s.rec;
        // Works on the record as it stands at the call, so the kind, range index or coefficient
        // must be changed first. Its result decides whether CheckFullScales looks at the row and
        // whether the trigger value follows.
        auto rangeAgain = [&] {
            s.rangeApplied = r.kind == kKindStrain ? ApplyStrainRange(r) : ApplyFullScaleRange(r);
        };
        switch (kind) {
            case 2:
                r.kind = index;
                if (index == kKindStrain) {
                    r.strainFactor = StrainFactorOf(r);
                    SetChannelUnit(r, "με");
                    rangeAgain();
                    ClampAlarmLimit(r);
                } else {
                    r.strainFactor = 1.0f;
                    SetChannelUnit(r, "mV");
                    rangeAgain();
                }
                break;
            case 3:
                // A strain channel's unit is chosen on the strain tab, as
                // its own cell here offers no list.
                if (r.kind == kKindStrain)
                    s.skipped = true;
                else
                    SetChannelUnit(r, text);
                break;
            // The coefficient columns are not in alphabetical order: kind 4 is quadB, 6 is quadC
            // and 7 is quadA. Each one calls for the full scale to be worked out again.
            case 4:
            case 6:
            case 7:
                (kind == 4 ? r.quadB : kind == 6 ? r.quadC : r.quadA) = static_cast<float>(value);
                rangeAgain();
                break;
            case 5: {
                // A strain channel's range is chosen on the strain tab.
                if (r.kind == kKindStrain) {
                    s.skipped = true;
                    break;
                }
                const int range = FindRangeByValue(r.type, rangeValue);
                // A channel whose type lacks this range keeps its record and is named in the
                // message at the end, while the other rows go on.
                if (range < 0) {
                    withoutRange.push_back(s.channel);
                    s.skipped = true;
                    break;
                }
                r.rangeIndex = range;
                rangeAgain();
                ClampAlarmLimit(r);
                break;
            }
        }
        // A pulse channel ends the edit: there is one of them.
        if (kind == 2 && index == kKindPulse) {
            pulseChannel = s.channel;
            // Cuts off the rows not yet reached: choosing pulse for rows 2 to 5 changes row 2
            // alone.
            rows.resize(i + 1);
            break;
        }
    }
    if (!CheckFullScales(rows)) return AbortCommit();

    // Only a range change is sent to the instrument; the other cells of this tab just update the
    // table.
    StoreRows(rows, kind == 5);
    if (kind == 2) {
        if (pulseChannel >= 0) m_host.PulseChannel() = pulseChannel;
        bool pulseLeft = false;
        // Runs after the store, so it sees the new kinds. If channel 3 was the pulse channel and 7
        // is chosen, 3 goes back to voltage and the flag is 1; if 3 itself was changed to strain,
        // none is left and the flag is 0.
        for (int k = 0; k < ActiveCount(); ++k) {
            const int c = g_channelList[k];
            if (!ValidChannel(c) || g_ChannelTable[c].kind != kKindPulse) continue;
            if (pulseChannel >= 0 && c != pulseChannel)
                g_ChannelTable[c].kind = kKindVoltage;
            else
                pulseLeft = true;
        }
        // The flag says whether a pulse channel is set, also when this commit
        // changed another channel than the pulse channel.
        m_host.SetPulseChannel() = pulseLeft ? 1 : 0;
    }
    FinishCommit();
    // Comes after the commit is finished: the rows that do have the range are already stored and
    // shown.
    if (!withoutRange.empty())
        VQMessageBox(MissingRangeText(withoutRange, rangeValue), MsgButtons::Ok, MsgIcon::Warning);
}

void CChannelParamBarCore::CommitStrainCell(int index, const std::string& text) {
    const int kind = ColData(m_nCurCol);
    double value = 0.0;
    if (kind >= 3 && kind <= 8 && !TakeNumber(text, &value)) return;
    // The rosette stresses need a real material's ratio; it is checked as
    // stored (0.49999999 is 0.5 as a float).
    if (kind == 6 && !IsValidPoissonRatio(static_cast<float>(value))) {
        VQMessageBox(kPoissonRatioRangeText, MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    double rangeValue = 0.0;
    if (kind == 10 && !ChosenRangeValue(index, &rangeValue)) return;
    // The index is stored directly as the bridge type, so anything outside 0 to 5 is turned away.
    if (kind == 2 && (index < 0 || index >= 6)) return;
    m_host.SetWaitCursor(true);

    std::vector<StagedRow> rows = StageRows();
    std::vector<int> withoutRange;
    for (StagedRow& s : rows) {
        ChannelRecord& r = s.rec;
        switch (kind) {
            case 2: r.bridgeType = index; break;
            case 3: r.gaugeResistance = static_cast<float>(value); break;
            case 4: r.leadResistance = static_cast<float>(value); break;
            case 5: r.gaugeFactor = static_cast<float>(value); break;
            case 6: r.poissonRatio = static_cast<float>(value); break;
            case 7: r.elasticModulus = static_cast<float>(value); break;
            case 8: r.correctionFactor = static_cast<float>(value); break;
            case 9: SetChannelUnit(r, text); break;
            case 10: {
                // A skipped row leaves the loop body before the range is applied, so its record is
                // neither checked nor stored.
                if (r.kind != kKindStrain) {
                    s.skipped = true;
                    break;
                }
                const int range = FindRangeByValue(r.type, rangeValue);
                if (range < 0) {
                    withoutRange.push_back(s.channel);
                    s.skipped = true;
                    break;
                }
                r.rangeIndex = range;
                break;
            }
        }
        if (s.skipped) continue;
        // Every value of this tab enters the strain factor or the full scale.
        s.rangeApplied = ApplyStrainRange(r);
        if (kind == 10) ClampAlarmLimit(r);
    }
    if (!CheckFullScales(rows)) return AbortCommit();
    // Asked after the full-scale check and before anything is stored, so the user is not asked
    // about an edit that would be refused, and any answer but yes leaves table and view buffers as
    // they were.
    if (kind == 10 && m_host.RecordedThisRun()) {
        if (VQMessageBox("更改满度值会使本次采样数据丢失，是否更改？", MsgButtons::YesNo, MsgIcon::Warning) !=
            IDYES)
            return AbortCommit();
        m_host.ResetViewBuffers();
    }

    StoreRows(rows, kind == 10);
    FinishCommit();
    if (!withoutRange.empty())
        VQMessageBox(MissingRangeText(withoutRange, rangeValue), MsgButtons::Ok, MsgIcon::Warning);
}

// Flags arrive as the index, 0 or 1, and the two limits as text.
void CChannelParamBarCore::CommitAlarmCell(int index, const std::string& text) {
    const int kind = ColData(m_nCurCol);
    double value = 0.0;
    if ((kind == 3 || kind == 4) && !TakeNumber(text, &value)) return;
    m_host.SetWaitCursor(true);

    std::vector<StagedRow> rows = StageRows();
    for (StagedRow& s : rows) {
        ChannelRecord& r = s.rec;
        switch (kind) {
            case 2: r.alarmEnabled = index; break;
            case 3:
            case 4:
                // Each row is compared with its own full scale, and one failure drops the whole
                // edit: 400 on channels of 500 and 300 changes neither. The wait cursor is put
                // back before the message appears.
                if (value > r.fullScale) {
                    AbortCommit();
                    VQMessageBox(kind == 3 ? "突变增量超出通道的满度值，请重新设置"
                                           : "警戒上限超出通道的满度值，请重新设置",
                                 MsgButtons::Ok, MsgIcon::Warning);
                    return;
                }
                (kind == 3 ? r.jumpIncrement : r.alarmUpperLimit) = static_cast<float>(value);
                break;
        }
    }
    // The alarm tab sends nothing to the instrument.
    StoreRows(rows, false);
    FinishCommit();
}
