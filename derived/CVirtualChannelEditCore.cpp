#include "derived/CVirtualChannelEditCore.h"

#include <algorithm>

#include "derived/CVirtualTable.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace {

bool IsSingleCharToken(char c) {
    return c == '(' || c == ')' || c == '*' || c == '+' || c == '-' || c == '/';
}

bool IsBracket(const FormulaToken& t) { return t.kind == '(' || t.kind == ')'; }

// The words of a formula text as the evaluator splits it.
std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    auto finish = [&] {
        if (!word.empty()) words.push_back(word);
        word.clear();
    };
    for (char c : text) {
        if (c == ' ') {
            finish();
        } else if (IsSingleCharToken(c)) {
            finish();
            words.emplace_back(1, c);
        } else {
            word.push_back(c);
        }
    }
    finish();
    return words;
}

// The channel number a word names ("Ch" and a number of 1 or more), else 0.
long long ChannelNumberOf(const std::string& word) {
    if (word.size() < 2 || word[0] != 'C' || word[1] != 'h') return 0;
    return CAtoi(word.substr(2));
}

}  // namespace

// ---- the formula ------------------------------------------------------------

bool CVirtualChannelEditCore::EditToken(EditAction action, const FormulaToken& token) {
    switch (action) {
    case kClear:
        ClearFormula();
        return true;
    case kRemoveLast: {
        if (m_tokens.empty()) return false;
        const std::string cut = m_tokens.back().GetText() + " ";
        m_tokens.pop_back();
        if (m_formula.size() >= cut.size() &&
            m_formula.compare(m_formula.size() - cut.size(), cut.size(), cut) == 0) {
            m_formula.erase(m_formula.size() - cut.size());
        } else {
            // A formula taken from the list need not be written as the pad
            // writes it ("2.5" for "2.500000"): cutting by length would cut
            // into the token before.
            m_formula.clear();
            for (const FormulaToken& t : m_tokens) m_formula += t.GetText() + " ";
        }
        return true;
    }
    case kAppend:
        if (static_cast<int>(m_tokens.size()) >= kMaxTokens) return false;
        if (token.GetEditClass() < 0) return false;
        if (!m_tokens.empty()) {
            const FormulaToken& last = m_tokens.back();
            if (!IsBracket(token) && !IsBracket(last) && token.GetEditClass() == last.GetEditClass())
                return false;
        }
        m_tokens.push_back(token);
        m_formula += token.GetText() + " ";
        return true;
    }
    return false;
}

void CVirtualChannelEditCore::ClearFormula() {
    m_tokens.clear();
    m_formula.clear();
}

void CVirtualChannelEditCore::SetFormula(const std::string& text) {
    m_formula = text;
    m_tokens.clear();
    for (const std::string& w : SplitWords(text)) {
        if (static_cast<int>(m_tokens.size()) >= kMaxTokens) break;
        FormulaToken t;
        if (w.size() == 1 && IsSingleCharToken(w[0])) {
            t.kind = w[0];
        } else if (long long n = ChannelNumberOf(w); n >= 1) {
            t.kind = FormulaToken::kChannel;
            t.channel = static_cast<int32_t>(std::min<long long>(n, 0x7fffffff));
        } else {
            t.kind = FormulaToken::kConstant;
            t.constant = static_cast<float>(CAtof(w));
        }
        m_tokens.push_back(t);
    }
}

bool CVirtualChannelEditCore::CheckFormula() const {
    enum { kOperator = 0, kOperand = 1, kOpen = 2, kClose = 3 };
    const int n = static_cast<int>(m_tokens.size());
    int opened = 0;
    int closed = 0;
    // A missing neighbour counts as an operator.
    auto classAt = [&](int i) { return i < 0 || i >= n ? kOperator : m_tokens[i].GetSyntaxClass(); };
    for (int i = 0; i < n; ++i) {
        const int c = classAt(i);
        const int prev = classAt(i - 1);
        const int next = classAt(i + 1);
        switch (c) {
        case kOperator:
            if (i == 0 || i == n - 1) return false;
            if (!(prev == kOperand || prev == kClose)) return false;
            if (!(next == kOperand || next == kOpen)) return false;
            break;
        case kOpen:
            if (next == kOperator || next == kClose) return false;
            if (i > 0 && (prev == kOperand || prev == kClose)) return false;
            ++opened;
            break;
        case kClose:
            if (prev == kOperator || prev == kOpen) return false;
            if (i < n - 1 && (next == kOperand || next == kOpen)) return false;
            ++closed;
            break;
        case kOperand:
            break;
        default:
            return false;
        }
        if (opened < closed) return false;
    }
    return opened == closed;
}

// ---- the list ---------------------------------------------------------------

const CVirtualChannelEditCore::Row& CVirtualChannelEditCore::GetRow(int row) const {
    static const Row kNone;
    return row >= 1 && row <= Count() ? m_rows[static_cast<size_t>(row - 1)] : kNone;
}

void CVirtualChannelEditCore::SetEnabled(int row, bool enabled) {
    if (row >= 1 && row <= Count()) m_rows[static_cast<size_t>(row - 1)].enabled = enabled;
}

void CVirtualChannelEditCore::SetLabel(int row, const std::string& label) {
    if (row >= 1 && row <= Count()) m_rows[static_cast<size_t>(row - 1)].label = label;
}

void CVirtualChannelEditCore::SelectRow(int row) {
    if (row == m_selected) return;
    if (row < 1 || row > Count()) {
        m_selected = -1;
        return;
    }
    m_selected = row;
    SetFormula(m_rows[static_cast<size_t>(row - 1)].formula);
}

bool CVirtualChannelEditCore::FormulaFits() const {
    return m_formula.size() <= static_cast<size_t>(kMaxFormulaLength);
}

CVirtualChannelEditCore::AddResult CVirtualChannelEditCore::Add() {
    if (Count() >= kMaxRows) return kTooMany;
    if (!FormulaFits()) return kAddTooLong;
    Row r;
    r.formula = m_formula;
    r.enabled = true;
    m_rows.push_back(r);
    SelectRow(Count());
    return kAdded;
}

bool CVirtualChannelEditCore::DeleteSelected() {
    if (m_selected < 1 || m_selected > Count()) return false;
    ClearFormula();
    m_rows.erase(m_rows.begin() + (m_selected - 1));
    m_selected = -1;
    if (Count() > 0) SelectRow(1);
    return true;
}

CVirtualChannelEditCore::ModifyResult CVirtualChannelEditCore::Modify() {
    if (!CheckFormula()) return kFormulaError;
    if (m_selected < 1 || m_selected > Count()) return kNoRow;
    if (!FormulaFits()) return kModifyTooLong;
    m_rows[static_cast<size_t>(m_selected - 1)].formula = m_formula;
    return kModified;
}

std::vector<VirtualChannelRecord> CVirtualChannelEditCore::ToRecords() const {
    std::vector<VirtualChannelRecord> records(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i) {
        VirtualChannelRecord& r = records[i];
        r.channel = CVirtualTable::kFirstChannelNumber + static_cast<int32_t>(i);
        r.scale = 1.0f;
        r.SetFormula(m_rows[i].formula);
        r.enabled = m_rows[i].enabled ? 1 : 0;
        r.SetLabel(m_rows[i].label);
    }
    return records;
}

void CVirtualChannelEditCore::FromRecords(const std::vector<VirtualChannelRecord>& records) {
    m_rows.clear();
    m_selected = -1;
    ClearFormula();
    for (const VirtualChannelRecord& rec : records) {
        if (Count() >= kMaxRows) break;
        Row r;
        r.formula = rec.GetFormula();
        r.enabled = rec.enabled == 1;
        r.label = rec.GetLabel();
        m_rows.push_back(r);
    }
    if (Count() > 0) SelectRow(1);
}

// ---- set files and the range ---------------------------------------------

bool CVirtualChannelEditCore::CheckChannelRange(const std::string& text, int first, int last) {
    for (const std::string& w : SplitWords(text)) {
        const long long n = ChannelNumberOf(w);
        if (n >= 1 && (n - 1 < first || n - 1 > last)) return false;
    }
    return true;
}

std::string CVirtualChannelEditCore::ExportPath(const std::string& chosen) {
    const size_t slash = chosen.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string path = chosen.substr(0, nameStart) + ToLowerAscii(chosen.substr(nameStart));
    const std::string ext = ".vit";
    if (path.size() < ext.size() || path.compare(path.size() - ext.size(), ext.size(), ext) != 0)
        path += ext;
    return path;
}

CVirtualChannelEditCore::ImportResult CVirtualChannelEditCore::Import(const std::string& path,
                                                                      int first, int last) {
    CVirtualTable table;
    switch (table.LoadVit(path)) {
    case CVirtualTable::kMissing:
        FromRecords({});
        return kEmpty;
    case CVirtualTable::kDamaged:
        return kDamaged;
    case CVirtualTable::kLoaded:
        break;
    }
    std::vector<VirtualChannelRecord> records;
    for (int v = 0; v < table.GetCount(); ++v) {
        if (!CheckChannelRange(table.GetRecord(v).GetFormula(), first, last)) return kBadChannel;
        records.push_back(table.GetRecord(v));
    }
    FromRecords(records);
    return kImported;
}

bool CVirtualChannelEditCore::Export(const std::string& path) const {
    CVirtualTable table;
    const std::vector<VirtualChannelRecord> records = ToRecords();
    table.SetCount(static_cast<int>(records.size()));
    for (size_t i = 0; i < records.size(); ++i) table.SetRecord(static_cast<int>(i), records[i]);
    return table.SaveVit(path);
}
