#pragma once
// Every field of the project files of both generations: where it lies, its width, the
// values the screen that shows it can show and take, and what the open does with any other
// value. The open, the screens and their tests read this one table; the values a screen
// shows come from the same functions the screen fills itself from.
#include <cstddef>
#include <span>
#include <string>
#include <vector>

// What a field's screen shows and takes, and so what the open judges.
enum class FieldDomain {
    Fill,         // no screen: the writer leaves zeros (or the text fill); read past, written again
    Tag,          // the file's tag: anything else is no project
    Version,      // the format's version text: a wrong one is refused
    PlcIdentity,  // a PLC's number or model: a pair no definition file has is refused
    PortList,     // a port setting: an entry of its list in PLC1/PLC2 Setting
    Switch,       // a check box or a side: 0 or 1
    Range,        // an edit taking min to max
    ErrorBitNumber,  // the error bit's number: 0-15 on a word, 255 on a coil, 0 while switched off
    AddressText,  // an address a register of its port holds: refused at Download otherwise
    Advance,      // a PLC Advance Setting value: its item's limits
    Product,      // the product record: read to choose the product
    Flag,         // the extended-setup flag: 1 the feature sections follow
    Count,        // a count the rest of the file is read by: damage when it disagrees
    BlockCell,    // a block row's cell: as the block list's cell checks take it
    ProjectText,  // the project texts: any printable text and the writer's fill
    Derived,      // an internal-database row's part the blocks derive: a row that disagrees is named
    PaneSetting,  // an internal-database row's setting its pane shows and takes (min to max)
};

struct ProjectField {
    const char* name;  // as the open names it
    std::size_t offset;
    std::size_t width;
    FieldDomain domain;
    int port;          // 1 COM1, 2 COM2, 3 the three-port product's third port, 0 none
    int min, max;      // Range; PortList: the list (kBaud ... kParity)
    const char* screen;
};

// PortList fields: which list.
enum PortListKind { kListBaud = 0, kListDataBits, kListStopBits, kListParity };

// The fixed part of the newer file (bytes 0 to 299), of the older one (the same up to 155,
// then fill up to the block count), of the three-port product's file (its settings record
// holds three ports and their time-outs), and a block row's columns of each generation
// (offsets within the row).
std::span<const ProjectField> NewerProjectFields();
std::span<const ProjectField> OlderProjectFields();
std::span<const ProjectField> ThreePortProjectFields();
std::span<const ProjectField> NewerBlockRowFields();
std::span<const ProjectField> OlderBlockRowFields(bool slaveMode);
// A row of the `_IDB1.hex`/`_IDB2.hex` files (19 bytes; the files end with the row count).
std::span<const ProjectField> IdbRowFields();
// The field that covers the byte, or nullptr.
const ProjectField* FieldAt(std::span<const ProjectField> fields, std::size_t offset);

// The port-setting lists of PLC1/PLC2 Setting (and of the Communication Setting pages):
// the values of the entries the list `kind` of the definition file shows, in their order
// (parity: 1 None, 2 Even, 3 Odd by the first letter, other letters left out), with the text
// each shows.
struct PortListEntry {
    std::string text;
    int value;
};
std::vector<PortListEntry> PortListEntries(const std::string& file, int kind);
// The PLC definition file's default of the list (its "Parameter" record).
int PortListDefault(const std::string& file, int kind);
// Whether a port's lists can be changed in its dialog (side 1 PLC1, 2 PLC2): not for the
// PLCs whose port the unit sets itself (an Ethernet side), which show them disabled.
bool PortListsEnabled(const std::string& plcCode, int side);

// The port settings of the open project held to what PLC1 Setting and PLC2 Setting (or the
// three-port product's pages) show: a value no entry of its list has is named with its
// field, port, byte and value, and held to the list's default (the first entry when the
// default is not listed either). Behind disabled lists the value the program writes (0, or
// an entry) stays without a word; another is held to 0. threePorts: ports 0 to 2, each of
// the COM1 PLC's file. settings: the file's settings record, for the bytes named.
std::vector<std::string> HoldPortSettingsToShown(const unsigned char* settings, bool threePorts);

// The control word's and error bits' switches, side, station, word count and error-bit
// numbers of the open project held to what Control Word Setting and Error Indication Bit
// Setting show and take, each named with its byte and value. newer: the file has the
// station, word count and bit numbers (bytes 156-159).
std::vector<std::string> HoldControlRecordToShown(bool newer);

// The three-port product's port time-outs held to the 1-50 its pages take (to 5).
std::vector<std::string> HoldPortTimeoutsToShown();
