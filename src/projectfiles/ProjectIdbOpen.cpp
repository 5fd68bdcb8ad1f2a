#include "projectfiles/ProjectIdbOpen.h"

#include "compiler/IdbImage.h"
#include "model/BlockTableData.h"
#include "model/ExtendedTables.h"
#include "model/IdbText.h"
#include "model/RunTimeState.h"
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

// The image file as it lies beside the project, when it is whole.
bool ReadStored(int port, std::string& bytes) {
    std::string reason;
    const std::string path = platform::ResolvePath(ProjectIdbPath(g_strPrjFileLastIo, port));
    return platform::ReadFileSafely(path, platform::kProjectFileCap, bytes, reason) && CheckIdbImage(bytes, reason);
}

}  // namespace

int LoadProjectIdbImages(const BlockRows& blocks) {
    const int result = LoadIdbImages();
    if (g_bIdbModified == 1) return result;  // rows a unit gave are kept as they are

    // What the blocks derive, with the settings the files hold; the lists the derivation
    // also rebuilds (default registers, nodes, the working lists) stay as the file has them.
    const std::vector<IdbPaneRow> loaded[2] = {g_IdbPaneRows[0], g_IdbPaneRows[1]};
    const CDefCommRegTables registers = g_DefCommRegs;
    const CEthNodeTable nodes = g_EthNodeTable;
    const CBlockTableData tables = g_BlockTables;
    const IdbEntries entries = g_IdbEntries;
    FillBlockTables(blocks);
    FillIdbViews();
    const std::vector<IdbPaneRow> derived[2] = {g_IdbPaneRows[0], g_IdbPaneRows[1]};
    g_DefCommRegs = registers;
    g_EthNodeTable = nodes;
    g_BlockTables = tables;
    g_IdbEntries = entries;

    std::string named;
    bool replaced = false;
    for (int port = 1; port <= 2; ++port) {
        std::vector<IdbPaneRow>& rows = g_IdbPaneRows[port - 1];
        const std::vector<IdbPaneRow>& from = derived[port - 1];
        std::string stored;
        if (!ReadStored(port, stored)) {
            // Unreadable (its message came with the load): the rows are those the blocks derive.
            rows = from;
            replaced = true;
            if (port == 1) g_bIdb1Edited = 1;
            else g_bIdb2Edited = 1;
            continue;
        }
        const size_t held = stored.empty() ? 0 : (stored.size() - 1) / kIdbRowSize;
        std::vector<std::string> lines;
        std::vector<IdbPaneRow> used = loaded[port - 1];
        if (held != from.size() || held != used.size()) {
            lines.push_back(platform::Format("it holds %zu row%s where the blocks derive %zu", held,
                                             held == 1 ? "" : "s", from.size()));
            used = from;
        } else {
            for (size_t r = 0; r < held; ++r) {
                const std::string bytes = stored.substr(r * kIdbRowSize, kIdbRowSize);
                const IdbPaneRow row = WithStoredSettings(from[r], bytes, port);
                const std::string rowBytes = RowBytes(row, port);
                if (rowBytes == bytes) continue;
                lines.push_back(platform::Format("row %zu: ", r + 1) + Differences(bytes, rowBytes, port));
                used[r] = row;
            }
        }
        if (lines.empty()) {
            rows = loaded[port - 1];
            continue;
        }
        rows = used;
        replaced = true;
        if (port == 1) g_bIdb1Edited = 1;
        else g_bIdb2Edited = 1;
        named += "\n\"" + platform::ResolvePath(ProjectIdbPath(g_strPrjFileLastIo, port)) +
                 "\" does not hold what the blocks derive:";
        for (size_t i = 0; i < lines.size() && i < kRowsNamed; ++i) named += "\n" + lines[i] + ".";
        if (lines.size() > kRowsNamed) named += platform::Format("\n... and %zu more rows.", lines.size() - kRowsNamed);
    }
    if (replaced) CaptureIdbChoices();  // the next derivation keeps what is now shown
    IdbRowsChanged(0);
    if (!named.empty())
        ui::MessageBox("The internal database of this project does not match its blocks." + named +
                           "\nThe rows the blocks derive are shown and sent, with the settings the file holds "
                           "for them; the next save writes them.",
                       "Internal Database", ui::MB_OK | ui::MB_ICONEXCLAMATION);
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
        if (!IsKnownPgnLength(row[kIdbColScaling]))
            named += (named.empty() ? "" : ", ") + platform::Format("COM2 node %d, PGN %s", platform::Atoi(row[kIdbColNode]),
                                                                   platform::Trim(row[kIdbColStart]).c_str());
    return named;
}
