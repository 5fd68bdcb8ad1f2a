#include "projectfiles/ProjectIdbOpen.h"

#include "compiler/IdbImage.h"
#include "model/BlockTableData.h"
#include "model/ExtendedTables.h"
#include "model/IdbText.h"
#include "model/RunTimeState.h"
#include "plc/PlcRegisterTables.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "projectfiles/ProjectIdb.h"
#include "ui/Backend.h"

#include <algorithm>

namespace {

constexpr size_t kRowsNamed = 8;  // rows listed per file; the rest are counted

bool SwitchOn(int port) { return (port == 1 ? g_IdbSwitches.m_bIdbCom1 : g_IdbSwitches.m_bIdbCom2) == 1; }

// Whether the port's rows are COM2's parameter groups.
bool GroupLayout(int port) { return port == 2 && Com2ShowsParameterGroups(); }

unsigned U16At(const std::string& row, size_t at) {
    return static_cast<unsigned char>(row[at]) | static_cast<unsigned>(static_cast<unsigned char>(row[at + 1])) << 8;
}

// The 19 bytes the writer stores for a row.
std::string RowBytes(const IdbPaneRow& row, int port) { return EncodeIdbImage({row}, port).substr(0, kIdbRowSize); }

// The derived row with the settings a person can give it taken from the stored row's bytes,
// where the pane could hold them; anything else stays as derived.
IdbPaneRow WithStoredSettings(IdbPaneRow row, const std::string& stored, int port) {
    if (GroupLayout(port)) {
        bool variable = false;
        LookupPgnLength(row[kIdbColStart], variable);
        const unsigned length = U16At(stored, 13);
        if (variable && length <= 9999) row[kIdbColScaling] = platform::Format("%u", length);
        return row;
    }
    if (row[kIdbColDataType] != "DiscritBit") {
        // A register takes the types the pane offers for it.
        const int code = static_cast<unsigned char>(stored[10]);
        row[kIdbColDataType] = code >= 3 && code <= 6 ? DataTypeCodeToText(code) : "Word";
    }
    const int skip = static_cast<unsigned char>(stored[16]);
    row[kIdbColSkipOnFail] = skip == 1 ? "Yes" : "No";
    row[kIdbColFailValue] = platform::Format("%u", U16At(stored, 17));
    return row;
}

// "data type 9, which no row can hold; it is shown and sent as Word".
std::string UnknownTypeText(const std::string& held, const std::string& shown) {
    return platform::Format("data type %d, which no row can hold; it is shown and sent as %s",
                            static_cast<unsigned char>(held[10]), shown.c_str());
}

// "node 48, the blocks derive 1; address I0001****, the blocks derive H0001****".
std::string Differences(const std::string& held, const std::string& derived, int port) {
    struct Field {
        size_t at, width;
        const char* name;
        const char* groupName;
    };
    static const Field fields[] = {
        {0, 1, "node", "Ext.Device-ID"},  {1, 9, "address", "PGN"},
        {10, 1, "data type", "direction"}, {11, 2, "words", "words"},
        {13, 2, "scaling factor", "PGN Length"}, {15, 1, "skip cycles", "priority"},
        {16, 1, "Skip on Comm.Fail", "source ID"}, {17, 2, "fail value", "fail value"},
    };
    std::string out;
    for (const Field& f : fields) {
        if (held.compare(f.at, f.width, derived, f.at, f.width) == 0) continue;
        if (f.at == 10 && !GroupLayout(port) && static_cast<unsigned char>(held[10]) > 6) {
            out += std::string(out.empty() ? "" : "; ") + UnknownTypeText(held, DataTypeCodeToText(static_cast<unsigned char>(derived[10])));
            continue;
        }
        auto value = [&](const std::string& row) {
            if (f.width == 9) return row.substr(f.at, f.width);
            return std::to_string(f.width == 2 ? U16At(row, f.at) : static_cast<unsigned char>(row[f.at]));
        };
        if (!out.empty()) out += "; ";
        out += std::string(GroupLayout(port) ? f.groupName : f.name) + " " + value(held) + " where the blocks derive " +
               value(derived);
    }
    return out;
}

// The default communication registers of a port: its stations and the keys of their
// addresses, as the unit gets them.
std::vector<std::pair<int, std::string>> RegisterList(const CDefCommRegTables& d, int port) {
    const StringArray& stations = port == 1 ? d.g_arrAttachRegStation1 : d.g_arrAttachRegStation2;
    const StringArray& addresses = port == 1 ? d.g_arrAttachRegAddr1 : d.g_arrAttachRegAddr2;
    std::vector<std::pair<int, std::string>> out;
    for (size_t i = 0; i < stations.size() || i < addresses.size(); ++i) {
        const std::string address = i < addresses.size() ? addresses[i] : std::string();
        std::string key = port == 1 ? g_PlcRegisterTables.ParseAddressCom1(address)
                                    : g_PlcRegisterTables.ParseAddressCom2(address);
        out.push_back({i < stations.size() ? NodeNumber(stations[i]) : -1, key.empty() ? address : key});
    }
    return out;
}

std::string RegisterListText(const CDefCommRegTables& d, int port) {
    const StringArray& stations = port == 1 ? d.g_arrAttachRegStation1 : d.g_arrAttachRegStation2;
    const StringArray& addresses = port == 1 ? d.g_arrAttachRegAddr1 : d.g_arrAttachRegAddr2;
    std::string text;
    for (size_t i = 0; i < stations.size() && i < addresses.size() && i < kRowsNamed; ++i)
        text += (text.empty() ? "" : ", ") + std::string("station ") + platform::Trim(stations[i]) + " " +
                platform::Trim(addresses[i]);
    if (stations.size() > kRowsNamed) text += platform::Format(" and %zu more", stations.size() - kRowsNamed);
    return text.empty() ? "none" : text;
}

// One port's default communication registers taken from `from`.
void TakeRegisters(CDefCommRegTables& to, const CDefCommRegTables& from, int port) {
    if (port == 1) {
        to.g_arrAttachRegStation1 = from.g_arrAttachRegStation1;
        to.g_arrAttachRegAddr1 = from.g_arrAttachRegAddr1;
        to.g_arrAttachRegWords1 = from.g_arrAttachRegWords1;
        to.g_arrAttachRegCode1 = from.g_arrAttachRegCode1;
        std::copy(std::begin(from.g_abAttachRegData1), std::end(from.g_abAttachRegData1), to.g_abAttachRegData1);
    } else {
        to.g_arrAttachRegStation2 = from.g_arrAttachRegStation2;
        to.g_arrAttachRegAddr2 = from.g_arrAttachRegAddr2;
        to.g_arrAttachRegWords2 = from.g_arrAttachRegWords2;
        to.g_arrAttachRegCode2 = from.g_arrAttachRegCode2;
        std::copy(std::begin(from.g_abAttachRegData2), std::end(from.g_abAttachRegData2), to.g_abAttachRegData2);
    }
}

std::vector<int> NodeNumbers(const CEthNodeTable& nodes) {
    std::vector<int> out;
    for (const std::string& node : nodes.g_arrNodeAddress) out.push_back(NodeNumber(node));
    return out;
}

std::string NodeListText(const CEthNodeTable& nodes) {
    std::string text;
    for (const std::string& node : nodes.g_arrNodeAddress) text += (text.empty() ? "" : ", ") + platform::Trim(node);
    return text.empty() ? "none" : text;
}

}  // namespace

int LoadProjectIdbImages(const BlockRows& blocks) {
    // What the PLC files call for (read with the PLC pair); the loader takes each port's
    // switch from its file's length, and a file that disagrees is named below.
    const int plcSwitch[2] = {g_IdbSwitches.m_bIdbCom1, g_IdbSwitches.m_bIdbCom2};
    ClearIdbRowsAside();  // those of a project opened before are none of this one's
    IdbFilesRead files;
    const int result = LoadIdbImages(&files);

    if (g_bIdbModified == 1) return result;  // rows a unit gave are kept as they are
    g_IdbSwitches.m_bIdbCom1 = plcSwitch[0];
    g_IdbSwitches.m_bIdbCom2 = plcSwitch[1];

    // One derivation serves the panes and the check: what the blocks derive, each row with
    // the settings of the file's row that the derivation pairs it with (the row covering
    // its registers; a parameter group's own block's row).
    const std::vector<IdbPaneRow> loaded[2] = {g_IdbPaneRows[0], g_IdbPaneRows[1]};
    const CDefCommRegTables registers = g_DefCommRegs;
    const CEthNodeTable nodes = g_EthNodeTable;
    RenewBlockKeys();
    FillBlockTables(blocks);
    FillIdbViews();
    const std::vector<IdbPaneRow> derived[2] = {g_IdbPaneRows[0], g_IdbPaneRows[1]};

    std::string named;
    bool defaults = false;  // a row shown took the defaults: the file holds no row for it
    for (int port = 1; port <= 2; ++port) {
        std::vector<IdbPaneRow>& rows = g_IdbPaneRows[port - 1];
        const std::vector<IdbPaneRow>& from = derived[port - 1];
        const std::string path = platform::ResolvePath(ProjectIdbPath(g_strPrjFileLastIo, port));
        auto replace = [&] {
            if (port == 1) g_bIdb1Edited = 1;
            else g_bIdb2Edited = 1;
        };
        if (!files.whole[port - 1]) {
            // Unreadable (its message came with the load): the rows are those the blocks derive.
            rows = plcSwitch[port - 1] == 1 ? from : std::vector<IdbPaneRow>();
            replace();
            continue;
        }
        const std::string& stored = files.bytes[port - 1];
        std::vector<std::string> lines;
        std::vector<IdbPaneRow> used = from;
        if (plcSwitch[port - 1] != 1) {
            rows.clear();
            if (stored.empty()) continue;
            lines.push_back(platform::Format("it holds rows, but the PLC of COM%d keeps no internal database: none "
                                             "is sent",
                                             port));
            used.clear();
        } else if (stored.empty()) {
            lines.push_back(platform::Format("it is empty (0 bytes), but the PLC of COM%d keeps an internal database "
                                             "(this program writes at least its row count); the settings it held are "
                                             "lost and the rows take the defaults",
                                             port));
        } else {
            const size_t held = (stored.size() - 1) / kIdbRowSize;
            if (held != from.size() || held != loaded[port - 1].size()) {
                lines.push_back(platform::Format("it holds %zu row%s where the blocks derive %zu", held,
                                                 held == 1 ? "" : "s", from.size()));
                for (size_t r = 0; r < held && !GroupLayout(port); ++r)
                    if (static_cast<unsigned char>(stored[r * kIdbRowSize + 10]) > 6)
                        lines.push_back(platform::Format("row %zu of the file: ", r + 1) +
                                        UnknownTypeText(stored.substr(r * kIdbRowSize, kIdbRowSize), "Word"));
                const std::vector<int>& pairs = StoredRowsTaken(port);
                defaults = defaults || std::find(pairs.begin(), pairs.end(), -1) != pairs.end();
            } else {
                // Each derived row is held against the file's row it was paired with by its
                // registers; by position only where no row of the file covers it.
                const std::vector<int>& pairs = StoredRowsTaken(port);
                for (size_t r = 0; r < held; ++r) {
                    // The row at the same place when it is the derived one, or names its
                    // registers; else the row paired by registers; else the same place.
                    auto fileRow = [&](size_t at) { return stored.substr(at * kIdbRowSize, kIdbRowSize); };
                    auto exact = [&](size_t at) { return RowBytes(WithStoredSettings(from[r], fileRow(at), port), port) == fileRow(at); };
                    size_t k = r;
                    const size_t paired = r < pairs.size() && pairs[r] >= 0 && size_t(pairs[r]) < held ? size_t(pairs[r]) : r;
                    const std::string derivedBytes = RowBytes(from[r], port);
                    if (paired != r && !exact(r) &&
                        (exact(paired) || fileRow(r).compare(1, 9, derivedBytes, 1, 9) != 0))
                        k = paired;
                    // A row of registers no row of the file covers takes the defaults, not the
                    // settings of another register's row that lies at its place.
                    if (!GroupLayout(port) && r < pairs.size() && pairs[r] < 0 &&
                        fileRow(r).compare(0, 10, derivedBytes, 0, 10) != 0) {
                        used[r] = from[r];
                        defaults = true;
                        lines.push_back(platform::Format("row %zu: COM%d node %d %s covers no row of the file; it "
                                                         "takes the defaults",
                                                         r + 1, port, platform::Atoi(from[r][kIdbColNode]),
                                                         platform::Trim(from[r][kIdbColStart]).c_str()));
                        continue;
                    }
                    const std::string bytes = fileRow(k);
                    const IdbPaneRow row = WithStoredSettings(from[r], bytes, port);
                    used[r] = row;
                    const std::string rowBytes = RowBytes(row, port);
                    if (rowBytes != bytes)
                        lines.push_back(platform::Format("row %zu: ", r + 1) + Differences(bytes, rowBytes, port));
                    else if (k != r)
                        lines.push_back(platform::Format("row %zu lies at row %zu of the file", r + 1, k + 1));
                }
            }
        }
        if (lines.empty()) {
            rows = loaded[port - 1];
            // A group whose length nobody knows stays so: the 0 its file holds is no length.
            if (GroupLayout(port))
                for (size_t r = 0; r < rows.size() && r < from.size(); ++r)
                    if (!IsKnownPgnLength(from[r][kIdbColScaling])) {
                        rows[r][kIdbColScaling].clear();
                        rows[r][kIdbColSkipCycles] = from[r][kIdbColSkipCycles];
                    }
            continue;
        }
        // The file's rows no derived row took stay at hand: a block given their registers
        // again takes their settings back.
        const size_t aside = SetIdbRowsAside(port, StoredRowsTaken(port));
        if (aside > 0)
            lines.push_back(platform::Format("its %zu row%s of registers no block derives now %s kept aside: a block "
                                             "given those registers again in this session takes their settings",
                                             aside, aside == 1 ? "" : "s", aside == 1 ? "is" : "are"));
        rows = used;
        replace();
        named += "\n\"" + path + "\" does not hold what the blocks derive:";
        for (size_t i = 0; i < lines.size() && i < kRowsNamed; ++i) named += "\n" + lines[i] + ".";
        if (lines.size() > kRowsNamed) named += platform::Format("\n... and %zu more rows.", lines.size() - kRowsNamed);
    }

    // The default communication registers and the Ethernet nodes are derived from the blocks
    // too: a list that is not what the blocks derive is named, and the derived one is used,
    // each station keeping the word count and each node the address and port the file gives it.
    std::string tables;
    const CDefCommRegTables derivedRegisters = g_DefCommRegs;
    g_DefCommRegs = registers;
    for (int port = 1; port <= 2; ++port) {
        const bool listed = (port == 1 ? g_bAttachRegCom1 : g_bAttachRegCom2) == 1 && plcSwitch[port - 1] == 1 &&
                            !(port == 2 && g_bCom2IsCAN == 1);
        const auto held = RegisterList(registers, port), derivedList = RegisterList(derivedRegisters, port);
        // Judged where the file lists stations and the blocks derive some, or the file holds
        // no block at all (its rows lost): then none is shown and sent, as the next derivation
        // has it. A list blocks not yet complete derive nothing for is left as it is.
        if (!listed || held.empty() || (derivedList.empty() && !blocks.empty()) || held == derivedList) continue;
        tables += platform::Format("\nThe default communication registers of COM%d hold ", port) +
                  RegisterListText(registers, port) + " where the blocks derive " +
                  RegisterListText(derivedRegisters, port) + ".";
        TakeRegisters(g_DefCommRegs, derivedRegisters, port);
    }
    const CEthNodeTable derivedNodes = g_EthNodeTable;
    g_EthNodeTable = nodes;
    if (g_bEthernetSetting == 1 && plcSwitch[1] == 1 && g_bCom2IsCAN != 1 && !nodes.g_arrNodeAddress.empty() &&
        (!derivedNodes.g_arrNodeAddress.empty() || blocks.empty()) && NodeNumbers(nodes) != NodeNumbers(derivedNodes)) {
        tables += "\nThe Ethernet node table lists the nodes " + NodeListText(nodes) + " where the blocks derive " +
                  NodeListText(derivedNodes) + ".";
        g_EthNodeTable = derivedNodes;
    }

    // Every row is now known by its block: the next derivation keeps what is shown.
    CaptureIdbChoices();
    IdbRowsChanged(0);
    std::string message;
    if (!named.empty())
        message = "The internal database of this project does not match its blocks." + named +
                  (defaults ? "\nThe rows the blocks derive are shown and sent, each with the settings of the "
                              "file's row that covers its registers; a row that covers none takes the defaults. "
                              "The next save writes them."
                            : "\nThe rows the blocks derive are shown and sent, with the settings the file holds "
                              "for them; the next save writes them.");
    if (!tables.empty())
        message += std::string(message.empty() ? "" : "\n\n") + "The project file's tables do not match its blocks." +
                   tables + "\nWhat the blocks derive is shown and sent, each station and node with the settings "
                            "the file holds for it; the next save writes it.";
    if (!message.empty()) ui::MessageBox(message, "Internal Database", ui::MB_OK | ui::MB_ICONEXCLAMATION);
    return result;
}

std::array<std::string, 2> IdbImagesOfRows() {
    std::array<std::string, 2> images;
    for (int port = 1; port <= 2; ++port)
        if (SwitchOn(port)) images[size_t(port - 1)] = EncodeIdbImage(g_IdbPaneRows[port - 1], port);
    return images;
}

std::string IdbRowsWithoutLength() {
    std::string named;
    if (!SwitchOn(2) || !GroupLayout(2)) return named;
    for (const IdbPaneRow& row : g_IdbPaneRows[1])
        if (!IsKnownPgnLength(row[kIdbColScaling]) || !IsKnownPgnLength(row[kIdbColSkipCycles]))
            named += (named.empty() ? "" : ", ") + platform::Format("COM2 node %d, PGN %s", platform::Atoi(row[kIdbColNode]),
                                                                   platform::Trim(row[kIdbColStart]).c_str());
    return named;
}
