#pragma once
// Page "选项" of the graph property sheet: grid, statistics box and legend
// switches and the five statistic items of the active view. The items can
// be chosen only while statistics are on; CheckStatItems (OK and the
// sheet's apply) counts them and turns statistics off, with a message, when
// none is chosen.
//
// User-interface thread only.
#include <QWidget>

#include "views/core/GraphTypes.h"

class CGraphViewState;
class QCheckBox;

class CPropPageOption : public QWidget {
    Q_OBJECT
public:
    explicit CPropPageOption(const CGraphViewState* view, QWidget* parent = nullptr);

    void OnInitDialog();
    void CheckStatItems();
    void OnOK() { CheckStatItems(); }

    bool IsModified() const { return m_bModified; }
    void SetModified(bool modified) { m_bModified = modified; }

    BOOL m_bGrid = 0, m_bStat = 0, m_bLegend = 0;
    int m_nStatItemCount = 0;
    BOOL m_bStatItem[5] = {};

    QCheckBox* m_checkGrid = nullptr;    // 1026
    QCheckBox* m_checkStat = nullptr;    // 1027
    QCheckBox* m_checkLegend = nullptr;  // 1033
    QCheckBox* m_checkItem[5] = {};      // 1028..1032

private:
    void EnableItems();
    const CGraphViewState* m_pView;
    bool m_bModified = false;
};
