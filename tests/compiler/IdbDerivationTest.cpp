#include "model/ExtendedTables.h"
#include "compiler/IdbDerivation.h"
#include "model/TableResets.h"
#include "compiler/IdbImage.h"
#include "compiler/TableRows.h"
#include "projectfiles/ProjectIdb.h"
#include "plc/DefinitionFiles.h"
#include "platform/Text.h"
#include "PlcFixture.h"
#include "PlcPairs.h"

#include <cstdio>
#include <map>
#include <set>

namespace {

using Idb = PlcTablesTest;

std::vector<IdbEntry> Entries(std::initializer_list<IdbEntry> e) { return e; }

std::vector<std::string> Texts(const std::vector<IdbRow>& rows) {
    std::vector<std::string> out;
    for (const IdbRow& r : rows) out.push_back(r.station + " " + r.start + " " + std::to_string(r.count));
    return out;
}

TEST_F(Idb, OverlappingBlocksShareARowAndLongOnesSpanRows) {
    EXPECT_EQ(Texts(DeriveIdbRows(Entries({{"D100", "1", "10"}, {"D105", "1", "10"}}), 1, 64)),
              (std::vector<std::string>{"1 D100 15"}));
    EXPECT_EQ(Texts(DeriveIdbRows(Entries({{"D100", "1", "100"}}), 1, 64)),
              (std::vector<std::string>{"1 D100 64", "1 D164 36"}));
    // A gap larger than the window starts a new row at the next address.
    EXPECT_EQ(Texts(DeriveIdbRows(Entries({{"D190", "1", "2"}, {"D101", "1", "4"}}), 1, 16)),
              (std::vector<std::string>{"1 D101 4", "1 D190 2"}));
}

TEST_F(Idb, RowsComeByRegisterThenNode) {
    auto rows = DeriveIdbRows(Entries({{"N5", "3", "1"}, {"D150", "2", "1"}, {"N6", "1", "1"}, {"N7", "2", "1"}}), 1, 10);
    EXPECT_EQ(Texts(rows), (std::vector<std::string>{"1 N6 1", "2 N7 1", "3 N5 1", "2 D150 1"}));
}

TEST_F(Idb, ANumberNoRegisterHoldsPollsNothingAndEnds) {
    // Twenty digits (a damaged project file): once this never came back.
    EXPECT_EQ(Texts(DeriveIdbRows(Entries({{"N" + std::string(20, '9'), "1", "1"}, {"N100", "1", "2"}}), 1, 64)),
              (std::vector<std::string>{"1 N100 2"}));
}

TEST_F(Idb, BitAddressesCountTheirWords) {
    EXPECT_EQ(Texts(DeriveIdbRows(Entries({{"N10_5", "1", "20"}}), 1, 64)), (std::vector<std::string>{"1 N10 2"}));
}

TEST_F(Idb, ByteAddressedPlcsHalveTheirAddresses) {
    t.g_strPLC1Id = "126";
    EXPECT_EQ(Texts(DeriveIdbRows(Entries({{"N101", "1", "2"}}), 1, 64)), (std::vector<std::string>{"1 N100 2"}));
    // Timer registers are never halved.
    EXPECT_EQ(Texts(DeriveIdbRows(Entries({{"T101A", "1", "2"}}), 1, 64)), (std::vector<std::string>{"1 T101A 2"}));
}

TEST(RowStartAddress, NumberWrittenIntoTheTemplate) {
    EXPECT_EQ(FormatRowStartAddress(164, "D100"), "D164");
    EXPECT_EQ(FormatRowStartAddress(164, "D0100"), "D0164");
    EXPECT_EQ(FormatRowStartAddress(12, "T005A"), "T012A");
    EXPECT_EQ(FormatRowStartAddress(1234, "D5", 1), "D1234");  // the prefix is kept
    EXPECT_EQ(FormatRowStartAddress(7005, "N7:012"), "N7:005");
    EXPECT_EQ(FormatRowStartAddress(701203, "F07:012/03"), "F07:012/03");
    EXPECT_EQ(FormatRowStartAddress(701210, "F07:012/03"), "F07:012/10");
    EXPECT_EQ(FormatRowStartAddress(705, "N7:05"), "N7:05");
    EXPECT_EQ(FormatRowStartAddress(712, "N7:05"), "N7:12");
}

TEST_F(Idb, EntriesFromBlocksAndTheControlWord) {
    BlockRows rows = {
        {"1", "4", "Alpha Link", "2", "N5", "Beta Bus", "7", "L3", "10", "0", ""},
        {"2", "1", "Beta Bus", "8", "L4", "Alpha Link", "3", "NB150", "10", "0", ""},  // kind 4 on COM1
    };
    g_ProjectSettings.g_bCtrlWordEnabled = 1;
    g_ProjectSettings.g_nCtrlWordSide = 1;
    g_ProjectSettings.g_strCtrlWordShown = "L9";
    g_ProjectSettings.g_nCtrlWordStation = 5;
    g_ProjectSettings.g_nCtrlWordWords = 2;
    IdbEntries e = CollectIdbEntries(rows, true, true);
    ASSERT_EQ(e.com1.size(), 1u);
    EXPECT_EQ(e.com1[0].address, "N5");
    EXPECT_EQ(e.com1[0].station, "2");
    ASSERT_EQ(e.com2.size(), 3u);
    EXPECT_EQ(e.com2[0].address, "L3");
    EXPECT_EQ(e.com2[1].station, "8");
    EXPECT_EQ(e.com2[2].address, "L9");
    EXPECT_EQ(e.com2[2].words, "2");
    EXPECT_EQ(e.kindCom1[1], 4);
    IdbEntries off = CollectIdbEntries(rows, false, false);
    EXPECT_TRUE(off.com1.empty());
    EXPECT_TRUE(off.com2.empty());
}

// Recipe and default-register rows are read as block cells are: the blanks a fixed field
// carries after an address are no part of it; a recipe's port byte other than 1 is COM2,
// as its table shows it.
TEST_F(Idb, TableRowsReadTheirAddressesAsBlockCellsAre) {
    EXPECT_TRUE(TableAddressTaken("N5   ", 1));
    EXPECT_EQ(TableAddressKey("N5   ", 1), TableAddressKey("N5", 1));
    EXPECT_FALSE(TableAddressTaken(" N5", 1));
    for (int byte : {0, 2, 3, 255}) EXPECT_EQ(RecipeSide(byte), 2) << byte;
    EXPECT_EQ(RecipeSide(1), 1);
}

TEST_F(Idb, DefaultRegistersAndNodesFollowRisingStations) {
    ResetDefCommRegisters();
    AddDefCommRegisterForRow(2, {"1", "L3", 2}, 1);
    AddDefCommRegisterForRow(2, {"1", "L8", 2}, 2);  // same station: not added
    AddDefCommRegisterForRow(2, {"4", "X5/1", 1}, 3);
    EXPECT_EQ(g_DefCommRegs.g_arrAttachRegStation2, (StringArray{"1", "4"}));
    EXPECT_EQ(g_DefCommRegs.g_arrAttachRegAddr2, (StringArray{"L3", "X5/1"}));
    EXPECT_EQ(g_DefCommRegs.g_abAttachRegData2[1], 1);  // a coil
    EXPECT_EQ(g_DefCommRegs.g_arrAttachRegCode2.size(), 2u);
    EXPECT_EQ(g_EthNodeTable.g_arrNodeAddress, (StringArray{"1", "4"}));
    AddDefCommRegisterForRow(2, {"9", "L1", 1}, 1);  // a new derivation starts the lists again
    EXPECT_EQ(g_EthNodeTable.g_arrNodeAddress, (StringArray{"9"}));
    ResetDefCommRegisters();
    g_EthNodeTable.g_arrNodeAddress.clear();
}

// What an image row's nine address bytes name, read by the image layout alone: register r's
// prefix, then each number part at the width of the register's lowest text, each mark ("**",
// "A*", "P*") where the register has one, '*' after. The number parts, each by its value in
// the register's digits; empty when the bytes do not read so.
std::vector<long long> DecodeRowKey(const std::string& key, int port, int r) {
    const CPlcRegisterTables& t = g_PlcRegisterTables;
    const size_t i = size_t(r);
    const bool one = port == 1;
    const std::string prefix = (one ? t.g_arrPlc1RegPrefix : t.g_arrPlc2RegPrefix)[i];
    const std::string lowest[3] = {(one ? t.g_arrPlc1RegMin : t.g_arrPlc2RegMin)[i],
                                   (one ? t.g_arrPlc1RegColonMin : t.g_arrPlc2RegColonMin)[i],
                                   (one ? t.g_arrPlc1RegSlashMin : t.g_arrPlc2RegSlashMin)[i]};
    const int radix = platform::Atoi((one ? t.g_arrPlc1RegRadix : t.g_arrPlc2RegRadix)[i]);
    const int base = radix == 1 || radix == 5 ? 16 : radix == 2 ? 8 : 10;
    if (key.compare(0, prefix.size(), prefix) != 0) return {};
    size_t at = prefix.size();
    std::vector<long long> parts;
    for (int p = 0; p < 3; ++p) {
        const std::string& low = lowest[p];
        if (p > 0 && CPlcRegisterTables::IsMarker(low)) {
            if (key.compare(at, low.size(), low) != 0) return {};
            at += low.size();
            continue;
        }
        const std::string digits = key.substr(at, low.size());
        if (digits.size() != low.size() || digits.find('*') != std::string::npos) return {};
        size_t used = 0;
        try {
            parts.push_back(std::stoll(digits, &used, base));
        } catch (const std::exception&) {
        }
        if (used != digits.size()) return {};
        at += low.size();
    }
    if (key.find_first_not_of('*', std::min(at, key.size())) != std::string::npos) return {};
    return parts;
}

// The number parts of an address typed for register r, by their values.
std::vector<long long> PartValues(const std::string& address, int port, int r) {
    const CPlcRegisterTables& t = g_PlcRegisterTables;
    const size_t i = size_t(r);
    const bool one = port == 1;
    const int radix = platform::Atoi((one ? t.g_arrPlc1RegRadix : t.g_arrPlc2RegRadix)[i]);
    const int base = radix == 1 || radix == 5 ? 16 : radix == 2 ? 8 : 10;
    const std::string parts[3] = {one ? t.GetAddressNumberPartCom1(address, r) : t.GetAddressNumberPartCom2(address, r),
                                  one ? t.GetAddressColonPartCom1(address, r) : t.GetAddressColonPartCom2(address, r),
                                  one ? t.GetAddressSlashPartCom1(address, r) : t.GetAddressSlashPartCom2(address, r)};
    const std::string lowest[3] = {"0", (one ? t.g_arrPlc1RegColonMin : t.g_arrPlc2RegColonMin)[i],
                                   (one ? t.g_arrPlc1RegSlashMin : t.g_arrPlc2RegSlashMin)[i]};
    std::vector<long long> out;
    for (int p = 0; p < 3; ++p)
        if (p == 0 || !CPlcRegisterTables::IsMarker(lowest[p])) {
            size_t used = 0;
            long long v = -1;
            try {
                v = std::stoll(parts[p], &used, base);
            } catch (const std::exception&) {
            }
            out.push_back(used == parts[p].size() ? v : -1);
        }
    return out;
}

// A cell read with a fourth digit or without its last one names the register the same
// text typed into the cell names (the editor writes N007:0007 as N007:007): its rows are
// those of that text, and a block of the next file keeps its own row.
TEST(IdbEveryRegisterForm, ACellOfAnotherWidthDerivesTheRowsOfTheEditorsText) {
    testsupport::SampleTree tree;
    CPlcRegisterTables& t = g_PlcRegisterTables;
    testsupport::LoadPlcFileOnBothPorts(deffiles::PlcDefinitionFile("QVX-S7", "102"), "Series 5");
    for (int port = 1; port <= 2; ++port) {
        SCOPED_TRACE(port);
        EXPECT_EQ(Texts(DeriveIdbRows(Entries({{"N007:0007", "2", "1"}, {"N009:000", "2", "1"}}), port, 32)),
                  (std::vector<std::string>{"2 N007:007 1", "2 N009:000 1"}));
        EXPECT_EQ(Texts(DeriveIdbRows(Entries({{"N007:00", "2", "2"}, {"N009:000", "2", "1"}}), port, 32)),
                  (std::vector<std::string>{"2 N007:000 2", "2 N009:000 1"}));
        // Bit File: file 3 elements 0 and 40 are two rows of file 3; element 4095 and file
        // 4's first are rows of their own files.
        EXPECT_EQ(Texts(DeriveIdbRows(Entries({{"B3/0", "1", "1"}, {"B3/40", "1", "1"}, {"B3/4095", "1", "1"}, {"B4/0", "1", "1"}}),
                                      port, 32)),
                  (std::vector<std::string>{"1 B03/0000 1", "1 B03/0040 1", "1 B03/4095 1", "1 B04/0000 1"}));
        // Bits past the row limit run on into the next words (16 bits each), never to a bit
        // the register lacks.
        for (const auto& [block, rows] : std::map<std::string, std::vector<std::string>>{
                 {"O000/00", {"2 O000/00 32", "2 O002/00 32"}},
                 {"I000/10", {"2 I000/10 32", "2 I002/10 32"}},
                 {"NB07:000/00", {"2 NB07:000/00 32", "2 NB07:002/00 32", "2 NB07:004/00 6"}}})
            if (port == 2 || block[0] != 'N') EXPECT_EQ(Texts(DeriveIdbRows(Entries({{block, "2", block[0] == 'N' ? "70" : "64"}}), port, 32)), rows) << block;
    }
    t.ResetProject();
}

// Every register kind of every PLC file of the sample tree whose port keeps an internal
// database, with blocks at the first element, one 40 further and across the kind's word or
// file boundary, on one and on two stations: each derived row's start, typed into a block
// cell, is taken as the blocks' register and element, and its image bytes name the same.
TEST(IdbEveryRegisterForm, RowsOfEveryKindOfEveryPlcFileNameTheBlocksOwnRegisters) {
    testsupport::SampleTree tree;
    CPlcRegisterTables& t = g_PlcRegisterTables;
    size_t kinds = 0, rowsTried = 0;
    std::set<std::string> files;
    for (int n = 1; n <= deffiles::ReadProductCount(); ++n) {
        const std::string product = deffiles::ReadProductName(n);
        for (int side = 1; side <= 2; ++side)
            for (const deffiles::ProtocolEntry& entry : deffiles::ReadProtocols(product, side))
                files.insert(deffiles::PlcDefinitionFile(product, entry.plcNo));
    }
    for (const std::string& file : files) {
        if (!platform::EqualsNoCase(deffiles::ReadText(file, "Plc Info", "IDB", "NA"), "True")) continue;
        const int limit = std::max(1, deffiles::ReadInt(file, "Plc Info", "limit", 10));
        for (int m = 1; m <= deffiles::ReadInt(file, "Plc Info", "Plc Model count"); ++m) {
            const std::string section = deffiles::ReadText(file, "Plc Info", deffiles::NumberedKey("Plc", m), "");
            testsupport::LoadPlcFileOnBothPorts(file, section);
            for (int port = 1; port <= 2; ++port) {
                const bool one = port == 1;
                for (int r = 0; r < t.RegisterCount(port); ++r) {
                    const size_t i = size_t(r);
                    if ((one ? t.g_arrPlc1RegKind : t.g_arrPlc2RegKind)[i] == "4") continue;
                    const std::string prefix = (one ? t.g_arrPlc1RegPrefix : t.g_arrPlc2RegPrefix)[i];
                    const std::string low[3] = {(one ? t.g_arrPlc1RegMin : t.g_arrPlc2RegMin)[i],
                                                (one ? t.g_arrPlc1RegColonMin : t.g_arrPlc2RegColonMin)[i],
                                                (one ? t.g_arrPlc1RegSlashMin : t.g_arrPlc2RegSlashMin)[i]};
                    const std::string high[3] = {(one ? t.g_arrPlc1RegMax : t.g_arrPlc2RegMax)[i],
                                                 (one ? t.g_arrPlc1RegColonMax : t.g_arrPlc2RegColonMax)[i],
                                                 (one ? t.g_arrPlc1RegSlashMax : t.g_arrPlc2RegSlashMax)[i]};
                    const int radix = platform::Atoi((one ? t.g_arrPlc1RegRadix : t.g_arrPlc2RegRadix)[i]);
                    const int base = radix == 1 || radix == 5 ? 16 : radix == 2 ? 8 : 10;
                    auto value = [&](const std::string& s) { return std::stoll(s, nullptr, base); };
                    auto digits = [&](long long v) {
                        std::string out;
                        do {
                            out.insert(out.begin(), "0123456789ABCDEF"[v % base]);
                            v /= base;
                        } while (v > 0);
                        return out;
                    };
                    // The numbered parts (the last one is the element), the rest marks.
                    std::vector<int> numbered;
                    for (int p = 0; p < 3; ++p)
                        if (p == 0 || !CPlcRegisterTables::IsMarker(low[p])) numbered.push_back(p);
                    auto compose = [&](std::vector<long long> v) {
                        std::string parts[3];
                        for (size_t k = 0; k < numbered.size(); ++k) parts[numbered[k]] = digits(v[k]);
                        for (int p = 1; p < 3; ++p)
                            if (CPlcRegisterTables::IsMarker(low[p]) && low[p] != "**") parts[p] = low[p].substr(0, 1);
                        return prefix + (one ? t.FormatAddressCom1(parts[0], parts[1], parts[2], r)
                                             : t.FormatAddressCom2(parts[0], parts[1], parts[2], r));
                    };
                    std::vector<long long> first, top;
                    for (int p : numbered) {
                        first.push_back(value(low[p]));
                        top.push_back(value(high[p].empty() ? low[p] : high[p]));
                    }
                    const size_t last = numbered.size() - 1;
                    std::vector<std::vector<long long>> elements = {first};
                    if (first[last] + 40 <= top[last]) {
                        std::vector<long long> v = first;
                        v[last] += 40;
                        elements.push_back(v);
                    }
                    if (numbered.size() > 1 && first[last - 1] < top[last - 1]) {
                        // The last element of a word (file) and the first of the next.
                        std::vector<long long> end = first, next = first;
                        end[last] = top[last];
                        next[last - 1] += 1;
                        elements.push_back(end);
                        elements.push_back(next);
                    } else if (first[0] + base <= top[0]) {
                        // One digit more: the last number of one width and the first of the next.
                        std::vector<long long> end = first, next = first;
                        end[0] = base - 1 >= first[0] ? base - 1 : first[0];
                        next[0] = end[0] + 1;
                        elements.push_back(end);
                        elements.push_back(next);
                    }
                    ++kinds;
                    for (int stations = 1; stations <= 2; ++stations) {
                        std::vector<IdbEntry> entries;
                        // station + key -> the block's register (as the cell check finds it) and parts
                        std::map<std::string, std::pair<int, std::vector<long long>>> blockKeys;
                        for (int station = 1; station <= stations; ++station)
                            for (const std::vector<long long>& v : elements) {
                                const std::string address = compose(v);
                                SCOPED_TRACE(file + " " + section + " COM" + std::to_string(port) + " " + address);
                                ASSERT_EQ(t.CheckBlockAddress(address, port, true), CPlcRegisterTables::kAddressTaken);
                                entries.push_back({address, std::to_string(station), "1"});
                                const int reg = t.FindRegisterByPrefix(address, port);
                                blockKeys[std::to_string(station) + " " + testsupport::KeyOfType(port, reg, address)] = {
                                    reg, PartValues(address, port, reg)};
                            }
                        const std::vector<IdbRow> rows = DeriveIdbRows(entries, port, limit);
                        std::vector<IdbPaneRow> pane;
                        for (const IdbRow& row : rows) {
                            SCOPED_TRACE(file + " " + section + " COM" + std::to_string(port) + " row " + row.start);
                            ++rowsTried;
                            // Typed into a block cell: taken, as the blocks' own register and element.
                            EXPECT_EQ(t.CheckBlockAddress(row.start, port, true), CPlcRegisterTables::kAddressTaken);
                            const int found = t.FindRegisterByPrefix(row.start, port);
                            ASSERT_GE(found, 0);
                            const auto block = blockKeys.find(row.station + " " + testsupport::KeyOfType(port, found, row.start));
                            if (block == blockKeys.end()) {
                                ADD_FAILURE() << "no block starts at " << row.start;
                                continue;
                            }
                            const int reg = block->second.first;
                            EXPECT_EQ((one ? t.g_arrPlc1RegKind : t.g_arrPlc2RegKind)[size_t(found)],
                                      (one ? t.g_arrPlc1RegKind : t.g_arrPlc2RegKind)[size_t(reg)]);
                            EXPECT_EQ(PartValues(row.start, port, found), block->second.second);
                            IdbPaneRow cells{};
                            cells[kIdbColNode] = row.station;
                            cells[kIdbColStart] = row.start;
                            cells[kIdbColDataType] = "Word";
                            cells[kIdbColWords] = std::to_string(row.count);
                            pane.push_back(cells);
                            const std::string image = EncodeIdbImage({cells}, port);
                            ASSERT_GE(image.size(), kIdbRowSize);
                            EXPECT_EQ(DecodeRowKey(image.substr(1, 9), port, reg), block->second.second)
                                << "image key " << image.substr(1, 9);
                        }
                    }
                }
            }
        }
    }
    t.ResetProject();
    std::printf("Register forms tried: %zu kinds of %zu PLC files, %zu rows.\n", kinds, files.size(), rowsTried);
    EXPECT_GT(kinds, 40u);
}

}  // namespace
