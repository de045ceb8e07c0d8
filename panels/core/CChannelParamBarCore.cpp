#include "panels/core/CChannelParamBarCore.h"

#include <algorithm>

#include "model/CTriggerTable.h"
#include "model/ChannelParamFile.h"
#include "model/RunState.h"
#include "panels/core/CChannelParamHost.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"

namespace {

const std::string kEmpty;

int ActiveCount() { return std::clamp<int>(g_channelCount, 0, kMaxChannels); }

bool ValidChannel(int c) { return c >= 0 && c < kMaxChannels; }

// Row r of the parameter and alarm tabs shows active position r - 1.
int PositionOfRow(int row) { return row - 1; }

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

void CChannelParamBarCore::SetTextMatrix(int row, int col, const std::string& text) {
    if (row < 0 || row >= Rows() || col < 0 || col >= m_nCols) return;
    m_cells[row][col] = text;
    ++m_revision;
}

int CChannelParamBarCore::ColData(int col) const {
    if (col < 1 || col >= static_cast<int>(m_colData.size())) return 0;
    return m_colData[col];
}

int CChannelParamBarCore::FindColumnByKind(int kind) const {
    for (int c = 1; c < static_cast<int>(m_colData.size()); ++c)
        if (m_colData[c] == kind) return c;
    return -1;
}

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

void CChannelParamBarCore::SetupColumns(int tab) {
    int n = 0;
    GetParamBarTitles(tab, &n);
    std::vector<std::string> titles = SplitFormatString(BuildParamBarFormatString(tab));
    titles.resize(n + 1);
    m_nCols = n + 1;
    m_cells.assign(1, titles);
    m_colData.assign(m_nCols, 0);
    for (int i = 1; i <= n; ++i) m_colData[i] = i;
    ++m_revision;
}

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

void CChannelParamBarCore::OnTabSelChange(int tab) {
    HideEditors();
    if (tab == m_nCurTab || tab < 0 || tab >= kParamBarTabCount) return;
    m_nCurTab = tab;
    SetupColumns(tab);
    FillRows(tab);
}

// ---- selection and editors -------------------------------------------------------------

bool CChannelParamBarCore::Reviewing() const {
    return m_host.ProjectOpen() && !m_host.RecordedThisRun();
}

bool CChannelParamBarCore::WorkerRuns() { return g_bSampling || g_bPlayback; }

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
    if (colSel != col) return;
    if (m_nLastRow < m_nFirstRow) {
        std::swap(m_nFirstRow, m_nLastRow);
        m_nAnchorRow = m_nFirstRow;
    }
    m_nAnchorChannel = ChannelOfRow(m_nAnchorRow);
    ShowCellEditor();
}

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

void CChannelParamBarCore::ShowList(std::vector<std::string> items, int selected) {
    m_listItems = std::move(items);
    m_nListSel = selected >= 0 && selected < static_cast<int>(m_listItems.size()) ? selected : -1;
    m_editor = Editor::List;
}

void CChannelParamBarCore::SetEditValue(double value) {
    m_strEditText = FormatEditValue(value);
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
    int sel = 0;
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (items[i] == unit) {
            sel = i;
            break;
        }
    ShowList(std::move(items), sel);
}

void CChannelParamBarCore::FillRangeList() {
    const ChannelRecord& r = g_ChannelTable[m_nAnchorChannel];
    ShowList(BuildRangeList(r), r.rangeIndex);
}

void CChannelParamBarCore::FillBridgeList() {
    ShowList(BuildBridgeList(), g_ChannelTable[m_nAnchorChannel].bridgeType);
}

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
    HideEditors();
    // An edit left open when a recording or playback started changes nothing.
    if (WorkerRuns()) return;
    if (text.empty() || text == m_strOpeningText) return;
    double value = 0.0;
    if (!ParseParamNumber(text, &value)) return;
    CommitCell(0, FormatParam3(value));
    m_host.RefreshAllViews();
}

void CChannelParamBarCore::OnListSelChange(int index) {
    if (m_editor != Editor::List) return;
    const std::vector<std::string> items = m_listItems;
    HideEditors();
    if (WorkerRuns()) return;
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    CommitCell(index, items[index]);
    m_host.RefreshAllViews();
}

void CChannelParamBarCore::MoveEditorTo(int row) {
    m_nAnchorRow = m_nFirstRow = m_nLastRow = row;
    m_nAnchorChannel = ChannelOfRow(row);
    HideEditors();
    ShowCellEditor();
}

bool CChannelParamBarCore::OnKeyUp(const std::string& editText) {
    if (m_editor == Editor::None) return false;
    // What was typed is kept: the edit commits before the editor moves.
    if (m_editor == Editor::Edit) OnEditKillFocus(editText);
    MoveEditorTo(m_nAnchorRow > 1 && m_nAnchorRow < Rows() ? m_nFirstRow - 1 : m_nAnchorRow);
    return true;
}

bool CChannelParamBarCore::OnKeyDown(const std::string& editText) {
    if (m_editor == Editor::None) return false;
    if (m_editor == Editor::Edit) OnEditKillFocus(editText);
    MoveEditorTo(m_nAnchorRow < Rows() - 1 ? m_nFirstRow + 1 : m_nAnchorRow);
    return true;
}

// ---- commits ------------------------------------------------------------------------------

void CChannelParamBarCore::CommitCell(int index, const std::string& text) {
    switch (m_nCurTab) {
        case kParamTab: CommitParameterCell(index, text); break;
        case kStrainTab: CommitStrainCell(index, text); break;
        case kAlarmTab: CommitAlarmCell(index, text); break;
    }
}

int CChannelParamBarCore::LastCommitRow() const {
    return m_bRepeatRemaining ? Rows() - 1 : std::min(m_nLastRow, Rows() - 1);
}

void CChannelParamBarCore::FinishCommit() {
    Refresh();
    m_host.SetWaitCursor(false);
    m_host.SaveDefaultChannelFile();
    m_host.RefreshAllViews();
}

void CChannelParamBarCore::AbortCommit() { m_host.SetWaitCursor(false); }

void CChannelParamBarCore::UpdateTriggerValue(int position, int channel) {
    if (position < 0 || position >= kMaxChannels || !ValidChannel(channel)) return;
    CTriggerTable& t = m_host.Triggers();
    t.m_fTriggerValue[position] = t.m_fTriggerLevel[position] * g_ChannelTable[channel].fullScale;
    t.m_strTriggerValue[position] = StrFormat("%.0f", t.m_fTriggerValue[position]);
}

void CChannelParamBarCore::CommitParameterCell(int index, const std::string& text) {
    m_host.SetWaitCursor(true);
    const int col = m_nCurCol;
    const int kind = ColData(col);
    const bool reviewing = Reviewing();
    bool pulseChosen = false;
    for (int row = std::max(m_nFirstRow, 1); row <= LastCommitRow(); ++row) {
        const int ch = ChannelOfRow(row);
        if (ch < 0) continue;
        ChannelRecord& r = g_ChannelTable[ch];
        std::string cellText = text;
        bool skipped = false;
        bool pulseHere = false;
        auto rangeAgain = [&] {
            if (r.kind == kKindStrain)
                ApplyStrainRange(r);
            else
                ApplyFullScaleRange(r);
            SetTextMatrix(row, 5, FormatScaleValue(r.fullScale));
        };
        double value = 0.0;
        switch (kind) {
            case 2:
                if (index == kKindStrain) {
                    r.kind = kKindStrain;
                    r.strainFactor = StrainFactorOf(r);
                    SetChannelUnit(r, "με");
                    SetTextMatrix(row, col + 1, "με");
                    ApplyStrainRange(r);
                    SetTextMatrix(row, 5, FormatParam3(r.fullScale));
                    ClampAlarmLimit(r);
                } else {
                    if (index == kKindPulse) {
                        pulseChosen = pulseHere = true;
                        m_host.PulseChannel() = ch;
                    }
                    r.kind = index == kKindPulse ? kKindPulse : kKindVoltage;
                    r.strainFactor = 1.0f;
                    SetChannelUnit(r, "mV");
                    SetTextMatrix(row, col + 1, "mV");
                    ApplyFullScaleRange(r);
                    SetTextMatrix(row, 5, FormatParam3(r.fullScale));
                }
                break;
            case 3: SetChannelUnit(r, text); break;
            case 4:
                value = CAtof(text);
                if (value < -1e12 || value > 1e12) return AbortCommit();
                r.quadB = static_cast<float>(value);
                rangeAgain();
                // The trigger value follows the full scale that b has just given.
                UpdateTriggerValue(PositionOfRow(row), ch);
                break;
            case 5:
                if (r.kind == kKindStrain) {
                    skipped = true;
                    break;
                }
                r.rangeIndex = index;
                ApplyFullScaleRange(r);
                cellText = FormatParam3(r.fullScale);
                ClampAlarmLimit(r);
                m_host.SendChannelCommand(ch);
                GetClock().SleepMs(5);
                UpdateTriggerValue(PositionOfRow(row), ch);
                break;
            case 6:
            case 7:
                value = CAtof(text);
                (kind == 6 ? r.quadC : r.quadA) = static_cast<float>(value);
                rangeAgain();
                break;
        }
        if (reviewing) m_host.UpdateChannelDataFileHeader(ch);
        if (!skipped) SetTextMatrix(row, col, cellText);
        if (pulseHere) break;
    }
    if (kind == 2) {
        bool pulseLeft = false;
        for (int k = 0; k < ActiveCount(); ++k) {
            const int c = g_channelList[k];
            if (!ValidChannel(c) || g_ChannelTable[c].kind != kKindPulse) continue;
            if (pulseChosen && c != m_host.PulseChannel()) {
                g_ChannelTable[c].kind = kKindVoltage;
                SetTextMatrix(k + 1, 2, GetMeasureKindName(kKindVoltage));
            } else {
                pulseLeft = true;
            }
        }
        // The flag says whether a pulse channel is set, also when this commit
        // changed another channel than the pulse channel.
        m_host.SetPulseChannel() = pulseChosen || pulseLeft ? 1 : 0;
    }
    FinishCommit();
}

void CChannelParamBarCore::CommitStrainCell(int index, const std::string& text) {
    m_host.SetWaitCursor(true);
    const int col = m_nCurCol;
    const int kind = ColData(col);
    const int fullScaleCol = FindColumnByKind(10);
    const bool reviewing = Reviewing();
    for (int row = std::max(m_nFirstRow, 1); row <= LastCommitRow(); ++row) {
        const int ch = ChannelOfRow(row);
        if (ch < 0) continue;
        ChannelRecord& r = g_ChannelTable[ch];
        const double value = CAtof(text);
        auto inRange = [value](double low) { return value >= low && value <= 1e12; };
        switch (kind) {
            case 2: r.bridgeType = index; break;
            case 3:
            case 5:
            case 8:
                if (!inRange(1e-12)) return AbortCommit();
                (kind == 3 ? r.gaugeResistance : kind == 5 ? r.gaugeFactor : r.correctionFactor) =
                    static_cast<float>(value);
                break;
            case 6: {
                // The rosette stresses need a real material's ratio; it is
                // checked as stored (0.49999999 is 0.5 as a float).
                const float mu = static_cast<float>(value);
                if (!IsValidPoissonRatio(mu)) {
                    AbortCommit();
                    VQMessageBox(kPoissonRatioRangeText, MsgButtons::Ok, MsgIcon::Warning);
                    return;
                }
                r.poissonRatio = mu;
                break;
            }
            case 4:
            case 7:
                if (!inRange(0.0)) return AbortCommit();
                (kind == 4 ? r.leadResistance : r.elasticModulus) =
                    static_cast<float>(value);
                break;
            case 9: SetChannelUnit(r, text); break;
            case 10:
                if (m_host.RecordedThisRun() && row == m_nFirstRow) {
                    if (VQMessageBox("更改满度值会使本次采样数据丢失，是否更改？", MsgButtons::YesNo,
                                     MsgIcon::Warning) != IDYES)
                        return AbortCommit();
                    m_host.ResetViewBuffers();
                }
                if (r.kind == kKindStrain) {
                    r.rangeIndex = index;
                    ApplyStrainRange(r);
                    ClampAlarmLimit(r);
                    m_host.SendChannelCommand(ch);
                    GetClock().SleepMs(5);
                }
                break;
        }
        if (col != fullScaleCol) SetTextMatrix(row, col, text);
        ApplyStrainRange(r);
        if (reviewing) m_host.UpdateChannelDataFileHeader(ch);
        SetTextMatrix(row, fullScaleCol, FormatScaleValue(r.fullScale));
    }
    FinishCommit();
}

void CChannelParamBarCore::CommitAlarmCell(int index, const std::string& text) {
    m_host.SetWaitCursor(true);
    const int col = m_nCurCol;
    const int kind = ColData(col);
    for (int row = std::max(m_nFirstRow, 1); row <= LastCommitRow(); ++row) {
        const int ch = ChannelOfRow(row);
        if (ch < 0) continue;
        ChannelRecord& r = g_ChannelTable[ch];
        const double value = CAtof(text);
        switch (kind) {
            case 2: r.alarmEnabled = index; break;
            case 3:
            case 4:
                if (value < 0.0 || value > 1e12) return AbortCommit();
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
        SetTextMatrix(row, col, text);
    }
    FinishCommit();
}
