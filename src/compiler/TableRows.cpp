#include "compiler/TableRows.h"

#include <algorithm>

#include "model/BlockRows.h"
#include "model/ExtendedTables.h"
#include "model/ProjectSettings.h"
#include "model/RunTimeState.h"
#include "plc/PlcRegisterTables.h"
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

std::vector<std::string> HoldGeneralSettingsToShown() {
    enum { kLabel = 0, kSize = 1, kType = 2, kValue1 = 3 };
    std::vector<std::string> out;
    CGeneralEntityTables& g = g_GeneralEntity;
    for (int port = 1; port <= 2; ++port) {
        if ((port == 1 ? g_bGeneralEntityCom1 : g_bGeneralEntityCom2) != 1) continue;
        // A port whose dialog shows the defaults sends what it holds only after an OK.
        if ((port == 1 ? g_bExtSetupError1 : g_bExtSetupError2) == 1) continue;
        const StringArray* fields = port == 1 ? g.g_arrGeneralEntityCom1 : g.g_arrGeneralEntityCom2;
        uint8_t* buffer = port == 1 ? g.g_abExtSetup1 : g.g_abExtSetup2;
        const int count = port == 1 ? g.g_nGeneralEntityCount1 : g.g_nGeneralEntityCount2;
        const int length = std::min(port == 1 ? g.g_nExtSetupLen1 : g.g_nExtSetupLen2, 200);
        auto text = [&](int item, int field) {
            const StringArray& a = fields[field];
            return size_t(item) < a.size() ? a[size_t(item)] : std::string();
        };
        int pos = 0;
        for (int i = 0; i < count && pos < length; ++i) {
            const int type = platform::Atoi(text(i, kType));
            int bytes = 0;
            if (type == 1) bytes = std::clamp(platform::Atoi(text(i, kSize)), 0, 3) % 3;  // 1 or 2, else none
            else if (type == 3) bytes = 4;
            if (type != 2 && type != 4 && type != 5) {
                pos += bytes;
                continue;
            }
            uint8_t& b = buffer[pos++];
            const bool shown = type == 4 ? (b <= 1 || b == 0xFF) : b <= 1;
            if (shown) continue;
            char held[8];
            std::snprintf(held, sizeof held, "0x%02X", unsigned(b));
            const std::string as = type == 2 ? "\"" + text(i, kValue1) + "\"" : type == 5 ? "checked" : "no choice";
            out.push_back("\"" + text(i, kLabel) + "\" of COM" + std::to_string(port) + " (" + held + ", shown as " + as +
                          ")");
            b = type == 4 ? 0xFF : 1;
        }
    }
    return out;
}
