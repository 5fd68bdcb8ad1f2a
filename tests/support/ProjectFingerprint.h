#pragma once
// The whole open project as one text, so that "a failed command changed nothing" is one
// comparison: the blocks of either editor, both internal-database panes, recipes, default registers and
// general settings of both ports, node and tag tables, the five texts, the settings of the
// ports, control word and error bits, the PLC pair, the path, the main window's title and
// the modified mark.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/IdbImage.h"
#include "compiler/ProjectImage.h"

#include "model/BlockRows.h"
#include "model/BlockTableData.h"
#include "model/ExtendedTables.h"
#include "model/ProjectSettings.h"
#include "model/RunTimeState.h"
#include "plc/PlcRegisterTables.h"

namespace testsupport {

inline std::string ProjectFingerprint(const std::string& windowTitle) {
    std::ostringstream o;
    auto list = [&](const char* name, const StringArray& a) {
        o << name << ':';
        for (const auto& s : a) o << s << '|';
        o << '\n';
    };
    auto bytes = [&](const char* name, const void* data, size_t n) {
        o << name << ':' << std::string(static_cast<const char*>(data), n) << '\n';
    };
    o << "blocks:";
    for (const auto& row : g_BlockListRows)
        for (const auto& cell : row) o << cell << '|';
    o << "\nolder blocks:";
    for (const auto& row : g_OlderBlockListRows)
        for (const auto& cell : row) o << cell << '|';
    o << '\n';
    for (const auto& pane : g_IdbPaneRows) {
        o << "idb:";
        for (const auto& row : pane)
            for (const auto& cell : row) o << cell << '|';
        o << '\n';
    }
    const CRecipeTables& r = g_RecipeTables;
    list("recipes", r.g_arrRecipeAddr);
    list("recipe codes", r.g_arrRecipeRegCode);
    bytes("recipe ports", r.g_abRecipePort, sizeof r.g_abRecipePort);
    bytes("recipe values", r.g_awRecipeValue, sizeof r.g_awRecipeValue);
    const CDefCommRegTables& d = g_DefCommRegs;
    list("registers 1", d.g_arrAttachRegAddr1);
    list("stations 1", d.g_arrAttachRegStation1);
    list("words 1", d.g_arrAttachRegWords1);
    list("registers 2", d.g_arrAttachRegAddr2);
    list("stations 2", d.g_arrAttachRegStation2);
    list("words 2", d.g_arrAttachRegWords2);
    const CGeneralEntityTables& g = g_GeneralEntity;
    o << "general:" << g.g_nExtSetupLen1 << ',' << g.g_nExtSetupLen2 << '\n';
    bytes("general 1", g.g_abExtSetup1, sizeof g.g_abExtSetup1);
    bytes("general 2", g.g_abExtSetup2, sizeof g.g_abExtSetup2);
    list("nodes", g_EthNodeTable.g_arrNodeAddress);
    list("node ips", g_EthNodeTable.g_arrNodeIp);
    list("tags", g_EipTagTable.g_arrTagCode);
    list("tag names", g_EipTagTable.g_arrTagName);
    const CProjectSettings& s = g_ProjectSettings;
    o << "texts:" << s.g_strProjAuthor << '|' << s.g_strProjTitle << '|' << s.g_strProjCreated << '|'
      << s.g_strProjModified << '|' << s.g_strProjDescription << '\n';
    // The settings: control word, error bits, ports, time-outs, advance settings, and the
    // PLC pair they belong to.
    o << "settings:" << s.g_strCtrlWordAddr << '|' << s.g_nCtrlWordSide << s.g_bCtrlWordEnabled << '|'
      << s.g_nCtrlWordStation << ',' << s.g_nCtrlWordWords << '|' << s.g_strErrBitAddr1 << '|' << s.g_strErrBitAddr2
      << '|' << s.g_bErrBit1Enabled << s.g_bErrBit2Enabled << ',' << s.g_nErrBit1 << ',' << s.g_nErrBit2 << '|';
    for (const auto& port : s.g_anPortSettings)
        for (int v : port) o << v << ',';
    for (int v : s.g_anPortTimeout) o << v << ',';
    for (int v : s.g_anAdvSetting1) o << v << ',';
    for (int v : s.g_anAdvSetting2) o << v << ',';
    const CPlcRegisterTables& t = g_PlcRegisterTables;
    o << "\nplcs:" << t.g_strPLC1Id << ',' << t.g_strPlc1ModelNo << ',' << t.g_strPLC1Name << '|' << t.g_strPLC2Id << ','
      << t.g_strPlc2ModelNo << ',' << t.g_strPLC2Name << '|' << t.RegisterCount(1) << ',' << t.RegisterCount(2) << '\n';
    o << "path:" << s.g_strProjPath << "\ntitle:" << windowTitle << "\nmodified:" << g_bProjectModified << '\n';
    return o.str();
}

// The open project as a person and the unit see it, one entry per entity: each setting,
// each table row under its own key (block, node address, station, tag name, internal-
// database node and start), and the unit image's records decoded per entity ("unit/...").
// Two snapshots compared say which entities a command changed.
using ProjectSnapshot = std::map<std::string, std::string>;

inline std::string Hex(const std::string& bytes) {
    std::string out;
    char b[4];
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, out.empty() ? "%02x" : " %02x", c);
        out += b;
    }
    return out;
}

// The name of the project's tag with the code the unit gets ("S00000002"); "-" for none.
inline std::string TagNameOfCode(const std::string& code) {
    const CEipTagTable& tags = g_EipTagTable;
    for (size_t i = 0; !code.empty() && i < tags.g_arrTagCode.size() && i < tags.g_arrTagName.size(); ++i)
        if (tags.g_arrTagCode[i] == code) return tags.g_arrTagName[i];
    return "-";
}

// A cell on a port whose registers are the project's EtherNet/IP tags, by the name of the
// tag the unit gets it as (the code its address is sent as, in the tags sent with it):
// "tag Beta", the bit after '_' kept; "tag -" for an address no tag holds. A tag's code
// moves when a tag before it is deleted; the tag a cell names must not. Other cells as they are.
inline std::string TagNamedCell(const std::string& cell, int port) {
    const CPlcRegisterTables& t = g_PlcRegisterTables;
    if ((port != 1 && port != 2) || !t.HoldsProjectTags(port) || cell.empty()) return cell;
    const size_t bit = cell.find('_');
    const std::string word = cell.substr(0, bit);
    const std::string key = (port == 1 ? t.ParseAddressCom1(word) : t.ParseAddressCom2(word)).substr(0, 9);
    return "tag " + TagNameOfCode(key) + (bit == std::string::npos ? std::string() : cell.substr(bit));
}

// A block as the unit receives it, each register text of a tag by the tag's name.
inline std::string UnitBlockRecord(const std::string& record) {
    const CPlcRegisterTables& t = g_PlcRegisterTables;
    const bool forward = record.size() > 2 && record[2] != 0;
    std::string out;
    size_t from = 0;
    for (const auto& [offset, port] : {std::pair<size_t, int>{5, forward ? 1 : 2}, {17, forward ? 2 : 1}}) {
        if (!t.HoldsProjectTags(port) || offset + 9 > record.size()) continue;
        out += Hex(record.substr(from, offset - from)) + " [tag " + TagNameOfCode(record.substr(offset, 9)) + "] ";
        from = offset + 9;
    }
    return out + Hex(record.substr(from));
}

inline ProjectSnapshot TakeProjectSnapshot(const std::string& windowTitle) {
    ProjectSnapshot m;
    // A key met twice (two rows of one node and start) keeps both: the second gets "#2".
    auto put = [&](std::string key, const std::string& value) {
        for (int n = 2; m.count(key); ++n) key = key.substr(0, key.find('#')) + '#' + std::to_string(n);
        m[key] = value;
    };
    auto join = [](auto begin, auto end) {
        std::string out;
        for (auto it = begin; it != end; ++it) out += *it + '|';
        return out;
    };
    auto at = [](const StringArray& a, size_t i) { return i < a.size() ? a[i] : std::string("(none)"); };
    char number[8];
    // Each block also as the unit receives it ("block/001/unit").
    BlockLinks links;
    ScanProjectBlocks(g_BlockListRows, links);
    for (size_t i = 0; i < g_BlockListRows.size(); ++i) {
        // As a person reads the cells: blanks around them aside, the word count a number
        // (a saved file gives it five digits).
        BlockRow row = g_BlockListRows[i];
        for (std::string& cell : row) {
            cell.erase(0, cell.find_first_not_of(' '));
            cell.erase(cell.find_last_not_of(' ') + 1);
        }
        row[kColWords] = std::to_string(std::atoi(row[kColWords].c_str()));
        for (const auto& [plc, address] : {std::pair{kColSourcePlc, kColSourceAddr}, std::pair{kColDestPlc, kColDestAddr}}) {
            const CPlcRegisterTables& t = g_PlcRegisterTables;
            const int port = row[plc] == t.g_strPLC1Name ? 1 : row[plc] == t.g_strPLC2Name ? 2 : 0;
            row[address] = TagNamedCell(row[address], port);
        }
        std::snprintf(number, sizeof number, "%03zu", i + 1);
        put(std::string("block/") + number, join(row.begin() + 1, row.end()));
        put(std::string("block/") + number + "/unit", UnitBlockRecord(BuildNewerBlockRecord(g_BlockListRows[i], links)));
    }
    for (size_t i = 0; i < g_OlderBlockListRows.size(); ++i) {
        std::snprintf(number, sizeof number, "%03zu", i + 1);
        put(std::string("older block/") + number, join(g_OlderBlockListRows[i].begin() + 1, g_OlderBlockListRows[i].end()));
    }
    for (int port = 1; port <= 2; ++port) {
        const std::vector<IdbPaneRow>& rows = g_IdbPaneRows[port - 1];
        const std::string idb = "idb" + std::to_string(port) + '/';
        for (const IdbPaneRow& row : rows) put(idb + row[1] + '/' + row[2], join(row.begin() + 3, row.end()));
        const std::string image = EncodeIdbImage(rows, port);
        for (size_t i = 0; i < rows.size() && (i + 1) * kIdbRowSize <= image.size(); ++i)
            put("unit/" + idb + rows[i][1] + '/' + rows[i][2], Hex(image.substr(i * kIdbRowSize, kIdbRowSize)));
    }
    // The tables of the features the project has, as their screens show them.
    const CEthNodeTable& nodes = g_EthNodeTable;
    for (size_t i = 0; g_bEthernetSetting == 1 && i < nodes.g_arrNodeAddress.size(); ++i)
        put("node/" + nodes.g_arrNodeAddress[i], at(nodes.g_arrNodeIp, i) + '|' + at(nodes.g_arrNodePort, i));
    const CEipTagTable& tags = g_EipTagTable;
    for (size_t i = 0; g_bTagTable == 1 && i < tags.g_arrTagCode.size(); ++i)
        put("tag/" + at(tags.g_arrTagName, i),
            tags.g_arrTagCode[i] + '|' + std::to_string(tags.g_awTagSize[i]) + '|' + std::to_string(tags.g_abTagType[i]));
    const CRecipeTables& r = g_RecipeTables;
    for (size_t i = 0; i < r.g_arrRecipeAddr.size() && i < size_t(kMaxRecipeRows); ++i)
        put("recipe/" + std::to_string(i + 1), std::to_string(r.g_abRecipePort[i]) + '|' +
                                                   TagNamedCell(r.g_arrRecipeAddr[i], r.g_abRecipePort[i]) + '|' +
                                                   TagNamedCell(at(r.g_arrRecipeRegCode, i), r.g_abRecipePort[i]) + '|' + std::to_string(r.g_awRecipeValue[i]) +
                                                   '|' + std::to_string(r.g_abRecipeCol1[i]) + ',' +
                                                   std::to_string(r.g_abRecipeCol2[i]));
    const CDefCommRegTables& d = g_DefCommRegs;
    for (int port = 1; port <= 2; ++port) {
        const StringArray& stations = port == 1 ? d.g_arrAttachRegStation1 : d.g_arrAttachRegStation2;
        const StringArray& addr = port == 1 ? d.g_arrAttachRegAddr1 : d.g_arrAttachRegAddr2;
        const StringArray& words = port == 1 ? d.g_arrAttachRegWords1 : d.g_arrAttachRegWords2;
        const int on = port == 1 ? g_bAttachRegCom1 : g_bAttachRegCom2;
        for (size_t i = 0; on == 1 && i < stations.size(); ++i)
            put("registers" + std::to_string(port) + '/' + stations[i], TagNamedCell(at(addr, i), port) + '|' + at(words, i));
    }
    const CGeneralEntityTables& g = g_GeneralEntity;
    put("general/1", Hex(std::string(reinterpret_cast<const char*>(g.g_abExtSetup1), size_t(std::clamp(g.g_nExtSetupLen1, 0, 200)))));
    put("general/2", Hex(std::string(reinterpret_cast<const char*>(g.g_abExtSetup2), size_t(std::clamp(g.g_nExtSetupLen2, 0, 200)))));

    // The feature blocks the unit is sent, each record under its entity.
    const std::string f = BuildFeatureBlocks();
    for (size_t pos = 1, block = 0; block < static_cast<unsigned char>(f[0]) && pos + 5 <= f.size(); ++block) {
        const int code = static_cast<unsigned char>(f[pos]);
        const size_t length = static_cast<unsigned char>(f[pos + 1]) | static_cast<unsigned char>(f[pos + 2]) << 8;
        const size_t count = static_cast<unsigned char>(f[pos + 3]), width = static_cast<unsigned char>(f[pos + 4]);
        const std::string body = f.substr(pos + 5, length);
        pos += 5 + length;
        const std::string key = "unit/feature" + std::to_string(code) + '/';
        if (code == 2) {  // tags of their own lengths: code (9), type, size, name length, name
            for (size_t i = 0, at = 0; i < count && at + 12 <= body.size(); ++i) {
                const size_t n = static_cast<unsigned char>(body[at + 11]);
                put(key + body.substr(at + 12, n), Hex(body.substr(at, 12 + n)));
                at += 12 + n;
            }
            continue;
        }
        if (width == 0) {  // a general entity, whole
            put(key + "count", std::to_string(count));
            put(key + "all", Hex(body));
            continue;
        }
        for (size_t i = 0; i < count && (i + 1) * width <= body.size(); ++i) {
            const std::string record = body.substr(i * width, width);
            // Nodes and default registers are known by their first byte, recipes by their order.
            const std::string entity = code == 3 ? std::to_string(i + 1) : std::to_string(static_cast<unsigned char>(record[0]));
            put(key + entity, Hex(record));
        }
    }

    const CProjectSettings& s = g_ProjectSettings;
    const int controlPort = s.g_nCtrlWordSide == 0 ? 1 : 2;
    put("setting/control word", TagNamedCell(s.g_strCtrlWordAddr, controlPort) + '|' +
                                    TagNamedCell(s.g_strCtrlWordShown, controlPort) + '|' + std::to_string(s.g_nCtrlWordSide) +
                                    std::to_string(s.g_bCtrlWordEnabled) + '|' + std::to_string(s.g_nCtrlWordStation) + ',' +
                                    std::to_string(s.g_nCtrlWordWords));
    put("setting/error bit 1", TagNamedCell(s.g_strErrBitAddr1, 1) + '|' + std::to_string(s.g_bErrBit1Enabled) + ',' + std::to_string(s.g_nErrBit1));
    put("setting/error bit 2", TagNamedCell(s.g_strErrBitAddr2, 2) + '|' + std::to_string(s.g_bErrBit2Enabled) + ',' + std::to_string(s.g_nErrBit2));
    for (int port = 0; port < 3; ++port) {
        std::string v;
        for (int x : s.g_anPortSettings[port]) v += std::to_string(x) + ',';
        put("setting/port " + std::to_string(port), v + std::to_string(s.g_anPortTimeout[port]));
    }
    std::string adv;
    for (int x : s.g_anAdvSetting1) adv += std::to_string(x) + ',';
    for (int x : s.g_anAdvSetting2) adv += std::to_string(x) + ',';
    put("setting/advance", adv);
    put("setting/extended setup", std::to_string(g_bExtendedSetup));
    put("text/author", s.g_strProjAuthor);
    put("text/title", s.g_strProjTitle);
    put("text/description", s.g_strProjDescription);
    put("text/created", s.g_strProjCreated);
    put("text/modified", s.g_strProjModified);
    const CPlcRegisterTables& t = g_PlcRegisterTables;
    put("plc/1", t.g_strPLC1Id + ',' + t.g_strPlc1ModelNo + ',' + t.g_strPLC1Name + ',' + std::to_string(t.RegisterCount(1)));
    put("plc/2", t.g_strPLC2Id + ',' + t.g_strPlc2ModelNo + ',' + t.g_strPLC2Name + ',' + std::to_string(t.RegisterCount(2)));
    // What the project is for and how its file is written.
    put("product", g_szProductName + '|' + std::to_string(g_nDeviceId));
    put("plc/drivers", t.g_strPlc1DriverId + ',' + t.g_strPlc2DriverId + '|' + std::to_string(g_bCom2IsCAN));
    put("file/format", std::to_string(s.g_nProjFileVersion) + ',' + std::to_string(s.g_nProjectVersion) + ',' +
                           std::to_string(s.g_nProductNo));
    put("setting/features",
        std::to_string(g_bEthernetSetting) + std::to_string(g_bTagTable) + std::to_string(g_bRecipesCom1) +
            std::to_string(g_bRecipesCom2) + std::to_string(g_bAttachRegCom1) + std::to_string(g_bAttachRegCom2) +
            std::to_string(g_bGeneralEntityCom1) + std::to_string(g_bGeneralEntityCom2) + '|' +
            std::to_string(g_bCanUploadMac) + std::to_string(g_bCanEthernetDownload) + std::to_string(g_bCanRunKorvo) +
            std::to_string(g_bCanHtmlDownload) + '|' + std::to_string(g_IdbSwitches.m_bIdbCom1) +
            std::to_string(g_IdbSwitches.m_bIdbCom2) + ',' + std::to_string(g_IdbSwitches.m_nIdbLimitCom1) + ',' +
            std::to_string(g_IdbSwitches.m_nIdbLimitCom2));
    // The pane choices the next derivation gives the rows, under the row they were kept for.
    const CBlockTableData& b = g_BlockTables;
    for (int port = 1; port <= 2; ++port) {
        const auto& stored = b.m_arrStoredRows[port - 1];
        for (size_t i = 0; i < stored.size() && i < size_t(CBlockTableData::kRows); ++i) {
            const std::string key = "stored/idb" + std::to_string(port) + '/' + stored[i].cells[1] + '/' + stored[i].cells[2];
            if (port == 1)
                put(key, std::to_string(b.m_anCom1DataType[i]) + '|' + std::to_string(b.m_anCom1SkipOnFail[i]) + '|' +
                             std::to_string(b.m_anCom1FailValue[i]));
            else
                put(key, std::to_string(b.m_anCom2DataType[i]) + '|' + std::to_string(b.m_anCom2SkipOnFail[i]) + '|' +
                             std::to_string(b.m_anCom2FailValue[i]) + '|' + std::to_string(b.m_anCom2Column5[i]));
        }
    }
    put("file/path", s.g_strProjPath);
    put("file/title", windowTitle);
    put("file/modified", std::to_string(g_bProjectModified));
    return m;
}

// The keys whose values differ between two snapshots (present in one only, or changed),
// each with both values.
inline std::vector<std::string> SnapshotChanges(const ProjectSnapshot& before, const ProjectSnapshot& after) {
    std::vector<std::string> out;
    auto value = [](const ProjectSnapshot& m, const std::string& k) {
        auto it = m.find(k);
        return it == m.end() ? std::string("(absent)") : it->second;
    };
    std::map<std::string, int> keys;
    for (const auto& [k, v] : before) keys[k];
    for (const auto& [k, v] : after) keys[k];
    for (const auto& [k, unused] : keys)
        if (value(before, k) != value(after, k)) out.push_back(k + ": " + value(before, k) + " -> " + value(after, k));
    return out;
}

// The changes no pattern allows ("^key" regular expressions matched at the start of the key).
inline std::vector<std::string> ChangesNotAllowed(const ProjectSnapshot& before, const ProjectSnapshot& after,
                                                  const std::vector<std::string>& allowed) {
    std::vector<std::string> out;
    for (const std::string& change : SnapshotChanges(before, after)) {
        const std::string key = change.substr(0, change.find(": "));
        bool ok = false;
        for (const std::string& pattern : allowed) ok = ok || std::regex_search(key, std::regex("^(" + pattern + ")"));
        if (!ok) out.push_back(change);
    }
    return out;
}

}  // namespace testsupport
