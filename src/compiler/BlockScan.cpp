/*
 * Finds which blocks continue one another on the slave port. Rows that use the same register are
 * grouped, and each row's start and end (start plus word count) are read in that register's radix.
 * A block whose end equals another block's start is marked linked to that block. Nothing is linked
 * outside slave mode.
 */
#include "compiler/BlockScan.h"

#include "compiler/BlockAddress.h"
#include "plc/NumConverter.h"
#include "plc/PlcRegisterTables.h"
#include "platform/Text.h"

void ScanBlocks(const BlockRows& stored, bool slaveMode, int slavePort, BlockLinks& links) {
    links.Clear();
    if (!slaveMode) return;
    BlockRows rows;  // as the block check and the image read them
    for (const BlockRow& row : stored) rows.push_back(BlockRowValues(row));
    const CPlcRegisterTables& t = g_PlcRegisterTables;
    // Any slave port other than 1 reads as port 2.
    const int port = slavePort == 1 ? 1 : 2;

    struct Range {
        long long start, end;
        int block;
    };
    std::vector<int> registerOf(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        registerOf[i] = t.FindRegisterByPrefix(AddressPrefixPart(rows[i][kColSourceAddr]), port);

    std::vector<bool> grouped(rows.size(), false);
    for (size_t first = 0; first < rows.size(); ++first) {
        // Rows whose prefix names no register are never grouped or linked.
        if (grouped[first] || registerOf[first] < 0) continue;
        const int reg = registerOf[first];
        const StringArray& radix = port == 1 ? t.g_arrPlc1RegRadix : t.g_arrPlc2RegRadix;
        const int radixCode = platform::Atoi(radix[static_cast<size_t>(reg)]);
        const int code = radixCode == 5 ? 1 : radixCode;  // mixed registers carry hexadecimal digits

        std::vector<Range> group;
        // A group holds at most kMaxBlocks rows, and rows past that stay ungrouped, so a later
        // pass of the outer loop starts a new group with them.
        for (size_t i = first; i < rows.size() && group.size() < kMaxBlocks; ++i) {
            if (grouped[i] || registerOf[i] != reg) continue;
            grouped[i] = true;
            const BlockRow& row = rows[i];
            const std::string& address = row[kColSourceAddr];
            std::string wordAddress = address, countText = row[kColWords];
            // For a bit address, the count comes from the part after the underscore and the word
            // address from the prefix.
            if (HasUnderscore(address)) {
                countText = AddressNumberText(SplitAtUnderscore(address), row[kColWords]);
                wordAddress = AddressPrefixPart(address);
            }
            std::string number = port == 1 ? t.GetAddressNumberPartCom1(wordAddress, reg)
                                            : t.GetAddressNumberPartCom2(wordAddress, reg);
            long long start = static_cast<long long>(CNumConverter().TextToDouble(number, code));
            long long count = platform::Atoi(countText);
            group.push_back({start, start + count, platform::Atoi(row[kColBlockNo])});
        }
        for (const Range& a : group) {
            if (a.block < 1 || a.block > kMaxBlocks) continue;
            for (const Range& b : group) {
                // Example: block 3 starting at 100 with 10 words ends at 110, and block 5 starts
                // at 110, so linkFlag[3] becomes 1 and linkedBlock[3] becomes 5. If several blocks
                // match, the last one in the group wins.
                if (a.end != b.start) continue;
                links.linkFlag[a.block] = 1;
                links.linkedBlock[a.block] = static_cast<uint32_t>(b.block);
            }
        }
    }
}
