/*
 * Holds the extended-setup tables and their flags, the checks for tag types and codes, and the
 * tag-table comparison. It builds the Ethernet node records sent as bytes. KeepNodeSettings
 * carries each node's IP and port over when the node list is rebuilt.
 */
#include "model/ExtendedTables.h"
#include "model/BlockTableData.h"

#include "model/IpAddress.h"
#include "platform/Text.h"

#include <algorithm>
#include <iterator>

CEthNodeTable g_EthNodeTable;
CEipTagTable g_EipTagTable;
CRecipeTables g_RecipeTables;
CDefCommRegTables g_DefCommRegs;
CGeneralEntityTables g_GeneralEntity;
CNameListSet g_NameListSet;

int g_bExtendedSetup = 0;
int g_nFeatureCount = 0;
int g_bEthernetSetting = 0;
int g_bTagTable = 0;
int g_bRecipesCom1 = 0, g_bRecipesCom2 = 0;
int g_bAttachRegCom1 = 0, g_bAttachRegCom2 = 0;
int g_bGeneralEntityCom1 = 0, g_bGeneralEntityCom2 = 0;
int g_bUsesPlc141 = 0;
int g_bDefCommRegFill = 0;
int g_bExtSetupError1 = 0, g_bExtSetupError2 = 0;
int g_nRecipeState = 0;
uint32_t g_bRecipeDlgOpen = 0;
int g_bIdb1Edited = 0, g_bIdb2Edited = 0, g_bIdbModified = 0;

// Types count from 1, so 0 and anything past the kTagTypes entries are refused.
bool IsTagType(int type) { return type >= 1 && type <= int(std::size(kTagTypes)); }

// Exactly nine characters, an uppercase letter first, then uppercase letters or digits:
// "A1B2C3D4E" passes and "1ABCDEFGH" fails.
bool IsTagCode(const std::string& code) {
    if (code.size() != 9 || code[0] < 'A' || code[0] > 'Z') return false;
    return std::all_of(code.begin() + 1, code.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

// The place counts from 1, padded to three digits after five zeros: i=4 gives "00000005", and
// i=999 gives "000001000".
std::string TagCodePlace(size_t i) {
    std::string place = std::to_string(i + 1);
    if (place.size() < 3) place.insert(0, 3 - place.size(), '0');
    return "00000" + place;
}

// The name lists are compared first, so b has as many tags as a when sizes and types are read;
// only the first n of those fixed arrays are compared.
bool SameTags(const CEipTagTable& a, const CEipTagTable& b) {
    const size_t n = std::min<size_t>(a.g_arrTagName.size(), std::size(a.g_abTagType));
    return a.g_arrTagName == b.g_arrTagName && a.g_arrTagCode == b.g_arrTagCode &&
           std::equal(a.g_awTagSize, a.g_awTagSize + n, b.g_awTagSize) &&
           std::equal(a.g_abTagType, a.g_abTagType + n, b.g_abTagType);
}

namespace {
const std::string kNoIp = "0.0.0.0";
const std::string kDefaultPort = "502";
const std::string& At(const StringArray& a, size_t i, const std::string& fallback) {
    return i < a.size() ? a[i] : fallback;
}
}  // namespace

std::string EthNodeRecords(const CEthNodeTable& nodes, size_t& count) {
    count = std::min(nodes.g_arrNodeAddress.size(), kMaxEthNodes);
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        const unsigned port = static_cast<unsigned>(platform::Atoi(At(nodes.g_arrNodePort, i, kDefaultPort)));
        uint8_t ip[4];
        ParseIpAddress(At(nodes.g_arrNodeIp, i, kNoIp), ip[0], ip[1], ip[2], ip[3]);
        out += static_cast<char>(platform::Atoi(nodes.g_arrNodeAddress[i]) & 0xFF);
        out += static_cast<char>((port >> 8) & 0xFF);
        out += static_cast<char>(port & 0xFF);
        out.append(reinterpret_cast<const char*>(ip), 4);
    }
    return out;
}

// For each node of the new list, its IP and port come from the first earlier node with the same
// number, or are the defaults. The rebuilt arrays line up with g_arrNodeAddress, and the settings
// of nodes that were removed are dropped.
void KeepNodeSettings(CEthNodeTable& nodes, const CEthNodeTable& before) {
    StringArray ips, ports;
    for (const std::string& node : nodes.g_arrNodeAddress) {
        size_t i = 0;
        while (i < before.g_arrNodeAddress.size() && !SameNode(before.g_arrNodeAddress[i], node)) ++i;
        const bool held = i < before.g_arrNodeAddress.size();
        ips.push_back(held ? At(before.g_arrNodeIp, i, kNoIp) : kNoIp);
        ports.push_back(held ? At(before.g_arrNodePort, i, kDefaultPort) : kDefaultPort);
    }
    nodes.g_arrNodeIp = ips;
    nodes.g_arrNodePort = ports;
}
