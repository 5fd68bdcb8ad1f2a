/*
 * Steps that a project reader calls in turn. The file is read whole under a wait cursor, and the
 * product is looked up by number in the products list. The PLC pair is then built from the
 * settings record's first four bytes and the PLC definition files. Identity, register widths and
 * tables, control bytes, address texts and project texts are then copied into the shared
 * g_PlcRegisterTables and g_ProjectSettings. DistinguishPlcNames reads the names there, so it has
 * effect only after ApplyPlcIdentity.
 */
#include "projectfiles/ProjectOpenSteps.h"

#include "model/ProjectSettings.h"
#include "plc/DefinitionFiles.h"
#include "plc/PlcRegisterTables.h"
#include "platform/Profile.h"
#include "platform/Text.h"
#include "projectfiles/ProjectFileWriter.h"
#include "ui/Backend.h"

bool ReadProjectFileShown(const std::string& path, std::string& bytes) {
    ui::WaitCursor wait;
    // When the file cannot be held, false comes back with no message from this function; only a
    // failed read is reported, with the reader's error text.
    if (!HoldProjectFile(path)) return false;
    std::string error;
    if (ReadProjectFileBytes(path, bytes, error)) return true;
    ui::MessageBox("Unable to open the project file \"" + path + "\": " + error + ".", "Quorvex",
                   ui::MB_OK | ui::MB_ICONHAND);
    return false;
}

std::string FindProductByNumber(int productNo, std::string& product, unsigned& deviceId) {
    const int count = deffiles::ReadProductCount();
    // Entries are numbered from 1 to count, and the first whose ProductNo gives a number equal to
    // productNo wins. For example, with 12 sought and entries "7", "junk", "12", entry 3 is taken
    // and "junk" is passed over.
    for (int n = 1; n <= count; ++n) {
        const std::optional<int> number = platform::WholeNumber(deffiles::ReadProductValue("ProductNo", n, ""));
        if (!number || *number != productNo) continue;
        product = deffiles::ReadText(deffiles::ProductsInf(), "ProductList", deffiles::NumberedKey("Product", n), "1", 4096);
        deviceId = static_cast<unsigned>(platform::Atoi(deffiles::ReadProductValue("DeviceID", n)));
        // An empty string means the product was found; product and deviceId are written only here.
        return std::string();
    }
    return deffiles::AnyProductEntryProblem();
}

bool ReadPlcIdentity(const std::string& product, const unsigned char* settings, bool onePlc, size_t width,
                     PlcIdentity& out) {
    out.id1 = std::to_string(settings[0]);
    out.model1 = std::to_string(settings[1]);
    out.id2 = std::to_string(settings[2]);
    out.model2 = std::to_string(settings[3]);
    out.file1 = deffiles::PlcDefinitionFile(product, out.id1);
    out.file2 = deffiles::PlcDefinitionFile(product, out.id2);
    // A one-byte default that a definition file's value is not expected to equal, so a returned
    // default marks the key as absent.
    const char* kMissing = "\x01";
    auto read = [&](const std::string& file, const std::string& key) {
        return platform::GetPrivateProfileString("Plc Info", key, kMissing, width, file);
    };
    out.section1 = read(out.file1, "Plc" + out.model1);
    out.name1 = read(out.file1, "Plc Name");
    // With onePlc the second PLC takes the first one's section and name without reading file2.
    out.section2 = onePlc ? out.section1 : read(out.file2, "Plc" + out.model2);
    out.name2 = onePlc ? out.name1 : read(out.file2, "Plc Name");
    // Any one of the four left at the default fails the whole pair.
    for (const std::string* s : {&out.section1, &out.name1, &out.section2, &out.name2})
        if (*s == kMissing) return false;
    return true;
}

void ApplyPlcIdentity(const PlcIdentity& id) {
    CPlcRegisterTables& t = g_PlcRegisterTables;
    t.g_strPLC1Id = t.g_strPlc1DriverId = id.id1;
    t.g_strPlc1ModelNo = id.model1;
    t.g_strPLC2Id = t.g_strPlc2DriverId = id.id2;
    t.g_strPlc2ModelNo = id.model2;
    t.g_strPlc1Inf = id.file1;
    t.g_strPlc2Inf = id.file2;
    t.g_strPlc1Section = id.section1;
    t.g_strPlc2Section = id.section2;
    t.g_strPLC1Name = id.name1;
    t.g_strPLC2Name = id.name2;
}

void LoadPlcRegisters(const PlcIdentity& id, bool bothPorts) {
    CPlcRegisterTables& t = g_PlcRegisterTables;
    // -1 stands for a width whose key is absent.
    t.g_nPlc1RegWidth = platform::GetPrivateProfileInt(id.section1, "RegisterWidth", -1, id.file1);
    t.g_nPlc2RegWidth = platform::GetPrivateProfileInt(id.section2, "RegisterWidth", -1, id.file2);
    t.LoadPlcFileCom1();
    if (bothPorts) t.LoadPlcFileCom2();
}

void ApplyControlRecord(const unsigned char* b) {
    CProjectSettings& s = g_ProjectSettings;
    s.g_bCtrlWordEnabled = b[12];
    s.g_nCtrlWordSide = b[13];
    s.g_bErrBit1Enabled = b[14];
    s.g_bErrBit2Enabled = b[15];
    // The record keeps the advance settings rotated: byte 16 goes to index 2, byte 17 to index 0,
    // byte 18 to index 1.
    s.g_anAdvSetting1[2] = b[16];
    s.g_anAdvSetting1[0] = b[17];
    s.g_anAdvSetting1[1] = b[18];
}

void ApplyAddressTexts(const std::string& ctrlWordAddr, const std::string& errBitAddr1,
                       const std::string& errBitAddr2, const int (&advSetting2)[3]) {
    CProjectSettings& s = g_ProjectSettings;
    s.g_strCtrlWordAddr = ctrlWordAddr;
    s.g_strErrBitAddr1 = errBitAddr1;
    s.g_strErrBitAddr2 = errBitAddr2;
    // The same rotation as the control record: the first value given lands at index 2.
    s.g_anAdvSetting2[2] = advSetting2[0];
    s.g_anAdvSetting2[0] = advSetting2[1];
    s.g_anAdvSetting2[1] = advSetting2[2];
}

void DistinguishPlcNames() {
    CPlcRegisterTables& t = g_PlcRegisterTables;
    // Only equal names change: two "X" become "Com1 X" and "Com2 X".
    if (t.g_strPLC1Name != t.g_strPLC2Name) return;
    t.g_strPLC1Name = "Com1 " + t.g_strPLC1Name;
    t.g_strPLC2Name = "Com2 " + t.g_strPLC2Name;
}

void ApplyProjectTexts(const std::string (&texts)[5]) {
    CProjectSettings& s = g_ProjectSettings;
    s.g_strProjAuthor = texts[0];
    s.g_strProjTitle = texts[1];
    s.g_strProjCreated = texts[2];
    s.g_strProjModified = texts[3];
    s.g_strProjDescription = texts[4];
}

void ReadPcComPort(const std::string& product) {
    const int port = deffiles::ReadDataComPort(product);
    // A port outside 1 to 31 leaves the PC port as it was; 4 gives "COM4".
    if (port >= 1 && port <= 31) g_PlcRegisterTables.g_strPcComPort = "COM" + std::to_string(port);
}

void ShowDamagedProject(const std::string& path, const std::string& what) {
    ui::MessageBox("The project file \"" + path + "\" is damaged: " + what + " It is not opened.", "Quorvex",
                   ui::MB_OK | ui::MB_ICONHAND);
}

std::string CutShortText(size_t size, size_t needed) {
    // For example, size 100 and needed 240 give "it ends after 100 of the 240 bytes ...".
    return "it ends after " + std::to_string(size) + " of the " + std::to_string(needed) +
           " bytes its header, block count and texts need (the file is cut short).";
}
