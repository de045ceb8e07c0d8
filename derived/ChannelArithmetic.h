#pragma once
// Channel arithmetic: two curves of a graph view combined sample by sample
// with + - * / and written over a third curve's data file, for the whole
// record or between the view's two cursors. It replaces the project's file
// (whole, or not at all) and cannot be undone, so it asks first.
//
// The channel-arithmetic dialog keeps a ChannelArithRequest (its members) and
// hands it to RunChannelArithmetic on "处理"; the item texts of its three
// lists come from ChannelArithItemText and go back through
// ChannelArithParseItem.
//
// Free functions; user-interface thread (the question and the messages go
// through VQMessageBox). They touch no global state.
#include <cstdint>
#include <string>

enum ChannelArithOperation : int { kArithAdd = 1, kArithSubtract, kArithMultiply, kArithDivide };
enum ChannelArithRange : int { kArithWholeRecord = 1, kArithBetweenCursors = 2 };

inline const char* const kArithConfirmText = "该操作执行后无法恢复，确信要执行该操作";
inline const char* const kRosetteItemPrefix = "应变花";

// The operation a request stands for: 2-4 as they are; anything else adds,
// as the dialog does before a box is ticked.
int ChannelArithEffectiveOperation(int operation);

// int16 samples: + - * are held to -32768..32767 (a sum past the range is
// the range's end, never a wrapped value); / is the quotient truncated toward
// zero, 0 for a zero divisor, and -32768 / -1 is held to 32767 as well.
int16_t CombineSamples(int16_t a, int16_t b, int operation);
// float samples: + - * as 32-bit floats; / gives 0 when b is (plus or minus) 0.
// As with int16 samples the result is held to the type's range: one past it
// (an overflow, a division by a tiny divisor) is -FLT_MAX or FLT_MAX, never
// an infinity, and a result that is no number (only from an input that is
// none) is 0.
float CombineSamples(float a, float b, int operation);

// The list item of a line: its channel label ("CH%03d"; "CH129".. for virtual
// channels), or for a rosette view (line type 3 or more) "应变花" + the line's
// group number.
std::string ChannelArithItemText(int lineType, int lineChannel);
// The member an item stands for: a global channel, 128 + a virtual index, or
// for a rosette view the group index (number - 1). -1 for a text that names
// nothing of the view's kind.
int ChannelArithParseItem(int lineType, const std::string& text);

struct ChannelArithRequest {
    std::string projectDir;
    std::string projectName;
    std::string rosetteResult;  // the view's YBHShowType: which rosette files
    int lineType = 0;  // 0, 1 int16 ".tim"; 2 float ".vir"; 3 and up float ".str"
    int first = 0;     // operands and target, as ChannelArithParseItem gives them
    int second = 0;
    int target = 0;
    int operation = kArithAdd;       // 1-4; anything else adds
    int range = kArithWholeRecord;   // 1 or 2
    int totalSamples = 0;            // the view's record length
    int firstShown = 0;              // the view's first shown sample
    int cursorIndex1 = 0;            // the two cursors, relative to firstShown
    int cursorIndex2 = 0;
};

enum class ChannelArithResult {
    kDone,         // the target's data were replaced; reload the view
    kCancelled,    // No to the question: nothing changed, the dialog stays
    kMissingFile,  // a data file does not exist: nothing changed, the dialog stays
    kFileError,    // a file could not be opened, read or written
};

// The data file of a missing operand or target (with its path).
std::string ChannelArithMissingFileText(const std::string& path);

// Asks, checks the three files, then combines block by block (1024 samples)
// for the whole record, or the samples between the cursors (both included,
// held to the record). Each block is read before its results are written, so
// the target may be one of the operands.
ChannelArithResult RunChannelArithmetic(const ChannelArithRequest& request);
