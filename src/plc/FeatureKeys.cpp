/*
 * Reads the extended-setup switches from the two PLC definition files, one for COM1 and one for
 * COM2. It sets the global feature flags and entity codes, counts the features that are on, and
 * loads the general-entity item definitions. LoadExtendedSetupKeys is the entry point, and it
 * stops at once when neither file has ExtendedSetup=1. It resets the default-communication
 * registers and the general entity before reading them. It calls LoadGeneralEntityDefs and then
 * BuildExtSetupDefaults only when a port's general entity is on. LoadItems splits each item line
 * at commas into parallel tables and adds up the items' sizes.
 */
#include "plc/FeatureKeys.h"

#include "plc/SettingItems.h"

#include "model/ExtendedTables.h"
#include "plc/PlcRegisterTables.h"
#include "platform/Profile.h"
#include "platform/Text.h"
#include "model/TableResets.h"

namespace {

// A missing key reads as the default -1, so each "== 1" test below treats a missing key as off.
int ReadInt(const std::string& file, const std::string& section, const std::string& key) {
    return platform::GetPrivateProfileInt(section, key, -1, file);
}

// Reads the items of one port's general entity into its nine tables and adds their sizes.
void LoadItems(const std::string& file, const char* section, int count, StringArray* tables,
               int& length, bool keepLeadingBlanksOfLabel) {
    // Items are read as SubEntity1 to SubEntityN; a missing item reads as "Not Available" and
    // still adds a row to every table, so the tables keep equal lengths.
    for (int i = 1; i <= count; ++i) {
        std::string item = platform::GetPrivateProfileString(section, "SubEntity" + std::to_string(i),
                                                             "Not Available", 150, file);
        std::vector<std::string> fields = platform::Split(item, ',');
        for (int f = 0; f < kGeneralEntityFields; ++f) {
            std::string value = platform::Field(fields, static_cast<size_t>(f));
            // Only the label field, field 0, may keep its leading blanks, and
            // LoadGeneralEntityDefs asks for that on COM2 only.
            tables[f].push_back(f == 0 && keepLeadingBlanksOfLabel ? value : platform::TrimLeft(value));
        }
        // Field 1 is the item's size, e.g. items "Speed,2,..." and "Mode,1,..." add 3; length is
        // added to and not reset here, so it starts from whatever the caller left in it.
        length += platform::Atoi(platform::Field(fields, 1));
    }
}

}  // namespace

// Port 1 reads the COM1 file; every other value reads the COM2 file.
bool PortKeepsRecipes(int port) {
    const CPlcRegisterTables& t = g_PlcRegisterTables;
    return ReadInt(port == 1 ? t.g_strPlc1Inf : t.g_strPlc2Inf, "Extended Setup", "Recipes") == 1;
}

void LoadExtendedSetupKeys() {
    const std::string& com1 = g_PlcRegisterTables.g_strPlc1Inf;
    const std::string& com2 = g_PlcRegisterTables.g_strPlc2Inf;
    const char* kSetup = "Extended Setup";

    // When both files lack the switch, only g_bExtendedSetup changes; the other flags and
    // g_nFeatureCount keep their previous values.
    if (ReadInt(com1, kSetup, "ExtendedSetup") != 1 && ReadInt(com2, kSetup, "ExtendedSetup") != 1) {
        g_bExtendedSetup = 0;
        return;
    }
    g_bExtendedSetup = 1;
    int count = 0;

    // Ethernet node table and tag table: on when either file says so; the code comes
    // from the COM1 file when it switched the feature on, else from the COM2 file.
    auto either = [&](const char* key, const char* section, int& flag, int& code) {
        // Each lambda call adds one to count when the feature is on, even when both files switch
        // it on.
        bool on1 = ReadInt(com1, kSetup, key) == 1;
        bool on2 = ReadInt(com2, kSetup, key) == 1;
        flag = (on1 || on2) ? 1 : 0;
        if (flag) {
            code = ReadInt(on1 ? com1 : com2, section, "EntityCode");
            ++count;
        }
        return flag;
    };
    g_bUsesPlc141 = either("EthernetSetting", "EthernetSetting", g_bEthernetSetting,
                           g_EthNodeTable.g_nEthNodeEntityCode);
    either("TagTable", "TagTable", g_bTagTable, g_EipTagTable.g_nTagTableEntityCode);

    // The recipe flags keep the raw value read (1, 0, or -1 when the key is missing), not a plain
    // 0/1.
    g_bRecipesCom1 = ReadInt(com1, kSetup, "Recipes");
    g_bRecipesCom2 = ReadInt(com2, kSetup, "Recipes");
    if (g_bRecipesCom1 == 1 || g_bRecipesCom2 == 1) {
        g_nRecipeState = 1;
        const std::string& file = g_bRecipesCom1 == 1 ? com1 : com2;
        g_RecipeTables.g_nRecipeCode = static_cast<uint8_t>(ReadInt(file, "Recipes", "EntityCode"));
        ++count;
        // The column count is bounded by kMaxListCount; the list is cleared first so that a second
        // load does not append to the columns of the first.
        const int columns = platform::BoundedCount(ReadInt(file, "Recipes", "TotalColumns"), platform::kMaxListCount,
                                                   file, "TotalColumns");
        g_RecipeTables.g_arrRecipeColumns.clear();
        for (int i = 1; i <= columns; ++i)
            g_RecipeTables.g_arrRecipeColumns.push_back(platform::GetPrivateProfileString(
                "Recipes", "Column" + std::to_string(i), "Not Available", 150, file));
    }

    ResetDefCommRegisters();

    g_bAttachRegCom1 = ReadInt(com1, kSetup, "AttachRegCom1");
    if (g_bAttachRegCom1 == 1) {
        g_bDefCommRegFill = 1;
        g_DefCommRegs.g_nAttachRegCode1 = static_cast<uint8_t>(ReadInt(com1, "AttachRegCom1", "EntityCode"));
        ++count;
    }
    g_bAttachRegCom2 = ReadInt(com2, kSetup, "AttachRegCom2");
    if (g_bAttachRegCom2 == 1) {
        g_bDefCommRegFill = 1;
        g_DefCommRegs.g_nAttachRegCode2 = static_cast<uint8_t>(ReadInt(com2, "AttachRegCom2", "EntityCode"));
        ++count;
    }

    ResetGeneralEntity();

    // As with recipes, these flags hold the raw key value, so -1 means the key is missing.
    g_bGeneralEntityCom1 = ReadInt(com1, kSetup, "GeneralEntityCom1");
    g_bGeneralEntityCom2 = ReadInt(com2, kSetup, "GeneralEntityCom2");
    // With no general entity on either port, the count is stored here and no item definitions are
    // read.
    if (g_bGeneralEntityCom1 != 1 && g_bGeneralEntityCom2 != 1) {
        g_nFeatureCount = count;
        return;
    }
    if (g_bGeneralEntityCom1 == 1) {
        g_bExtSetupError1 = 1;
        g_GeneralEntity.g_nGeneralEntityCode1 = ReadInt(com1, "GeneralEntityCom1", "EntityCode");
        ++count;
    }
    if (g_bGeneralEntityCom2 == 1) {
        g_bExtSetupError2 = 1;
        g_GeneralEntity.g_nGeneralEntityCode2 = ReadInt(com2, "GeneralEntityCom2", "EntityCode");
        ++count;
    }
    LoadGeneralEntityDefs();
    // The dialog shows the defaults now: the ports hold them, to be saved and sent as shown.
    if (g_bGeneralEntityCom1 == 1) BuildExtSetupDefaults(1);
    if (g_bGeneralEntityCom2 == 1) BuildExtSetupDefaults(2);
    g_nFeatureCount = count;
}

// Counts are bounded per port, then each port's items fill its own tables and add to its own setup
// length.
void LoadGeneralEntityDefs() {
    const std::string& com1 = g_PlcRegisterTables.g_strPlc1Inf;
    const std::string& com2 = g_PlcRegisterTables.g_strPlc2Inf;
    CGeneralEntityTables& g = g_GeneralEntity;
    // Every item takes at least one byte of the 200-byte setup buffer of its port.
    g.g_nGeneralEntityCount1 = platform::BoundedCount(ReadInt(com1, "GeneralEntityCom1", "SubEntity"), 200, com1, "SubEntity");
    g.g_nGeneralEntityCount2 = platform::BoundedCount(ReadInt(com2, "GeneralEntityCom2", "SubEntity"), 200, com2, "SubEntity");
    LoadItems(com1, "GeneralEntityCom1", g.g_nGeneralEntityCount1, g.g_arrGeneralEntityCom1,
              g.g_nExtSetupLen1, false);
    LoadItems(com2, "GeneralEntityCom2", g.g_nGeneralEntityCount2, g.g_arrGeneralEntityCom2,
              g.g_nExtSetupLen2, true);
}
