#pragma once
// CVirtualChannelEditCore: what the virtual-channel editor keeps and decides,
// without its controls: the formula being built on the calculator pad (its
// tokens and its text), the list of virtual channels with their formula,
// enabled mark and label, the selected row, the formula check of "增加" and
// "修改" (the evaluator's own parse), the channel-range check of an imported
// set, and the name an exported set gets.
//
// The dialog shows the list in its grid and the formula in its edit, and turns
// a refusal (false) of the calculator into a beep and the others into the
// messages named below.
//
// Owns its tokens and rows. User-interface thread only.
#include <string>
#include <vector>

#include "derived/FormulaToken.h"
#include "derived/VirtualChannelRecord.h"

inline const char* const kVirtualMarkOn = "√";
inline const char* const kVirtualMarkOff = "×";
inline const char* const kVirtualTooManyText = "虚拟通道个数最大不能超过128个!\n增加虚拟通道失败!\n";
inline const char* const kVirtualDeleteQuestion = "是否确认删除数据?";
inline const char* const kVirtualFormulaErrorText = "运算公式解析错误!";
inline const char* const kVirtualRowDeletedText = "相应的虚拟通道已被删除!";
inline const char* const kVirtualNoChannelText = "设置了并不存在的通道!";
inline const char* const kVirtualFormulaTooLongText = "运算公式超过1023个字符，无法保存!";
inline const char* const kVirtualDialogCaption = "VKT-3数据采集分析系统";

// Virtual channel `row` (1-128) as the program shows it: "虚拟CH%03d".
std::string VirtualChannelName(int row);

class CVirtualChannelEditCore {
public:
    static constexpr int kMaxTokens = 1000;
    static constexpr int kMaxRows = 128;
    static constexpr int kMaxFormulaLength = VirtualChannelRecord::kFormulaBytes - 1;

    enum EditAction { kAppend, kRemoveLast, kClear };

    struct Row {
        std::string formula;
        bool enabled = true;
        std::string label;  // UTF-8
    };

    // ---- the formula on the calculator pad --------------------------------
    // False (the dialog beeps) when the key is refused: removing from an empty
    // formula, a 1001st token, or a token of the same edit class as the last
    // one when neither is a bracket (operator after operator, channel after
    // channel, constant after constant).
    // The tokens are always those the text reads as: a negative constant
    // keyed after an operand reads, and is kept, as a subtraction.
    bool EditToken(EditAction action, const FormulaToken& token = FormulaToken());
    // Every token's text and one blank, in order.
    const std::string& FormulaText() const { return m_formula; }
    const std::vector<FormulaToken>& Tokens() const { return m_tokens; }
    // The text becomes the current formula and is split into tokens as the
    // evaluator splits it (FormulaToken::SplitWords). At most kMaxTokens
    // tokens are kept.
    void SetFormula(const std::string& text);
    // The evaluator parses the text: it will be computed. The formula check
    // of "增加" and "修改", and of "应用" for every row.
    static bool IsComputable(const std::string& text);

    // ---- the list ---------------------------------------------------------
    int Count() const { return static_cast<int>(m_rows.size()); }
    // Rows are numbered from 1, as the grid shows them; an empty row outside.
    const Row& GetRow(int row) const;
    void SetEnabled(int row, bool enabled);
    void SetLabel(int row, const std::string& label);
    // The selected row, -1 when none.
    int Selected() const { return m_selected; }
    // A row from 1 to Count (or -1) becomes the selected one; its formula
    // becomes the current one. Nothing when it is already selected.
    void SelectRow(int row);
    // "增加": a new row with the current formula, enabled, without a label,
    // selected. Nothing changes at 128 rows, when the formula is longer than
    // a record keeps (stored cut, it would compute something else) or when
    // it does not parse. An empty formula is taken: a row to fill later.
    enum AddResult { kAdded, kTooMany, kAddTooLong, kAddFormulaError };
    AddResult Add();
    // "删除" (after the question): the selected row goes; the current formula
    // is cleared; the first row is selected when rows remain. False when no
    // row is selected.
    bool DeleteSelected();
    enum ModifyResult { kModified, kFormulaError, kNoRow, kModifyTooLong };
    // "修改": the current formula into the selected row, when a row is
    // selected, the formula fits into a record and it parses (or is empty,
    // which empties the row).
    ModifyResult Modify();

    // The list as table records (record i: channel number 128 + i, scale 1.0,
    // the formula cut to 1023 characters, enabled, the label cut to 15 bytes).
    std::vector<VirtualChannelRecord> ToRecords() const;
    // The rows from records (texts as they are); the first row is selected
    // when there are rows. At most 128 records are taken.
    void FromRecords(const std::vector<VirtualChannelRecord>& records);

    // ---- the project's channels and the set files -------------------------
    // Every channel word of the text ("Ch" and a number n of 1 or more) must
    // have n - 1 within first..last.
    static bool CheckChannelRange(const std::string& text, int first, int last);
    // The path an exported set is written to: the chosen one as it was
    // typed (file names are case-sensitive here), with ".vit" added when the
    // name has no extension.
    static std::string ExportPath(const std::string& chosen);

    enum ImportResult { kImported, kEmpty, kDamaged, kBadChannel };
    // "导入": the set file's records, each formula checked against the range.
    // kEmpty for a missing file (the list is emptied). kDamaged and
    // kBadChannel leave the list as it was.
    ImportResult Import(const std::string& path, int first, int last);
    // The question before an existing set file is replaced.
    static std::string OverwriteQuestion(const std::string& path);
    // What "应用" says of the rows (1-based) whose formula does not parse
    // and that it did not compute: each named with its formula.
    std::string UnparsedRowsText(const std::vector<int>& rows) const;

    // "导出": the list written as a set file; false when it could not be.
    bool Export(const std::string& path) const;

private:
    bool FormulaFits() const;
    bool FormulaAccepted() const;
    void ClearFormula();

    std::vector<FormulaToken> m_tokens;
    std::string m_formula;
    std::vector<Row> m_rows;
    int m_selected = -1;
};
