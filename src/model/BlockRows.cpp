#include "model/BlockRows.h"

BlockRows g_BlockListRows;
OlderBlockRows g_OlderBlockListRows;

std::string g_strCopyWords, g_strCopySourcePlc, g_strCopySourceId, g_strCopySourceAddr, g_strCopyDestPlc,
    g_strCopyDestId, g_strCopyDestAddr, g_strCopyRepeat, g_strCopyControlBit, g_strCopyComment;
int g_nCopyBlockRow = -1;
std::string g_BlockClipboard[8];
int g_nCopyRow = -1;

std::string BlockCellValue(const std::string& cell) {
    size_t end = cell.size();
    while (end > 0 && cell[end - 1] == ' ') --end;
    return cell.substr(0, end);
}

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
