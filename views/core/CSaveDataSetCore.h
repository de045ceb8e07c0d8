#pragma once
// The display-free rules of the save-data settings dialog: the channel items
// it starts with, the proposed start and length texts, the range checks of its
// two edits, and what OK makes of the user's choice (the channel flags and the
// selected sample range, with the three messages that keep it open).
//
// Stateless; reads the channel model, the view state and the graph-view host.
// Messages go through VQMessageBox. User-interface thread only.
#include <string>
#include <vector>

#include "views/core/SaveDataChoices.h"

class CExportTimeColumn;
class CGraphViewState;

class CSaveDataSetCore {
public:
    static constexpr float kMaxStartSeconds = 8e9f;
    static constexpr int kMaxLengthK = 819200;

    // The items of the "已选通道" list at start: the label of every active
    // channel in list order, or, for a view showing rosette results, "应变花n"
    // of every defined group n (numbered by position among all groups).
    static std::vector<std::string> InitialSelectedItems(const CGraphViewState& view);
    // Whether any of the views shows rosette results.
    static bool AnyRosetteView(const std::vector<const CGraphViewState*>& views);
    // The proposed start, in the time column's units (the time of the row
    // nowStartData), with the decimals the period needs ("%.6f" below
    // 0.01 ms ... "%.3f" from 1 ms).
    static std::string StartText(int nowStartData, const CExportTimeColumn& time);
    // The proposed length in K: "1" up to 1024 samples, else points / 1024.
    static std::string LengthText(int points);

    // The edits' checks: the whole text a C number within the range. false
    // shows the range message.
    static bool ParseStartSeconds(const std::string& text, double* value);
    static bool ParseLengthK(const std::string& text, int* value);

    // OK after the edits were read: fills the channel flags (channel range 2)
    // and the sample range (data range 2) of choices. 1 when the dialog may
    // close, 0 when a message keeps it open. selectedTexts are the items of
    // the "已选通道" list. The start is in the time column's units, so the
    // first exported row's time is the typed start.
    static int ApplyOk(SaveDataChoices* choices, double start, int lengthK,
                       const std::vector<std::string>& selectedTexts, bool rosetteView,
                       int totalDataCount, const CExportTimeColumn& time);

    // The number a selected-list text names: the channel of a label, or the
    // group of "应变花n"; -1 when it names none.
    static int ItemNumber(const std::string& text, bool rosetteView);
};
