// Project files of the newer generation: the bytes the writer produces, checked against
// the layout written out by hand here, and the reader on sound and hostile files.
#include "model/ExtendedTables.h"
#include "app/InputViews.h"
#include "app/MainFrame.h"
#include "model/ProjectFileFormat.h"
#include "projectfiles/ProjectFileReader.h"
#include "projectfiles/ProjectFileSections.h"
#include "projectfiles/ProjectFileWriter.h"
#include "projectfiles/ProjectIdb.h"
#include "projectfiles/ProjectIdbOpen.h"
#include "model/ProjectSettings.h"
#include "model/RunTimeState.h"
#include "app/RecentProjects.h"
#include "compiler/IdbImage.h"
#include "compiler/ProjectImage.h"
#include "compiler/TableRows.h"
#include "editor/NewBlockExView.h"
#include "plc/PlcRegisterTables.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "res/FrameResource.h"
#include "model/TableResets.h"
#include "res/StringTable.h"
#include "HeadlessUi.h"
#include "ProjectFingerprint.h"
#include "TestSupport.h"
#include "res/EditorResource.h"
#include "res/TablesResource.h"
#include "res/PortSettingsResource.h"
#include "settings/PlcAdvanceSettingDlg.h"
#include "settings/PlcPortSettingDlg.h"
#include "settings/PLCSheet.h"
#include "settings/ControlWordDlg.h"
#include "settings/ControlWordExDlg.h"
#include "app/OlderProjectOpen.h"
#include "res/SettingsResource.h"
#include "plc/ProjectFields.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

// A text field: the text, a zero and the fill, or the text cut to the width.
std::string Field(const std::string& text, size_t width, char fill = '\0') {
    if (text.size() >= width) return text.substr(0, width);
    return text + '\0' + std::string(width - text.size() - 1, fill);
}

class Model : public ::testing::Test {
protected:
    testsupport::SampleTree tree;
    void SetUp() override {
        g_szProductName = g_szProductNameCopy = "QVX-S7";
        g_nDeviceId = g_nDeviceIdAlt = 82;
        CPlcRegisterTables& t = g_PlcRegisterTables;
        t.ResetProject();
        t.g_strPLC1Id = "101";
        t.g_strPlc1ModelNo = "1";
        t.g_strPLC2Id = "141";  // above 127: an unsigned byte
        t.g_strPlc2ModelNo = "2";
        CProjectSettings& s = g_ProjectSettings;
        s.g_anPortSettings[0][0] = 9600;
        s.g_anPortSettings[0][1] = 8;
        s.g_anPortSettings[0][2] = 1;
        s.g_anPortSettings[0][3] = 1;
        s.g_anPortSettings[1][0] = 1000000;
        s.g_anPortSettings[1][1] = 7;
        s.g_anPortSettings[1][2] = 3;
        s.g_anPortSettings[1][3] = 2;
        s.g_bCtrlWordEnabled = 1;
        s.g_nCtrlWordSide = 1;
        s.g_strCtrlWordAddr = "N7:0";
        s.g_anAdvSetting1[0] = 20;
        s.g_anAdvSetting1[1] = 30;
        s.g_anAdvSetting1[2] = 10;
        s.g_anAdvSetting2[2] = 5;
        s.g_nCtrlWordStation = 200;
        s.g_nCtrlWordWords = 16;
        s.g_nErrBit1 = 255;
        s.g_nErrBit2 = 3;
        s.g_strProjAuthor = std::string(100, 'a');
        s.g_strProjTitle = "Pit";
        s.g_strProjCreated = "Monday";
        s.g_strProjDescription = "";
        g_bExtendedSetup = 0;
        g_bSaveAs = 0;
        g_bProjectModified = 1;
    }
    void TearDown() override {
        g_PlcRegisterTables.ResetProject();
        g_ProjectSettings = CProjectSettings();
        g_szProductName.clear();
    }
};

TEST_F(Model, FixedPartRowsAndTextsByteForByte) {
    BlockRows rows = {{"1              ", "8", "Alpha", "1", "N7:0", "Beta", "12", "B3/1", "10", "0", "feed"}};
    const std::string file = BuildNewerProjectFile(rows);

    std::string expected = Field("Quorvex1.00D", 13) + "Ver" + Bytes({4}) + ".00" + Bytes({0, 0});
    expected += std::string(78, '\0');
    expected += Bytes({101, 1, 141, 2, 7, 2, 1, 1, 27, 1, 2, 3, 1, 1, 0, 0, 10, 20, 30});
    expected += Field("N7:0", 10) + Field("", 10) + Field("", 10);
    expected += Bytes({5, 0, 0});
    expected += Bytes({'*', 2, 4, '*', 200, 16, 255, 3, 0});
    expected += std::string(137, '\0');
    expected += Bytes({1, 0});
    expected += Field("1              ", 2) + Field("00008", 5) + Field("Alpha", 33) + Field("1", 6) + Field("N7:0", 21) +
                Field("Beta", 36) + Field("12", 9) + Field("B3/1", 24) + Field("10", 10) + Field("0", 3) + Field("feed", 55);
    ASSERT_EQ(file.size(), expected.size() + 800);
    EXPECT_EQ(file.substr(0, expected.size()), expected);
    const std::string texts = file.substr(expected.size());
    EXPECT_EQ(texts.substr(0, 100), std::string(100, 'a'));  // a full field has no zero byte
    EXPECT_EQ(texts.substr(100, 100), Field("Pit", 100, '*'));
    EXPECT_EQ(texts.substr(200, 50), Field("Monday", 50, '*'));
    EXPECT_EQ(texts.substr(250, 50), Field(g_ProjectSettings.g_strProjModified, 50, '*'));
    EXPECT_EQ(texts.substr(300), Field("", 500, '*'));
    EXPECT_EQ(g_ProjectSettings.g_nProductNo, 2);
    EXPECT_EQ(g_ProjectSettings.g_anPortSettings[1][0], 1000000);  // the model keeps rates
}

TEST_F(Model, ThreePortLayoutAndAFormatWithoutTexts) {
    g_nDeviceId = 84;
    g_ProjectSettings.g_anPortSettings[2][0] = 19200;
    g_ProjectSettings.g_anPortTimeout[1] = 9;
    tree.Write("QVX-S7/Data/data.inf", "[ProjectFile]\r\nProjectVersion=3\r\n");
    const std::string file = BuildNewerProjectFile({});
    ASSERT_EQ(file.size(), 300u);  // format 3: no texts, no rows
    EXPECT_EQ(file[16], 3);
    EXPECT_EQ(file.substr(100, 19), Bytes({101, 1, 101, 1, 7, 2, 1, 1, 27, 1, 2, 3, 8, 0, 0, 0, 5, 9, 5}));
    EXPECT_EQ(static_cast<unsigned char>(file[153]), 84);
}

TEST_F(Model, EverySectionInItsOrder) {
    g_bExtendedSetup = 1;
    g_bEthernetSetting = g_bTagTable = g_bRecipesCom1 = g_bAttachRegCom1 = g_bGeneralEntityCom2 = 1;
    g_bAttachRegCom2 = g_bGeneralEntityCom1 = g_bRecipesCom2 = 0;
    g_EthNodeTable = CEthNodeTable();
    g_EthNodeTable.g_arrNodeAddress = {"1"};
    g_EthNodeTable.g_arrNodePort = {"502"};
    g_EthNodeTable.g_arrNodeIp = {"192.168.1.10"};
    g_EipTagTable = CEipTagTable();
    ClearRecipeTables();
    ResetDefCommRegisters();
    ResetGeneralEntity();
    g_DefCommRegs.g_arrAttachRegWords1.clear();
    g_GeneralEntity.g_nGeneralEntityCount2 = 1;
    g_GeneralEntity.g_nExtSetupLen2 = 2;
    g_GeneralEntity.g_abExtSetup2[0] = 0xAB;
    EXPECT_EQ(BuildFeatureSections(), Bytes({1, 1, 1, 246, 192, 168, 1, 10,  // nodes
                                             0,                              // tags
                                             3, 0,                           // recipes
                                             4, 0,                           // registers of COM1
                                             7, 1, 2, 0xAB, 0}));            // entity of COM2
    g_bEthernetSetting = g_bTagTable = g_bRecipesCom1 = g_bAttachRegCom1 = g_bGeneralEntityCom2 = 0;
    g_bExtendedSetup = 0;
}

TEST_F(Model, AFailedSaveKeepsThePreviousFileAndTheModifiedMark) {
    testsupport::HeadlessUi ui;
    const std::string folder = tree.Path() + "QVX-S7/Projects/";
    const std::string path = folder + "line.prj";
    size_t end = 0;
    ASSERT_EQ(WriteNewerProjectFile(path, {}, end), 0);
    EXPECT_EQ(g_bProjectModified, 0);
    const std::string before = tree.Read("QVX-S7/Projects/line.prj");
    EXPECT_EQ(before.size(), end);

    g_bProjectModified = 1;
    chmod(folder.c_str(), 0555);
    const bool canStillWrite = access(folder.c_str(), W_OK) == 0;  // root ignores the mode
    if (!canStillWrite) {
        EXPECT_EQ(WriteNewerProjectFile(path, {{"1", "1", "A", "1", "N1", "B", "1", "N2", "1", "0", ""}}, end), -1);
        ASSERT_FALSE(ui.MessageBoxes().empty());
        EXPECT_NE(ui.MessageBoxes().back().text.find("Unable to save the project"), std::string::npos);
        EXPECT_EQ(g_bProjectModified, 1);
        EXPECT_EQ(tree.Read("QVX-S7/Projects/line.prj"), before);
    }
    chmod(folder.c_str(), 0755);
    // A folder that does not exist fails the same way on any account.
    EXPECT_EQ(WriteNewerProjectFile(tree.Path() + "nowhere/x.prj", {}, end), -1);
    EXPECT_EQ(g_bProjectModified, 1);
    EXPECT_EQ(tree.Read("QVX-S7/Projects/line.prj"), before);
}

TEST_F(Model, TheLargestNodeTableIsReadBack) {
    g_EthNodeTable = CEthNodeTable();
    for (int i = 1; i <= 255; ++i) {
        g_EthNodeTable.g_arrNodeAddress.push_back(std::to_string(i));
        g_EthNodeTable.g_arrNodePort.push_back("502");
        g_EthNodeTable.g_arrNodeIp.push_back("10.0.0." + std::to_string(i));
    }
    const CEthNodeTable saved = g_EthNodeTable;
    std::string bytes;
    prjfile::FieldWriter w(bytes);
    prjfile::WriteNodeTableSection(w);
    g_EthNodeTable = CEthNodeTable();
    prjfile::FieldReader r(bytes);
    ASSERT_TRUE(prjfile::ReadNodeTableSection(r));
    EXPECT_EQ(g_EthNodeTable.g_arrNodeAddress, saved.g_arrNodeAddress);
    EXPECT_EQ(g_EthNodeTable.g_arrNodeIp, saved.g_arrNodeIp);
    g_EthNodeTable = CEthNodeTable();
}

TEST_F(Model, ANameWhoseImageFilesCannotExistIsRefusedBeforeWriting) {
    testsupport::HeadlessUi ui;
    // The project's own name fits; its "_IDB1.hex" companion, written the same way, does not.
    const std::string path = tree.Path() + "QVX-S7/Projects/" + std::string(246, 'p') + ".prj";
    size_t end = 0;
    EXPECT_EQ(WriteNewerProjectFile(path, {}, end), -1);
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_NE(ui.MessageBoxes()[0].text.find("File name too long"), std::string::npos);
    EXPECT_FALSE(platform::FileExists(path));
    EXPECT_EQ(g_bProjectModified, 1);
}

// ---------------------------------------------------------------------------------------
// The reader, through the main window.

class Files : public ::testing::Test {
protected:
    testsupport::SampleTree tree;
    testsupport::HeadlessUi ui;
    std::unique_ptr<CMainFrame> frame;

    static ui::HTREEITEM Find(ui::TreeView& t, const std::string& text, ui::HTREEITEM parent = ui::TVI_ROOT) {
        for (ui::HTREEITEM item : t.GetChildren(parent)) {
            if (t.GetItemText(item) == text) return item;
            if (ui::HTREEITEM inner = Find(t, text, item)) return inner;
        }
        return 0;
    }
    void SetUp() override {
        g_bProjectModified = g_bProjectSaved = g_bUntitled = 0;
        g_bPrjFileLoaded = 0;
        frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(frame->LoadFrame());
        g_szProductName = g_szProductNameCopy = "QVX-S7";
        g_nDeviceId = g_nDeviceIdAlt = 82;
        frame->GoToProtocolLevel();
        auto* com1 = dynamic_cast<CProtocolView*>(frame->GetSplitter().GetPane(0, 0));
        auto* com2 = dynamic_cast<CProtocolView*>(frame->GetSplitter().GetPane(0, 1));
        ASSERT_TRUE(com1->Tree()->UserSelect(Find(*com1->Tree(), "Modbus RTU Master")));
        ASSERT_TRUE(com2->Tree()->UserSelect(Find(*com2->Tree(), "Compact Series")));
        ASSERT_TRUE(frame->UserCommand(ID_CONFIGURE_PROJECT));
        ASSERT_NE(g_pNewBlockExView, nullptr);
    }
    void TearDown() override {
        frame.reset();
        g_PlcRegisterTables.ResetProject();
        g_szProductName.clear();
    }
    // The project level of another product and PLC pair, reached as the engineer does.
    void Configure(const std::string& product, unsigned deviceId, const std::string& plc1, const std::string& plc2) {
        frame->CloseToProductLevel();
        g_szProductName = g_szProductNameCopy = g_szProductPath = product;
        g_nDeviceId = g_nDeviceIdAlt = deviceId;
        frame->GoToProtocolLevel();
        auto* com1 = dynamic_cast<CProtocolView*>(frame->GetSplitter().GetPane(0, 0));
        auto* com2 = dynamic_cast<CProtocolView*>(frame->GetSplitter().GetPane(0, 1));
        ASSERT_TRUE(com1->Tree()->UserSelect(Find(*com1->Tree(), plc1)));
        ASSERT_TRUE(com2->Tree()->UserSelect(Find(*com2->Tree(), plc2)));
        ASSERT_TRUE(frame->UserCommand(ID_CONFIGURE_PROJECT));
        ASSERT_NE(g_pNewBlockExView, nullptr);
    }
    // A block that passes the checks of Save.
    void FillFirstBlock() {
        const std::string cells[] = {"", "10", "Modbus RTU Master", "1", "H0001", "Host Link", "2", "D0000", "5", "", "disk"};
        for (size_t c = 1; c < kBlockListColumns; ++c)
            if (c != kColControlBit) g_pNewBlockExView->SetCellText(0, int(c), cells[c]);
    }
    // A copy of the saved sample under another name, with its image files, holding `bytes`.
    std::string WriteCopy(const std::string& name, const std::string& bytes, const std::string& from = "line4") {
        for (const char* idb : {"_IDB1.hex", "_IDB2.hex"})
            tree.Write("QVX-S7/Projects/" + name + idb, tree.Read("QVX-S7/Projects/" + from + idb));
        return tree.Write("QVX-S7/Projects/" + name + ".prj", bytes);
    }
    // A person clicks the row's comment cell, types and presses Enter.
    void TypeComment(int row, const std::string& text) {
        ASSERT_TRUE(g_pNewBlockExView->GetListCtrl().UserClickCell(row, kColComment));
        ui::Control* edit = g_pNewBlockExView->GetDlgItem(IDC_NEW_CELL_EDIT);
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(edit->UserType(text));
        ASSERT_TRUE(edit->UserKey(ui::VK_RETURN));
    }
    // The feature tables the sample's protocols do not fill, filled as well.
    static void FillEveryTable() {
        g_EthNodeTable.g_arrNodeAddress = {"1", "9"};
        g_EthNodeTable.g_arrNodePort = {"502", "503"};
        g_EthNodeTable.g_arrNodeIp = {"10.0.0.1", "10.0.0.9"};
        g_EipTagTable.g_arrTagCode = {"I00000001"};
        g_EipTagTable.g_arrTagName = {"Speed"};
        g_DefCommRegs.g_arrAttachRegStation2 = {"2"};
        g_DefCommRegs.g_arrAttachRegAddr2 = {"N7:1"};
        g_DefCommRegs.g_arrAttachRegWords2 = {"5"};
        g_GeneralEntity.g_nExtSetupLen2 = 3;
        g_GeneralEntity.g_abExtSetup2[2] = 9;
        g_ProjectSettings.g_strProjAuthor = "Walker";
    }
    std::string LastBox() const { return ui.MessageBoxes().empty() ? "" : ui.MessageBoxes().back().text; }
    std::string Fingerprint() const { return testsupport::ProjectFingerprint(frame->GetWindowText()); }
    std::string SaveSample() {
        CProjectSettings& s = g_ProjectSettings;
        s.g_anPortSettings[0][0] = 19200;
        s.g_anPortSettings[1][0] = 2400;  // an entry of PLC2 Setting's list, not its default
        s.g_nCtrlWordStation = 200;
        s.g_nErrBit1 = 255;
        s.g_strProjTitle = "Line 4";
        s.g_strProjDescription = "Packing line";
        g_RecipeTables.g_arrRecipeAddr = {"D0", "M5"};
        g_RecipeTables.g_abRecipePort[1] = 2;
        g_RecipeTables.g_awRecipeValue[0] = 1234;
        for (int i : {0, 1}) g_RecipeTables.g_abRecipeCol1[i] = g_RecipeTables.g_abRecipeCol2[i] = 1;  // as the dialog makes them
        g_DefCommRegs.g_arrAttachRegStation1 = {"1"};  // what the first block derives, once filled
        g_DefCommRegs.g_arrAttachRegAddr1 = {"H0001"};
        g_DefCommRegs.g_arrAttachRegWords1 = {"3"};
        g_GeneralEntity.g_abExtSetup1[0] = 12;  // Response Timeout 120 ms
        const std::string path = tree.Path() + "QVX-S7/Projects/line4.prj";
        EXPECT_TRUE(frame->Services().saveProject(true, path));
        return path;
    }
};

TEST_F(Files, ASavedProjectOpensAsItWasSaved) {
    ASSERT_EQ(g_bExtendedSetup, 1);  // the sample's protocols have feature sections
    const BlockRows before = g_pNewBlockExView->GetBlockRows();
    ASSERT_FALSE(before.empty());
    const std::string path = SaveSample();
    const CProjectSettings saved = g_ProjectSettings;

    // Another project comes in between.
    g_ProjectSettings.g_strProjTitle = "other";
    g_RecipeTables.g_arrRecipeAddr.clear();
    frame->LoadProjectFile(path);
    EXPECT_TRUE(ui.MessageBoxes().empty()) << ui.MessageBoxes().front().text;
    const CProjectSettings& s = g_ProjectSettings;
    EXPECT_EQ(s.g_anPortSettings[0][0], 19200);
    EXPECT_EQ(s.g_anPortSettings[1][0], 2400);
    EXPECT_EQ(s.g_nCtrlWordStation, 200);
    EXPECT_EQ(s.g_nErrBit1, 255);
    EXPECT_EQ(s.g_strProjTitle, "Line 4");
    EXPECT_EQ(s.g_strProjDescription, "Packing line");
    EXPECT_EQ(s.g_strProjCreated, saved.g_strProjCreated);
    EXPECT_EQ(s.g_strProjPath, path);
    EXPECT_EQ(g_RecipeTables.g_arrRecipeAddr, (StringArray{"D0", "M5"}));
    EXPECT_EQ(g_RecipeTables.g_awRecipeValue[0], 1234);
    EXPECT_EQ(g_DefCommRegs.g_arrAttachRegAddr1, (StringArray{"H0001"}));
    EXPECT_EQ(g_DefCommRegs.g_arrAttachRegWords1[0], "3");
    EXPECT_EQ(g_GeneralEntity.g_abExtSetup1[0], 12);
    ASSERT_NE(g_pNewBlockExView, nullptr);
    const BlockRows after = g_pNewBlockExView->GetBlockRows();
    ASSERT_EQ(after.size(), before.size());
    // The word count is stored fitted to five digits and comes back so.
    EXPECT_EQ(std::stoi(after[0][kColWords]), std::stoi(before[0][kColWords]));
    for (size_t c = 2; c < kBlockListColumns; ++c) EXPECT_EQ(after[0][c], before[0][c]) << "column " << c;
    EXPECT_EQ(g_bProjectSaved, 1);
    EXPECT_EQ(g_bProjectModified, 0);
    EXPECT_EQ(frame->GetWindowText(), "line4.prj - Quorvex - QVX-S7");
    EXPECT_EQ(frame->GetMenu(), frame->ProjectMenu().get());

    // A default register's word count its dialog never writes, and general settings shorter
    // than their items in a file whole for them: named at the open and held to what the
    // dialogs show, so that the unit gets no short block.
    const std::string file = tree.Read("QVX-S7/Projects/line4.prj");
    const size_t row = file.find(std::string("\x01\x05" "H0001" "\x03", 8));
    ASSERT_NE(row, std::string::npos);
    const size_t length1 = size_t(g_GeneralEntity.g_nExtSetupLen1), end = file.size();  // the last section
    ASSERT_EQ(size_t(uint8_t(file[end - length1 - 1])), length1);
    const struct {
        std::string bytes;
        std::string opening;
    } held[] = {
        {file.substr(0, row + 7) + '\0' + file.substr(row + 8),
         "the word count of default communication register 1 of COM1 (0, not within 1 - 255; held to 1)"},
        {file.substr(0, end - length1 - 1) + '\0', "the general settings of COM1 (0 of the " + std::to_string(length1)},
        {file.substr(0, end - length1 - 1) + '\1' + file[end - length1],
         "the general settings of COM1 (1 of the " + std::to_string(length1)},
    };
    for (const auto& c : held) {
        SCOPED_TRACE(c.opening);
        ui.ClearRecords();
        frame->LoadProjectFile(WriteCopy("held", c.bytes, "line4"));
        ASSERT_EQ(ui.MessageBoxes().size(), 1u);
        EXPECT_NE(ui.MessageBoxes()[0].text.find(c.opening), std::string::npos) << ui.MessageBoxes()[0].text;
        EXPECT_EQ(g_DefCommRegs.g_arrAttachRegWords1[0], c.opening.find("word count") == std::string::npos ? "3" : "1");
        EXPECT_EQ(size_t(g_GeneralEntity.g_nExtSetupLen1), length1);
    }
}

TEST_F(Files, HostileFilesLeaveTheOpenProjectAsItWas) {
    const std::string path = SaveSample();
    const std::string good = tree.Read("QVX-S7/Projects/line4.prj");
    g_ProjectSettings.g_strProjTitle = "open project";
    const CNewBlockExView* view = g_pNewBlockExView;

    auto tryLoad = [&](const std::string& bytes) {
        tree.Write("QVX-S7/Projects/bad.prj", bytes);
        ui.ClearRecords();
        frame->LoadProjectFile(tree.Path() + "QVX-S7/Projects/bad.prj");
        EXPECT_EQ(g_ProjectSettings.g_strProjTitle, "open project");
        EXPECT_EQ(g_pNewBlockExView, view);
        EXPECT_EQ(ui.MessageBoxes().size(), 1u);
    };
    // Cut short anywhere in the fixed part, the rows, the texts, or inside a section (a
    // file that ends where its sections begin is a project without them).
    const size_t sections = 300 + 204 * g_pNewBlockExView->GetBlockRows().size() + 800;
    for (size_t n = 0; n < sections; n += 7) {
        SCOPED_TRACE(n);
        tryLoad(good.substr(0, n));
    }
    tryLoad(good.substr(0, sections + 3));  // inside the recipes
    std::string bytes = good;
    bytes[298] = 0;
    bytes[299] = 1;  // 256 rows
    tryLoad(bytes);
    EXPECT_NE(ui.MessageBoxes().back().text.find("its block count of 256 is more than"), std::string::npos);
    bytes = good;
    bytes[0] = 'X';
    tryLoad(bytes);
    EXPECT_EQ(ui.MessageBoxes().back().text, "This Project is not for Quorvex!");
    bytes = good;
    bytes[16] = 0;  // a format number no version writes
    tryLoad(bytes);
    EXPECT_EQ(ui.MessageBoxes().back().text.substr(0, 24), "Project version mismatch");
    bytes = good;
    ASSERT_EQ(bytes[sections], 3);  // the recipes' code, then their count
    bytes[sections + 1] = static_cast<char>(150);  // more rows than the file holds
    tryLoad(bytes);
}

TEST_F(Files, ALaterFormatOpens) {
    const std::string path = SaveSample();
    std::string bytes = tree.Read("QVX-S7/Projects/line4.prj");
    bytes[16] = 9;  // written by a later version with the same layout
    tree.Write("QVX-S7/Projects/line4.prj", bytes);
    g_ProjectSettings.g_strProjTitle = "other";
    frame->LoadProjectFile(path);
    EXPECT_TRUE(ui.MessageBoxes().empty()) << ui.MessageBoxes().front().text;
    EXPECT_EQ(g_ProjectSettings.g_strProjTitle, "Line 4");
}

TEST_F(Files, AnAddressNoPlcHoldsIsReportedAndLeftOut) {
    const std::string path = SaveSample();
    std::string bytes = tree.Read("QVX-S7/Projects/line4.prj");
    const size_t source = 300 + 2 + 5 + 33 + 6;  // the first row's source address
    bytes.replace(source, 21, "D" + std::string(19, '9') + '\0');
    tree.Write("QVX-S7/Projects/line4.prj", bytes);
    frame->LoadProjectFile(path);
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_NE(ui.MessageBoxes()[0].text.find("left out of block 1; please enter them again: \"D" + std::string(19, '9') + "\" (block 1)."),
              std::string::npos) << ui.MessageBoxes()[0].text;
    ASSERT_NE(g_pNewBlockExView, nullptr);
    EXPECT_EQ(platform::Trim(g_pNewBlockExView->GetBlockRows().at(0)[kColSourceAddr]), "");
    EXPECT_EQ(g_ProjectSettings.g_strProjTitle, "Line 4");  // the rest is open
}

TEST_F(Files, AnOlderFormatAsksBeforeItIsConverted) {
    const std::string path = SaveSample();
    std::string bytes = tree.Read("QVX-S7/Projects/line4.prj");
    // Format 3: no texts; the sections follow the rows directly.
    std::string older = bytes.substr(0, 300 + 204 * g_pNewBlockExView->GetBlockRows().size()) +
                        bytes.substr(300 + 204 * g_pNewBlockExView->GetBlockRows().size() + 800);
    older[16] = 3;
    tree.Write("QVX-S7/Projects/old.prj", older);
    ui.AnswerMessageBox(ui::IDYES);
    frame->LoadProjectFile(tree.Path() + "QVX-S7/Projects/old.prj");
    ASSERT_FALSE(ui.MessageBoxes().empty());
    EXPECT_EQ(ui.MessageBoxes().front().text.find("Project has been created in previous version of Quorvex."), 0u);
    EXPECT_EQ(g_ProjectSettings.g_strProjTitle, std::string(8, ' '));
    EXPECT_EQ(g_ProjectSettings.g_nProjFileVersion, 4);
    EXPECT_EQ(g_RecipeTables.g_arrRecipeAddr, (StringArray{"D0", "M5"}));
}

// A file cut before any of its feature sections says which ones it lost.
TEST_F(Files, ACutAtALaterSectionIsSaid) {
    const std::string path = SaveSample();
    const std::string good = tree.Read("QVX-S7/Projects/line4.prj");
    prjfile::FieldReader r(good, 300 + 204 * g_pNewBlockExView->GetBlockRows().size() + 800);
    ASSERT_TRUE(prjfile::ReadRecipeSection(r));
    const size_t afterRecipes = r.Tell();
    ASSERT_TRUE(prjfile::ReadAttachRegSection(r, 1));
    const size_t afterRegisters = r.Tell();
    ASSERT_LT(afterRegisters, good.size());
    for (size_t cut : {afterRecipes, afterRegisters}) {
        SCOPED_TRACE(cut);
        ui.ClearRecords();
        frame->LoadProjectFile(WriteCopy("cut", good.substr(0, cut)));
        ASSERT_EQ(ui.MessageBoxes().size(), 1u) << LastBox();
        const std::string& text = ui.MessageBoxes()[0].text;
        EXPECT_NE(text.find("ends before its feature sections ("), std::string::npos) << text;
        EXPECT_NE(text.find("general settings of COM1)"), std::string::npos) << text;
        EXPECT_EQ(text.find("recipes"), std::string::npos) << text;
        EXPECT_EQ(text.find("registers of COM1") != std::string::npos, cut == afterRecipes) << text;
        EXPECT_EQ(g_ProjectSettings.g_strProjTitle, "Line 4");
    }
}

// Damage is named for what it is, with the error icon: a recipe count over the rows held,
// a file cut short in its fixed part, rows or texts, and bytes after the last section
// (a count, or a feature the PLC definitions no longer declare). A general-settings
// section the definitions promise is missing at the end of the file on its own, and said.
TEST_F(Files, DamageIsNamedForWhatItIs) {
    const std::string path = SaveSample();
    const std::string good = tree.Read("QVX-S7/Projects/line4.prj");
    const size_t sections = 300 + 204 * g_pNewBlockExView->GetBlockRows().size() + 800;
    auto open = [&](const std::string& bytes) {
        ui.ClearRecords();
        g_ProjectSettings.g_strProjTitle = "open project";
        frame->LoadProjectFile(WriteCopy("damaged", bytes));
        EXPECT_EQ(ui.MessageBoxes().size(), 1u);
        return ui.MessageBoxes().empty() ? ui::MessageBoxRecord() : ui.MessageBoxes()[0];
    };
    // The recipes (code 3, count 2, rows of 8 bytes): the second row taken away.
    ASSERT_EQ(good.substr(sections, 2), Bytes({3, 2}));
    ui::MessageBoxRecord box = open(good.substr(0, sections + 10) + good.substr(sections + 18));
    EXPECT_NE(box.text.find("is damaged: its recipes promise 2 rows, but the file holds 1"), std::string::npos) << box.text;
    EXPECT_EQ(box.flags & ui::MB_ICONMASK, unsigned(ui::MB_ICONHAND));
    EXPECT_EQ(g_ProjectSettings.g_strProjTitle, "open project");
    for (size_t cut : {size_t(200), size_t(700), size_t(1000), sections - 1}) {
        SCOPED_TRACE(cut);
        box = open(good.substr(0, cut));
        EXPECT_NE(box.text.find("it ends after " + std::to_string(cut) + " of the "), std::string::npos) << box.text;
        EXPECT_EQ(box.flags & ui::MB_ICONMASK, unsigned(ui::MB_ICONHAND));
        EXPECT_EQ(g_ProjectSettings.g_strProjTitle, "open project");
    }
    // Damage is named for what the bytes show: a section code that is not the recipes'
    // where they stand, sections after a cleared extended-setup flag, bytes added to a
    // whole project.
    std::string bytes = good;
    bytes[sections] = 4;
    box = open(bytes);
    EXPECT_NE(box.text.find("its recipes are not where"), std::string::npos) << box.text;
    EXPECT_EQ(box.text.find("registers of COM1"), std::string::npos) << box.text;
    bytes = good;
    bytes[prjfile::kExtendedSetupOffset] = 0;
    box = open(bytes);
    EXPECT_NE(box.text.find("its extended-setup flag (byte 160) says that it has none"), std::string::npos) << box.text;
    box = open(good + "appended");
    EXPECT_NE(box.text.find("its last 8 bytes follow the whole project"), std::string::npos) << box.text;
    EXPECT_EQ(g_ProjectSettings.g_strProjTitle, "open project");
    const std::string com1 = tree.Path() + "QVX-S7/Plc/10100_004.inf", com2 = tree.Path() + "QVX-S7/Plc/10300_004.inf";
    const std::string com1Text = tree.Read("QVX-S7/Plc/10100_004.inf"), com2Text = tree.Read("QVX-S7/Plc/10300_004.inf");
    // COM2's general settings promised, the file ends after COM1's.
    tree.Write("QVX-S7/Plc/10300_004.inf", com2Text + "\r\n[Extended Setup]\r\nGeneralEntityCom2=1\r\n");
    box = open(good);
    EXPECT_NE(box.text.find("ends before its feature sections (general settings of COM2)"), std::string::npos) << box.text;
    EXPECT_EQ(g_ProjectSettings.g_strProjTitle, "Line 4");
    tree.Write("QVX-S7/Plc/10300_004.inf", com2Text);
    // A sound file whose PLC definitions lost a feature since (their bytes are left over)
    // or no longer offer one where it stands: the definitions are named, not the file.
    for (const char* key : {"GeneralEntityCom1", "Recipes"}) {
        SCOPED_TRACE(key);
        std::string without = com1Text;
        without.replace(without.find(std::string(key) + "=1"), std::string(key).size() + 2, std::string(key) + "=0");
        tree.Write("QVX-S7/Plc/10100_004.inf", without);
        box = open(good);
        EXPECT_EQ(box.text.find("The PLC definition files \"10100_004.inf\" and \"10300_004.inf\" have changed since the "
                                "project file \"" + tree.Path() + "QVX-S7/Projects/damaged.prj\" was saved: the project holds its " +
                                std::string(key[0] == 'G' ? "general settings of COM1" : "recipes") +
                                ", which the files no longer declare."),
                  0u) << box.text;
        EXPECT_EQ(box.text.find("is damaged"), std::string::npos) << box.text;
        EXPECT_EQ(box.flags & ui::MB_ICONMASK, unsigned(ui::MB_ICONEXCLAMATION));
        EXPECT_EQ(g_ProjectSettings.g_strProjTitle, "open project");
    }
    tree.Write("QVX-S7/Plc/10100_004.inf", com1Text);
}

// The 1,331-byte project the save-kill tool makes (Modbus RTU Master and DF1 Full Duplex:
// one block, texts, one recipe row, the COM1 default registers without rows and both
// general settings), built the same way. It opens without a word; every count it reads set
// one higher or one lower makes it damaged, said so, and nothing of it opened. A recipe
// count of 2 over one row reads cleanly with the sections' own rules: the second row eats
// the registers' section, and what is left reads as the COM2 general settings. The item
// counts of the general settings are not read (the PLC definitions give them): one off,
// the file opens. Cut inside its last section, it is cut short.
TEST_F(Files, EveryCountOneOffIsNamedAndTheFileNotOpened) {
    Configure("QVX-S7", 82, "Modbus RTU Master", "DF1 Full Duplex");
    const std::string cells[] = {"", "10", "Modbus RTU Master", "1", "H0001", "DF1 Full Duplex", "2", "N007:000", "5", "", "kill"};
    for (size_t c = 1; c < kBlockListColumns; ++c)
        if (c != kColControlBit) g_pNewBlockExView->SetCellText(0, int(c), cells[c]);
    g_ProjectSettings.g_strProjTitle = "Version A";
    g_RecipeTables.g_arrRecipeAddr = {"H1"};
    g_RecipeTables.g_abRecipePort[0] = 1;  // Holding Register 1 of Modbus RTU Master
    g_RecipeTables.g_abRecipeCol1[0] = g_RecipeTables.g_abRecipeCol2[0] = 1;
    g_RecipeTables.g_awRecipeValue[0] = 1111;
    const std::string path = tree.Path() + "QVX-S7/Projects/kill.prj";
    ASSERT_TRUE(frame->Services().saveProject(true, path));
    const std::string good = tree.Read("QVX-S7/Projects/kill.prj");
    ASSERT_EQ(good.size(), 1331u);
    ASSERT_EQ(good.substr(1304, 2), Bytes({3, 1}));
    frame->LoadProjectFile(path);
    ASSERT_TRUE(ui.MessageBoxes().empty()) << ui.MessageBoxes().front().text;

    auto open = [&](const std::string& bytes) {
        ui.ClearRecords();
        g_ProjectSettings.g_strProjTitle = "open project";
        frame->LoadProjectFile(WriteCopy("counts", bytes, "kill"));
        EXPECT_EQ(g_ProjectSettings.g_strProjTitle, "open project");
        EXPECT_EQ(ui.MessageBoxes().size(), 1u);
        return ui.MessageBoxes().empty() ? std::string() : ui.MessageBoxes()[0].text;
    };
    std::string bytes = good;
    bytes[1305] = 2;
    std::string text = open(bytes);
    EXPECT_NE(text.find("is damaged: its recipes promise 2 rows, but the file holds 1 before the next section."),
              std::string::npos) << text;
    // The block count, the recipes' and the registers' row counts, each general settings'
    // item count and value length.
    ASSERT_EQ(good.substr(1314, 2), Bytes({4, 0}));
    ASSERT_EQ(good.substr(1316, 3), Bytes({6, 5, 6}));
    ASSERT_EQ(good.substr(1325, 3), Bytes({7, 2, 3}));
    for (size_t at : {size_t(298), size_t(1305), size_t(1315), size_t(1318), size_t(1327)}) {
        for (int delta : {1, -1}) {
            SCOPED_TRACE(std::to_string(at) + (delta > 0 ? " +1" : " -1"));
            bytes = good;
            bytes[at] = static_cast<char>(static_cast<unsigned char>(good[at]) + delta);
            text = open(bytes);
            EXPECT_NE(text.find("is damaged"), std::string::npos) << text;
            EXPECT_EQ(text.find("cut short"), std::string::npos) << text;
        }
    }
    // A block count one more than the rows: the count is the damage, the file is whole.
    bytes = good;
    bytes[298] = 2;
    text = open(bytes);
    EXPECT_NE(text.find("its block count is 2, but the file holds 1 block row"), std::string::npos) << text;
    // Cut just after COM2's section code: cut short too, with the PLC definitions as shipped.
    text = open(good.substr(0, 1326));
    EXPECT_NE(text.find("it ends inside its general settings of COM2 (the file is cut short)."), std::string::npos) << text;
    for (size_t size : {size_t(1328), size_t(1329), size_t(1330)}) {
        SCOPED_TRACE(size);
        text = open(good.substr(0, size));
        EXPECT_NE(text.find("it ends inside its general settings of COM2, which promise 3 bytes where the file holds " +
                            std::to_string(size - 1328) + " (the file is cut short)."),
                  std::string::npos) << text;
    }
    // Block fields changed: what the cells would not take is left out at the open and named,
    // or (the word count) refused by the block check, with the cell's message. A PLC cell that
    // names neither PLC is named as such. The fill after a value is no part of it.
    const std::string words = "Error while compiling block 1. For word operation, valid entry is 1- 64. For bit "
                              "operation, valid entry is 1";
    const std::string incomplete = "Error while compiling block 1. The block is incomplete. ";
    const std::string badPlc = "Error while compiling block 1. The PLC Modbus RTU Master  is not one of the project's PLCs.";
    const struct {
        size_t at;
        const char* field;
        const char* opening;     // a text of the open's message, or nullptr: none
        const std::string* check;  // the start of the block check's message, or nullptr: it passes
    } changed[] = {
        {346, " H0001", "left out of block 1;", &incomplete},
        {412, " N007:000", "left out of block 1;", &incomplete},
        {412, "N007:000 ", nullptr, nullptr},
        {346, "H0001 ", nullptr, nullptr},
        {412, "N007:000\t", "left out of block 1;", &incomplete},
        {346, "H0001:1", "left out of block 1;", &incomplete},
        {412, "N007:000/3", "left out of block 1;", &incomplete},
        {412, "N007:0/0", "left out of block 1;", &incomplete},
        {412, "N007:00/", "left out of block 1; please enter them again: \"N007:00/\" (block 1).", &incomplete},
        {412, "T00AA   ", "left out of block 1; please enter them again: \"T00AA\" (block 1).", &incomplete},
        {412, "C000AA  ", "left out of block 1; please enter them again: \"C000AA\" (block 1).", &incomplete},
        {324, " ", "The PLC cell of block 1 (\"Modbus RTU Master \") names neither of the project's PLCs", &badPlc},
        {302, "/", nullptr, &words},
        {303, "/", nullptr, &words},
        {306, "/", nullptr, &words},
        {302, "7", nullptr, &words},
        {302, "10   ", nullptr, nullptr},
    };
    for (const auto& c : changed) {
        SCOPED_TRACE(std::to_string(c.at) + " \"" + c.field + "\"");
        bytes = good;
        bytes.replace(c.at, std::string(c.field).size(), c.field);
        ui.ClearRecords();
        frame->LoadProjectFile(WriteCopy("counts", bytes, "kill"));
        EXPECT_EQ(g_ProjectSettings.g_strProjTitle, "Version A");
        // A damaged block cell (an address left out, a PLC neither port has, a word count
        // that is no number) changes the block's rows in the internal database too: the
        // open says that as well, after what it says of the cell.
        std::vector<std::string> said;
        for (const auto& box : ui.MessageBoxes())
            if (!((c.opening || c.check) && (box.text.rfind("The internal database of this project", 0) == 0 ||
                                              box.text.rfind("The project file's tables", 0) == 0 ||
                                              box.text.rfind("The blocks give COM", 0) == 0)))
                said.push_back(box.text);
        ASSERT_EQ(said.size(), c.opening ? 1u : 0u) << (said.empty() ? "" : said[0]);
        if (c.opening) EXPECT_NE(said[0].find(c.opening), std::string::npos) << said[0];
        EXPECT_EQ(g_pNewBlockExView->CompileBlock(0) > 0, c.check != nullptr) << g_pNewBlockExView->GetInfoText();
        if (c.check) EXPECT_EQ(g_pNewBlockExView->GetInfoText().find(*c.check), 0u) << g_pNewBlockExView->GetInfoText();
    }
    // Item counts one off: the file opens as it is.
    for (const auto& [at, value] : {std::pair{size_t(1317), 6}, std::pair{size_t(1317), 4}, std::pair{size_t(1326), 3},
                                    std::pair{size_t(1326), 1}}) {
        SCOPED_TRACE(at);
        bytes = good;
        bytes[at] = static_cast<char>(value);
        ui.ClearRecords();
        frame->LoadProjectFile(WriteCopy("counts", bytes, "kill"));
        EXPECT_TRUE(ui.MessageBoxes().empty()) << ui.MessageBoxes().front().text;
        EXPECT_EQ(g_ProjectSettings.g_strProjTitle, "Version A");
    }

    // Recipe and default-register fields changed: a row that opens without a word is sent
    // as the table shows it (its port, and the key of its address as its port's registers
    // read it); any other is named at the open with its text and table. A recipe row is kept
    // as the file holds it and refused at Download, as is one the Recipes dialog's OK refuses
    // as it shows it, with the dialog's message; a default register is one the blocks derive
    // (station 1, H0001), so the list the blocks derive is shown and sent.
    g_DefCommRegs.g_arrAttachRegStation1 = {"1"};
    g_DefCommRegs.g_arrAttachRegAddr1 = {"H0001"};
    g_DefCommRegs.g_arrAttachRegWords1 = {"3"};
    ASSERT_TRUE(frame->Services().saveProject(true, tree.Path() + "QVX-S7/Projects/regs.prj"));
    const std::string regs = tree.Read("QVX-S7/Projects/regs.prj");
    const size_t recipe = 1306, reg = regs.rfind("H0001");  // the recipe row's port, the register's address
    ASSERT_EQ(regs.substr(recipe, 8), Bytes({1, 1, 1, 2, 'H', '1', 0x57, 0x04}));  // value 1111
    ASSERT_GT(reg, recipe);
    const struct {
        size_t at;
        std::string field;
        const char* opening;  // the open's words for the row, or nullptr: it opens without a word
    } tables[] = {
        {recipe, "\x02", "recipe row 1 (\"H1\" on Com2)"},  // no register of DF1
        {recipe, "\xFE", "recipe row 1 (\"H1\" on Com2)"},  // port 254: shown as Com2
        {recipe, std::string(1, '\0'), "recipe row 1 (\"H1\" on Com2)"},
        {recipe + 4, " 1", "recipe row 1 (\" 1\" on Com1)"},
        {recipe + 4, "H;", "recipe row 1 (\"H;\" on Com1)"},
        {recipe + 5, "\xB9", "recipe row 1 (\"H\xB9\" on Com1)"},
        {recipe + 4, "1H", "recipe row 1 (\"1H\" on Com1)"},
        {recipe + 4, "H0", "recipe row 1 (\"H0\" on Com1)"},  // below the register's range
        {recipe + 4, "H5", nullptr},
        {recipe + 1, std::string(1, '\0'), nullptr},  // the first parameter takes 0 to 255
        {recipe + 2, "\xFF", nullptr},
        {recipe + 2, std::string(1, '\0'),
         "recipe row 1 (\"H1\" on Com1): \"Invalid Value.Please Enter Valid Data Between 1-255.\""},
        {recipe + 4, "R1",
         "recipe row 1 (\"R1\" on Com1): \"Can not write to Read only Register. Please select Read/Write Register.\""},
        {recipe + 4, "I1",
         "recipe row 1 (\"I1\" on Com1): \"Can not write to Read only Coil. Please select Read/Write Coil.\""},
        {recipe + 4, "C7", "recipe row 1 (\"C7\" on Com1): \"Invalid Value.Please Enter Valid Data between 0-1.\""},
        {recipe + 4, std::string("C7\x01\x00", 4), nullptr},  // a coil's 1
        {recipe + 6, std::string("\xFF\xFF", 2), nullptr},  // 65535
        {reg, "H0 01", "station 1 H0 01 where the blocks derive station 1 H0001"},
        {reg, " H001", "station 1 H001 where the blocks derive station 1 H0001"},
        {reg, "N7;21", "station 1 N7;21 where the blocks derive station 1 H0001"},
        {reg, "H0_01", "station 1 H0_01 where the blocks derive station 1 H0001"},
        {reg, "HFFFF", "station 1 HFFFF where the blocks derive station 1 H0001"},
        {reg, "R0001", "station 1 R0001 where the blocks derive station 1 H0001"},
        {reg - 2, "\x04", "station 4 H0001 where the blocks derive station 1 H0001"},
        {reg, "H0001 ", nullptr},  // the fill after a value is no part of it
        {reg, "H001 ", nullptr},   // the same register, one zero less
    };
    const CPlcRegisterTables& t = g_PlcRegisterTables;
    for (const auto& c : tables) {
        SCOPED_TRACE(std::to_string(c.at) + " \"" + c.field + "\"");
        const bool isReg = c.at >= reg - 2;
        bytes = isReg ? regs : good;
        bytes.replace(c.at, c.field.size(), c.field);
        ui.ClearRecords();
        frame->LoadProjectFile(WriteCopy("counts", bytes, "kill"));
        EXPECT_EQ(g_ProjectSettings.g_strProjTitle, "Version A");
        ASSERT_EQ(ui.MessageBoxes().size(), c.opening ? 1u : 0u) << ui.MessageBoxes().front().text;
        if (c.opening && isReg) {
            EXPECT_NE(ui.MessageBoxes()[0].text.find("The default communication registers of COM1 hold " +
                                                      std::string(c.opening)),
                      std::string::npos)
                << ui.MessageBoxes()[0].text;
            EXPECT_TRUE(RefusedTableRows().empty());
            EXPECT_EQ(g_DefCommRegs.g_arrAttachRegAddr1, StringArray{"H0001"});
            std::string key = t.ParseAddressCom1("H0001").substr(0, 9);
            key.append(9 - key.size(), '*');
            EXPECT_NE(BuildFeatureBlocks().find(std::string(1, '\x01') + key), std::string::npos) << key;
            continue;
        }
        if (c.opening) {
            EXPECT_NE(ui.MessageBoxes()[0].text.find(c.opening), std::string::npos) << ui.MessageBoxes()[0].text;
            EXPECT_NE(ui.MessageBoxes()[0].text.find("refused at Download"), std::string::npos);
            EXPECT_FALSE(RefusedTableRows().empty());
            continue;
        }
        EXPECT_TRUE(RefusedTableRows().empty());
        // What the unit gets: the port shown and the key of the address shown.
        const std::string image = BuildFeatureBlocks();
        const std::string shown = platform::TrimRight(isReg ? g_DefCommRegs.g_arrAttachRegAddr1[0]
                                                            : g_RecipeTables.g_arrRecipeAddr[0]);
        std::string key = t.ParseAddressCom1(shown).substr(0, 9);
        key.append(9 - key.size(), '*');
        const CRecipeTables& rec = g_RecipeTables;
        const std::string recipeRow = {'\x01', char(rec.g_abRecipeCol1[0]), char(rec.g_abRecipeCol2[0])};
        EXPECT_NE(image.find(isReg ? std::string(1, '\x01') + key : recipeRow + key), std::string::npos) << key;
    }

    // The control word and COM1's error bit switched on at H0017, their texts changed in the
    // file: each is read as a block cell is, named at the open and refused at Download; the
    // fill after a value is no part of it.
    CProjectSettings& settings = g_ProjectSettings;
    frame->LoadProjectFile(path);
    settings.g_bCtrlWordEnabled = settings.g_bErrBit1Enabled = 1;
    settings.g_nCtrlWordSide = 0;
    settings.g_strCtrlWordAddr = settings.g_strCtrlWordShown = settings.g_strErrBitAddr1 = "H0017";
    settings.g_nErrBit1 = 3;
    ASSERT_TRUE(frame->Services().saveProject(true, tree.Path() + "QVX-S7/Projects/control.prj"));
    const std::string control = tree.Read("QVX-S7/Projects/control.prj");
    ASSERT_EQ(control.substr(prjfile::kAddressTextsOffset, 5), "H0017");
    ASSERT_EQ(control.substr(prjfile::kAddressTextsOffset + 10, 5), "H0017");
    const struct {
        size_t at;
        std::string field;
        const char* opening;  // the open's words, or nullptr: it opens without a word
    } controls[] = {
        {prjfile::kAddressTextsOffset, "Z0017", "the control word (\"Z0017\" on Com1)"},
        {prjfile::kAddressTextsOffset, "h0017", "the control word (\"h0017\" on Com1)"},
        {prjfile::kAddressTextsOffset, " H0017", "the control word (\" H0017\" on Com1)"},
        {prjfile::kAddressTextsOffset, "H00;7", "the control word (\"H00;7\" on Com1)"},
        {prjfile::kAddressTextsOffset + 10, "Z0017", "the error bit of COM1 (\"Z0017\" on Com1)"},
        {prjfile::kAddressTextsOffset + 10, "h0017", "the error bit of COM1 (\"h0017\" on Com1)"},
        {prjfile::kAddressTextsOffset + 10, " H0017", "the error bit of COM1 (\" H0017\" on Com1)"},
        {prjfile::kAddressTextsOffset + 10, "H0017_3", "the error bit of COM1 (\"H0017_3\" on Com1)"},
        {prjfile::kAddressTextsOffset, "H0017    ", nullptr},
        {prjfile::kAddressTextsOffset + 10, "H0018", nullptr},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(std::to_string(c.at) + " \"" + c.field + "\"");
        bytes = control;
        bytes.replace(c.at, c.field.size(), c.field);
        ui.ClearRecords();
        frame->LoadProjectFile(WriteCopy("counts", bytes, "control"));
        // The control word's rows in the internal database follow its address: what the open
        // says of them is no part of this.
        std::vector<std::string> said;
        for (const auto& box : ui.MessageBoxes())
            if (box.text.rfind("The internal database of this project", 0) != 0) said.push_back(box.text);
        ASSERT_EQ(said.size(), c.opening ? 1u : 0u) << (said.empty() ? std::string() : said.front());
        EXPECT_EQ(RefusedControlAddresses(true).empty(), c.opening == nullptr);
        if (!c.opening) continue;
        EXPECT_NE(said[0].find(c.opening), std::string::npos) << said[0];
        EXPECT_NE(said[0].find("refused at Download"), std::string::npos);
        // Its dialog does not present it as valid, and its Cancel leaves it refused.
        const bool word = c.at == prjfile::kAddressTextsOffset;
        ui.ExpectModal(IDD_CONTROL_WORD_EX, [&](ui::Dialog& d) {
            // As it opens, and after Enable is clicked off and on again (a blank in front: it
            // shows the text its OK would store); an address of no register selects none.
            for (int click = 0; word && c.field[0] != ' ' && click < 3; ++click) {
                if (click) d.UserClickButton(IDC_CW_ENABLE1);
                EXPECT_EQ(d.GetDlgItemText(IDC_CW_CTRL_WORD_TEXT).find("is control word"), std::string::npos) << click;
            }
            if (word && c.field == "Z0017") EXPECT_EQ(d.Item<ui::ListControl>(IDC_CW_PLC1_REGISTER).GetCurSel(), -1);
            d.UserClickButton(ui::IDOK);  // its Cancel
        });
        CControlWordExDlg dlg;
        dlg.m_nMode = word ? 1 : 2;
        dlg.DoModal();
        EXPECT_FALSE(RefusedControlAddresses(true).empty());
    }

    // Each field of the settings record a screen shows, given a value its screen neither shows
    // nor takes (and the faults seen), is named at the open with its byte and held to a value the
    // screen shows: every list has a selection, and OK in PLC1 and PLC2 Setting, Control Word
    // Setting and Error Indication Bit Setting as they open changes nothing the unit gets; an
    // address no PLC holds is named and refused at Download. A row per layout: the newer file
    // and QVX-00's older one of the same settings, and the three-port product's file, whose
    // Communication Setting sheet shows its ports: each list has a selection, and Close (the
    // pages keep what they show) changes nothing the unit gets and asks nothing.
    const std::string older = control.substr(0, 16) + '1' + control.substr(17, 136) + '\1' + control.substr(154, 2) +
                              std::string(144, '\0');  // QVX-00, "Ver1.00"
    const std::string threePort = older.substr(0, 16) + '2' + older.substr(17, 83) +
                                  Bytes({111, 1, 111, 1, 7, 2, 1, 1, 7, 2, 1, 1, 7, 2, 1, 1, 5, 5, 5}) +
                                  std::string(33, '\0') + Bytes({'*', 84, 2, '*'}) + older.substr(156) +
                                  std::string(800, '\0');
    auto sheet = [&] {
        const std::string sent = BuildSetupRecord(false);
        ui.ExpectModal(0, [&](ui::Dialog& d) {
            auto& pages = dynamic_cast<CPLCSheet&>(d);
            for (int port : {1, 2, 3}) {
                pages.UserSelectPage(port);
                for (int id : {IDC_BAUD_RATE, IDC_DATA_BITS, IDC_STOP_BITS, IDC_PARITY_BIT})
                    EXPECT_GE(pages.GetPortPage(port)->Item<ui::ComboBox>(id).GetCurSel(), 0) << port << " " << id;
            }
            pages.UserClose();
        });
        RunCommunicationSettingSheet();
        EXPECT_EQ(BuildSetupRecord(false), sent);
    };
    const struct Layout {
        const char* name;
        std::span<const ProjectField> table;
        bool newer;
        std::string file;  // sound; the two-port ones with the control word and COM1's error bit on
        std::function<void(const std::string&)> open;
    } layouts[] = {
        {"newer", NewerProjectFields(), true, control,
         [&](const std::string& b) { frame->LoadProjectFile(WriteCopy("counts", b, "control")); }},
        {"older", OlderProjectFields(), false, older,
         [&](const std::string& b) { OpenOlderProjectFile(*frame, tree.Write("QVX-00/Projects/walk.prj", b)); }},
        {"three-port", ThreePortProjectFields(), false, threePort,
         [&](const std::string& b) {
             frame->Services().communicationSettingSheet = sheet;
             CheckZavaProjectProduct(*frame, tree.Write("Zava Dorazuduvoz/Projects/walk.prj", b));
         }},
    };
    struct FieldCase {
        size_t at;
        unsigned char byte;
        std::string opening;  // "": it opens without a word
        size_t layout = 0;  // of layouts
    };
    std::vector<FieldCase> fields = {
        {105, 9, "the data bits of COM1 (byte 105: 9, which PLC1 Setting does not list; held to 8)"},
        {109, 0, "the data bits of COM2 (byte 109: 0, which PLC2 Setting does not list; held to 8)"},
        {104, 0x63, "the baud rate of COM1 (byte 104: 99, which PLC1 Setting does not list; held to 9600)"},
        {111, 4, "the parity of COM2 (byte 111: 4, which PLC2 Setting does not list; held to 1)"},
        {112, 9, "the control word switch (byte 112: 0x09, shown as on; held to 1)"},
        {112, 7, "the control word switch (byte 112: 0x07, shown as on; held to 1)"},
        {113, 9, "the control word side (byte 113: 0x09, shown as COM2; held to 1)"},
        {114, 0x40, "the error bit switch of COM1 (byte 114: 0x40, shown as on; held to 1)"},
        {156, 0, "the control word station (byte 156: 0, not within 1 - 255; held to 1)"},
        {157, 200, "the control word's word count (byte 157: 200, not within 1 - 16; held to 1)"},
        {157, 0, "the control word's word count (byte 157: 0, not within 1 - 16; held to 1)"},
        {158, 200, "the error bit number of COM1 (byte 158: 200, not within 0 - 15; held to 0)"},
        {158, 255, "the error bit number of COM1 (byte 158: 255, not within 0 - 15; held to 0)"},
        {105, 1, ""}, {108, 6, ""}, {156, 255, ""}, {157, 16, ""}, {158, 15, ""}, {113, 0, ""},
    };
    for (size_t layout = 0; layout < std::size(layouts); ++layout) {
        fields.push_back({100, uint8_t(layouts[layout].file[100]), "", layout});  // sound: each opens without a word
        // Each field with values outside its domain: its list's or range's neighbours and the far ones.
        for (const ProjectField& f : layouts[layout].table) {
            std::vector<int> outside;
            if (f.domain == FieldDomain::Range) outside = {f.min - 1, f.max + 1};
            else if (f.domain == FieldDomain::PortList) outside = {0, 200, 255};
            else if (f.domain == FieldDomain::Switch) outside = {2, 200};
            else if (f.domain == FieldDomain::ErrorBitNumber) outside = {16, 200};
            else if (f.domain == FieldDomain::Advance) outside = {255};  // above every item's range
            if (f.domain == FieldDomain::AddressText && layouts[layout].file[f.offset])
                fields.push_back({f.offset, 'Z', "refused at Download", layout});  // an address no PLC has
            for (int v : outside)
                if (v >= 0 && v <= 255)
                    fields.push_back({f.offset, uint8_t(v),
                                      f.domain == FieldDomain::Advance ? " of PLC" + std::to_string(f.port) + " ("
                                                                       : "(byte " + std::to_string(f.offset) + ": ",
                                      layout});
        }
    }
    for (const auto& c : fields) {
        const Layout& layout = layouts[c.layout];
        SCOPED_TRACE(std::to_string(c.at) + " " + std::to_string(c.byte) + " " + layout.name);
        bytes = layout.file;
        bytes[c.at] = static_cast<char>(c.byte);
        ui.ClearRecords();
        layout.open(bytes);
        std::vector<std::string> said;
        for (const auto& box : ui.MessageBoxes())
            if (box.text.rfind("The internal database of this project", 0) != 0) said.push_back(box.text);
        ASSERT_EQ(said.size(), c.opening.empty() ? 0u : 1u) << (said.empty() ? "" : said.front());
        if (!c.opening.empty()) EXPECT_NE(said[0].find(c.opening), std::string::npos) << said[0];
        if (layout.table.data() == ThreePortProjectFields().data()) continue;  // its sheet is closed
        if (c.opening == "refused at Download") {
            EXPECT_FALSE(RefusedControlAddresses(layout.newer).empty());
            continue;
        }
        const std::string sent = BuildSetupRecord(layout.newer);
        ui.ClearRecords();
        for (int side : {1, 2}) {
            ui.ExpectModal(IDD_PLC_PORT_SETTING, [&](ui::Dialog& d) {
                for (int id : {IDC_BAUD_RATE, IDC_DATA_BITS, IDC_STOP_BITS, IDC_PARITY_BIT})
                    EXPECT_GE(d.Item<ui::ComboBox>(id).GetCurSel(), 0) << side << " " << id;
                d.UserClickButton(ui::IDOK);
            });
            CPlcPortSettingDlg port;
            port.m_nSide = side;
            EXPECT_EQ(port.DoModal(), ui::IDOK);
        }
        // A control word held to the side shown whose address that side's PLC does not hold
        // is refused at Download: its OK says so and keeps nothing.
        const std::vector<std::string> refusals = RefusedControlAddresses(layout.newer);
        const bool refused = !refusals.empty() && refusals[0].rfind("the control word", 0) == 0;
        for (int mode : {1, 2}) {
            ui.ExpectModal(layout.newer ? IDD_CONTROL_WORD_EX : IDD_CONTROL_WORD, [&](ui::Dialog& d) {
                d.UserClickButton(IDC_CW_OK);
                if (refused && mode == 1) d.UserClickButton(ui::IDOK);  // its Cancel
            });
            std::unique_ptr<CControlWordPanels> dlg;
            if (layout.newer) dlg = std::make_unique<CControlWordExDlg>();
            else dlg = std::make_unique<CControlWordDlg>();
            dlg->m_nMode = mode;
            EXPECT_EQ(dlg->DoModal(), refused && mode == 1 ? ui::IDCANCEL : ui::IDOK);
        }
        for (int port : {1, 2}) {
            ui.ExpectModal(IDD_PLC_ADVANCE_SETTING, [](ui::Dialog& d) { d.UserClickButton(ui::IDOK); });
            CPlcAdvanceSettingDlg dlg;
            dlg.m_nPort = port;
            EXPECT_EQ(dlg.DoModal(), ui::IDOK);
        }
        EXPECT_EQ(ui.MessageBoxes().size(), refused ? 1u : 0u) << LastBox();
        EXPECT_EQ(BuildSetupRecord(layout.newer), sent);
    }
    g_szProductName = g_szProductNameCopy = "QVX-S7";  // the product of the files below
    g_nDeviceId = g_nDeviceIdAlt = 82;

    // A general-settings byte whose control shows only some values (Write Function, a pair of
    // radio buttons; Word Order and Embedded Responses, lists of two; Broadcast Writes, a
    // check box) holding another: named at the open and held to the value shown, which is
    // what the unit gets.
    const struct {
        size_t at;
        unsigned char byte;
        const char* opening;  // nullptr: it opens without a word
        int port, offset;     // the byte in the port's general settings
        unsigned char shown;  // the value held and sent
    } flags[] = {
        {1322, 0xFE, "\"Write Function\" of COM1 (0xFE, shown as \"Single\")", 1, 3, 1},
        {1322, 0x09, "\"Write Function\" of COM1 (0x09, shown as \"Single\")", 1, 3, 1},
        {1322, 0x20, "\"Write Function\" of COM1 (0x20, shown as \"Single\")", 1, 3, 1},
        {1324, 0xFE, "\"Broadcast Writes\" of COM1 (0xFE, shown as checked)", 1, 5, 1},
        {1323, 0x20, "\"Word Order\" of COM1 (0x20, shown as no choice)", 1, 4, 0xFF},
        {1330, 0x09, "\"Embedded Responses\" of COM2 (0x09, shown as no choice)", 2, 2, 0xFF},
        {1322, 0x00, nullptr, 1, 3, 0},
        {1323, 0xFF, nullptr, 1, 4, 0xFF},
        {1319, 0xFE, nullptr, 1, 0, 0xFE},  // a number: shown as it is (2540 ms)
        // A number the dialog shows (scaled) but refuses at OK: held to its default.
        {1319, 0x05, "\"Response Timeout (ms)\" of COM1 (50, not within 100 - 5000; held to 500)", 1, 0, 50},
        {1321, 11, "\"Poll Retries\" of COM1 (11, not within 0 - 10; held to 3)", 1, 2, 3},
        {1328, 0x04, "\"ACK Timeout (ms)\" of COM2 (40, not within 50 - 2500; held to 300)", 2, 0, 30},
        {1329, 0x01, "\"ACK Timeout (ms)\" of COM2 (2860, not within 50 - 2500; held to 300)", 2, 1, 0},
        // The port's only byte that is not 0 made 0: every byte 0 is a value like any other.
        {1328, 0x00, "\"ACK Timeout (ms)\" of COM2 (0, not within 50 - 2500; held to 300)", 2, 0, 30},
        {1321, 10, nullptr, 1, 2, 10},
    };
    for (const auto& c : flags) {
        SCOPED_TRACE(std::to_string(c.at) + " " + std::to_string(c.byte));
        bytes = good;
        bytes[c.at] = static_cast<char>(c.byte);
        ui.ClearRecords();
        frame->LoadProjectFile(WriteCopy("counts", bytes, "kill"));
        EXPECT_EQ(g_ProjectSettings.g_strProjTitle, "Version A");
        ASSERT_EQ(ui.MessageBoxes().size(), c.opening ? 1u : 0u) << LastBox();
        if (c.opening) EXPECT_NE(ui.MessageBoxes()[0].text.find(c.opening), std::string::npos) << ui.MessageBoxes()[0].text;
        const uint8_t* held = c.port == 1 ? g_GeneralEntity.g_abExtSetup1 : g_GeneralEntity.g_abExtSetup2;
        EXPECT_EQ(held[c.offset], c.shown);
        // The unit gets the byte held.
        const std::string image = BuildFeatureBlocks();
        const std::string section = bytes.substr(c.port == 1 ? 1316 : 1325, c.port == 1 ? 9 : 6);
        std::string sent = section;
        sent[size_t(3 + c.offset)] = static_cast<char>(c.shown);
        EXPECT_NE(image.find(sent.substr(3)), std::string::npos);
    }

    // The PLC Advance Setting values (Modbus RTU Master: Inter-frame Delay 0 - 250, Retries
    // 0 - 9, no third value; DF1 Full Duplex: Use BCC Check Yes/No, Source Node and Destination
    // Node 0 - 254): one outside its range is named and held to its default, one of a value
    // the PLC does not have to 0, so that the dialog takes what it shows and the unit gets it.
    ASSERT_EQ(good.substr(116, 3), Bytes({5, 3, 0}));
    ASSERT_EQ(good.substr(149, 3), Bytes({0, 0, 1}));
    const struct {
        size_t at;
        unsigned char byte;
        const char* opening;  // nullptr: it opens without a word
        int port, element;    // the value in the port's advance settings
        int held;
    } advance[] = {
        {116, 251, "\"Inter-frame Delay (ms)\" of PLC1 (251, not within 0 - 250; held to 5)", 1, 2, 5},
        {117, 252, "\"Retries\" of PLC1 (252, not within 0 - 9; held to 3)", 1, 0, 3},
        {117, 10, "\"Retries\" of PLC1 (10, not within 0 - 9; held to 3)", 1, 0, 3},
        {118, 1, "the third value of PLC1 (1, a value Modbus RTU Master does not have; held to 0)", 1, 1, 0},
        {118, 255, "the third value of PLC1 (255, a value Modbus RTU Master does not have; held to 0)", 1, 1, 0},
        {149, 255, "\"Use BCC Check\" of PLC2 (255, not within 0 - 1; held to 0)", 2, 2, 0},
        {149, 32, "\"Use BCC Check\" of PLC2 (32, not within 0 - 1; held to 0)", 2, 2, 0},
        {150, 255, "\"Source Node\" of PLC2 (255, not within 0 - 254; held to 0)", 2, 0, 0},
        {151, 255, "\"Destination Node\" of PLC2 (255, not within 0 - 254; held to 1)", 2, 1, 1},
        {116, 250, nullptr, 1, 2, 250},
        {117, 9, nullptr, 1, 0, 9},
        {149, 1, nullptr, 2, 2, 1},
        {151, 254, nullptr, 2, 1, 254},
    };
    for (const auto& c : advance) {
        SCOPED_TRACE(std::to_string(c.at) + " " + std::to_string(c.byte));
        bytes = good;
        bytes[c.at] = static_cast<char>(c.byte);
        ui.ClearRecords();
        frame->LoadProjectFile(WriteCopy("counts", bytes, "kill"));
        EXPECT_EQ(g_ProjectSettings.g_strProjTitle, "Version A");
        ASSERT_EQ(ui.MessageBoxes().size(), c.opening ? 1u : 0u) << LastBox();
        if (c.opening) EXPECT_NE(ui.MessageBoxes()[0].text.find(c.opening), std::string::npos) << ui.MessageBoxes()[0].text;
        const int* held = c.port == 1 ? g_ProjectSettings.g_anAdvSetting1 : g_ProjectSettings.g_anAdvSetting2;
        EXPECT_EQ(held[c.element], c.held);
        // The dialog takes what it shows at OK, and the unit gets the same before and after.
        const std::string sent = BuildSetupRecord(true);
        ui.ClearRecords();
        ui.ExpectModal(IDD_PLC_ADVANCE_SETTING, [](ui::Dialog& d) { d.UserClickButton(ui::IDOK); });
        CPlcAdvanceSettingDlg dlg;
        dlg.m_nPort = c.port;
        EXPECT_EQ(dlg.DoModal(), ui::IDOK);
        EXPECT_TRUE(ui.MessageBoxes().empty()) << LastBox();
        EXPECT_EQ(BuildSetupRecord(true), sent);
    }
}

// The internal databases beside a saved project, changed byte by byte (each row and the
// count of both files): the open names the file and the row that is not what the blocks
// derive, and the derived row, with the settings the file holds, is shown and sent; a byte
// that opens without a word is a setting the pane shows and the unit gets. QVX-S7 with
// registers on both ports; QVX-300 with J1939 parameter groups on COM2, one of variable length.
TEST_F(Files, EveryByteOfTheInternalDatabasesIsShownAndSentOrNamed) {
    struct Block {
        const char *words, *station, *from, *node, *to;
    };
    struct Case {
        int port;
        size_t at;
        int value;
        const char* named;  // the row's line of the message
    };
    const struct Project {
        const char *product, *plc1, *plc2;
        unsigned deviceId;
        Block blocks[2];
        Case cases[3];
    } projects[] = {
        {"QVX-S7", "Modbus RTU Master", "DF1 Full Duplex", 82,
         {{"11", "1", "H0001", "2", "N007:000"}, {"2", "3", "H0101", "2", "N007:020"}},
         {{1, 0, 48, "row 1: COM1 node 1 H0001 covers no row of the file; it takes the defaults."},
          {1, 1, 'I', "row 1: COM1 node 1 H0001 covers no row of the file; it takes the defaults."},
          {1, 11, 1, "row 1: words 1 where the blocks derive 11."}}},
        {"QVX-300", "Modbus RTU Master", "J1939 Node", 83,
         {{"2", "1", "H0001", "3", "P0:00/FECA"}, {"2", "2", "H0011", "5", "P0:00/FEEE"}},
         {{2, 9, '7', "row 1: PGN "},
          {2, 16, 1, "row 1: source ID 1 where the blocks derive 0."},
          {2, kIdbRowSize + 16, 9, "row 2: source ID 9 where the blocks derive 0."}}},
    };
    for (const Project& project : projects) {
        SCOPED_TRACE(project.product);
        Configure(project.product, project.deviceId, project.plc1, project.plc2);
        for (size_t b = 0; b < 2; ++b) {
            if (b > 0) ASSERT_TRUE(frame->UserCommand(ID_ADD_NEW_BLOCK));
            const Block& k = project.blocks[b];
            const std::string cells[] = {"", k.words, g_PlcRegisterTables.g_strPLC1Name, k.station, k.from,
                                         g_PlcRegisterTables.g_strPLC2Name, k.node, k.to, "5", "", ""};
            for (size_t c = 1; c < kBlockListColumns; ++c)
                if (c != kColControlBit) g_pNewBlockExView->SetCellText(int(b), int(c), cells[c]);
        }
        g_bProjectModified = g_bNewBlockListEdited = 1;
        const std::string folder = std::string(project.product) + "/Projects/";
        const std::string path = tree.Path() + folder + "idb.prj";
        ASSERT_TRUE(frame->Services().saveProject(true, path));
        frame->LoadProjectFile(path);
        // The person's settings: COM1's first row Float with Fail Value 1234, the variable
        // parameter group's length 11.
        ASSERT_EQ(g_IdbPaneRows[0].size(), 2u);
        ASSERT_FALSE(g_IdbPaneRows[1].empty());
        g_IdbPaneRows[0][0][kIdbColDataType] = "Float";
        g_IdbPaneRows[0][0][kIdbColFailValue] = "1234";
        if (Com2ShowsParameterGroups()) g_IdbPaneRows[1][0][kIdbColScaling] = "11";
        WriteIdbImages();
        ui.ClearRecords();
        frame->LoadProjectFile(path);
        ASSERT_TRUE(ui.MessageBoxes().empty()) << ui.MessageBoxes().front().text;
        const std::string prj = tree.Read(folder + "idb.prj");
        const std::string sound[2] = {tree.Read(folder + "idb_IDB1.hex"), tree.Read(folder + "idb_IDB2.hex")};
        const std::vector<IdbPaneRow> soundRows[2] = {g_IdbPaneRows[0], g_IdbPaneRows[1]};
        ASSERT_EQ(IdbImagesOfRows(), (std::array<std::string, 2>{sound[0], sound[1]}));
        ASSERT_EQ(sound[0].substr(17, 2), Bytes({1234 & 0xFF, 1234 >> 8}));
        if (Com2ShowsParameterGroups()) ASSERT_EQ(sound[1].substr(13, 2), Bytes({11, 0}));

        // Opens the copy with the byte at `at` of the port's file set to `value`: what it says.
        auto open = [&](int port, size_t at, int value) {
            std::string files[2] = {sound[0], sound[1]};
            files[port - 1][at] = static_cast<char>(value);
            for (int p : {1, 2}) tree.Write(folder + "dmg_IDB" + std::to_string(p) + ".hex", files[p - 1]);
            ui.ClearRecords();
            frame->LoadProjectFile(tree.Write(folder + "dmg.prj", prj));
            std::string said;
            for (const auto& box : ui.MessageBoxes()) said += box.text + "\n";
            return said;
        };
        for (const Case& c : project.cases) {
            SCOPED_TRACE(c.named);
            const std::string said = open(c.port, c.at, c.value);
            EXPECT_NE(said.find(tree.Path() + folder + "dmg_IDB" + std::to_string(c.port) +
                                ".hex\" does not hold what the blocks derive:"),
                      std::string::npos) << said;
            EXPECT_NE(said.find(c.named), std::string::npos) << said;
            // A row whose registers no row of the file covers takes the defaults, not the
            // settings of the row at its place.
            const bool defaults = said.find("takes the defaults") != std::string::npos;
            const std::array<std::string, 2> shown = IdbImagesOfRows();
            if (!defaults) EXPECT_EQ(shown, (std::array<std::string, 2>{sound[0], sound[1]}));
            EXPECT_EQ(g_IdbPaneRows[0][0][kIdbColFailValue], defaults ? "65535" : "1234");
            // Saved, the file holds what was shown.
            ASSERT_TRUE(frame->UserCommand(ID_FILE_SAVE_PROJECT));
            EXPECT_EQ(tree.Read(folder + "dmg_IDB" + std::to_string(c.port) + ".hex"), shown[size_t(c.port - 1)]);
        }
        for (int port : {1, 2}) {
            const std::string& good = sound[port - 1];
            for (size_t at = 0; at < good.size(); ++at) {
                SCOPED_TRACE("COM" + std::to_string(port) + " byte " + std::to_string(at));
                const int value = static_cast<unsigned char>(good[at]) ^ 1;
                const std::string said = open(port, at, value);
                const std::array<std::string, 2> sent = IdbImagesOfRows();
                if (said.empty()) {
                    // A setting a person can give the row: the pane shows it and the unit gets
                    // it; nothing else moves.
                    std::string damaged = good;
                    damaged[at] = static_cast<char>(value);
                    EXPECT_NE(g_IdbPaneRows[port - 1], soundRows[port - 1]);
                    std::vector<IdbPaneRow> shown = g_IdbPaneRows[port - 1], before = soundRows[port - 1];
                    for (auto* rows : {&shown, &before})
                        for (IdbPaneRow& row : *rows)
                            for (int col : port == 2 && Com2ShowsParameterGroups()
                                               ? std::vector<int>{kIdbColScaling}
                                               : std::vector<int>{kIdbColDataType, kIdbColSkipOnFail, kIdbColFailValue})
                                row[size_t(col)].clear();
                    EXPECT_EQ(shown, before);
                    EXPECT_EQ(sent[size_t(port - 1)], damaged);
                    EXPECT_EQ(sent[size_t(2 - port)], sound[2 - port]);
                    continue;
                }
                EXPECT_NE(said.find(tree.Path() + folder + "dmg_IDB" + std::to_string(port) + ".hex\""),
                          std::string::npos) << said;
                // A file refused whole leaves its rows to the blocks alone; a row named keeps
                // the settings the file holds.
                if (said.find("the file is damaged") == std::string::npos &&
                    said.find("takes the defaults") == std::string::npos)
                    EXPECT_EQ(sent, (std::array<std::string, 2>{sound[0], sound[1]})) << said;
            }
        }
    }
}

// An image file emptied, swapped with the other port's, shrunk or grown by a row, unreadable
// or damaged: the open names it (a port's internal database is what its PLC file calls for,
// not the file's length; a file that cannot be read by the load's message alone), the rows
// are those the blocks derive with the settings the file holds for them, and what is shown
// is what the next Save writes and Download sends; a block edited afterwards keeps them.
TEST_F(Files, AnImageFileEmptiedSwappedGrownOrUnreadableIsNamedAndTheBlocksRowsAreUsed) {
    Configure("QVX-S7", 82, "Modbus RTU Master", "DF1 Full Duplex");
    const char* blocks[2][5] = {{"11", "1", "H0001", "2", "N007:000"}, {"2", "3", "H0101", "2", "N007:020"}};
    for (size_t b = 0; b < 2; ++b) {
        if (b > 0) ASSERT_TRUE(frame->UserCommand(ID_ADD_NEW_BLOCK));
        const std::string cells[] = {"", blocks[b][0], g_PlcRegisterTables.g_strPLC1Name, blocks[b][1], blocks[b][2],
                                     g_PlcRegisterTables.g_strPLC2Name, blocks[b][3], blocks[b][4], "5", "", ""};
        for (size_t c = 1; c < kBlockListColumns; ++c)
            if (c != kColControlBit) g_pNewBlockExView->SetCellText(int(b), int(c), cells[c]);
    }
    g_bProjectModified = g_bNewBlockListEdited = 1;
    const std::string folder = "QVX-S7/Projects/";
    const std::string path = tree.Path() + folder + "idb.prj";
    ASSERT_TRUE(frame->Services().saveProject(true, path));
    frame->LoadProjectFile(path);
    ASSERT_EQ(g_IdbPaneRows[0].size(), 2u);
    g_IdbPaneRows[0][0][kIdbColFailValue] = "2222";
    g_IdbPaneRows[0][0][kIdbColSkipOnFail] = "Yes";
    WriteIdbImages();
    const std::string prj = tree.Read(folder + "idb.prj");
    const std::string sound[2] = {tree.Read(folder + "idb_IDB1.hex"), tree.Read(folder + "idb_IDB2.hex")};
    ASSERT_EQ(sound[0].substr(16, 3), Bytes({1, 2222 & 0xFF, 2222 >> 8}));

    // Opens a copy whose image files hold `files` (a null file: a folder in its place).
    auto open = [&](const std::string* const files[2]) -> std::string {
        for (int p : {1, 2}) {
            const std::string name = folder + "dmg_IDB" + std::to_string(p) + ".hex";
            std::remove((tree.Path() + name).c_str());
            ::rmdir((tree.Path() + name).c_str());
            if (files[p - 1]) tree.Write(name, *files[p - 1]);
            else EXPECT_EQ(::mkdir((tree.Path() + name).c_str(), 0755), 0);
        }
        ui.ClearRecords();
        frame->LoadProjectFile(tree.Write(folder + "dmg.prj", prj));
        std::string said;
        for (const auto& box : ui.MessageBoxes()) said += box.text + "\n";
        return said;
    };
    const std::string empty, extra = sound[0].substr(0, kIdbRowSize) + sound[0].substr(0, kIdbRowSize * 2) + Bytes({3});
    const std::string fewer = sound[0].substr(0, kIdbRowSize) + Bytes({1}), junk = sound[0] + "junk";
    const std::string nodeAndSkip = [&] {
        std::string bytes = sound[0];
        bytes[0] = 48;  // the row's node, and the Skip on Comm.Fail the file holds for it
        return bytes;
    }();
    const std::string bitType = [&] {
        std::string bytes = sound[0];
        bytes[10] = 1;  // a bit's data type on a register: the pane shows a register's
        return bytes;
    }();
    std::string unknownType = sound[0];
    unknownType[kIdbRowSize + 10] = 9;  // row 2's data type: no type has 9; row 1 is sound
    struct Case {
        const char* name;
        const std::string* files[2];
        const char* named;
    } cases[] = {
        {"an unknown data type", {&unknownType, &sound[1]}, "row 2: data type 9, which no row can hold; it is shown and sent as Word."},
        {"a row fewer", {&fewer, &sound[1]}, "dmg_IDB1.hex\" does not hold what the blocks derive:\nit holds 1 row where the blocks derive 2."},
        {"COM1 emptied", {&empty, &sound[1]}, "dmg_IDB1.hex\" does not hold what the blocks derive:\nit is empty (0 bytes)"},
        {"the two swapped", {&sound[1], &sound[0]}, "dmg_IDB2.hex\" does not hold what the blocks derive:\nit holds 2 rows where the blocks derive 1."},
        {"a row more", {&extra, &sound[1]}, "it holds 3 rows where the blocks derive 2."},
        {"a node changed", {&nodeAndSkip, &sound[1]}, "row 1: COM1 node 1 H0001 covers no row of the file; it takes the defaults."},
        {"a bit's data type", {&bitType, &sound[1]}, "row 1: data type 1 where the blocks derive "},
        {"COM1 unreadable", {nullptr, &sound[1]}, "Unable to Open intermediate file."},
        {"COM1 damaged", {&junk, &sound[1]}, "dmg_IDB1.hex\": the file is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Another project's rows first: none of them may stay.
        frame->LoadProjectFile(path);
        const std::string said = open(c.files);
        EXPECT_NE(said.find(c.named), std::string::npos) << said;
        // A file that cannot be read is named by the load alone, not as one read empty.
        const bool unreadable = c.files[0] == nullptr || c.files[0] == &junk;
        if (unreadable) EXPECT_EQ(said.find("does not hold what the blocks derive"), std::string::npos) << said;
        ASSERT_EQ(g_IdbSwitches.m_bIdbCom1, 1);
        ASSERT_EQ(g_IdbPaneRows[0].size(), 2u);
        EXPECT_EQ(g_IdbPaneRows[0][0][kIdbColNode], "1");
        EXPECT_EQ(g_IdbPaneRows[0][0][kIdbColStart], "H0001");
        const std::array<std::string, 2> sent = IdbImagesOfRows();
        const std::vector<IdbPaneRow> shown = g_IdbPaneRows[0];
        EXPECT_EQ(sent[0].size(), 2 * kIdbRowSize + 1);
        // The settings the file holds for the row are kept where it still holds the row.
        const bool held =
            c.files[0] == &extra || c.files[0] == &fewer || c.files[0] == &bitType ||
            c.files[0] == &unknownType;
        EXPECT_EQ(g_IdbPaneRows[0][0][kIdbColFailValue], held ? "2222" : "65535");
        EXPECT_EQ(g_IdbPaneRows[0][0][kIdbColSkipOnFail], held ? "Yes" : "No");
        // The next save writes what is shown, also with no block edited.
        g_bProjectModified = 1;
        ASSERT_TRUE(frame->UserCommand(ID_FILE_SAVE_PROJECT));
        if (c.files[0]) EXPECT_EQ(tree.Read(folder + "dmg_IDB1.hex"), sent[0]);
        // A block edited and saved keeps them; the file then holds what was shown.
        g_pNewBlockExView->SetCellText(1, kColComment, "edited");
        g_bProjectModified = g_bNewBlockListEdited = 1;
        ASSERT_TRUE(frame->UserCommand(ID_FILE_SAVE_PROJECT));
        EXPECT_EQ(g_IdbPaneRows[0][0][kIdbColFailValue], held ? "2222" : "65535");
        EXPECT_EQ(g_IdbPaneRows[0], shown);
        if (c.files[0]) EXPECT_EQ(tree.Read(folder + "dmg_IDB1.hex"), sent[0]);
    }
}

// Sound projects with the node table (and COM2's general settings) or the tag table open
// without a word, as do the projects the sample tree ships; their row counts one off are
// damage, said so.
TEST_F(Files, NodeAndTagTablesOpenAsSavedAndTheirCountsOneOffAreDamage) {
    frame->Services().tagTableDialog = [] { return 1; };
    for (const char* plc2 : {"Modbus TCP Client", "Ethernet IP"}) {
        SCOPED_TRACE(plc2);
        Configure("QVX-ENET", 94, "Modbus RTU Master", plc2);
        const bool nodes = g_bEthernetSetting == 1;
        ASSERT_TRUE(nodes || g_bTagTable == 1);
        g_EthNodeTable.g_arrNodeAddress = {"1", "7"};
        g_EthNodeTable.g_arrNodePort = {"502", "10502"};
        g_EthNodeTable.g_arrNodeIp = {"192.168.1.10", "10.0.0.7"};
        g_EipTagTable.g_arrTagCode = {"T00000001", "T00000002"};
        g_EipTagTable.g_arrTagName = {"Speed", "Line.Count"};
        g_EipTagTable.g_awTagSize[0] = 2;
        g_EipTagTable.g_abTagType[0] = 7;  // TIMER
        g_EipTagTable.g_abTagType[1] = 3;
        const std::string path = tree.Path() + "QVX-ENET/Projects/tables.prj";
        ASSERT_TRUE(frame->Services().saveProject(true, path));
        const std::string good = tree.Read("QVX-ENET/Projects/tables.prj");
        g_EthNodeTable = CEthNodeTable();
        g_EipTagTable = CEipTagTable();
        ui.ClearRecords();
        frame->LoadProjectFile(path);
        ASSERT_TRUE(ui.MessageBoxes().empty()) << ui.MessageBoxes().front().text;
        if (nodes) EXPECT_EQ(g_EthNodeTable.g_arrNodeIp, (StringArray{"192.168.1.10", "10.0.0.7"}));
        else EXPECT_EQ(g_EipTagTable.g_arrTagName, (StringArray{"Speed", "Line.Count"}));
        const size_t count = 300 + 204 * g_pNewBlockExView->GetBlockRows().size() + 800;  // the table's count
        ASSERT_EQ(good[count], 2);
        for (int held : {1, 3}) {
            std::string bytes = good;
            bytes[count] = static_cast<char>(held);
            tree.Write("QVX-ENET/Projects/counts.prj", bytes);
            ui.ClearRecords();
            frame->LoadProjectFile(tree.Path() + "QVX-ENET/Projects/counts.prj");
            ASSERT_EQ(ui.MessageBoxes().size(), 1u);
            EXPECT_NE(ui.MessageBoxes()[0].text.find("is damaged"), std::string::npos) << ui.MessageBoxes()[0].text;
            EXPECT_EQ(g_ProjectSettings.g_strProjPath, path);
        }
        // Behind COM2's disabled port lists: the 0 the program writes opens without a word,
        // another value is named and held to it.
        for (const char* idb : {"_IDB1.hex", "_IDB2.hex"})
            tree.Write(std::string("QVX-ENET/Projects/counts") + idb, tree.Read(std::string("QVX-ENET/Projects/tables") + idb));
        for (const unsigned char code : {0, 0x63}) {
            std::string bytes = good;
            for (size_t at = 108; at < 112; ++at) bytes[at] = 0;
            bytes[109] = static_cast<char>(code);
            ui.ClearRecords();
            frame->LoadProjectFile(tree.Write("QVX-ENET/Projects/counts.prj", bytes));
            ASSERT_EQ(ui.MessageBoxes().size(), code ? 1u : 0u) << LastBox();
            if (code)
                EXPECT_NE(LastBox().find("the data bits of COM2 (byte 109: 99, behind lists PLC2 Setting shows disabled; "
                                         "held to 0)"),
                          std::string::npos) << LastBox();
            EXPECT_EQ(g_ProjectSettings.g_anPortSettings[1][kPortDataBits], 0);
        }
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tree.Path())) {
        if (entry.path().extension() != ".prj" || entry.path().string().find("/Projects/tables.prj") != std::string::npos ||
            entry.path().string().find("/Projects/counts.prj") != std::string::npos)
            continue;
        SCOPED_TRACE(entry.path().string());
        ui.ClearRecords();
        frame->LoadProjectFile(entry.path().string());
        EXPECT_TRUE(ui.MessageBoxes().empty()) << ui.MessageBoxes().front().text;
    }
}

// Counts that do not match the rows held leave bytes no section reads: the file is
// refused as damaged instead of opening with rows dropped or texts read from a row.
TEST_F(Files, CountsThatDisagreeWithTheRowsAreRefused) {
    const std::string path = SaveSample();
    const std::string good = tree.Read("QVX-S7/Projects/line4.prj");
    const size_t sections = 300 + 204 * g_pNewBlockExView->GetBlockRows().size() + 800;
    ASSERT_EQ(good[sections], 3);  // the recipes' code, then their count (2)
    std::string noBlocks = good, fewerRecipes = good;
    noBlocks[prjfile::kBlockCountOffset] = 0;
    fewerRecipes[sections + 1] = 1;
    for (const std::string& bytes : {noBlocks, fewerRecipes}) {
        ui.ClearRecords();
        g_ProjectSettings.g_strProjTitle = "open project";
        frame->LoadProjectFile(WriteCopy("counts", bytes, "control"));
        ASSERT_EQ(ui.MessageBoxes().size(), 1u);
        EXPECT_NE(ui.MessageBoxes()[0].text.find("is damaged"), std::string::npos) << ui.MessageBoxes()[0].text;
        EXPECT_EQ(g_ProjectSettings.g_strProjTitle, "open project");
    }
}

// A product whose data.inf gives no format number still saves a file the reader opens
// again, with its texts and sections, whichever answer the conversion question gets.
TEST_F(Files, AProductWithoutAFormatNumberIsNamedAndNothingIsOpenedOrSavedOnIt) {
    FillFirstBlock();
    const std::string path = SaveSample();
    const std::string saved = tree.Read("QVX-S7/Projects/line4.prj");
    frame->LoadProjectFile(path);
    ASSERT_TRUE(ui.MessageBoxes().empty()) << ui.MessageBoxes().front().text;
    std::string data = tree.Read("QVX-S7/Data/data.inf");
    data.replace(data.find("ProjectVersion=4"), 16, "Other=4");
    tree.Write("QVX-S7/Data/data.inf", data);
    const std::string named =
        "The file \"" + tree.Path() + "QVX-S7/Data/data.inf\" is damaged: [ProjectFile] has no \"ProjectVersion\".";
    // The project open since its save: no question of an older format, nothing written.
    g_bProjectModified = 1;
    ui.AnswerMessageBox(ui::IDNO);
    frame->UserCommand(ID_FILE_SAVE_PROJECT);
    ASSERT_FALSE(ui.MessageBoxes().empty());
    EXPECT_EQ(ui.MessageBoxes()[0].text.rfind(named, 0), 0u) << ui.MessageBoxes()[0].text;
    EXPECT_EQ(tree.Read("QVX-S7/Projects/line4.prj"), saved);
    ui.ClearRecords();
    frame->LoadProjectFile(path);
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].text, named + " The project \"" + path + "\" is not opened.");
}

// The open project's file is held by this program, through its saves, until it is
// closed; a project another program holds is neither opened nor saved over.
TEST_F(Files, AProjectAnotherProgramHoldsIsNeitherOpenedNorSavedOver) {
    FillFirstBlock();
    const std::string path = SaveSample();
    const std::string other = tree.Write("QVX-S7/Projects/other.prj", tree.Read("QVX-S7/Projects/line4.prj"));
    frame->LoadProjectFile(path);
    ASSERT_TRUE(ui.MessageBoxes().empty()) << ui.MessageBoxes().front().text;
    EXPECT_FALSE(testsupport::OtherProgramsLock::Free(path));
    g_bProjectModified = 1;
    ASSERT_TRUE(frame->UserCommand(ID_FILE_SAVE_PROJECT));
    ASSERT_TRUE(ui.MessageBoxes().empty()) << ui.MessageBoxes().front().text;
    EXPECT_FALSE(testsupport::OtherProgramsLock::Free(path));
    EXPECT_TRUE(testsupport::OtherProgramsLock::Free(other));

    const std::string otherBytes = tree.Read("QVX-S7/Projects/other.prj");
    testsupport::OtherProgramsLock lock(other);
    frame->LoadProjectFile(other);
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_NE(ui.MessageBoxes()[0].text.find("is open in another Quorvex program"), std::string::npos);
    EXPECT_EQ(g_ProjectSettings.g_strProjPath, path);
    ui.ClearRecords();
    g_bProjectModified = 1;
    ui.AnswerFileDialog(other);
    ui.AnswerMessageBox(ui::IDYES);  // replace the file
    ASSERT_TRUE(frame->UserCommand(ID_FILE_SAVE_PROJECT_AS));
    ASSERT_FALSE(ui.MessageBoxes().empty());
    EXPECT_NE(ui.MessageBoxes().back().text.find("is open in another Quorvex program"), std::string::npos);
    EXPECT_EQ(tree.Read("QVX-S7/Projects/other.prj"), otherBytes);
    EXPECT_EQ(g_bProjectModified, 1);

    frame->CloseToProductLevel();
    EXPECT_TRUE(testsupport::OtherProgramsLock::Free(path));

    // A path holding "//" names the same file: it is this program's own, saved over by Save
    // As, opened and saved.
    const std::string doubled = tree.Path() + "QVX-S7//Projects//line4.prj";
    ui.ClearRecords();
    frame->LoadProjectFile(path);
    g_bProjectModified = 1;
    ui.AnswerFileDialog(tree.Path() + "QVX-S7/Projects//line4.prj");
    ASSERT_TRUE(frame->UserCommand(ID_FILE_SAVE_PROJECT_AS));
    for (const auto& box : ui.MessageBoxes()) EXPECT_EQ(box.text.find("another Quorvex program"), std::string::npos) << box.text;
    EXPECT_EQ(g_bProjectModified, 0);
    frame->CloseToProductLevel();
    ui.ClearRecords();
    frame->LoadProjectFile(doubled);
    ASSERT_TRUE(ui.MessageBoxes().empty()) << ui.MessageBoxes().front().text;
    EXPECT_FALSE(testsupport::OtherProgramsLock::Free(path));
    g_bProjectModified = 1;
    ASSERT_TRUE(frame->UserCommand(ID_FILE_SAVE_PROJECT));
    EXPECT_TRUE(ui.MessageBoxes().empty()) << ui.MessageBoxes().front().text;
    EXPECT_EQ(g_bProjectModified, 0);
    ui.AnswerFileDialog(tree.Path() + "QVX-S7/Projects//third.prj");
    ASSERT_TRUE(frame->UserCommand(ID_FILE_SAVE_PROJECT_AS));
    EXPECT_TRUE(ui.MessageBoxes().empty()) << ui.MessageBoxes().front().text;
    EXPECT_TRUE(platform::FileExists(tree.Path() + "QVX-S7/Projects/third.prj"));
    frame->CloseToProductLevel();
    EXPECT_TRUE(testsupport::OtherProgramsLock::Free(path));
}

// The internal-database files are named from the path less its last four characters:
// a Save As to kill.bak writes kill.prj's companions, and is refused while another program
// holds kill.prj. A refused Save As (held, or a name too long) leaves the modified mark.
TEST_F(Files, TheCompanionsOfAHeldProjectAreNotWrittenUnderAnotherName) {
    FillFirstBlock();
    const std::string path = SaveSample();
    const std::string other = WriteCopy("other", tree.Read("QVX-S7/Projects/line4.prj"));
    frame->LoadProjectFile(other);
    ASSERT_TRUE(ui.MessageBoxes().empty()) << ui.MessageBoxes().front().text;
    const std::string idb1 = tree.Read("QVX-S7/Projects/line4_IDB1.hex"), idb2 = tree.Read("QVX-S7/Projects/line4_IDB2.hex");
    testsupport::OtherProgramsLock lock(path);
    g_pNewBlockExView->SetCellText(0, kColSourceAddr, "H0002");
    g_bProjectModified = 0;  // as after an edit the project was saved with
    const std::string bak = tree.Path() + "QVX-S7/Projects/line4.bak";
    ui.AnswerFileDialog(bak);
    ASSERT_TRUE(frame->UserCommand(ID_FILE_SAVE_PROJECT_AS));
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].text.find("The project \"" + path + "\" is open in another Quorvex program"), 0u)
        << ui.MessageBoxes()[0].text;
    EXPECT_FALSE(platform::FileExists(bak));
    EXPECT_EQ(tree.Read("QVX-S7/Projects/line4_IDB1.hex"), idb1);
    EXPECT_EQ(tree.Read("QVX-S7/Projects/line4_IDB2.hex"), idb2);
    EXPECT_EQ(g_bProjectModified, 0);
    EXPECT_EQ(g_ProjectSettings.g_strProjPath, other);
    ui.ClearRecords();
    ui.AnswerFileDialog(tree.Path() + "QVX-S7/Projects/" + std::string(246, 'p') + ".prj");
    ASSERT_TRUE(frame->UserCommand(ID_FILE_SAVE_PROJECT_AS));
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_NE(ui.MessageBoxes()[0].text.find("File name too long"), std::string::npos);
    EXPECT_EQ(g_bProjectModified, 0);
    EXPECT_EQ(g_ProjectSettings.g_strProjPath, other);
}

// A filesystem without locks (flock fails with ENOLCK): saves work without them and
// leave nothing behind; opening such a project says once that it cannot be kept from
// another program.
TEST_F(Files, WithoutLocksSavesWorkAndTheOpenSaysSo) {
    FillFirstBlock();
    platform::SetNoLocksForTests(true);
    const std::string path = SaveSample();
    EXPECT_EQ(tree.Read("QVX-S7/Projects/line4.prj").substr(0, 12), "Quorvex1.00D");
    frame->CloseToProductLevel();
    ui.ClearRecords();
    frame->LoadProjectFile(path);
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_NE(ui.MessageBoxes()[0].text.find("without locks: another Quorvex program cannot be kept from"),
              std::string::npos) << ui.MessageBoxes()[0].text;
    ui.ClearRecords();
    const std::string before = tree.Read("QVX-S7/Projects/line4.prj");
    g_ProjectSettings.g_strProjTitle = "changed";
    g_bProjectModified = g_bIdb1Edited = g_bIdb2Edited = 1;
    ASSERT_TRUE(frame->UserCommand(ID_FILE_SAVE_PROJECT));
    EXPECT_TRUE(ui.MessageBoxes().empty()) << ui.MessageBoxes().front().text;
    EXPECT_NE(tree.Read("QVX-S7/Projects/line4.prj"), before);
    EXPECT_EQ(g_bProjectModified, 0);
    EXPECT_EQ(platform::ListDirectory(tree.Path() + "QVX-S7/Projects"),
              (std::vector<std::string>{".keep", "line4.prj", "line4_IDB1.hex", "line4_IDB2.hex"}));
    platform::SetNoLocksForTests(false);
}

// An internal-database file that is a link to a file outside the project's folder is
// replaced by a file of its own: the file it points to is never written.
TEST_F(Files, ACompanionLinkedOutOfTheFolderIsNotWrittenThrough) {
    FillFirstBlock();
    const std::string path = SaveSample();
    const std::string precious = tree.Write("precious.txt", "keep me");
    const std::string idb1 = tree.Path() + "QVX-S7/Projects/line4_IDB1.hex";
    ASSERT_EQ(unlink(idb1.c_str()), 0);
    ASSERT_EQ(symlink("../../precious.txt", idb1.c_str()), 0);
    frame->LoadProjectFile(path);
    ui.ClearRecords();
    g_ProjectSettings.g_strProjTitle = "changed";
    g_bProjectModified = g_bIdb1Edited = g_bIdb2Edited = g_bNewBlockListEdited = 1;
    ASSERT_TRUE(frame->UserCommand(ID_FILE_SAVE_PROJECT));
    EXPECT_TRUE(ui.MessageBoxes().empty()) << ui.MessageBoxes().front().text;
    EXPECT_EQ(tree.Read("precious.txt"), "keep me");
    struct stat st;
    ASSERT_EQ(lstat(idb1.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_NE(tree.Read("QVX-S7/Projects/line4_IDB1.hex"), "keep me");
}

// A project file or recent list without write bits is kept as it is, with the reason
// said and the project still modified (the bits stop root too).
TEST_F(Files, WriteProtectedFilesAreKeptAndTheReasonSaid) {
    FillFirstBlock();
    const std::string path = SaveSample();
    frame->LoadProjectFile(path);
    ASSERT_TRUE(ui.MessageBoxes().empty()) << ui.MessageBoxes().front().text;
    const std::string before = tree.Read("QVX-S7/Projects/line4.prj");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    g_ProjectSettings.g_strProjTitle = "changed";
    g_bProjectModified = 1;
    ASSERT_TRUE(frame->UserCommand(ID_FILE_SAVE_PROJECT));
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_NE(ui.MessageBoxes()[0].text.find("Permission denied"), std::string::npos) << ui.MessageBoxes()[0].text;
    EXPECT_EQ(tree.Read("QVX-S7/Projects/line4.prj"), before);
    EXPECT_EQ(g_bProjectModified, 1);

    ui.ClearRecords();
    const std::string products = tree.Path() + "Products/products.inf";
    const std::string list = tree.Read("Products/products.inf");
    ASSERT_EQ(chmod(products.c_str(), 0444), 0);
    UpdateRecentProjectList(tree.Path() + "QVX-S7/Projects/new.prj", ReadRecentProjectCount());
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].text,
              "Unable to update the list of recent projects in \"products.inf\": Permission denied.");
    EXPECT_EQ(tree.Read("Products/products.inf"), list);
    chmod(products.c_str(), 0644);
    chmod(path.c_str(), 0644);
}

// A save that fails at its last file leaves the .prj and the first image as they were:
// a folder in place of "_IDB2.hex", and (as an ordinary user, in a shared folder with the
// sticky bit) an "_IDB2.hex" that belongs to another user.
TEST_F(Files, ASaveThatCannotReplaceItsLastFileChangesNone) {
    FillFirstBlock();
    const std::string path = SaveSample();
    frame->LoadProjectFile(path);
    ASSERT_TRUE(ui.MessageBoxes().empty()) << ui.MessageBoxes().front().text;
    const std::string folder = tree.Path() + "QVX-S7/Projects/";
    const std::string names[] = {"line4.prj", "line4_IDB1.hex"};
    const std::string before[] = {tree.Read("QVX-S7/Projects/line4.prj"), tree.Read("QVX-S7/Projects/line4_IDB1.hex")};
    const std::string idb2 = tree.Read("QVX-S7/Projects/line4_IDB2.hex");
    auto unchanged = [&] {
        bool same = true;
        for (int i = 0; i < 2; ++i) same = same && tree.Read("QVX-S7/Projects/" + names[i]) == before[i];
        for (const std::string& entry : platform::ListDirectory(folder))
            same = same && entry.find(".saving") == std::string::npos && entry.find(".kept") == std::string::npos &&
                   entry.find(".journal") == std::string::npos;
        return same;
    };
    ASSERT_EQ(unlink((folder + "line4_IDB2.hex").c_str()), 0);
    ASSERT_EQ(mkdir((folder + "line4_IDB2.hex").c_str(), 0755), 0);
    g_ProjectSettings.g_strProjTitle = "changed";
    g_bProjectModified = g_bIdb1Edited = g_bIdb2Edited = 1;
    ASSERT_TRUE(frame->UserCommand(ID_FILE_SAVE_PROJECT));
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_NE(ui.MessageBoxes()[0].text.find("Is a directory"), std::string::npos) << ui.MessageBoxes()[0].text;
    EXPECT_TRUE(unchanged());
    EXPECT_EQ(g_bProjectModified, 1);
    rmdir((folder + "line4_IDB2.hex").c_str());
    tree.Write("QVX-S7/Projects/line4_IDB2.hex", idb2);

    // Another user's file in a sticky shared folder: the save runs as an ordinary user.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give the file to another user";
    ASSERT_EQ(chmod(tree.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(folder.c_str(), 01777), 0);
    for (const std::string& name : names) ASSERT_EQ(chown((folder + name).c_str(), 65534, 65534), 0);
    ASSERT_EQ(chown((folder + "line4_IDB2.hex").c_str(), 1, 1), 0);
    ASSERT_EQ(chmod((folder + "line4_IDB2.hex").c_str(), 0666), 0);  // writable, yet not ours to replace
    ui.ClearRecords();
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        frame->UserCommand(ID_FILE_SAVE_PROJECT);
        const bool said = ui.MessageBoxes().size() == 1 &&
                          ui.MessageBoxes()[0].text.find("Operation not permitted") != std::string::npos;
        if (!said) for (const auto& box : ui.MessageBoxes()) fprintf(stderr, "child: %s\n", box.text.c_str());
        _exit(said ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(unchanged());
    EXPECT_EQ(tree.Read("QVX-S7/Projects/line4_IDB2.hex"), idb2);
    chmod(folder.c_str(), 0755);
}

// A full disk (zero, one and three free pages: the three files of a save and its journal
// need four) fails Save, Save As and the recent-list update with a message and leaves
// every old file byte for byte, with no temporary left behind. The message names the
// project once, and the image file when the disk filled there (never the journal).
TEST_F(Files, AFullDiskLeavesEveryOldFileAsItWas) {
    FillFirstBlock();
    const std::string path = SaveSample();
    frame->LoadProjectFile(path);
    ASSERT_TRUE(ui.MessageBoxes().empty()) << ui.MessageBoxes().front().text;
    const std::string names[] = {"QVX-S7/Projects/line4.prj", "QVX-S7/Projects/line4_IDB1.hex",
                                 "QVX-S7/Projects/line4_IDB2.hex", "Products/products.inf"};
    auto files = [&] {
        std::vector<std::string> bytes;
        for (const std::string& n : names) bytes.push_back(tree.Read(n));
        return bytes;
    };
    const std::vector<std::string> before = files();
    ASSERT_FALSE(before[1].empty());
    ASSERT_FALSE(before[2].empty());
    auto expectFailed = [&](const char* what, const std::string& text) {
        SCOPED_TRACE(what);
        ASSERT_EQ(ui.MessageBoxes().size(), 1u);
        EXPECT_EQ(ui.MessageBoxes().back().text, text);
        EXPECT_EQ(files(), before);
        EXPECT_FALSE(platform::FileExists(tree.Path() + "QVX-S7/Projects/other.prj"));
        for (const std::string& entry : platform::ListDirectory(tree.Path() + "QVX-S7/Projects"))
            EXPECT_EQ(entry.find(".saving"), std::string::npos) << entry;
        EXPECT_EQ(g_bProjectModified, 1);
        ui.ClearRecords();
    };
    const std::string other = tree.Path() + "QVX-S7/Projects/other.prj";
    auto failed = [](const std::string& project, const std::string& image) {
        return "Unable to save the project to \"" + project + "\": " + (image.empty() ? "" : "\"" + image + "\": ") +
               "No space left on device";
    };
    // The disk fills at the .prj, at _IDB1.hex, and at the journal.
    for (long long pages : {0, 1, 3}) {
        SCOPED_TRACE(pages);
        platform::SetFreePagesForTests(pages);
        g_ProjectSettings.g_strProjTitle = "changed";
        g_bProjectModified = g_bIdb1Edited = g_bIdb2Edited = 1;
        ASSERT_TRUE(frame->UserCommand(ID_FILE_SAVE_PROJECT));
        expectFailed("Save", failed(path, pages == 1 ? ProjectIdbPath(path, 1) : ""));
        platform::SetFreePagesForTests(pages);
        ui.AnswerFileDialog(other);
        ASSERT_TRUE(frame->UserCommand(ID_FILE_SAVE_PROJECT_AS));
        expectFailed("Save As", failed(other, pages == 1 ? ProjectIdbPath(other, 1) : ""));
        g_ProjectSettings.g_strProjPath = path;
        g_bSaveAs = 0;
    }
    platform::SetFreePagesForTests(0);
    UpdateRecentProjectList(tree.Path() + "QVX-S7/Projects/new.prj", ReadRecentProjectCount());
    expectFailed("recent list", "Unable to update the list of recent projects in \"products.inf\": No space left on device.");
    // With room again the same save goes through, all three files at once.
    platform::SetFreePagesForTests(-1);
    ASSERT_TRUE(frame->UserCommand(ID_FILE_SAVE_PROJECT));
    EXPECT_TRUE(ui.MessageBoxes().empty());
    EXPECT_NE(tree.Read(names[0]), before[0]);
    EXPECT_FALSE(platform::FileExists(path + ".journal"));
}

// A Save As that wrote nothing (a full disk, a folder whose files cannot be made) leaves
// the project on its own file: the title still names it, and Ctrl+S writes it, not the copy.
TEST_F(Files, AFailedSaveAsLeavesTheTitleOnTheProjectsOwnFile) {
    FillFirstBlock();
    SaveSample();
    const std::string walk = WriteCopy("s7walk", tree.Read("QVX-S7/Projects/line4.prj"));
    frame->LoadProjectFile(walk);
    ASSERT_TRUE(ui.MessageBoxes().empty()) << ui.MessageBoxes().front().text;
    TypeComment(0, "walked");
    ASSERT_EQ(g_bProjectModified, 1);
    const std::string original = tree.Read("QVX-S7/Projects/s7walk.prj");
    const std::string copy = tree.Path() + "QVX-S7/Projects/copy.prj";
    for (const std::string& target : {copy, tree.Path() + "QVX-S7/Projects/gone/copy.prj"}) {
        SCOPED_TRACE(target);
        platform::SetFreePagesForTests(target == copy ? 0 : -1);
        ui.AnswerFileDialog(target);
        ui.AnswerMessageBox(ui::IDOK);
        ASSERT_TRUE(frame->UserCommand(ID_FILE_SAVE_PROJECT_AS));
        platform::SetFreePagesForTests(-1);
        ASSERT_EQ(ui.MessageBoxes().size(), 1u);
        EXPECT_EQ(ui.MessageBoxes()[0].text.find("Unable to save the project to \"" + target + "\""), 0u);
        EXPECT_EQ(frame->GetWindowText(), "s7walk.prj - Quorvex - QVX-S7");
        EXPECT_EQ(g_ProjectSettings.g_strProjPath, walk);
        EXPECT_EQ(g_bProjectModified, 1);
        ui.ClearRecords();
    }
    // An error bit an upload brought from a unit, longer than the file's field, is not cut.
    g_ProjectSettings.g_strErrBitAddr2 = "NB99:255/15";
    ui.AnswerFileDialog(copy);
    ui.AnswerMessageBox(ui::IDOK,
                        "The error bit address of COM2 \"NB99:255/15\" is longer than the project file keeps (10 "
                        "characters). Please choose another one and save again.");
    ASSERT_TRUE(frame->UserCommand(ID_FILE_SAVE_PROJECT_AS));
    EXPECT_EQ(frame->GetWindowText(), "s7walk.prj - Quorvex - QVX-S7");
    EXPECT_FALSE(platform::FileExists(copy));
    g_ProjectSettings.g_strErrBitAddr2.clear();
    ui.ClearRecords();
    ASSERT_TRUE(frame->UserAccelerator(ui::FCONTROL, 'S'));
    EXPECT_TRUE(ui.MessageBoxes().empty());
    EXPECT_EQ(frame->GetWindowText(), "s7walk.prj - Quorvex - QVX-S7");
    EXPECT_NE(tree.Read("QVX-S7/Projects/s7walk.prj"), original);
    EXPECT_FALSE(platform::FileExists(copy));
}

// The word counts of the default registers of a project without a file of its own (one
// taken from a unit, whose registers the dialog shows) are saved by Ctrl+S as they stand,
// and open again.
TEST_F(Files, TheFirstSaveKeepsTheWordsOfTheDefaultRegisters) {
    FillFirstBlock();
    CDefCommRegTables& d = g_DefCommRegs;
    g_bDefCommRegFill = 0;
    d.g_arrAttachRegStation1 = {"1"};  // the registers the block reads and writes
    d.g_arrAttachRegAddr1 = {"H0001"};
    d.g_arrAttachRegStation2 = {"2"};
    d.g_arrAttachRegAddr2 = {"D0000"};
    ui.ExpectModal(IDD_DEF_COMM_REG, [](ui::Dialog& dlg) {
        ASSERT_TRUE(dlg.Item<ui::ListView>(IDC_ATTACH_LIST_COM1).UserClickCell(0, 2));
        ASSERT_TRUE(dlg.Item(IDC_ATTACH_EDIT_COM1).UserType("3"));
        dlg.UserClickButton(ui::IDOK);
    });
    ASSERT_TRUE(frame->UserCommand(ID_ATTACH_REGISTERS));
    ASSERT_EQ(d.g_arrAttachRegWords1.at(0), "3");
    ASSERT_EQ(g_bUntitled, 1);
    const std::string path = tree.Path() + "QVX-S7/Projects/first.prj";
    ui.AnswerFileDialog(path);
    ASSERT_TRUE(frame->UserAccelerator(ui::FCONTROL, 'S'));
    ASSERT_TRUE(ui.MessageBoxes().empty()) << ui.MessageBoxes().front().text;
    frame->LoadProjectFile(path);
    ASSERT_TRUE(ui.MessageBoxes().empty()) << ui.MessageBoxes().front().text;
    EXPECT_EQ(d.g_arrAttachRegAddr1, StringArray{"H0001"});
    EXPECT_EQ(d.g_arrAttachRegWords1[0], "3");
}

// Save, Save As and the save on closing that fail at any file of the save (the disk full
// at the .prj, at the first image, at the journal; a folder that does not exist) change
// nothing of a project whose every table is filled, in the model or on disk.
TEST_F(Files, AFailedSaveChangesNothing) {
    FillFirstBlock();
    const std::string path = SaveSample();
    frame->LoadProjectFile(path);
    ASSERT_TRUE(ui.MessageBoxes().empty()) << ui.MessageBoxes().front().text;
    FillEveryTable();
    TypeComment(0, "changed");
    ASSERT_FALSE(g_IdbPaneRows[0].empty());
    ASSERT_FALSE(g_IdbPaneRows[1].empty());
    auto folder = [&] {
        std::string all;
        for (const std::string& entry : platform::ListDirectory(tree.Path() + "QVX-S7/Projects"))
            all += entry + '\n' + tree.Read("QVX-S7/Projects/" + entry) + '\n';
        return all;
    };
    const std::string files = folder(), before = Fingerprint();
    const std::string other = tree.Path() + "QVX-S7/Projects/other.prj";
    struct Case {
        const char* name;
        int command;
        long long pages;
        std::string target;
    };
    const Case cases[] = {
        {"Save, disk full at the .prj", ID_FILE_SAVE_PROJECT, 0, ""},
        {"Save, disk full at the first image", ID_FILE_SAVE_PROJECT, 1, ""},
        {"Save, disk full at the journal", ID_FILE_SAVE_PROJECT, 3, ""},
        {"Save As, disk full at the .prj", ID_FILE_SAVE_PROJECT_AS, 0, other},
        {"Save As, disk full at the first image", ID_FILE_SAVE_PROJECT_AS, 1, other},
        {"Save As, disk full at the journal", ID_FILE_SAVE_PROJECT_AS, 3, other},
        {"Save As into a folder that does not exist", ID_FILE_SAVE_PROJECT_AS, -1,
         tree.Path() + "QVX-S7/Projects/gone/other.prj"},
        {"the close box, Yes, disk full at the .prj", 0, 0, ""},
        {"the close box, Yes, disk full at the journal", 0, 3, ""},
        {"Close, Yes, disk full at the .prj", ID_FILE_CLOSE_PROJECT, 0, ""},
        {"Close, Yes, disk full at the first image", ID_FILE_CLOSE_PROJECT, 1, ""},
        {"Close, Yes, disk full at the journal", ID_FILE_CLOSE_PROJECT, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SetFreePagesForTests(c.pages);
        if (!c.target.empty()) ui.AnswerFileDialog(c.target);
        const bool asks = c.command == 0 || c.command == ID_FILE_CLOSE_PROJECT;
        if (asks) ui.AnswerMessageBox(ui::IDYES, "Do you want to save project?");
        ui.AnswerMessageBox(ui::IDOK);
        if (c.command == 0)
            frame->UserClose();
        else
            ASSERT_TRUE(frame->UserCommand(c.command));
        platform::SetFreePagesForTests(-1);
        ASSERT_TRUE(frame->IsLive());
        EXPECT_EQ(ui.MessageBoxes().size(), asks ? 2u : 1u);
        EXPECT_NE(g_pNewBlockExView, nullptr);
        EXPECT_EQ(Fingerprint(), before);
        EXPECT_EQ(folder(), files);
        ui.ClearRecords();
    }
}

// A save killed between its renames leaves a journal: the next open finishes it, so the
// .prj and its companions are of one save; replacements without a journal are dropped.
TEST_F(Files, AnInterruptedSaveIsFinishedWhenTheProjectIsOpened) {
    const std::string path = SaveSample();
    const std::string idb1 = ProjectIdbPath(path, 1);
    const std::string newRows(1, '\0');  // an image of no rows
    tree.Write("QVX-S7/Projects/line4_IDB1.hex.saving", newRows);
    tree.Write("QVX-S7/Projects/line4_IDB2.hex.saving", "stale");
    const std::string prj = tree.Read("QVX-S7/Projects/line4.prj");
    tree.Write("QVX-S7/Projects/line4.prj.journal",
               "Quorvex replace journal 1\n" + path + "\n" + idb1 + "\nend\n");
    frame->LoadProjectFile(path);
    EXPECT_TRUE(ui.MessageBoxes().empty());
    EXPECT_EQ(tree.Read("QVX-S7/Projects/line4_IDB1.hex"), newRows);
    EXPECT_EQ(tree.Read("QVX-S7/Projects/line4.prj"), prj);
    EXPECT_EQ(platform::ListDirectory(tree.Path() + "QVX-S7/Projects"),
              (std::vector<std::string>{".keep", "line4.prj", "line4_IDB1.hex", "line4_IDB2.hex"}));
}

// A save of the version before the put-back record, killed while it put its files back
// (the .prj and _IDB1.hex back already, _IDB2.hex's replacement blocked by a folder): the
// next open puts back only what has a second name and deletes nothing. While the folder
// stands, the old _IDB2.hex waits under its second name for the next open.
TEST_F(Files, AnEarlierVersionsPutBackKilledMidwayLeavesTheOldProject) {
    SaveSample();
    const std::string p = tree.Path() + "QVX-S7/Projects", prj = p + "/kill.prj";
    const std::string idb1 = p + "/kill_IDB1.hex", idb2 = p + "/kill_IDB2.hex";
    ASSERT_TRUE(frame->Services().saveProject(true, prj));
    frame->LoadProjectFile(tree.Path() + "QVX-S7/Projects/line4.prj");
    const std::string old[] = {tree.Read("QVX-S7/Projects/kill.prj"), tree.Read("QVX-S7/Projects/kill_IDB1.hex"),
                               tree.Read("QVX-S7/Projects/kill_IDB2.hex")};
    for (bool folderStays : {true, false}) {
        SCOPED_TRACE(folderStays ? "the folder stays" : "the folder is gone");
        tree.Write("QVX-S7/Projects/kill.prj.99999x1.journal",
                   "Quorvex replace journal 1\n" + prj + "\n" + idb1 + "\n" + idb2 + "\nend\n");
        tree.Write("QVX-S7/Projects/kill_IDB2.hex.99999x1.saving", folderStays ? old[2] : "new bytes");
        ASSERT_EQ(link(idb2.c_str(), (idb2 + ".99999x1.kept").c_str()), 0);
        ASSERT_EQ(rename(idb2.c_str(), (p + "/../kept_IDB2.hex").c_str()), 0);
        if (folderStays) {
            ASSERT_EQ(mkdir(idb2.c_str(), 0755), 0);
            frame->LoadProjectFile(prj);
            EXPECT_EQ(tree.Read("QVX-S7/Projects/kill.prj"), old[0]);
            EXPECT_EQ(tree.Read("QVX-S7/Projects/kill_IDB1.hex"), old[1]);
            EXPECT_EQ(tree.Read("QVX-S7/Projects/kill_IDB2.hex.99999x1.kept"), old[2]);
            ASSERT_EQ(rmdir(idb2.c_str()), 0);
        }
        ui.ClearRecords();
        frame->LoadProjectFile(prj);
        EXPECT_TRUE(ui.MessageBoxes().empty()) << ui.MessageBoxes().front().text;
        EXPECT_EQ(g_ProjectSettings.g_strProjPath, prj);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(tree.Read(std::string("QVX-S7/Projects/kill") + (i == 0 ? ".prj" : i == 1 ? "_IDB1.hex" : "_IDB2.hex")),
                      old[i]) << i;
        EXPECT_EQ(platform::ListDirectory(p), (std::vector<std::string>{".keep", "kill.prj", "kill_IDB1.hex", "kill_IDB2.hex",
                                                                         "line4.prj", "line4_IDB1.hex", "line4_IDB2.hex"}));
        unlink((p + "/../kept_IDB2.hex").c_str());
    }
}

// A file cut where its feature sections begin opens with a warning saying they are
// missing; a PLC file without the model section the project names is refused.
TEST_F(Files, LostSectionsAreSaidAndAMissingModelSectionIsRefused) {
    const std::string path = SaveSample();
    const size_t sections = 300 + 204 * g_pNewBlockExView->GetBlockRows().size() + 800;
    const std::string cut = tree.Write("QVX-S7/Projects/cut.prj", tree.Read("QVX-S7/Projects/line4.prj").substr(0, sections));
    g_RecipeTables.g_arrRecipeAddr.clear();
    for (const char* idb : {"_IDB1.hex", "_IDB2.hex"})
        tree.Write(std::string("QVX-S7/Projects/cut") + idb, tree.Read(std::string("QVX-S7/Projects/line4") + idb));
    frame->LoadProjectFile(cut);
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_NE(ui.MessageBoxes()[0].text.find("ends before its feature sections"), std::string::npos);
    EXPECT_EQ(g_ProjectSettings.g_strProjPath, cut);
    EXPECT_TRUE(g_RecipeTables.g_arrRecipeAddr.empty());

    // Without feature sections, a block count smaller than the rows held is refused.
    ui.ClearRecords();
    std::string fewer = tree.Read("QVX-S7/Projects/line4.prj").substr(0, sections);
    fewer[prjfile::kExtendedSetupOffset] = 0;
    fewer[prjfile::kBlockCountOffset] = static_cast<char>(fewer[prjfile::kBlockCountOffset] - 1);
    frame->LoadProjectFile(tree.Write("QVX-S7/Projects/fewer.prj", fewer));
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_NE(ui.MessageBoxes()[0].text.find("its block count is 0, but the file holds 1 block row"), std::string::npos)
        << ui.MessageBoxes()[0].text;
    EXPECT_EQ(g_ProjectSettings.g_strProjPath, cut);

    ui.ClearRecords();
    std::string plc = tree.Read("QVX-S7/Plc/10100_004.inf");
    plc.replace(plc.find("[Standard]"), 10, "[Gone]");
    tree.Write("QVX-S7/Plc/10100_004.inf", plc);
    frame->LoadProjectFile(path);
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].text, LoadString(IDS_PLC_FILE_ERROR));
    EXPECT_EQ(g_ProjectSettings.g_strProjPath, cut);
}

}  // namespace
