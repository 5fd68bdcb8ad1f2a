/*
 * Gives per-port views over global tables. AdvanceItems pairs a PLC's advance-setting names,
 * defaults and limits from g_PlcRegisterTables with the project's stored values. EntityPort pairs
 * a port's general-entity rows with its extended-setup buffer. ScaleEntityValue converts an item's
 * value in either direction, BuildExtSetupDefaults fills the 200-byte buffer from the items'
 * defaults, and HoldShortExtSetup uses it to pad a buffer saved shorter than the items need.
 */
#include "plc/SettingItems.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "model/ProjectSettings.h"
#include "platform/Profile.h"
#include "platform/Text.h"
#include "plc/PlcRegisterTables.h"

// Any port other than 1 gets PLC2's tables.
AdvanceItems AdvanceItems::Of(int port) {
    CPlcRegisterTables& t = g_PlcRegisterTables;
    if (port == 1)
        return {1, t.g_anSpecialDataMin1, t.g_anSpecialDataMax1, &t.g_arrPlc1SpName, &t.g_arrPlc1SpDefault,
                g_ProjectSettings.g_anAdvSetting1};
    return {2, t.g_anSpecialDataMin2, t.g_anSpecialDataMax2, &t.g_arrPlc2SpName, &t.g_arrPlc2SpDefault,
            g_ProjectSettings.g_anAdvSetting2};
}

// Reads the definition file at each call and returns -1 when the SpecialData key is missing.
int AdvanceItems::Count() const {
    const std::string& inf = port == 1 ? g_PlcRegisterTables.g_strPlc1Inf : g_PlcRegisterTables.g_strPlc2Inf;
    return platform::GetPrivateProfileInt("Plc Info", "SpecialData", -1, inf);
}

// Only 1 to 3 items are shown; a count of -1, 0 or 4 gives 0.
int AdvanceItems::Shown() const {
    const int n = Count();
    return n >= 1 && n <= 3 ? n : 0;
}

// Items are numbered from 1. An i of 0 or below wraps to a huge size_t and fails the size test,
// which yields an empty name.
std::string AdvanceItems::Name(int i) const {
    return size_t(i - 1) < names->size() ? (*names)[size_t(i - 1)] : std::string();
}

// Follows the same 1-based rule as Name; an out-of-range item defaults to 0.
int AdvanceItems::Default(int i) const {
    return size_t(i - 1) < defaults->size() ? platform::Atoi((*defaults)[size_t(i - 1)]) : 0;
}

std::string AdvanceItems::Range(int i) const { return platform::Format("%d - %d", Min(i), Max(i)); }

EntityPort EntityPort::Of(int port) {
    CGeneralEntityTables& g = g_GeneralEntity;
    if (port == 1)
        return {1, g.g_nGeneralEntityCount1, g.g_arrGeneralEntityCom1, g.g_abExtSetup1, g.g_nExtSetupLen1,
                g_bExtSetupError1};
    return {2, g.g_nGeneralEntityCount2, g.g_arrGeneralEntityCom2, g.g_abExtSetup2, g.g_nExtSetupLen2,
            g_bExtSetupError2};
}

// A negative or too-large item gives an empty text, which Number then parses.
std::string EntityPort::Text(int item, EntityField f) const {
    const StringArray& a = fields[f];
    return size_t(item) < a.size() ? a[size_t(item)] : std::string();
}

int EntityPort::Number(int item, EntityField f) const { return platform::Atoi(Text(item, f)); }

// Direction 0 converts one way and any other direction the other way, and each mode's two
// directions undo each other apart from truncating division and clamping. Example: with mode 3 and
// factor 10, 25 becomes 250 in direction 0, and 257 becomes 25 in the other direction.
int ScaleEntityValue(int value, int mode, int factor, int direction) {
    const std::int64_t v = value, f = factor;
    std::int64_t r = v;
    const bool storing = direction == 0;
    switch (mode) {
        case 1: r = storing ? v + f : v - f; break;
        case 2: r = storing ? v - f : v + f; break;
        // Dividing by a zero factor is not attempted; the value is left unchanged.
        case 3:
            if (storing) r = v * f;
            else r = f != 0 ? v / f : v;
            break;
        case 4:
            if (storing) r = f != 0 ? v / f : v;
            else r = v * f;
            break;
        default: break;
    }
    // The result is computed in 64 bits and then clamped, so INT_MAX times 2 gives INT_MAX rather
    // than wrapping.
    return int(std::clamp<std::int64_t>(r, INT_MIN, INT_MAX));
}

// Writes the items in row order, each type taking its own number of bytes: type 1 one or two, type
// 2 one, type 3 four, and types 4 and 5 one; other types add nothing. The port's length is not
// changed here.
void BuildExtSetupDefaults(int port) {
    const EntityPort e = EntityPort::Of(port);
    constexpr size_t kSize = 200;
    // Zeroing first leaves the bytes after the last item at 0.
    std::fill(e.buffer, e.buffer + kSize, std::uint8_t(0));
    size_t at = 0;
    // Every byte stops at the buffer's end.
    auto put = [&](int value) {
        if (at < kSize) e.buffer[at++] = std::uint8_t(value & 0xFF);
    };
    for (int i = 0; i < e.count; ++i) {
        switch (e.Number(i, kEntityType)) {
            case 1: {
                const int value =
                    ScaleEntityValue(e.Number(i, kEntityValue1), e.Number(i, kEntityMode), e.Number(i, kEntityFactor), 0);
                const int size = e.Number(i, kEntitySize);
                // Two-byte values go low byte first, so 300 becomes 0x2C then 0x01; a size other
                // than 1 or 2 writes nothing.
                if (size == 1 || size == 2) put(value);
                if (size == 2) put(value >> 8);
                break;
            }
            case 2: put(e.Number(i, kEntityMax)); break;
            case 3:
                for (EntityField f : {kEntityValue1, kEntityValue2, kEntityMax, kEntityMin}) put(e.Number(i, f));
                break;
            case 4:
            case 5: put(e.Number(i, kEntityValue2)); break;
            default: break;
        }
    }
}

// Returns an empty text when the saved length already covers need, or when it equals exactly the
// bytes of the first savedItems items while the file defines more items. Otherwise it pads the
// buffer and returns the message.
std::string HoldShortExtSetup(int port, int need, int savedItems) {
    const EntityPort e = EntityPort::Of(port);
    need = std::min(need, 200);
    const int length = std::clamp(e.length, 0, 200);
    if (length >= need) return std::string();
    // Saved whole before the definition file added items: the bytes of its own items.
    int saved = 0;
    // Example: two saved items of sizes 1 and 2 give a saved length of 3.
    for (int i = 0; i < savedItems && i < e.count; ++i) saved += e.Number(i, kEntitySize);
    if (savedItems < e.count && length == saved) return std::string();
    // BuildExtSetupDefaults overwrites the whole buffer, so the saved bytes are copied aside and
    // put back over its first length bytes. Example: with length 8 and need 12, bytes 0-7 are kept
    // and bytes 8-11 come from the defaults.
    std::uint8_t kept[200];
    std::copy(e.buffer, e.buffer + 200, kept);
    BuildExtSetupDefaults(port);
    std::copy(kept, kept + length, e.buffer);
    e.length = need;
    return "the general settings of COM" + std::to_string(port) + " (" + std::to_string(length) + " of the " +
           std::to_string(need) + " bytes their items take; the rest held to the items' defaults)";
}
