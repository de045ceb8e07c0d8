/*
 * Holds one current formula, as text and as the tokens read from that text, beside a list of
 * stored rows. Selecting a row loads its formula as the current one; pad edits then change only
 * the current formula until Add or Modify checks its length and syntax and stores the text. Import
 * and Export pass the rows through records and a CVirtualTable. Row numbers are 1-based
 * throughout, with -1 for no selection.
 */
#include "derived/CVirtualChannelEditCore.h"

#include <algorithm>

#include "derived/CVirtualEval.h"
#include "derived/CVirtualTable.h"
#include "platform/Files.h"
#include "platform/Numbers.h"

namespace {

bool IsBracket(const FormulaToken& t) { return t.kind == '(' || t.kind == ')'; }

// The tokens of a formula text as the evaluator reads it, at most `limit`.
std::vector<FormulaToken> TokensOf(const std::string& text, size_t limit) {
    std::vector<FormulaToken> tokens;
    // Stops at the limit without telling the caller. A caller that must notice an excess passes
    // one more than it allows, as EditToken does.
    for (const std::string& w : FormulaToken::SplitWords(text)) {
        if (tokens.size() >= limit) break;
        tokens.push_back(FormulaToken::FromWord(w));
    }
    return tokens;
}

}  // namespace

std::string VirtualChannelName(int row) { return StrFormat("虚拟CH%03d", row); }

// ---- the formula ------------------------------------------------------------

bool CVirtualChannelEditCore::EditToken(EditAction action, const FormulaToken& token) {
    switch (action) {
    case kClear:
        ClearFormula();
        return true;
    case kRemoveLast: {
        if (m_tokens.empty()) return false;
        m_tokens.pop_back();
        // Written again from the tokens: a formula taken from the list need
        // not be written as the pad writes it ("2.500000" for "2.5"), and
        // every token's text reads back as the token.
        m_formula.clear();
        for (const FormulaToken& t : m_tokens) m_formula += t.GetText() + " ";
        return true;
    }
    case kAppend: {
        if (static_cast<int>(m_tokens.size()) >= kMaxTokens) return false;
        if (token.GetEditClass() < 0) return false;
        if (!m_tokens.empty()) {
            // Brackets are exempt, so "((" passes here. Whether the whole formula makes sense is
            // decided only by FormulaAccepted.
            const FormulaToken& last = m_tokens.back();
            if (!IsBracket(token) && !IsBracket(last) && token.GetEditClass() == last.GetEditClass())
                return false;
        }
        // The tokens are what the text says: a negative constant after an
        // operand reads as a subtraction, and is kept as one.
        const std::string text = m_formula + token.GetText() + " ";
        // Reading the text again can turn one key into two tokens, so the count is checked a
        // second time: 999 tokens plus a negative constant after an operand could give 1001. Both
        // members are assigned only after this check, so a refusal leaves the formula as it was.
        std::vector<FormulaToken> tokens = TokensOf(text, kMaxTokens + 1);
        if (static_cast<int>(tokens.size()) > kMaxTokens) return false;
        m_formula = text;
        m_tokens = std::move(tokens);
        return true;
    }
    }
    return false;
}

void CVirtualChannelEditCore::ClearFormula() {
    m_tokens.clear();
    m_formula.clear();
}

void CVirtualChannelEditCore::SetFormula(const std::string& text) {
    // The text is kept whole even where the tokens stop at kMaxTokens; it is the text that Add and
    // Modify store.
    m_formula = text;
    m_tokens = TokensOf(text, kMaxTokens);
}

bool CVirtualChannelEditCore::IsComputable(const std::string& text) {
    // The evaluator here has no channel list, so this judges syntax and the evaluator's limits,
    // not whether the project has the channels. CheckChannelRange does that for imported sets.
    CVirtualEval eval;
    return eval.SetFormula(text);
}

// ---- the list ---------------------------------------------------------------

const CVirtualChannelEditCore::Row& CVirtualChannelEditCore::GetRow(int row) const {
    // One shared empty row serves every number outside the list, so the returned reference is
    // valid in that case too. A reference to a real row lasts only until the list changes.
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
    // Returning here keeps unsaved pad edits when the selected row is clicked again.
    if (row == m_selected) return;
    if (row < 1 || row > Count()) {
        // The current formula stays when the selection is dropped.
        m_selected = -1;
        return;
    }
    m_selected = row;
    SetFormula(m_rows[static_cast<size_t>(row - 1)].formula);
}

bool CVirtualChannelEditCore::FormulaFits() const {
    return m_formula.size() <= static_cast<size_t>(kMaxFormulaLength);
}

bool CVirtualChannelEditCore::FormulaAccepted() const {
    // Blank text needs its own test because the evaluator refuses a formula without tokens.
    return m_formula.find_first_not_of(' ') == std::string::npos || IsComputable(m_formula);
}

CVirtualChannelEditCore::AddResult CVirtualChannelEditCore::Add() {
    if (Count() >= kMaxRows) return kTooMany;
    if (!FormulaFits()) return kAddTooLong;
    if (!FormulaAccepted()) return kAddFormulaError;
    Row r;
    r.formula = m_formula;
    r.enabled = true;
    m_rows.push_back(r);
    // The new row's number is higher than any selected before, so SelectRow does not return early
    // and loads the stored formula.
    SelectRow(Count());
    return kAdded;
}

bool CVirtualChannelEditCore::DeleteSelected() {
    if (m_selected < 1 || m_selected > Count()) return false;
    ClearFormula();
    m_rows.erase(m_rows.begin() + (m_selected - 1));
    // Must come before SelectRow(1): with row 1 deleted, m_selected would still be 1, SelectRow
    // would return at once, and the new first row's formula would not be loaded.
    m_selected = -1;
    if (Count() > 0) SelectRow(1);
    return true;
}

CVirtualChannelEditCore::ModifyResult CVirtualChannelEditCore::Modify() {
    if (m_selected < 1 || m_selected > Count()) return kNoRow;
    if (!FormulaFits()) return kModifyTooLong;
    if (!FormulaAccepted()) return kFormulaError;
    m_rows[static_cast<size_t>(m_selected - 1)].formula = m_formula;
    return kModified;
}

std::vector<VirtualChannelRecord> CVirtualChannelEditCore::ToRecords() const {
    std::vector<VirtualChannelRecord> records(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i) {
        VirtualChannelRecord& r = records[i];
        // The number follows the position in the list: with a first number of 128, row 3 becomes
        // channel 130. Deleting a row therefore renumbers those after it.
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
        // Only the value 1 counts as enabled; any other value reads as off.
        r.enabled = rec.enabled == 1;
        r.label = rec.GetLabel();
        m_rows.push_back(r);
    }
    if (Count() > 0) SelectRow(1);
}

// ---- set files and the range ---------------------------------------------

bool CVirtualChannelEditCore::CheckChannelRange(const std::string& text, int first, int last) {
    for (const std::string& w : FormulaToken::SplitWords(text)) {
        const FormulaToken t = FormulaToken::FromWord(w);
        // Channel words count from 1 and the range from 0: first 0 and last 15 accept Ch1 to Ch16.
        if (t.kind == FormulaToken::kChannel && (t.channel - 1 < first || t.channel - 1 > last)) return false;
    }
    return true;
}

std::string CVirtualChannelEditCore::ExportPath(const std::string& chosen) {
    // A dot that starts the name or ends it gives no extension.
    const std::string name = GetFileName(chosen);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0 && dot + 1 < name.size()) return chosen;
    // A final dot is reused: "set." and "set" both become "set.vit", and ".set" becomes
    // ".set.vit". Without a dot, npos + 1 wraps to 0, which differs from the size of a non-empty
    // name.
    return chosen + (dot + 1 == name.size() && dot > 0 ? "vit" : ".vit");
}

std::string CVirtualChannelEditCore::OverwriteQuestion(const std::string& path) {
    return path + " 已存在。\n要替换它吗?";
}

std::string CVirtualChannelEditCore::UnparsedRowsText(const std::vector<int>& rows) const {
    constexpr size_t kShown = 16;  // a box of 128 lines would not fit the screen
    std::string text = "下列虚拟通道的运算公式解析错误，未计算：";
    for (size_t i = 0; i < rows.size() && i < kShown; ++i) {
        std::string formula = GetRow(rows[i]).formula;
        while (!formula.empty() && formula.back() == ' ') formula.pop_back();
        text += "\n" + VirtualChannelName(rows[i]) + "：" + (formula.empty() ? std::string("（空）") : formula);
    }
    // Gives the total, not the remainder: of 20 rows, 16 are listed and the last line says 20.
    if (rows.size() > kShown) text += StrFormat("\n……共%d个", static_cast<int>(rows.size()));
    return text;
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
    // The records are collected first and the list is replaced only after each has passed, so a
    // bad channel in the last record still leaves the old list whole.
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
    // Takes the stored rows only; a pad edit not yet taken by Add or Modify does not reach the
    // file.
    const std::vector<VirtualChannelRecord> records = ToRecords();
    table.SetCount(static_cast<int>(records.size()));
    for (size_t i = 0; i < records.size(); ++i) table.SetRecord(static_cast<int>(i), records[i]);
    return table.SaveVit(path);
}
