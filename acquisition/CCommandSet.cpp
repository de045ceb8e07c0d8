/*
 * Supplies empty defaults, so that a derived builder overrides what it supports; a returned length
 * of 0 makes the query and stop commands of CFireWireInstrument give up before sending.
 */
#include "acquisition/CCommandSet.h"

#include <cstring>

CCommandSet::CCommandSet() {
    std::memset(m_frame, 0, sizeof m_frame);
    std::memset(m_reply, 0, sizeof m_reply);
}

void CCommandSet::SetParams(int p1, int p2, int p3) {
    m_nParam1 = p1;
    m_nParam2 = p2;
    m_nParam3 = p3;
}

// The word is left as it was, so callers initialise it first.
void CCommandSet::GetGainWord(int, int&, int) {}
int CCommandSet::BuildBalanceFrame(int, int) { return 0; }
int CCommandSet::BuildFrame10(int, int) { return 0; }
int CCommandSet::BuildStartFrame(int, int, int, int, int) { return 0; }
int CCommandSet::BuildFrame08(int, int, int, int, int, int) { return 0; }
int CCommandSet::BuildStopFrame(int) { return 0; }
int CCommandSet::BuildQueryFrame() { return 0; }
int CCommandSet::ParseModuleReply(int) { return 0; }
int CCommandSet::BuildChannelFrame(int) { return 0; }
int CCommandSet::BuildOutputStateFrame(int) { return 0; }
