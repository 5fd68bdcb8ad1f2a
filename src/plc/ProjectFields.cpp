/*
 * Describes, as tables of ProjectField, the byte layout of the fixed 300-byte head of three kinds
 * of project file and of the rows that follow it, and holds loaded settings to what their dialogs
 * can show. The open looks fields up by byte with FieldAt to name what it reports. The Hold
 * functions read and rewrite the shared g_ProjectSettings in place. They read the port lists from
 * the PLC definition files that g_PlcRegisterTables names, so the settings record and those file
 * names must already be loaded. Each Hold function returns one message per value it changes.
 */
#include "plc/ProjectFields.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "model/BlockRows.h"
#include "model/ProjectFileFormat.h"
#include "model/ProjectSettings.h"
#include "model/RunTimeState.h"
#include "platform/Profile.h"
#include "platform/Text.h"
#include "plc/DefinitionFiles.h"
#include "plc/PlcRegisterTables.h"

namespace {

using D = FieldDomain;
constexpr const char* kCw = "Control Word Setting";
constexpr const char* kEb = "Error Indication Bit Setting";
constexpr const char* kAdv = "PLC Advance Setting";

// Bytes 100-118 of the two-port products and 119-160 of the newer file.
#define QVX_PORT_FIELDS(port, at, screen)                                                    \
    {"baud rate", at, 1, D::PortList, port, kListBaud, 0, screen},                          \
        {"data bits", at + 1, 1, D::PortList, port, kListDataBits, 0, screen},              \
        {"stop bits", at + 2, 1, D::PortList, port, kListStopBits, 0, screen},              \
        {"parity", at + 3, 1, D::PortList, port, kListParity, 0, screen}

// Bytes 0-99 are the same in every kind: 13 tag bytes, 9 version bytes from byte 13, then 78 fill
// bytes ending at byte 99.
#define QVX_HEAD_FIELDS                                                                      \
    {"file tag", 0, 13, D::Tag, 0, 0, 0, ""}, {"version", 13, 9, D::Version, 0, 0, 0, ""},   \
        {"fill after the version", 22, 78, D::Fill, 0, 0, 0, ""}

// Bytes 100-118 of the two-port files hold the two PLC identity pairs and the four settings of
// each port (104-107 for COM1, 108-111 for COM2). They also hold the four switches (112-115) and
// PLC1's three advance values, stored in the order third, first, second.
#define QVX_TWO_PORT_RECORD                                                                  \
    {"PLC number", 100, 1, D::PlcIdentity, 1, 0, 0, ""}, {"PLC model", 101, 1, D::PlcIdentity, 1, 0, 0, ""}, \
        {"PLC number", 102, 1, D::PlcIdentity, 2, 0, 0, ""}, {"PLC model", 103, 1, D::PlcIdentity, 2, 0, 0, ""}, \
        QVX_PORT_FIELDS(1, 104, "PLC1 Setting"), QVX_PORT_FIELDS(2, 108, "PLC2 Setting"),   \
        {"control word switch", 112, 1, D::Switch, 0, 0, 1, kCw},                           \
        {"control word side", 113, 1, D::Switch, 0, 0, 1, kCw},                             \
        {"error bit switch", 114, 1, D::Switch, 1, 0, 1, kEb},                              \
        {"error bit switch", 115, 1, D::Switch, 2, 0, 1, kEb},                              \
        {"third advance value", 116, 1, D::Advance, 1, 0, 0, kAdv},                         \
        {"first advance value", 117, 1, D::Advance, 1, 0, 0, kAdv},                         \
        {"second advance value", 118, 1, D::Advance, 1, 0, 0, kAdv}

// Bytes 119-155 hold three 10-byte address texts (at 119, 129 and 139), PLC2's advance values in
// the same third, first, second order (149-151) and the 4-byte product record.
#define QVX_ADDRESS_FIELDS                                                                   \
    {"control word address", 119, 10, D::AddressText, 0, 0, 0, kCw},                        \
        {"error bit address", 129, 10, D::AddressText, 1, 0, 0, kEb},                       \
        {"error bit address", 139, 10, D::AddressText, 2, 0, 0, kEb},                       \
        {"third advance value", 149, 1, D::Advance, 2, 0, 0, kAdv},                         \
        {"first advance value", 150, 1, D::Advance, 2, 0, 0, kAdv},                         \
        {"second advance value", 151, 1, D::Advance, 2, 0, 0, kAdv},                        \
        {"product record", 152, 4, D::Product, 0, 0, 0, ""}

// The newer file adds the station, word count, both error-bit numbers and the extended-setup flag
// at 156-160. Its 137 fill bytes from 161 end at 297, so the 2-byte block count sits at 298-299,
// as in the other kinds.
constexpr ProjectField kNewer[] = {
    QVX_HEAD_FIELDS,
    QVX_TWO_PORT_RECORD,
    QVX_ADDRESS_FIELDS,
    {"control word station", 156, 1, D::Range, 0, 1, 255, kCw},
    {"control word's word count", 157, 1, D::Range, 0, 1, 16, kCw},
    {"error bit number", 158, 1, D::ErrorBitNumber, 1, 0, 15, kEb},
    {"error bit number", 159, 1, D::ErrorBitNumber, 2, 0, 15, kEb},
    {"extended-setup flag", 160, 1, D::Flag, 0, 0, 1, ""},
    {"fill before the block count", 161, 137, D::Fill, 0, 0, 0, ""},
    {"block count", 298, 2, D::Count, 0, 0, 255, ""},
};

// Matches the newer table up to byte 155; its 142 fill bytes from 156 reach the same block count
// at 298.
constexpr ProjectField kOlder[] = {
    QVX_HEAD_FIELDS,
    QVX_TWO_PORT_RECORD,
    QVX_ADDRESS_FIELDS,
    {"fill before the block count", 156, 142, D::Fill, 0, 0, 0, ""},
    {"block count", 298, 2, D::Count, 0, 0, 255, ""},
};

// Both identity pairs are tagged port 1. Three ports' settings take bytes 104-115, so the
// time-outs take 116-118, where the two-port files hold PLC1's advance values.
constexpr ProjectField kThreePort[] = {
    QVX_HEAD_FIELDS,
    {"PLC number", 100, 1, D::PlcIdentity, 1, 0, 0, ""},
    {"PLC model", 101, 1, D::PlcIdentity, 1, 0, 0, ""},
    {"PLC number", 102, 1, D::PlcIdentity, 1, 0, 0, ""},
    {"PLC model", 103, 1, D::PlcIdentity, 1, 0, 0, ""},
    QVX_PORT_FIELDS(1, 104, "Communication Setting"),
    QVX_PORT_FIELDS(2, 108, "Communication Setting"),
    QVX_PORT_FIELDS(3, 112, "Communication Setting"),
    {"time-out", 116, 1, D::Range, 1, 1, 50, "Communication Setting"},
    {"time-out", 117, 1, D::Range, 2, 1, 50, "Communication Setting"},
    {"time-out", 118, 1, D::Range, 3, 1, 50, "Communication Setting"},
    // Kept as the file holds them and written again: no page of the sheet shows them, and the
    // unit gets neither (the product has no control word, error bits or second PLC).
    {"control word and error bit addresses", 119, 30, D::Fill, 0, 0, 0, ""},
    {"PLC2 advance values", 149, 3, D::Fill, 0, 0, 0, ""},
    {"product record", 152, 4, D::Product, 0, 0, 0, ""},
    {"fill before the block count", 156, 142, D::Fill, 0, 0, 0, ""},
    {"block count", 298, 2, D::Count, 0, 0, 255, ""},
};

#undef QVX_PORT_FIELDS
#undef QVX_HEAD_FIELDS
#undef QVX_TWO_PORT_RECORD
#undef QVX_ADDRESS_FIELDS

constexpr const char* kList = "block list";
// The cells are laid end to end with no gaps: each offset is the previous offset plus its width,
// so a newer row is 204 bytes (149 + 55).
constexpr ProjectField kNewerRow[] = {
    {"Block No.", 0, 2, D::BlockCell, 0, 0, 0, kList},
    {"# Words/Bits", 2, 5, D::BlockCell, 0, 0, 0, kList},
    {"Source PLC", 7, 33, D::BlockCell, 0, 0, 0, kList},
    {"Source ID", 40, 6, D::BlockCell, 0, 0, 0, kList},
    {"Source Address", 46, 21, D::BlockCell, 0, 0, 0, kList},
    {"Destination PLC", 67, 36, D::BlockCell, 0, 0, 0, kList},
    {"Destination ID", 103, 9, D::BlockCell, 0, 0, 0, kList},
    {"Destination Address", 112, 24, D::BlockCell, 0, 0, 0, kList},
    {"Repeat Cycle", 136, 10, D::BlockCell, 0, 0, 0, kList},
    {"Control Bit", 146, 3, D::BlockCell, 0, 0, 0, kList},
    {"Comment", 149, 55, D::BlockCell, 0, 0, 0, kList},
};

constexpr const char* kPane = "internal database pane";
// One row is 19 bytes (17 + 2). Derived parts are compared with what the blocks produce, and
// PaneSetting parts are judged against min to max.
constexpr ProjectField kIdbRow[] = {
    {"node", 0, 1, D::Derived, 0, 0, 255, kPane},
    {"address key", 1, 9, D::Derived, 0, 0, 0, kPane},
    {"data type", 10, 1, D::PaneSetting, 0, 0, 255, kPane},
    {"words", 11, 2, D::Derived, 0, 0, 65535, kPane},
    {"scaling", 13, 2, D::PaneSetting, 0, 0, 65535, kPane},
    {"skip cycles", 15, 1, D::PaneSetting, 0, 0, 255, kPane},
    {"Skip on Comm.Fail", 16, 1, D::PaneSetting, 0, 0, 1, kPane},
    {"Fail Value", 17, 2, D::PaneSetting, 0, 0, 65535, kPane},
};

// Row 0 holds the older layout outside slave mode and row 1 the layout in slave mode.
// OlderBlockRowFields fills them, so both rows stay zeroed until it is called.
ProjectField g_olderRow[2][prjfile::kOlderBlockColumns];

// Column names by position; unlike the newer row, there is no Control Bit column.
const char* const kOlderRowNames[prjfile::kOlderBlockColumns] = {
    "Block No.",           "# Words/Bits", "Source PLC", "Source ID", "Source Address", "Destination PLC",
    "Destination ID", "Destination Address", "Repeat Cycle", "Comment"};

}  // namespace

// These return spans over the constant tables, which stay valid for the whole run.
std::span<const ProjectField> NewerProjectFields() { return kNewer; }
std::span<const ProjectField> OlderProjectFields() { return kOlder; }
std::span<const ProjectField> ThreePortProjectFields() { return kThreePort; }
std::span<const ProjectField> NewerBlockRowFields() { return kNewerRow; }
std::span<const ProjectField> IdbRowFields() { return kIdbRow; }

// The older row's widths depend on slave mode, so its offsets are computed at each call rather
// than stored as constants.
std::span<const ProjectField> OlderBlockRowFields(bool slaveMode) {
    // Each mode has its own row, so a call for one mode does not overwrite a span returned for the
    // other.
    ProjectField* row = g_olderRow[slaveMode ? 1 : 0];
    size_t widths[prjfile::kOlderBlockColumns];
    prjfile::OlderColumnWidths(slaveMode, widths);
    // Offsets are the running sum of the widths: widths 2 and 5 put the second column at 2 and the
    // third at 7.
    size_t at = 0;
    for (size_t c = 0; c < prjfile::kOlderBlockColumns; ++c) {
        row[c] = {kOlderRowNames[c], at, widths[c], D::BlockCell, 0, 0, 0, kList};
        at += widths[c];
    }
    return {row, prjfile::kOlderBlockColumns};
}

// Scans linearly and returns the first field whose half-open range, offset to offset + width,
// holds the byte; a zero-width field never matches. In the newer table, byte 106 lands in COM1's
// stop bits (104 + 2).
const ProjectField* FieldAt(std::span<const ProjectField> fields, std::size_t offset) {
    for (const ProjectField& f : fields)
        if (offset >= f.offset && offset < f.offset + f.width) return &f;
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// The port-setting lists

namespace {

// Profile keys of the four lists, indexed by PortListKind, so kind must be 0 to 3.
const char* const kListKeys[4] = {"BaudRate", "DataBit", "StopBit", "Parity"};

// Reads a key of the definition file's Plc Info section, with an 80-character limit; a missing key
// yields deffiles::kCorruptPlcFile.
std::string PlcInfo(const std::string& file, const char* key) {
    return platform::GetPrivateProfileString("Plc Info", key, deffiles::kCorruptPlcFile, 80, file);
}

// Maps a parity letter to the value the settings store: 'N' gives 1, 'E' 2, 'O' 3, and anything
// else 0, which callers take as no entry.
int ParityValue(char letter) { return letter == 'N' ? 1 : letter == 'E' ? 2 : letter == 'O' ? 3 : 0; }

}  // namespace

// Entries keep the file's comma-separated order. Example: a baud list "9600,19200" gives the
// values 9600 and 19200, each shown with its own text.
std::vector<PortListEntry> PortListEntries(const std::string& file, int kind) {
    std::vector<PortListEntry> out;
    for (const std::string& entry : platform::Split(PlcInfo(file, kListKeys[kind]), ',')) {
        // Parity entries are judged by their first letter and shown with a fixed word, so "Even"
        // and "E" both give {"Even", 2}; entries with other letters are dropped.
        if (kind == kListParity) {
            const int value = ParityValue(entry.empty() ? '\0' : entry[0]);
            static const char* const kTexts[4] = {"", "None", "Even", "Odd"};
            if (value != 0) out.push_back({kTexts[value], value});
        } else {
            out.push_back({entry, platform::Atoi(entry)});
        }
    }
    return out;
}

// The Parameter record orders its fields baud, data bits, parity, stop bits, unlike the list keys.
// Example: "9600,8,N,1" gives 9600, 8, 1 for parity and 1 for stop bits.
int PortListDefault(const std::string& file, int kind) {
    const std::vector<std::string> f = platform::Split(PlcInfo(file, "Parameter"), ',');
    switch (kind) {
        case kListBaud: return platform::Atoi(platform::Field(f, 0));
        case kListDataBits: return platform::Atoi(platform::Field(f, 1));
        case kListStopBits: return platform::Atoi(platform::Field(f, 3));
        // Any other kind, kListParity included, reads parity from the last character of field 2,
        // whereas the lists use the first.
        default: {
            const std::string parity = platform::Field(f, 2);
            return ParityValue(parity.empty() ? '\0' : parity.back());
        }
    }
}

// The lists are disabled when the code is the side's own code (167 for side 1, 159 for side 2) or
// is 131, 132 or 141 on either side. The match is on exact strings.
bool PortListsEnabled(const std::string& plcCode, int side) {
    const char* own = side == 1 ? "167" : "159";
    return !(plcCode == own || plcCode == "131" || plcCode == "132" || plcCode == "141");
}

// For each port, each of its four stored settings is checked against its list. A listed value
// stays, and so does 0 behind disabled lists. Otherwise, enabled lists take the default if it is
// listed, else the first entry, while disabled lists take 0.
std::vector<std::string> HoldPortSettingsToShown(const unsigned char* settings, bool threePorts) {
    const CPlcRegisterTables& t = g_PlcRegisterTables;
    std::vector<std::string> out;
    static constexpr int kIndex[4] = {kPortBaud, kPortDataBits, kPortStopBits, kPortParity};
    const std::span<const ProjectField> fields = threePorts ? ThreePortProjectFields() : NewerProjectFields();
    for (int port = 0; port < (threePorts ? 3 : 2); ++port) {
        // On the three-port product every port reads the COM1 PLC's file and counts as enabled. On
        // two-port files, port 0 is side 1 and port 1 is side 2.
        const bool side1 = threePorts || port == 0;
        const std::string& file = side1 ? t.g_strPlc1Inf : t.g_strPlc2Inf;
        const bool enabled = threePorts || PortListsEnabled(side1 ? t.g_strPLC1Id : t.g_strPLC2Id, side1 ? 1 : 2);
        const std::string screen = threePorts ? "the Communication Setting" : side1 ? "PLC1 Setting" : "PLC2 Setting";
        // Points into the shared project settings, so the assignment to value below changes the
        // open project.
        int* stored = g_ProjectSettings.g_anPortSettings[port];
        for (int kind = 0; kind < 4; ++kind) {
            int& value = stored[kIndex[kind]];
            const std::vector<PortListEntry> entries = PortListEntries(file, kind);
            auto listed = [&](int v) {
                return std::any_of(entries.begin(), entries.end(), [v](const PortListEntry& e) { return e.value == v; });
            };
            if (listed(value) || (!enabled && value == 0)) continue;
            int held = 0;
            if (enabled) {
                held = PortListDefault(file, kind);
                // With an empty list neither test can pass, so held ends equal to value and the
                // next line skips the setting.
                if (!listed(held)) held = entries.empty() ? value : entries.front().value;
                if (held == value) continue;  // an empty list: nothing to show instead
            }
            // Settings lie four per port from byte 104: port 1's parity (kind 3) is at 104 + 4 + 3
            // = 111. Because settings points at byte 100, settings[11] is that raw byte.
            const size_t at = 104 + size_t(4 * port + kind);
            const ProjectField* f = FieldAt(fields, at);
            out.push_back("the " + std::string(f ? f->name : "port setting") + " of COM" + std::to_string(port + 1) +
                          " (byte " + std::to_string(at) + ": " + std::to_string(unsigned(settings[at - 100])) +
                          (enabled ? ", which " + screen + " does not list; held to " : ", behind lists " + screen +
                                                                                            " shows disabled; held to ") +
                          std::to_string(held) + ")");
            // The message quotes the raw byte from the record, while the setting takes the held
            // value.
            value = held;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------
// The control word and the error bits

namespace {

// 1 when the address is of a register of the port whose bit the dialog numbers (any but a
// coil); 0 a coil; -1 no register of the port.
int ErrorBitRegisterKind(const std::string& address, int port) {
    // FindRegisterByPrefix gives a row of the port's register table or a negative number. The kind
    // text at that row decides word or coil, and a row past the end of the kind list counts as no
    // register.
    const CPlcRegisterTables& t = g_PlcRegisterTables;
    const int r = t.FindRegisterByPrefix(address, port);
    const StringArray& kinds = port == 1 ? t.g_arrPlc1RegKind : t.g_arrPlc2RegKind;
    if (r < 0 || size_t(r) >= kinds.size()) return -1;
    return platform::Atoi(kinds[size_t(r)]) != 0 ? 1 : 0;
}

// Formats the low byte only, so 300 prints as 0x2C; the 8-byte buffer fits "0xFF" and its
// terminator.
std::string Hex(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", unsigned(value) & 0xFFu);
    return text;
}

}  // namespace

// Checks the switches and the side first, then the addresses. The older file stops there, while
// the newer one also checks the station, the word count and the bit numbers. Each rewritten value
// yields one message.
std::vector<std::string> HoldControlRecordToShown(bool newer) {
    CProjectSettings& s = g_ProjectSettings;
    std::vector<std::string> out;
    // Keeps the value when shown is true; otherwise it reports the value in hex and stores held
    // into the referenced setting.
    auto hold = [&](int& value, bool shown, int held, int at, const std::string& what, const std::string& as) {
        if (shown) return;
        out.push_back("the " + what + " (byte " + std::to_string(at) + ": " + Hex(value) + ", shown as " + as +
                      "; held to " + std::to_string(held) + ")");
        value = held;
    };
    // A check box shows any other value ticked; a side other than 0 shows COM2.
    hold(s.g_bCtrlWordEnabled, s.g_bCtrlWordEnabled <= 1, 1, 112, "control word switch", "on");
    hold(s.g_nCtrlWordSide, s.g_nCtrlWordSide <= 1, 1, 113, "control word side", "COM2");
    hold(s.g_bErrBit1Enabled, s.g_bErrBit1Enabled <= 1, 1, 114, "error bit switch of COM1", "on");
    hold(s.g_bErrBit2Enabled, s.g_bErrBit2Enabled <= 1, 1, 115, "error bit switch of COM2", "on");
    // An address switched off is still saved and sent, but its dialog can show only an address
    // of its PLC (or none): another text is held to none, as a project that never set one holds.
    auto clear = [&](int enabled, std::string& text, int port, bool bit, int at, const std::string& what) {
        // The address is judged by its cell value, but the stored text itself is what gets
        // cleared.
        const std::string value = BlockCellValue(text);
        // Only switched-off, non-empty addresses are judged; a switched-on address is left as it
        // is.
        if (enabled != 0 || value.empty()) return false;
        // An address is kept when CheckBlockAddress reports it as kAddressTaken for its port. On
        // the newer file, an error-bit address containing '_' skips that check and is always
        // cleared.
        if (!(bit && newer && value.find('_') != std::string::npos) &&
            g_PlcRegisterTables.CheckBlockAddress(value, port, newer && bit) == CPlcRegisterTables::kAddressTaken)
            return false;
        out.push_back("the " + what + " (byte " + std::to_string(at) + ": \"" + text +
                      "\", switched off, not an address of its PLC; held to none)");
        text.clear();
        return true;
    };
    // Side 0 is checked against PLC1 and any other side against PLC2; when the address is cleared,
    // its shown text is cleared with it.
    if (clear(s.g_bCtrlWordEnabled, s.g_strCtrlWordAddr, s.g_nCtrlWordSide == 0 ? 1 : 2, false, 119,
              "control word's address"))
        s.g_strCtrlWordShown.clear();
    clear(s.g_bErrBit1Enabled, s.g_strErrBitAddr1, 1, true, 129, "error bit address of COM1");
    clear(s.g_bErrBit2Enabled, s.g_strErrBitAddr2, 2, true, 139, "error bit address of COM2");
    // The older file has no bytes 156-160, so those settings are left untouched.
    if (!newer) return out;
    const bool station = s.g_nCtrlWordStation >= 1 && s.g_nCtrlWordStation <= 255;
    if (!station) {
        out.push_back("the control word station (byte 156: " + std::to_string(s.g_nCtrlWordStation) +
                      ", not within 1 - 255; held to 1)");
        s.g_nCtrlWordStation = 1;
    }
    // The word count must be 1 to 16; values such as 0 or 17 become 1.
    if (s.g_nCtrlWordWords < 1 || s.g_nCtrlWordWords > 16) {
        out.push_back("the control word's word count (byte 157: " + std::to_string(s.g_nCtrlWordWords) +
                      ", not within 1 - 16; held to 1)");
        s.g_nCtrlWordWords = 1;
    }
    // The number as the dialog stores it: the bit of a word register (0-15), 255 on a coil,
    // 0 while the bit is switched off (any bit 0-15 is shown then too).
    for (int port = 1; port <= 2; ++port) {
        int& number = port == 1 ? s.g_nErrBit1 : s.g_nErrBit2;
        const int enabled = port == 1 ? s.g_bErrBit1Enabled : s.g_bErrBit2Enabled;
        const std::string& address = port == 1 ? s.g_strErrBitAddr1 : s.g_strErrBitAddr2;
        // While the bit is switched off, the address is not looked at and the number is judged as
        // it would be on a word.
        const int kind = enabled ? ErrorBitRegisterKind(platform::Trim(address), port) : 1;
        if (kind < 0) continue;  // an address no register holds: refused at Download
        const bool word = kind == 1;
        // On a word, 15 or below is kept, and 255 is kept too while switched off; on a coil, only
        // 255 is kept. Example: an enabled coil address with number 3 is held to 255 and reported
        // at byte 158 for COM1.
        if (word ? number <= 15 || (!enabled && number == 255) : number == 255) continue;
        const int held = word ? 0 : 255;
        out.push_back("the error bit number of COM" + std::to_string(port) + " (byte " + std::to_string(157 + port) +
                      ": " + std::to_string(number) +
                      (word ? ", not within 0 - 15" : ", on an address without a bit") + "; held to " +
                      std::to_string(held) + ")");
        number = held;
    }
    return out;
}

// Each of the three time-outs at bytes 116-118 that lies outside 1 to 50, such as 0 or 60, is
// reported and set to 5 in the shared settings.
std::vector<std::string> HoldPortTimeoutsToShown() {
    std::vector<std::string> out;
    for (int p = 0; p < 3; ++p) {
        int& t = g_ProjectSettings.g_anPortTimeout[p];
        if (t >= 1 && t <= 50) continue;
        out.push_back("the time-out of port " + std::to_string(p + 1) + " (byte " + std::to_string(116 + p) + ": " +
                      std::to_string(t) + ", not within 1 - 50; held to 5)");
        t = 5;
    }
    return out;
}
