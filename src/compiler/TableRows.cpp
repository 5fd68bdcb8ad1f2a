#include "compiler/TableRows.h"

#include <algorithm>

#include "model/BlockRows.h"
#include "model/ExtendedTables.h"
#include "model/ProjectSettings.h"
#include "model/RunTimeState.h"
#include "plc/PlcRegisterTables.h"
#include "plc/SettingItems.h"
#include "platform/Text.h"

#include <cstdio>

int RecipeSide(int portByte) { return portByte == 1 ? 1 : 2; }

std::string TableAddressKey(const std::string& address, int port) {
    const CPlcRegisterTables& t = g_PlcRegisterTables;
    const std::string value = BlockCellValue(address);
    return (port == 1 ? t.ParseAddressCom1(value) : t.ParseAddressCom2(value)).substr(0, 9);
}

bool TableAddressTaken(const std::string& address, int port) {
    const std::string value = BlockCellValue(address);
    return !value.empty() &&
           g_PlcRegisterTables.CheckBlockAddress(value, port, false) == CPlcRegisterTables::kAddressTaken;
}

std::vector<std::string> RefusedTableRows() {
    std::vector<std::string> out;
    if (g_bRecipesCom1 == 1 || g_bRecipesCom2 == 1) {
        const CRecipeTables& r = g_RecipeTables;
        const size_t n = std::min<size_t>(r.g_arrRecipeAddr.size(), kMaxRecipeRows);
        for (size_t i = 0; i < n; ++i) {
            const int side = RecipeSide(r.g_abRecipePort[i]);
            if (!TableAddressTaken(r.g_arrRecipeAddr[i], side))
                out.push_back("recipe row " + std::to_string(i + 1) + " (\"" + r.g_arrRecipeAddr[i] + "\" on Com" +
                              std::to_string(side) + ")");
        }
    }
    const CDefCommRegTables& d = g_DefCommRegs;
    for (int port = 1; port <= 2; ++port) {
        if ((port == 1 ? g_bAttachRegCom1 : g_bAttachRegCom2) != 1) continue;
        const StringArray& station = port == 1 ? d.g_arrAttachRegStation1 : d.g_arrAttachRegStation2;
        const StringArray& addr = port == 1 ? d.g_arrAttachRegAddr1 : d.g_arrAttachRegAddr2;
        // The image sends a row per station.
        const size_t n = std::min<size_t>(station.size(), 255);
        for (size_t i = 0; i < n; ++i) {
            const std::string address = i < addr.size() ? addr[i] : std::string();
            if (!TableAddressTaken(address, port))
                out.push_back("default communication register " + std::to_string(i + 1) + " of COM" +
                              std::to_string(port) + " (\"" + address + "\")");
        }
    }
    return out;
}

std::vector<std::string> RefusedControlAddresses(bool newer) {
    const CProjectSettings& s = g_ProjectSettings;
    std::vector<std::string> out;
    auto check = [&](int enabled, const std::string& text, int port, bool bit, const std::string& what) {
        if (enabled == 0) return;
        const std::string value = BlockCellValue(text);
        if (!value.empty() &&
            g_PlcRegisterTables.CheckBlockAddress(value, port, newer && bit) == CPlcRegisterTables::kAddressTaken)
            return;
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
        out.push_back("\"" + t.g_arrTagCode[i] + "\" (tag " + (i < t.g_arrTagName.size() ? t.g_arrTagName[i] : std::string()) + ")");
    }
    return out;
}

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
    const int length = std::min(e.length, 200);
    const std::string of = " of COM" + std::to_string(port);
    int pos = 0;
    for (int i = 0; i < e.count && pos < length; ++i) {
        const int type = e.Number(i, kEntityType);
        int bytes = 0;
        if (type == 1) bytes = std::clamp(e.Number(i, kEntitySize), 0, 3) % 3;  // 1 or 2, else none
        else if (type == 3) bytes = 4;
        if (type == 1 && bytes > 0 && pos + bytes <= length) {
            // A number is shown scaled; OK takes it within its limits and stores it scaled
            // back. One it would refuse, or store as other bytes, is held to its default.
            uint8_t* at = e.buffer + pos;
            pos += bytes;
            const int mode = e.Number(i, kEntityMode), factor = e.Number(i, kEntityFactor);
            const int stored = bytes == 1 ? at[0] : at[0] + 256 * at[1];
            const int shown = ScaleEntityValue(stored, mode, factor, 1);
            const int min = e.Number(i, kEntityMin), max = e.Number(i, kEntityMax);
            if (shown >= min && shown <= max && ScaleEntityValue(shown, mode, factor, 0) == stored) continue;
            const int fallback = e.Number(i, kEntityValue1);
            const int kept = ScaleEntityValue(fallback, mode, factor, 0);
            at[0] = uint8_t(kept & 0xFF);
            if (bytes == 2) at[1] = uint8_t((kept >> 8) & 0xFF);
            names.push_back("\"" + e.Text(i, kEntityLabel) + "\"" + of + " (" + std::to_string(shown) +
                        ", not within " + std::to_string(min) + " - " + std::to_string(max) + "; held to " +
                        std::to_string(fallback) + ")");
            continue;
        }
        if (type != 2 && type != 4 && type != 5) {
            pos += bytes;
            continue;
        }
        uint8_t& b = e.buffer[pos++];
        const bool shown = type == 4 ? (b <= 1 || b == 0xFF) : b <= 1;
        if (shown) continue;
        char held[8];
        std::snprintf(held, sizeof held, "0x%02X", unsigned(b));
        const std::string as =
            type == 2 ? "\"" + e.Text(i, kEntityValue1) + "\"" : type == 5 ? "checked" : "no choice";
        names.push_back("\"" + e.Text(i, kEntityLabel) + "\"" + of + " (" + held + ", shown as " + as + ")");
        b = type == 4 ? 0xFF : 1;
    }
}

}  // namespace

std::vector<std::string> HoldGeneralSettingsToShown(bool nameCom1, bool nameCom2) {
    std::vector<std::string> unnamed, out;
    HoldPortToShown(1, nameCom1 ? out : unnamed);
    HoldPortToShown(2, nameCom2 ? out : unnamed);
    return out;
}

bool UnconfirmedGeneralSettings(int port) {
    if ((port == 1 ? g_bGeneralEntityCom1 : g_bGeneralEntityCom2) != 1) return false;
    const EntityPort e = EntityPort::Of(port);
    const int length = std::min(e.length, 200);
    if (length <= 0 || std::any_of(e.buffer, e.buffer + length, [](uint8_t b) { return b != 0; })) return false;
    // Zeros the dialog would take as they are were confirmed so.
    const int shown = e.showDefaults;
    e.showDefaults = 0;
    std::vector<std::string> names;
    HoldPortToShown(port, names);
    e.showDefaults = shown;
    std::fill(e.buffer, e.buffer + length, uint8_t(0));
    return !names.empty();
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
            int& v = sp.Value(i);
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
