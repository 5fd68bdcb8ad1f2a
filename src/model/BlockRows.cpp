/*
 * Holds the open project's block rows, the block clipboards and a stable key for each row of the
 * newer list. The key list lives beside the rows and is checked against their count on each call.
 * A count that differs from what the call expects makes every row a new key. Callers change the
 * rows first and then call InsertBlockKey or EraseBlockKey.
 */
#include "model/BlockRows.h"

#include <algorithm>

BlockRows g_BlockListRows;
OlderBlockRows g_OlderBlockListRows;

std::string g_strCopyWords, g_strCopySourcePlc, g_strCopySourceId, g_strCopySourceAddr, g_strCopyDestPlc,
    g_strCopyDestId, g_strCopyDestAddr, g_strCopyRepeat, g_strCopyControlBit, g_strCopyComment;
int g_nCopyBlockRow = -1;
std::string g_BlockClipboard[8];
int g_nCopyRow = -1;

// Only trailing blanks are cut: " 12  " gives " 12", and an all-blank or empty cell gives "".
std::string BlockCellValue(const std::string& cell) {
    size_t end = cell.size();
    while (end > 0 && cell[end - 1] == ' ') --end;
    return cell.substr(0, end);
}

// The row is taken by value, so the caller's row is untouched; the block number, PLC and comment
// cells keep their blanks.
BlockRow BlockRowValues(BlockRow row) {
    for (int c : {kColWords, kColSourceId, kColSourceAddr, kColDestId, kColDestAddr, kColRepeatCycle, kColControlBit})
        row[size_t(c)] = BlockCellValue(row[size_t(c)]);
    return row;
}

OlderBlockRow BlockRowValues(OlderBlockRow row) {
    for (int c : {kOlderColWords, kOlderColSourceId, kOlderColSourceAddr, kOlderColDestId, kOlderColDestAddr,
                  kOlderColRepeat})
        row[size_t(c)] = BlockCellValue(row[size_t(c)]);
    return row;
}

namespace {
std::vector<unsigned> g_blockKeys;
unsigned g_nextBlockKey = 1;

// Keys that no longer answer the rows (replaced as a whole) are given anew.
void SyncBlockKeys(size_t expected) {
    if (g_blockKeys.size() == expected) return;
    g_blockKeys.clear();
    for (size_t i = 0; i < expected; ++i) g_blockKeys.push_back(g_nextBlockKey++);
}
}  // namespace

const std::vector<unsigned>& BlockListKeys() {
    SyncBlockKeys(g_BlockListRows.size());
    return g_blockKeys;
}

void InsertBlockKey(size_t index) {
    // The row must already be in g_BlockListRows, so the keys before the insert number one less.
    // An index past the end appends the key.
    SyncBlockKeys(g_BlockListRows.size() - 1);
    g_blockKeys.insert(g_blockKeys.begin() + long(std::min(index, g_blockKeys.size())), g_nextBlockKey++);
}

void EraseBlockKey(size_t index) {
    // The row must already be gone, so one more key is expected; an index past the end erases
    // nothing.
    SyncBlockKeys(g_BlockListRows.size() + 1);
    if (index < g_blockKeys.size()) g_blockKeys.erase(g_blockKeys.begin() + long(index));
}

void RenewBlockKeys() {
    // Clearing first makes the count check fail, so every row gets a new key even when the count
    // is unchanged.
    g_blockKeys.clear();
    SyncBlockKeys(g_BlockListRows.size());
}
