/*
 * Defines the shared block table store, the internal-database rows and entries, and the two
 * observers the screen registers. It also holds the rule that compares nodes by number.
 */
#include "model/BlockTableData.h"

#include "platform/Text.h"

CBlockTableData g_BlockTables;
std::vector<IdbPaneRow> g_IdbPaneRows[2];
IdbEntries g_IdbEntries;

namespace {
std::function<void(int)> g_idbRowsObserver;
}

void SetIdbRowsObserver(std::function<void(int port)> observer) { g_idbRowsObserver = std::move(observer); }

// Without a registered observer the notice is dropped.
void IdbRowsChanged(int port) {
    if (g_idbRowsObserver) g_idbRowsObserver(port);
}

namespace {
std::function<void()> g_idbRowsChangingObserver;
}

void SetIdbRowsChangingObserver(std::function<void()> observer) { g_idbRowsChangingObserver = std::move(observer); }

void IdbRowsChanging() {
    if (g_idbRowsChangingObserver) g_idbRowsChangingObserver();
}
IdbPortSwitches g_IdbSwitches;

CBlockTableData::CBlockTableData() {
    for (int r = 0; r < kRows; ++r) {
        // Each row starts with fail value 65535 and skip-on-fail 2, the not-set mark; ClearTables
        // keeps these.
        m_anCom1FailValue[r] = m_anCom2FailValue[r] = 65535;
        m_anCom1SkipOnFail[r] = m_anCom2SkipOnFail[r] = 2;
    }
}

int CBlockTableData::ClearTables() {
    m_arrBlockNo.clear();
    m_arrCom1Address.clear();
    m_arrCom2Address.clear();
    m_arrCom1Station.clear();
    m_arrCom2Station.clear();
    m_arrWordCount.clear();
    return 0;
}

int NodeNumber(const std::string& node) { return platform::Atoi(node); }
// Only the numbers are compared, so "03" and "3" are one node.
bool SameNode(const std::string& a, const std::string& b) { return NodeNumber(a) == NodeNumber(b); }
