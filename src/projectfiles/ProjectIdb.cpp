#include "projectfiles/ProjectIdb.h"

#include "model/ExtendedTables.h"
#include "model/IdbText.h"
#include "model/RunTimeState.h"
#include "compiler/IdbImage.h"
#include "compiler/UploadDecode.h"
#include "plc/DefinitionFiles.h"
#include "plc/PlcRegisterTables.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Text.h"
#include "ui/Backend.h"

#include <algorithm>

namespace {

// A row's cells from the stored row `stored` (-1: none).
void FillNormalRowFrom(int port, IdbPaneRow& row, int stored);
void FillCanRow(IdbPaneRow& row, int stored);

constexpr size_t kMaxStations = 150;
constexpr int kCanDeviceId = 83;

IdbEntries& g_entries = g_IdbEntries;

bool SameStart(const std::string& a, const std::string& b) {
    return platform::EqualsNoCase(platform::Trim(a), platform::Trim(b));
}

// The stored row each row of the last derivation took its settings from (-1: none), per port.
std::vector<int> g_rowSources[2];

// The rows of the open project's files no derived row took, with their settings, and the
// project they belong to.
struct RowAside {
    CBlockTableData::StoredRow row;
    IdbRowSettings settings;
};
std::vector<RowAside> g_rowsAside[2];
std::string g_rowsAsideProject;

// Gives the row the settings of a row kept aside over its registers (taken from the aside).
bool TakeRowAside(int port, IdbPaneRow& row) {
    std::vector<RowAside>& aside = g_rowsAside[port - 1];
    if (aside.empty() || g_rowsAsideProject != g_strPrjFileLastIo) return false;
    const IdbRowSpan span = IdbRowSpanOf(row[kIdbColStart], platform::Atoi(row[kIdbColWords]), port);
    for (auto it = aside.begin(); it != aside.end(); ++it) {
        const CBlockTableData::StoredRow& s = it->row;
        if (span.reg < 0 || s.reg != span.reg || !SameNode(s.cells[kIdbColNode], row[kIdbColNode]) ||
            !(s.begin < span.end && span.begin < s.end))
            continue;
        if (row[kIdbColDataType] != "DiscritBit") {
            const int code = it->settings.dataType;
            row[kIdbColDataType] = code >= 3 && code <= 6 ? DataTypeCodeToText(code) : "Word";
        }
        row[kIdbColSkipOnFail] = it->settings.skip == 1 ? "Yes" : "No";
        row[kIdbColFailValue] = platform::Format("%d", it->settings.failValue);
        aside.erase(it);
        return true;
    }
    return false;
}

// What a derivation has to tell the person (rows whose differing settings became one row,
// lengths the product's file could not give), said once when it is done.
std::vector<std::string> g_derivationNotes;

void Note(const std::string& text) {
    if (std::find(g_derivationNotes.begin(), g_derivationNotes.end(), text) == g_derivationNotes.end())
        g_derivationNotes.push_back(text);
}

// Whether two stored rows of a port hold the same settings.
bool SameChoices(int port, size_t a, size_t b) {
    const CBlockTableData& t = g_BlockTables;
    if (port == 1)
        return t.m_anCom1DataType[a] == t.m_anCom1DataType[b] && t.m_anCom1SkipOnFail[a] == t.m_anCom1SkipOnFail[b] &&
               t.m_anCom1FailValue[a] == t.m_anCom1FailValue[b];
    return t.m_anCom2DataType[a] == t.m_anCom2DataType[b] && t.m_anCom2SkipOnFail[a] == t.m_anCom2SkipOnFail[b] &&
           t.m_anCom2FailValue[a] == t.m_anCom2FailValue[b] && t.m_anCom2Column5[a] == t.m_anCom2Column5[b];
}

// The stored row of a port's row that has this node and starting address and came from the
// block `block` (0: unknown), -1 for none. The row of the block itself where the stored rows
// know it; otherwise, among the stored rows of that node and address no current block
// claims (`claimed`), the `occurrence`-th (from 0): rows sharing one node and address keep
// their own settings in their order.
int StoredRowByKey(int port, const std::string& station, const std::string& start, unsigned block, int occurrence,
                   const std::vector<bool>* claimed = nullptr) {
    if (port != 1 && port != 2) return -1;
    const std::vector<CBlockTableData::StoredRow>& stored = g_BlockTables.m_arrStoredRows[port - 1];
    const size_t n = std::min(stored.size(), size_t(CBlockTableData::kRows));
    auto same = [&](size_t i) {
        return SameNode(stored[i].cells[kIdbColNode], station) && SameStart(stored[i].cells[kIdbColStart], start);
    };
    if (block != 0)
        for (size_t i = 0; i < n; ++i)
            if (stored[i].block == block && same(i)) return static_cast<int>(i);
    for (size_t i = 0; i < n; ++i)
        if (same(i) && !(claimed && i < claimed->size() && (*claimed)[i]) && occurrence-- == 0)
            return static_cast<int>(i);
    return -1;
}

// The stored row each of COM2's entries takes where the rows are one per entry (parameter
// groups): each block its own row, the others theirs in their order.
std::vector<int> StoredRowsOfEntries(const std::vector<IdbEntry>& entries) {
    const std::vector<CBlockTableData::StoredRow>& stored = g_BlockTables.m_arrStoredRows[1];
    std::vector<bool> claimed(stored.size(), false);
    std::vector<int> out(entries.size(), -1);
    std::vector<bool> own(entries.size(), false);
    for (size_t e = 0; e < entries.size(); ++e) {
        if (entries[e].block == 0) continue;
        for (size_t i = 0; i < stored.size() && i < size_t(CBlockTableData::kRows); ++i)
            if (stored[i].block == entries[e].block && !claimed[i] &&
                SameNode(stored[i].cells[kIdbColNode], entries[e].station) &&
                SameStart(stored[i].cells[kIdbColStart], entries[e].address)) {
                out[e] = static_cast<int>(i);
                own[e] = claimed[i] = true;
                break;
            }
    }
    // A row of a known block no longer there (deleted) is no one else's: a new block of its
    // node and group starts as Insert starts one.
    if (std::any_of(entries.begin(), entries.end(), [](const IdbEntry& e) { return e.block != 0; }))
        for (size_t i = 0; i < stored.size() && i < claimed.size(); ++i)
            if (stored[i].block != 0) claimed[i] = true;
    for (size_t e = 0; e < entries.size(); ++e) {
        if (own[e]) continue;
        out[e] = StoredRowByKey(2, entries[e].station, entries[e].address, 0, 0, &claimed);
        if (out[e] >= 0) claimed[size_t(out[e])] = true;
    }
    return out;
}

// The stored row whose settings a derived row takes: of the port's stored rows of the same
// node and register, the one covering the derived row's registers; where it covers several,
// the one of the lowest address (the person is told when their settings differ). A row
// whose address names no register is matched by its node and address. -1 for none.
int StoredRowCovered(int port, const IdbPaneRow& row, int words, int occurrence, const std::vector<IdbEntry>* entries) {
    IdbRowSpan span = IdbRowSpanOf(row[kIdbColStart], words, port);
    if (span.reg < 0) return StoredRowByKey(port, row[kIdbColNode], row[kIdbColStart], 0, occurrence);
    const std::vector<CBlockTableData::StoredRow>& stored = g_BlockTables.m_arrStoredRows[port - 1];
    int found = -1;
    std::vector<size_t> covered;
    auto search = [&] {
        for (size_t i = 0; i < stored.size() && i < size_t(CBlockTableData::kRows); ++i) {
            const CBlockTableData::StoredRow& s = stored[i];
            if (s.reg != span.reg || !SameNode(s.cells[kIdbColNode], row[kIdbColNode])) continue;
            if (!(s.begin < span.end && span.begin < s.end)) continue;
            covered.push_back(i);
            if (found < 0 || s.begin < stored[size_t(found)].begin) found = static_cast<int>(i);
        }
    };
    search();
    if (found < 0 && entries && !stored.empty()) {
        // A row cut from a longer block (the part past a full row) belongs with that block:
        // it takes what was set for the registers of the blocks it holds.
        IdbRowSpan blocks = span;
        for (const IdbEntry& e : *entries) {
            if (!SameNode(e.station, row[kIdbColNode])) continue;
            const IdbRowSpan entry = IdbRowSpanOf(e.address, platform::Atoi(e.words), port);
            if (entry.reg != span.reg || !(entry.begin < span.end && span.begin < entry.end)) continue;
            blocks.begin = std::min(blocks.begin, entry.begin);
            blocks.end = std::max(blocks.end, entry.end);
        }
        if (blocks.begin != span.begin || blocks.end != span.end) {
            span = blocks;
            search();
        }
    }
    bool differ = false;
    for (size_t i : covered) differ = differ || !SameChoices(port, i, size_t(found));
    if (differ) {
        std::string starts;
        for (size_t i : covered) starts += (starts.empty() ? "" : ", ") + platform::Trim(stored[i].cells[kIdbColStart]);
        Note(platform::Format("COM%d node %d: the rows %s are now one row from %s. Their settings differed; the row "
                              "keeps those of %s, the lowest address. Check its Data Type, Skip on Comm.Fail and "
                              "Fail Value.",
                              port, platform::Atoi(row[kIdbColNode]), starts.c_str(),
                              platform::Trim(row[kIdbColStart]).c_str(),
                              platform::Trim(stored[size_t(found)].cells[kIdbColStart]).c_str()));
    }
    return found;
}

// Why the product's PGNLength.inf gives no lengths ("" when it can): the system's reason
// it cannot be read, or what it lacks.
std::string PgnLengthFileProblem() {
    std::string bytes, reason;
    if (!platform::ReadFileSafely(deffiles::PgnLengthInf(g_szProductName), platform::kProfileFileCap, bytes, reason))
        return reason;
    if (platform::ToUpper(bytes).find("[PGN INFO]") == std::string::npos) return "it holds no [PGN Info] section";
    return std::string();
}

int SwitchOf(int port) { return port == 1 ? g_IdbSwitches.m_bIdbCom1 : g_IdbSwitches.m_bIdbCom2; }

// The rows of a port's internal database, at most as many as its image holds.
std::vector<IdbPaneRow> PaneRows(int port) {
    std::vector<IdbPaneRow> rows = g_IdbPaneRows[port - 1];
    if (rows.size() > kMaxIdbRows) rows.resize(kMaxIdbRows);
    return rows;
}

// Keeps each row's data type, skip flag and fail value (COM2 also column 5 and the
// address) at the row's index of the block tables, with the row's node and address.
void StoreChoices(int port, const std::vector<IdbPaneRow>& rows, const std::vector<IdbRowSettings>& settings) {
    CBlockTableData& t = g_BlockTables;
    std::vector<CBlockTableData::StoredRow>& stored = t.m_arrStoredRows[port - 1];
    stored.clear();
    // Parameter groups are no registers: they are known by their node and PGN.
    const bool groups = port == 2 && Com2ShowsParameterGroups();
    const size_t n = std::min({rows.size(), settings.size(), static_cast<size_t>(CBlockTableData::kRows)});
    for (size_t r = 0; r < n; ++r) {
        const IdbRowSettings& s = settings[r];
        if (port == 1) {
            t.m_anCom1DataType[r] = s.dataType;
            t.m_anCom1SkipOnFail[r] = s.skip;
            t.m_anCom1FailValue[r] = s.failValue;
        } else {
            t.m_anCom2DataType[r] = s.dataType;
            t.m_anCom2Column5[r] = s.column5;
            t.m_anCom2SkipOnFail[r] = s.skip;
            t.m_anCom2FailValue[r] = s.failValue;
            if (t.m_arrCom2RowText.size() <= r) t.m_arrCom2RowText.resize(r + 1);
            t.m_arrCom2RowText[r] = s.start;
        }
        CBlockTableData::StoredRow row{rows[r]};
        // A row made for one entry (a parameter group) keeps the key of the entry's block.
        if (port == 2 && g_bCom2IsCAN == 1 && rows.size() == g_entries.com2.size() &&
            SameNode(rows[r][kIdbColNode], g_entries.com2[r].station) &&
            SameStart(rows[r][kIdbColStart], g_entries.com2[r].address))
            row.block = g_entries.com2[r].block;
        if (!groups) {
            const IdbRowSpan span = IdbRowSpanOf(rows[r][kIdbColStart], platform::Atoi(rows[r][kIdbColWords]), port);
            row.reg = span.reg;
            row.begin = span.begin;
            row.end = span.end;
        }
        stored.push_back(row);
    }
}

// What the rows hold now becomes the choices the next derivation keeps.
void CaptureChoices() {
    for (int port = 1; port <= 2; ++port) {
        const std::vector<IdbPaneRow> rows = PaneRows(port);
        std::vector<IdbRowSettings> settings;
        EncodeIdbImage(rows, port, &settings);
        StoreChoices(port, rows, settings);
    }
}

std::string ImagePath(int port, bool working) {
    if (working) return WorkingIdbPath(g_szProductName, port);
    return ProjectIdbPath(g_strPrjFileLastIo, port);
}

bool Plc2Is118() { return g_PlcRegisterTables.g_strPLC2Id == "118"; }

// Each station of the port's default registers keeps the word count `before` held for it;
// a station new to the list counts 1 word, as do the entries past the stations.
void KeepStationWords(int port, const CDefCommRegTables& before) {
    const StringArray& stationsBefore = port == 1 ? before.g_arrAttachRegStation1 : before.g_arrAttachRegStation2;
    const StringArray& wordsBefore = port == 1 ? before.g_arrAttachRegWords1 : before.g_arrAttachRegWords2;
    CDefCommRegTables& d = g_DefCommRegs;
    const StringArray& stations = port == 1 ? d.g_arrAttachRegStation1 : d.g_arrAttachRegStation2;
    StringArray& words = port == 1 ? d.g_arrAttachRegWords1 : d.g_arrAttachRegWords2;
    StringArray kept(std::max(wordsBefore.size(), stations.size()), "1");
    for (size_t i = 0; i < stations.size(); ++i) {
        for (size_t j = 0; j < stationsBefore.size() && j < wordsBefore.size(); ++j)
            if (SameNode(stationsBefore[j], stations[i])) kept[i] = wordsBefore[j];
    }
    // A words list that was never filled stays so: the writer gives every row 1 word.
    if (!wordsBefore.empty()) words = kept;
}

// The rows of one port derived from its entries, with the default registers (and for
// COM2 the node addresses) they bring.
void DerivePort(int port) {
    const std::vector<IdbEntry>& entries = port == 1 ? g_entries.com1 : g_entries.com2;
    std::vector<IdbPaneRow>& out = g_IdbPaneRows[port - 1];
    out.clear();
    g_rowSources[port - 1].clear();
    if (port == 2 && g_bCom2IsCAN == 1) {
        // One row per parameter group, in block order.
        // Rows of one node and address take the settings stored for them in their order.
        const size_t n = std::min(entries.size(), kMaxIdbRows);
        const std::vector<int> stored = StoredRowsOfEntries(entries);
        for (size_t i = 0; i < n; ++i) {
            IdbPaneRow row{};
            row[kIdbColNode] = entries[i].station;
            row[kIdbColStart] = entries[i].address;
            if (Com2ShowsParameterGroups()) {
                FillCanRow(row, stored[i]);
            } else {
                FillNormalRowFrom(port, row, stored[i]);
                row[kIdbColWords] = "0";
            }
            out.push_back(row);
        }
        g_rowSources[port - 1].assign(stored.begin(), stored.begin() + long(n));
        return;
    }
    std::vector<IdbRow> rows = DeriveIdbRows(entries, port, IdbRowLimit(port));
    if (rows.size() > kMaxIdbRows) {
        ui::MessageBox(platform::Format("The blocks give COM%d %zu internal-database rows, but the unit holds at "
                                        "most 255. Only the first 255 rows are kept.",
                                        port, rows.size()),
                       "Internal Database", ui::MB_OK | ui::MB_ICONWARNING);
        rows.resize(kMaxIdbRows);
    }
    // The default registers keep one row per rising station, at most 150.
    size_t stations = 0;
    int last = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int station = NodeNumber(rows[i].station);
        if (i == 0 || station > last) {
            ++stations;
            last = station;
        }
    }
    if (stations > kMaxStations)
        ui::MessageBox(platform::Format("The internal database of COM%d reaches %zu stations, but the default "
                                        "communication registers hold at most 150. Only the first 150 are kept.",
                                        port, stations),
                       "Internal Database", ui::MB_OK | ui::MB_ICONWARNING);
    // The default registers and the nodes are listed anew below: what was set for each
    // station (its word count) and each node (its IP address and port) stays with it.
    const CDefCommRegTables registersBefore = g_DefCommRegs;
    const CEthNodeTable nodesBefore = g_EthNodeTable;
    for (const IdbRow& derived : rows) {
        IdbPaneRow row{};
        row[kIdbColNode] = derived.station;
        row[kIdbColStart] = derived.start;
        row[kIdbColWords] = platform::Format("%d", derived.count);
        const int stored = StoredRowCovered(port, row, derived.count, 0, &entries);
        FillNormalRowFrom(port, row, stored);
        if (stored < 0) TakeRowAside(port, row);
        g_rowSources[port - 1].push_back(stored);
        if (port == 2 && Plc2Is118()) row[kIdbColWords] = "0";
        out.push_back(row);
        AddDefCommRegisterForRow(port, derived, int(out.size()));
    }
    if (rows.empty()) {
        if (SwitchOf(port) != 1) return;
        // No block names a station or node of this port any more: none is kept.
        CDefCommRegTables& d = g_DefCommRegs;
        (port == 1 ? d.g_arrAttachRegStation1 : d.g_arrAttachRegStation2).clear();
        (port == 1 ? d.g_arrAttachRegAddr1 : d.g_arrAttachRegAddr2).clear();
        (port == 1 ? d.g_arrAttachRegCode1 : d.g_arrAttachRegCode2).clear();
        if (port == 2) g_EthNodeTable.g_arrNodeAddress.clear();
    }
    KeepStationWords(port, registersBefore);
    if (port == 2) KeepNodeSettings(g_EthNodeTable, nodesBefore);
}

}  // namespace

void FillNormalIdbRow(int port, IdbPaneRow& row, int occurrence, bool byKey, const std::vector<IdbEntry>* entries) {
    // The user's choices follow the registers they were set for (whatever the rows held
    // last was stored before a derivation, the first one too).
    FillNormalRowFrom(port, row,
                      byKey ? StoredRowByKey(port, row[kIdbColNode], row[kIdbColStart], 0, occurrence)
                            : StoredRowCovered(port, row, platform::Atoi(row[kIdbColWords]), occurrence, entries));
}

namespace {
void FillNormalRowFrom(int port, IdbPaneRow& row, int stored) {
    const CBlockTableData& tables = g_BlockTables;
    const std::string& address = row[kIdbColStart];
    const int kind = g_PlcRegisterTables.IsCoilAddress(address, port);
    const int* dataTypes = port == 1 ? tables.m_anCom1DataType : tables.m_anCom2DataType;
    const int* skips = port == 1 ? tables.m_anCom1SkipOnFail : tables.m_anCom2SkipOnFail;
    const int* fails = port == 1 ? tables.m_anCom1FailValue : tables.m_anCom2FailValue;

    std::string dataType = "Word";
    if (kind == 1) {
        dataType = "DiscritBit";
    } else if (stored >= 0) {
        int code = dataTypes[stored];
        if (code == 1) code = 3;  // a bit type does not fit a register
        dataType = code == 0 ? "Word" : DataTypeCodeToText(code);
        if (dataType.empty()) dataType = "Word";
    }
    row[kIdbColDataType] = dataType;
    row[kIdbColScaling] = "1";
    row[kIdbColSkipCycles] = "0";
    if (stored >= 0) {
        row[kIdbColSkipOnFail] = skips[stored] == 1 ? "Yes" : "No";
        row[kIdbColFailValue] = platform::Format("%d", fails[stored]);
    } else {
        row[kIdbColSkipOnFail] = "No";
        row[kIdbColFailValue] = "65535";
    }
}
}  // namespace

int LookupPgnLength(const std::string& pgn, bool& variable, bool* known) {
    const size_t n = pgn.size();
    const size_t head = n > 9 ? 6 : 5;
    const std::string key = "0x" + (n > head ? pgn.substr(head) : std::string());
    const std::string value = platform::GetPrivateProfileString(
        "PGN Info", key, deffiles::kCorruptFile, 80, deffiles::PgnLengthInf(g_szProductName));
    const size_t comma = value.find(',');
    const std::string length = comma == std::string::npos ? std::string() : platform::Trim(value.substr(0, comma));
    variable = length == "variable";
    if (known)
        *known = variable || (!length.empty() && std::all_of(length.begin(), length.end(),
                                                              [](char c) { return c >= '0' && c <= '9'; }));
    return platform::Atoi(length);
}

void FillCanIdbRow(IdbPaneRow& row, int occurrence) {
    FillCanRow(row, StoredRowByKey(2, row[kIdbColNode], row[kIdbColStart], 0, occurrence));
}

namespace {
void FillCanRow(IdbPaneRow& row, int stored) {
    const std::string pgn = row[kIdbColStart];
    const IdbPaneRow* had = stored >= 0 ? &g_BlockTables.m_arrStoredRows[1][size_t(stored)].cells : nullptr;
    bool variable = false;
    bool known = false;
    const int length = LookupPgnLength(pgn, variable, &known);
    std::string problem = known ? std::string() : PgnLengthFileProblem();
    if (known) {
        // A group the file gives twice, two ways: no one knows which is meant.
        const size_t n = pgn.size();
        const std::vector<std::string> entries = deffiles::KeyValues(
            deffiles::PgnLengthInf(g_szProductName), "PGN Info",
            "0x" + (n > (n > 9 ? 6u : 5u) ? pgn.substr(n > 9 ? 6 : 5) : std::string()));
        if (entries.size() > 1 && std::any_of(entries.begin(), entries.end(), [&](const std::string& e) { return e != entries[0]; })) {
            known = variable = false;
            problem = "it gives the group " + platform::Trim(pgn) + " " + std::to_string(entries.size()) + " times (\"" +
                      entries[0] + "\", \"" + entries[1] + "\")";
        }
    }
    // A length a row held is one only when it is not 0: a group saved while nobody knew its
    // length was written with 0, which no unit takes for a group of fixed length.
    // The group's entry as the file gives it ("" when it lists no such group).
    const size_t n = pgn.size();
    const std::string key = "0x" + (n > (n > 9 ? 6u : 5u) ? pgn.substr(n > 9 ? 6 : 5) : std::string());
    const std::string value =
        problem.empty() ? platform::GetPrivateProfileString("PGN Info", key, "", 80, deffiles::PgnLengthInf(g_szProductName))
                        : std::string();
    const bool lengthless = !value.empty() && value.find(',') == std::string::npos;
    const bool heldLength = had && IsKnownPgnLength((*had)[kIdbColScaling]) && platform::Atoi((*had)[kIdbColScaling]) > 0;
    if (variable) {
        // The length the user gave; a length nobody gave yet is sent as 0, and shown so.
        row[kIdbColScaling] = stored >= 0 ? platform::Format("%d", g_BlockTables.m_anCom2Column5[stored]) : "0";
    } else if (known) {
        row[kIdbColScaling] = platform::Format("%d", length);
    } else if (!problem.empty() && heldLength) {
        // The file cannot be read: the row keeps what it held, never a 0 in its place.
        row[kIdbColScaling] = (*had)[kIdbColScaling];
    } else if (problem.empty() && (platform::Trim(pgn).empty() || lengthless)) {
        // A block without a group names no entry, and an entry without a comma gives no
        // length: 0, the whole value its priority.
        row[kIdbColScaling] = "0";
    } else {
        // The file cannot be read and the row held no length, or the file does not give
        // one for the group: left empty, named, and sent to no unit until it is known.
        row[kIdbColScaling].clear();
    }
    const bool unknown = !IsKnownPgnLength(row[kIdbColScaling]);
    if (!problem.empty()) {
        Note("The parameter group lengths cannot be read from \"" +
             platform::ResolvePath(deffiles::PgnLengthInf(g_szProductName)) + "\": " + problem + ".");
        Note(platform::Format(unknown ? "COM2 node %d, PGN %s: its PGN Length and Priority are not known, and the "
                                        "project is sent to no unit until they are."
                                      : "COM2 node %d, PGN %s keeps the PGN Length and Priority it held.",
                              platform::Atoi(row[kIdbColNode]), platform::Trim(pgn).c_str()));
    } else if (unknown) {
        Note(platform::Format("COM2 node %d, PGN %s: \"%s\" [PGN Info] ", platform::Atoi(row[kIdbColNode]),
                              platform::Trim(pgn).c_str(),
                              platform::ResolvePath(deffiles::PgnLengthInf(g_szProductName)).c_str()) +
             (value.empty() ? "gives no \"" + key + "\""
                            : "\"" + key + "\" is \"" + value + "\", not a length (a number or \"variable\") and a priority") +
             ": its PGN Length and Priority are not known, and the project is sent to no unit until they are.");
    }
    row[kIdbColDataType] = CPlcRegisterTables::PgnDirectionText(pgn);
    row[kIdbColWords] = "0";
    row[kIdbColSkipCycles] = (known || lengthless) && problem.empty() ? CPlcRegisterTables::ReadPgnLength(pgn)
                             : !unknown && had        ? (*had)[kIdbColSkipCycles]
                                                      : "";
    row[kIdbColSkipOnFail] = "0";
    row[kIdbColFailValue] = "0";
}
}  // namespace

bool IsKnownPgnLength(const std::string& text) {
    return !text.empty() && text.size() <= 5 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool Com2ShowsParameterGroups() { return g_bCom2IsCAN == 1 && !Plc2Is118(); }

void DecideCom2Layout() {
    // The selected product's entry decides whether its COM2 side can be a CAN bus.
    const int count = deffiles::ReadProductCount();
    for (int i = 1; i <= count; ++i) {
        if (deffiles::ReadProductName(i) != g_szProductName) continue;
        g_bCom2IsCAN = platform::Atoi(deffiles::ReadProductValue("DeviceID", i)) == kCanDeviceId ? 1 : 0;
        break;
    }
    CPlcRegisterTables& t = g_PlcRegisterTables;
    if (g_bCom2IsCAN == 0) t.g_strPlc2DriverId = t.g_strPLC2Id;
    if (g_bCom2IsCAN == 2) g_bCom2IsCAN = 1;
    // A CAN product uses the layout only with one of its CAN drivers on COM2.
    if (g_bCom2IsCAN == 1 && !t.g_strPlc2DriverId.empty()) {
        for (const std::string& id : g_arrCanDrivers) {
            if (id == t.g_strPlc2DriverId) {
                g_bCom2IsCAN = 1;
                break;
            }
            g_bCom2IsCAN = 0;
        }
    }
}

void FillBlockTables(const BlockRows& rows) {
    // The rows of the open project bring their blocks' keys.
    const bool projectRows = rows.size() == g_BlockListRows.size() && rows == g_BlockListRows;
    g_entries = CollectIdbEntries(rows, g_IdbSwitches.m_bIdbCom1 == 1, g_IdbSwitches.m_bIdbCom2 == 1,
                                  projectRows ? &BlockListKeys() : nullptr);
    CBlockTableData& t = g_BlockTables;
    t.ClearTables();
    for (const BlockRow& row : rows) {
        t.m_arrBlockNo.push_back(row[kColBlockNo]);
        t.m_arrWordCount.push_back(row[kColWords]);
    }
    for (const IdbEntry& e : g_entries.com1) {
        t.m_arrCom1Address.push_back(e.address);
        t.m_arrCom1Station.push_back(e.station);
    }
    for (const IdbEntry& e : g_entries.com2) {
        t.m_arrCom2Address.push_back(e.address);
        t.m_arrCom2Station.push_back(e.station);
    }
}

const IdbEntries& CurrentIdbEntries() { return g_entries; }

void ClearIdbEntries() {
    g_entries = IdbEntries();
    g_BlockTables.ClearTables();
}

void FillIdbViews() {
    // Every port is derived afresh: a port without entries (or without an internal
    // database) has no rows rather than those of an earlier derivation.
    g_derivationNotes.clear();
    for (int port = 1; port <= 2; ++port) DerivePort(port);
    if (g_entries.com1.empty() && g_entries.com2.empty()) ClearIdbEntries();
    IdbRowsChanged(0);
    std::vector<std::string> notes;
    notes.swap(g_derivationNotes);
    if (notes.empty()) return;
    std::string text;
    for (const std::string& note : notes) text += (text.empty() ? "" : "\n\n") + note;
    ui::MessageBox(text, "Internal Database", ui::MB_OK | ui::MB_ICONWARNING);
}

void WriteIdbImages(std::array<std::string, 2>* written) {
    g_bIdb1Edited = 0;
    g_bIdb2Edited = 0;
    // An untitled project has no files of its own yet: its rows go to the working pair.
    const bool working = g_bProjectModified == 1 || g_strPrjFileLastIo.empty();
    for (int port = 1; port <= 2; ++port) {
        std::string bytes;
        if (SwitchOf(port) == 1) {
            const std::vector<IdbPaneRow> rows = PaneRows(port);
            std::vector<IdbRowSettings> settings;
            bytes = EncodeIdbImage(rows, port, &settings);
            StoreChoices(port, rows, settings);
        }
        if (written) (*written)[port - 1] = bytes;
        const std::string path = ImagePath(port, working);
        // The working pair's folder is the program's own: made when it is missing.
        if (working && !g_szProductName.empty()) platform::MakeDirectories(platform::ResolvePath(deffiles::ProjectsFolder(g_szProductName)));
        if (!platform::WriteFileBytes(path, bytes))
            ui::MessageBox("Unable to create intermediate file.");
    }
}

void CaptureIdbChoices() { CaptureChoices(); }

void ClearIdbRowsAside() {
    g_rowsAside[0].clear();
    g_rowsAside[1].clear();
}

size_t SetIdbRowsAside(int port, const std::vector<int>& taken) {
    std::vector<RowAside>& aside = g_rowsAside[port - 1];
    aside.clear();
    g_rowsAsideProject = g_strPrjFileLastIo;
    if (port == 2 && Com2ShowsParameterGroups()) return 0;
    const CBlockTableData& t = g_BlockTables;
    const std::vector<CBlockTableData::StoredRow>& stored = t.m_arrStoredRows[port - 1];
    for (size_t i = 0; i < stored.size() && i < size_t(CBlockTableData::kRows); ++i) {
        if (std::find(taken.begin(), taken.end(), int(i)) != taken.end()) continue;
        IdbRowSettings s;
        s.dataType = (port == 1 ? t.m_anCom1DataType : t.m_anCom2DataType)[i];
        s.skip = (port == 1 ? t.m_anCom1SkipOnFail : t.m_anCom2SkipOnFail)[i];
        s.failValue = (port == 1 ? t.m_anCom1FailValue : t.m_anCom2FailValue)[i];
        aside.push_back({stored[i], s});
    }
    return aside.size();
}

const std::vector<int>& StoredRowsTaken(int port) { return g_rowSources[port == 1 ? 0 : 1]; }

void BuildIdbImage(const BlockRows& rows, std::array<std::string, 2>* written) {
    IdbRowsChanging();
    CaptureChoices();
    FillBlockTables(rows);
    FillIdbViews();
    WriteIdbImages(written);
}

void AttachIdbRowsToBlocks(const BlockRows& rows) {
    RenewBlockKeys();
    FillBlockTables(rows);
    CaptureChoices();
}

int LoadIdbImages(IdbFilesRead* read) {
    int result = 0;
    const CPlcRegisterTables& t = g_PlcRegisterTables;
    for (int port = 1; port <= 2; ++port) {
        std::string path;
        if (g_bIdbModified == 1) {
            const std::string& uploaded = port == 1 ? g_szUploadIdbFile1 : g_szUploadIdbFile2;
            path = uploaded.empty() ? ImagePath(port, true) : uploaded;
        } else {
            path = ImagePath(port, false);
        }
        std::string bytes, reason;
        // The project's own files: a row's unknown data type is named by the open, which
        // holds that row alone.
        const bool typesToo = !read || g_bIdbModified == 1;
        if (!platform::ReadFileSafely(path, platform::kProjectFileCap, bytes, reason) ||
            !CheckIdbImage(bytes, reason, typesToo)) {
            // The port keeps its switch from the PLC file and its rows: a missing or damaged
            // file must not take the internal database away, nor give it rows, at the next save.
            ui::MessageBox("Unable to Open intermediate file.\n\"" + platform::ResolvePath(path) + "\": " + reason + ".");
            result = -1;
            continue;
        }
        if (read) {
            read->bytes[port - 1] = bytes;
            read->whole[port - 1] = true;
        }
        int& on = port == 1 ? g_IdbSwitches.m_bIdbCom1 : g_IdbSwitches.m_bIdbCom2;
        on = bytes.empty() ? 0 : 1;
        std::vector<IdbPaneRow> rows;
        if (on) {
            rows = DecodeIdbImage(bytes, port, g_bCom2IsCAN == 1, t.g_strPLC2Id);
            if (rows.size() > kMaxIdbRows) rows.resize(kMaxIdbRows);  // what the tables hold
            if (!typesToo && !(port == 2 && g_bCom2IsCAN == 1))
                for (IdbPaneRow& row : rows)
                    if (row[kIdbColDataType].empty()) row[kIdbColDataType] = "Word";
        }
        g_IdbPaneRows[port - 1] = rows;
        std::vector<IdbRowSettings> settings;
        EncodeIdbImage(rows, port, &settings);
        StoreChoices(port, rows, settings);
    }
    // The tables now hold the choices of the rows loaded: a derivation keeps them.
    g_bIdbViewsFilled = 1;
    IdbRowsChanged(0);
    return result;
}

void UpdateIdbAfterSave(const BlockRows& rows, const IdbSaveState& state) {
    if (g_bIdbModified == 1) {
        g_bIdbModified = 0;
        // Rows taken from a unit are kept as they are until the blocks (or the control word)
        // change: then they are derived like any project's, each keeping its settings.
        if (!state.blockListEdited && !state.ctrlWordConfirmed) {
            WriteIdbImages();
            return;
        }
        BuildIdbImage(rows);
        g_bIdbViewsFilled = 1;
        return;
    }
    bool derived = false;
    const bool handEdited = g_bIdb1Edited == 1 || g_bIdb2Edited == 1;
    if (state.saveAs && g_bIdbViewsFilled == 1) {
        // Save As keeps the rows the engineer has; only a changed block list or a confirmed
        // control word derives them again.
        if (state.blockListEdited || (state.ctrlWordConfirmed && !handEdited)) BuildIdbImage(rows);
        else WriteIdbImages();
        return;
    }
    if (state.firstSave) {
        BuildIdbImage(rows);
        g_bIdbViewsFilled = 1;
        derived = true;
    } else if (state.blockListEdited) {
        g_bIdbViewsFilled = 1;
        BuildIdbImage(rows);
        derived = true;
    } else if (handEdited || g_bIdbViewsFilled == 1) {
        // The project's files hold what the panes show, whatever wrote the rows last: a
        // pane's edit, or a download that derived them into the working pair.
        WriteIdbImages();
    }
    if (state.ctrlWordConfirmed && !derived) BuildIdbImage(rows);
}

void ClearStoredIdbRows() {
    g_BlockTables.m_arrStoredRows[0].clear();
    g_BlockTables.m_arrStoredRows[1].clear();
}
