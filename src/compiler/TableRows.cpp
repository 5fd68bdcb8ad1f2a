/*
 * Checks the open project's recipe table, default communication registers, control addresses and
 * tag table, all held in globals, against the rules their dialogs apply. The Refused* functions
 * only list what would not reach the unit as shown. The Hold* functions write the shown or default
 * value back into the globals and return a description of each change. Recipe cells go through the
 * parameter, address and value checks, which CheckRecipeRow runs together. Every address verdict
 * depends on the register tables in g_PlcRegisterTables at the time of the call.
 */
#include "compiler/TableRows.h"

#include <algorithm>
#include <iterator>

#include "model/BlockRows.h"
#include "model/ExtendedTables.h"
#include "model/ProjectSettings.h"
#include "model/RunTimeState.h"
#include "plc/PlcRegisterTables.h"
#include "plc/SettingItems.h"
#include "platform/Text.h"

#include <cstdio>

// Only the byte 1 gives side 1: 0 gives 2, 2 gives 2, and 7 gives 2.
int RecipeSide(int portByte) { return portByte == 1 ? 1 : 2; }

// The cell is first read through BlockCellValue and then parsed by the port's own parser. A port
// other than 1 uses the COM2 parser. The key is cut to nine characters, and a shorter key is
// returned whole.
std::string TableAddressKey(const std::string& address, int port) {
    const CPlcRegisterTables& t = g_PlcRegisterTables;
    const std::string value = BlockCellValue(address);
    return (port == 1 ? t.ParseAddressCom1(value) : t.ParseAddressCom2(value)).substr(0, 9);
}

// An empty cell value is never taken. Otherwise CheckBlockAddress must report kAddressTaken with
// its third argument false, the same call RefusedControlAddresses makes for everything but a newer
// error bit.
bool TableAddressTaken(const std::string& address, int port) {
    const std::string value = BlockCellValue(address);
    return !value.empty() &&
           g_PlcRegisterTables.CheckBlockAddress(value, port, false) == CPlcRegisterTables::kAddressTaken;
}

namespace {

const char* const kReadOnlyCoil = "Can not write to Read only Coil.\n Please select Read/Write Coil.";
const char* const kReadOnlyRegister = "Can not write to Read only Register.\n Please select Read/Write Register.";

// Only spaces are trimmed, not tabs: "  D100 " gives "D100", and a text of spaces alone gives an
// empty string.
std::string TrimBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The number a numeric cell holds; -1 when it is empty or holds anything but digits (the
// unit would get some other number than the one shown).
long CellNumber(const std::string& text) {
    if (text.empty()) return -1;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        // The clamp keeps a long run of digits from overflowing a long while still exceeding every
        // limit checked here (255, 65535): "99999999" gives 1000000.
        value = std::min(value * 10 + (c - '0'), 1000000L);
    }
    return value;
}

// The characters of a register key before the '*' fill after it.
size_t KeyLength(const std::string& key) {
    // "D100*****" gives 4; a key of '*' alone gives 0.
    const size_t last = key.find_last_not_of('*');
    return last == std::string::npos ? 0 : last + 1;
}

// A message of the dialog on one line, as a list names it.
std::string OneLine(std::string text) {
    // Each newline-space pair becomes one space, so kReadOnlyCoil reads "Can not write to Read
    // only Coil. Please select Read/Write Coil.".
    for (size_t at; (at = text.find("\n ")) != std::string::npos;) text.replace(at, 2, " ");
    return text;
}

}  // namespace

// Column 1 takes 0-255 and column 2 takes 1-255; any other column number passes unchecked. An
// empty or non-digit text gives -1 from CellNumber and fails in both columns. A failure puts "1"
// in place of the text: "256" in column 1 gives one message and text "1".
RecipeCheck CheckRecipeParameter(int column, const std::string& text) {
    RecipeCheck check{{}, text};
    const long value = CellNumber(text);
    if (column == 1 && (value < 0 || value > 255)) {
        check.messages.push_back("Invalid Value.Please Enter Valid Data Between 0-255.");
        check.text = "1";
    } else if (column == 2 && (value < 1 || value > 255)) {
        check.messages.push_back("Invalid Value.Please Enter Valid Data Between 1-255.");
        check.text = "1";
    }
    return check;
}

RecipeCheck CheckRecipeAddress(const std::string& address, int port) {
    // The check and the returned text both use the trimmed address, so surrounding spaces are
    // dropped even when it passes.
    RecipeCheck check{{}, TrimBlanks(address)};
    const std::string& text = check.text;
    if (text.empty()) return check;
    const CPlcRegisterTables& t = g_PlcRegisterTables;
    const int p = port == 1 ? 1 : 2;
    const int r = t.FindRegisterByPrefix(text, p);
    std::string fault;
    // The checks run in order and only the first fault is kept: unknown prefix, read-only coil
    // (kind 2), read-only register (kind 3), then the form checks.
    if (r < 0) {
        fault = "Invalid Address.Please Enter Valid Address.";
    } else if (const int kind = t.GetRegisterKind(text, p); kind == 2) {
        fault = kReadOnlyCoil;
    } else if (kind == 3) {
        fault = kReadOnlyRegister;
    } else if (text.find('_') != std::string::npos ||
               (p == 1 ? t.ValidateAddressCom1(text, r) : t.ValidateAddressCom2(text, r)) != 0 ||
               t.HasPartsBeyondRegister(text, p, r) ||
               KeyLength(p == 1 ? t.ParseAddressCom1(text) : t.ParseAddressCom2(text)) > 9) {
        // A recipe names a whole register inside its type's ranges, in the nine characters
        // of the unit's key (the '*' fill after it aside): anything else would reach the unit
        // as another register.
        fault = "Invalid Address.Please Enter Valid Address.";
    }
    // A refused address is cleared, so the editor blanks the cell instead of keeping the typed
    // text.
    if (!fault.empty()) {
        check.messages.push_back(fault);
        check.text.clear();
    }
    return check;
}

// The address is used as given, untrimmed, and its port is 1 or else 2. Both tests can fire. A
// coil with "2" gets the 0-1 message and text "1". A register with "70000" gets the 0-65535
// message and text "65535". A coil with "70000" or "x" gets both messages and text "1".
RecipeCheck CheckRecipeValue(const std::string& value, const std::string& address, int port) {
    RecipeCheck check{{}, value};
    if (address.empty()) return check;
    const bool coil = g_PlcRegisterTables.IsCoilAddress(address, port == 1 ? 1 : 2) == 1;
    const long number = CellNumber(value);
    if (coil && (number < 0 || number > 1)) {
        check.messages.push_back("Invalid Value.Please Enter Valid Data between 0-1.");
        check.text = "1";
    }
    if (number < 0 || number > 65535) {
        check.messages.push_back("Invalid Value.Please Enter Valid Data between 0-65535.");
        // A coil keeps the one value it can hold.
        check.text = coil ? "1" : "65535";
    }
    return check;
}

// The initializer list builds all four checks before the loop, so every one runs even after an
// earlier failure. Only the first check with messages is returned, and a passing row returns no
// messages and an empty text.
RecipeCheck CheckRecipeRow(int port, const std::string& column1, const std::string& column2,
                           const std::string& address, const std::string& value) {
    for (RecipeCheck check : {CheckRecipeParameter(1, column1), CheckRecipeParameter(2, column2),
                              CheckRecipeAddress(address, port), CheckRecipeValue(value, address, port)})
        if (!check.messages.empty()) return check;
    return RecipeCheck{{}, std::string()};
}

std::vector<std::string> RefusedTableRows() {
    std::vector<std::string> out;
    // Recipe rows are checked only when either port keeps recipes. Their count is capped by
    // kMaxRecipeRows and by the number of stored addresses.
    if (g_bRecipesCom1 == 1 || g_bRecipesCom2 == 1) {
        const CRecipeTables& r = g_RecipeTables;
        const size_t n = std::min<size_t>(r.g_arrRecipeAddr.size(), kMaxRecipeRows);
        for (size_t i = 0; i < n; ++i) {
            const int side = RecipeSide(r.g_abRecipePort[i]);
            // The row as the recipe dialog shows it, which its OK would refuse.
            const RecipeCheck shown =
                CheckRecipeRow(side, std::to_string(unsigned(r.g_abRecipeCol1[i])),
                               std::to_string(unsigned(r.g_abRecipeCol2[i])), r.g_arrRecipeAddr[i],
                               std::to_string(unsigned(r.g_awRecipeValue[i])));
            // A row is listed when its address is not taken or when the dialog would refuse it.
            // Only the second case appends the first message, flattened to one line.
            if (!TableAddressTaken(r.g_arrRecipeAddr[i], side) || !shown.messages.empty())
                out.push_back("recipe row " + std::to_string(i + 1) + " (\"" + r.g_arrRecipeAddr[i] + "\" on Com" +
                              std::to_string(side) + ")" +
                              (shown.messages.empty() ? std::string() : ": \"" + OneLine(shown.messages.front()) + "\""));
        }
    }
    const CDefCommRegTables& d = g_DefCommRegs;
    for (int port = 1; port <= 2; ++port) {
        // Only ports whose default-register table is switched on are checked.
        if ((port == 1 ? g_bAttachRegCom1 : g_bAttachRegCom2) != 1) continue;
        const StringArray& station = port == 1 ? d.g_arrAttachRegStation1 : d.g_arrAttachRegStation2;
        const StringArray& addr = port == 1 ? d.g_arrAttachRegAddr1 : d.g_arrAttachRegAddr2;
        // The image sends a row per station.
        const size_t n = std::min<size_t>(station.size(), 255);
        for (size_t i = 0; i < n; ++i) {
            // A station with no address entry is checked with an empty address, which
            // TableAddressTaken never accepts, so it is always listed.
            const std::string address = i < addr.size() ? addr[i] : std::string();
            if (!TableAddressTaken(address, port))
                out.push_back("default communication register " + std::to_string(i + 1) + " of COM" +
                              std::to_string(port) + " (\"" + address + "\")");
        }
    }
    return out;
}

// `newer` changes only the error-bit checks. With it, an error bit with "_" in its value is listed
// whatever the tables say, and the bit flag is passed to CheckBlockAddress. Without it, "_" is no
// reason on its own and the flag is false.
std::vector<std::string> RefusedControlAddresses(bool newer) {
    const CProjectSettings& s = g_ProjectSettings;
    std::vector<std::string> out;
    auto check = [&](int enabled, const std::string& text, int port, bool bit, const std::string& what) {
        // A disabled item is never listed. The control word goes to port 1 for side 0 and to port
        // 2 for any other side.
        if (enabled == 0) return;
        const std::string value = BlockCellValue(text);
        // An error bit's number is a field of its own: a "_" in its address is none the
        // dialog writes.
        if (!value.empty() && !(bit && newer && value.find('_') != std::string::npos) &&
            g_PlcRegisterTables.CheckBlockAddress(value, port, newer && bit) == CPlcRegisterTables::kAddressTaken)
            return;
        // The name carries the raw text, not the block-cell value that was checked.
        out.push_back(what + " (\"" + text + "\" on Com" + std::to_string(port) + ")");
    };
    check(s.g_bCtrlWordEnabled, s.g_strCtrlWordAddr, s.g_nCtrlWordSide == 0 ? 1 : 2, false, "the control word");
    check(s.g_bErrBit1Enabled, s.g_strErrBitAddr1, 1, true, "the error bit of COM1");
    check(s.g_bErrBit2Enabled, s.g_strErrBitAddr2, 2, true, "the error bit of COM2");
    return out;
}

std::vector<std::string> RefusedTagCodes() {
    std::vector<std::string> out;
    if (g_bTagTable != 1) return out;
    const CEipTagTable& t = g_EipTagTable;
    for (size_t i = 0; i < t.g_arrTagCode.size(); ++i) {
        if (IsOwnTagCode(i)) continue;
        // The tag name is empty when the name array is shorter than the code array.
        out.push_back("\"" + t.g_arrTagCode[i] + "\" (tag " + (i < t.g_arrTagName.size() ? t.g_arrTagName[i] : std::string()) + ")");
    }
    return out;
}

std::vector<std::string> RefusedTagTypes() {
    std::vector<std::string> out;
    if (g_bTagTable != 1) return out;
    const CEipTagTable& t = g_EipTagTable;
    // The walk is bounded by the fixed size of the type-byte array as well as by the code count.
    const size_t n = std::min(t.g_arrTagCode.size(), std::size(t.g_abTagType));
    for (size_t i = 0; i < n; ++i) {
        if (IsTagType(t.g_abTagType[i])) continue;
        out.push_back("tag " + (i < t.g_arrTagName.size() ? t.g_arrTagName[i] : std::string()) + " (type " +
                      std::to_string(unsigned(t.g_abTagType[i])) + ")");
    }
    return out;
}

// Three conditions must all hold: the code passes IsTagCode; it occurs exactly once in the whole
// code array, so two tags sharing a code both fail; and its text after the first character equals
// TagCodePlace(i). An index past the codes gives false.
bool IsOwnTagCode(size_t i) {
    const CEipTagTable& t = g_EipTagTable;
    if (i >= t.g_arrTagCode.size()) return false;
    const std::string& code = t.g_arrTagCode[i];
    return IsTagCode(code) && std::count(t.g_arrTagCode.begin(), t.g_arrTagCode.end(), code) == 1 &&
           code.substr(1) == TagCodePlace(i);
}

namespace {

// One port's general settings held to what its Extended Setup shows and takes, each item held
// named into `names`.
void HoldPortToShown(int port, std::vector<std::string>& names) {
    if ((port == 1 ? g_bGeneralEntityCom1 : g_bGeneralEntityCom2) != 1) return;
    const EntityPort e = EntityPort::Of(port);
    // A port whose dialog shows the defaults sends what it holds only after an OK.
    if (e.showDefaults == 1) return;
    // The walk stops at 200 bytes, at the port's stored length, or after e.count items, whichever
    // comes first.
    const int length = std::min(e.length, 200);
    const std::string of = " of COM" + std::to_string(port);
    int pos = 0;
    for (int i = 0; i < e.count && pos < length; ++i) {
        const int type = e.Number(i, kEntityType);
        int bytes = 0;
        // The size is clamped to 0-3 and then taken modulo 3, so 1 gives 1, 2 gives 2, and 0, 3, 5
        // or a negative size give 0 bytes.
        if (type == 1) bytes = std::clamp(e.Number(i, kEntitySize), 0, 3) % 3;  // 1 or 2, else none
        else if (type == 3) bytes = 4;
        if (type == 1 && bytes > 0 && pos + bytes <= length) {
            // A number is shown scaled; OK takes it within its limits and stores it scaled
            // back. One it would refuse, or store as other bytes, is held to its default.
            uint8_t* at = e.buffer + pos;
            pos += bytes;
            const int mode = e.Number(i, kEntityMode), factor = e.Number(i, kEntityFactor);
            // The two bytes are little-endian: 0xF4 0x01 is 500.
            const int stored = bytes == 1 ? at[0] : at[0] + 256 * at[1];
            const int shown = ScaleEntityValue(stored, mode, factor, 1);
            const int min = e.Number(i, kEntityMin), max = e.Number(i, kEntityMax);
            // The value passes only if it scales to a shown value within min-max and scales back
            // to the same stored value. Stored 50 against limits 100-5000 fails, and the item's
            // first value (500) is scaled back and written.
            if (shown >= min && shown <= max && ScaleEntityValue(shown, mode, factor, 0) == stored) continue;
            const int fallback = e.Number(i, kEntityValue1);
            const int kept = ScaleEntityValue(fallback, mode, factor, 0);
            // A one-byte item gets only the low byte of the scaled default.
            at[0] = uint8_t(kept & 0xFF);
            if (bytes == 2) at[1] = uint8_t((kept >> 8) & 0xFF);
            names.push_back("\"" + e.Text(i, kEntityLabel) + "\"" + of + " (" + std::to_string(shown) +
                        ", not within " + std::to_string(min) + " - " + std::to_string(max) + "; held to " +
                        std::to_string(fallback) + ")");
            continue;
        }
        // Type 3 skips its four bytes. Any other type outside 2, 4 and 5, or a number of 0 bytes,
        // advances nothing. A number that would run past the length falls through to here too and
        // ends the walk.
        if (type != 2 && type != 4 && type != 5) {
            pos += bytes;
            continue;
        }
        uint8_t& b = e.buffer[pos++];
        // Type 4 shows 0, 1 or 0xFF (none); types 2 and 5 show only 0 or 1. A type-2 byte of 0xFE
        // is named "0xFE" and held to 1.
        const bool shown = type == 4 ? (b <= 1 || b == 0xFF) : b <= 1;
        if (shown) continue;
        char held[8];
        std::snprintf(held, sizeof held, "0x%02X", unsigned(b));
        const std::string as =
            type == 2 ? "\"" + e.Text(i, kEntityValue1) + "\"" : type == 5 ? "checked" : "no choice";
        names.push_back("\"" + e.Text(i, kEntityLabel) + "\"" + of + " (" + held + ", shown as " + as + ")");
        // The byte is written through the reference into the port's buffer, so the stored setting
        // changes.
        b = type == 4 ? 0xFF : 1;
    }
}

}  // namespace

// Both ports are always processed. Names for a port whose flag is false go to a discarded vector,
// so its bytes are still changed.
std::vector<std::string> HoldGeneralSettingsToShown(bool nameCom1, bool nameCom2) {
    std::vector<std::string> unnamed, out;
    HoldPortToShown(1, nameCom1 ? out : unnamed);
    HoldPortToShown(2, nameCom2 ? out : unnamed);
    return out;
}

std::vector<std::string> HoldTableNumbersToShown() {
    std::vector<std::string> out;
    CDefCommRegTables& d = g_DefCommRegs;
    for (int port = 1; port <= 2; ++port) {
        if ((port == 1 ? g_bAttachRegCom1 : g_bAttachRegCom2) != 1) continue;
        const StringArray& station = port == 1 ? d.g_arrAttachRegStation1 : d.g_arrAttachRegStation2;
        StringArray& words = port == 1 ? d.g_arrAttachRegWords1 : d.g_arrAttachRegWords2;
        // The walk is bounded by the shorter of the station and word-count arrays. A count outside
        // 1-255 is replaced by the text "1".
        for (size_t i = 0; i < station.size() && i < words.size(); ++i) {
            const int n = platform::Atoi(words[i]);
            if (n >= 1 && n <= 255) continue;
            out.push_back("the word count of default communication register " + std::to_string(i + 1) + " of COM" +
                          std::to_string(port) + " (" + words[i] + ", not within 1 - 255; held to 1)");
            words[i] = "1";
        }
    }
    return out;
}

std::vector<std::string> HoldAdvanceSettingsToShown() {
    std::vector<std::string> out;
    static const char* const kOrdinal[3] = {"first", "second", "third"};
    for (int port = 1; port <= 2; ++port) {
        const AdvanceItems sp = AdvanceItems::Of(port);
        const int shown = sp.Shown();
        const std::string plc = "PLC" + std::to_string(port);
        const std::string& name = port == 1 ? g_PlcRegisterTables.g_strPLC1Name : g_PlcRegisterTables.g_strPLC2Name;
        for (int i = 1; i <= 3; ++i) {
            // `v` refers into the port's stored settings, so assigning it changes them.
            int& v = sp.Value(i);
            // Items up to Shown() are held to their limits and default; the rest must be 0. With
            // Shown() of 2, a third value of 32 is named with the PLC's name and set to 0.
            if (i <= shown) {
                // Shown and taken within its limits (a Yes/No value: 1 Yes, 0 No).
                if (v >= sp.Min(i) && v <= sp.Max(i)) continue;
                const int fallback = sp.Default(i);
                out.push_back("\"" + sp.Name(i) + "\" of " + plc + " (" + std::to_string(v) + ", not within " +
                              sp.Range(i) + "; held to " + std::to_string(fallback) + ")");
                v = fallback;
                continue;
            }
            // A value the port's PLC does not have: no dialog shows it, and OK stores 0 there.
            if (v == 0) continue;
            out.push_back(std::string("the ") + kOrdinal[i - 1] + " value of " + plc + " (" + std::to_string(v) +
                          ", a value " + name + " does not have; held to 0)");
            v = 0;
        }
    }
    return out;
}
