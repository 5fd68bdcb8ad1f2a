// The EtherNet/IP tag table with a project open, as the block check sees it: each project
// is checked against, and sends, its own tags. Cells that name a tag are compared by the
// tag's name.
#include "app/InputViews.h"
#include "app/MainFrame.h"
#include "editor/NewBlockExView.h"
#include "model/ExtendedTables.h"
#include "model/ProjectSettings.h"
#include "model/RunTimeState.h"
#include "plc/PlcRegisterTables.h"
#include "res/FrameResource.h"
#include "res/TablesResource.h"
#include "platform/Paths.h"
#include "compiler/TableRows.h"
#include "model/BlockTableData.h"
#include "model/ProjectFileFormat.h"
#include "HeadlessUi.h"
#include "ProjectFingerprint.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Tag {
    std::string name;
    int type;  // position in the type list: 0 SINT, 1 INT
};

class TagTableProject : public ::testing::Test {
protected:
    testsupport::SampleTree tree;
    testsupport::HeadlessUi ui;
    std::unique_ptr<CMainFrame> frame;

    void SetUp() override {
        g_bProjectModified = g_bProjectSaved = g_bUntitled = 0;
        g_bPrjFileLoaded = 0;
        frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(frame->LoadFrame());
    }
    void TearDown() override {
        frame.reset();
        g_PlcRegisterTables.ResetProject();
        g_szProductName.clear();
    }
    static void Add(ui::Dialog& d, const Tag& tag) {
        d.Item(IDC_TAG_NAME).UserType(tag.name);
        d.Item<ui::ListControl>(IDC_TAG_TYPE).UserSelect(tag.type);
        d.UserClickButton(IDC_TAG_ADD);
    }
    // A new QVX-ENET project, Modbus RTU Master / Ethernet IP, whose tag table gets the tags
    // (Save, Confirm, Exit), and blocks from COM1 to the tags' codes.
    void NewProject(const std::vector<Tag>& tags, const std::vector<std::string>& destinations) {
        frame->CloseToProductLevel();
        g_szProductName = g_szProductNameCopy = g_szProductPath = "QVX-ENET";
        g_nDeviceId = g_nDeviceIdAlt = 94;
        frame->GoToProtocolLevel();
        auto* com1 = dynamic_cast<CProtocolView*>(frame->GetSplitter().GetPane(0, 0));
        auto* com2 = dynamic_cast<CProtocolView*>(frame->GetSplitter().GetPane(0, 1));
        ASSERT_TRUE(com1->Tree()->UserSelect(testsupport::FindTreeItem(*com1->Tree(), "Modbus RTU Master")));
        ASSERT_TRUE(com2->Tree()->UserSelect(testsupport::FindTreeItem(*com2->Tree(), "Ethernet IP")));
        ui.ExpectModal(IDD_EIP_TAG_TABLE, [&](ui::Dialog& d) {
            EXPECT_EQ(d.Item<ui::ListView>(IDC_TAG_LIST).GetItemCount(), 0);  // a new project's table
            for (const Tag& tag : tags) Add(d, tag);
            d.UserClickButton(ui::IDOK);
            d.UserClickButton(IDC_TAG_CONFIRM);
            d.UserClickButton(ui::IDCANCEL);
        });
        ASSERT_TRUE(frame->UserCommand(ID_CONFIGURE_PROJECT));
        ASSERT_NE(g_pNewBlockExView, nullptr);
        for (size_t i = 0; i < destinations.size(); ++i) {
            if (i > 0) ASSERT_TRUE(frame->UserCommand(ID_ADD_NEW_BLOCK));
            const std::string cells[] = {"", "1", "Modbus RTU Master", "1", "H000" + std::to_string(i + 1),
                                         "Ethernet IP", "2", destinations[i], "5"};
            for (int c = 1; c <= kColRepeatCycle; ++c) ASSERT_TRUE(g_pNewBlockExView->SetCellText(int(i), c, cells[c]));
        }
    }
    // The tag table of the open project, through its command: `step` ends it.
    void TagTable(std::function<void(ui::Dialog&)> step) {
        ui.ExpectModal(IDD_EIP_TAG_TABLE, std::move(step));
        ASSERT_TRUE(frame->UserCommand(ID_TAG_TABLE));
    }
    std::string SaveAs(const std::string& name) {
        const std::string path = tree.Path() + "QVX-ENET/Projects/" + name + ".prj";
        EXPECT_TRUE(frame->Services().saveProject(true, path));
        return path;
    }
    void Open(const std::string& path) {
        frame->CloseToProductLevel();
        ui.ClearRecords();
        frame->LoadProjectFile(path);
    }
    // The tag a cell names, by its name, as the checks judge it and the unit gets it:
    // "-" for an address no tag of the project holds, "refused" for a block the check refuses.
    static std::string Named(const std::string& cell) {
        return testsupport::TagNameOfCode(
            g_PlcRegisterTables.ParseAddressCom2(cell.substr(0, cell.find('_'))).substr(0, 9));  // the image's
    }
    // Every cell that names a tag, by the tag's name, and whether each block passes.
    static std::string TagCells() {
        std::string out;
        for (size_t r = 0; r < g_BlockListRows.size(); ++r)
            out += Named(g_BlockListRows[r][kColDestAddr]) +
                   (g_pNewBlockExView->CompileBlock(int(r)) == 0 ? " " : "(refused) ");
        const CProjectSettings& s = g_ProjectSettings;
        out += "cw:" + (s.g_bCtrlWordEnabled ? Named(s.g_strCtrlWordAddr) : std::string("off"));
        out += " eb2:" + (s.g_bErrBit2Enabled ? Named(s.g_strErrBitAddr2) : std::string("off"));
        return out;
    }
    // What the person sees of the PLC list of Ethernet IP: the register names.
    static StringArray PlcList() { return g_PlcRegisterTables.g_arrPlc2RegName; }
};

// What the window system is told of a view's list: the rows it is to show anew.
struct RowsTold : ui::WindowPeer {
    const ui::Control* list = nullptr;
    std::vector<int> rows;
    void ControlChanged(ui::Control& control, ui::Aspect aspect, int index) override {
        if (&control == list && aspect == ui::Aspect::Rows) rows.push_back(index);
    }
    void ControlAdded(ui::Control&) override {}
    void ControlRemoving(ui::Control&) override {}
    void CaptionChanged() override {}
    void Invalidate() override {}
    void WindowShown(bool) override {}
    void WindowMoved() override {}
    void Ended(int) override {}
};

const std::vector<Tag> kAlphaBetaGamma = {{"Alpha", 0}, {"Beta", 0}, {"Gamma", 0}};

// What the block check makes of the cells (the snapshot rows of the tag table compare the
// rest, an upload among them): a cell of a deleted tag is refused, and so is a tag only
// another project has, whichever project confirmed its tags last.
TEST_F(TagTableProject, TheCheckRefusesATagTheProjectDoesNotHave) {
    NewProject(kAlphaBetaGamma, {"S00000002", "S00000003"});
    const std::string a = SaveAs("A");
    TagTable([&](ui::Dialog& d) {
        ui.AnswerMessageBox(ui::IDOK, "The Tag \"Beta\" is named by block 1 Destination Address.");
        d.Item<ui::ListView>(IDC_TAG_LIST).UserClickCell(1, 0);
        d.UserClickButton(IDC_TAG_DELETE);
        d.UserClickButton(ui::IDOK);
        d.UserClickButton(ui::IDCANCEL);
    });
    EXPECT_EQ(TagCells(), "-(refused) Gamma cw:off eb2:off");

    NewProject({{"Xray", 0}, {"Yank", 0}, {"Zulu", 0}, {"Last", 0}}, {"S00000004"});
    SaveAs("B");
    Open(a);
    EXPECT_TRUE(ui.MessageBoxes().empty()) << ui.MessageBoxes().front().text;
    EXPECT_EQ(PlcList(), (StringArray{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(TagCells(), "Beta Gamma cw:off eb2:off");
    ASSERT_TRUE(g_pNewBlockExView->SetCellText(1, kColDestAddr, "S00000004"));
    EXPECT_EQ(TagCells(), "Beta -(refused) cw:off eb2:off");
}

// A saved project whose tag section holds a code with blanks or a tab inside, or one of
// eight characters and a blank: the open names the code, and block 1, which shows the tag's
// code, is left out and named rather than shown as one tag and sent as another.
TEST_F(TagTableProject, ATagCodeWithBlanksIsNamedAtTheOpenAndNoCellSendsIt) {
    NewProject({{"Level", 1}, {"Temp", 1}}, {"I00000001", "I00000002"});
    // The control word on Level: switched on, it names the tag whose code is damaged below.
    CProjectSettings& s = g_ProjectSettings;
    s.g_strCtrlWordAddr = s.g_strCtrlWordShown = "I00000001";
    s.g_nCtrlWordSide = s.g_bCtrlWordEnabled = 1;
    const std::string path = SaveAs("codes");
    std::string good;
    ASSERT_TRUE(platform::ReadFileBytes(path, good));
    const size_t at = good.rfind("I00000001");  // the tag section follows the blocks
    ASSERT_NE(at, std::string::npos);
    Open(path);
    EXPECT_TRUE(ui.MessageBoxes().empty()) << ui.MessageBoxes().front().text;
    EXPECT_EQ(TagCells(), "Level Temp cw:Level eb2:off");
    EXPECT_TRUE(RefusedTagCodes().empty());
    EXPECT_TRUE(RefusedControlAddresses(true).empty());
    // Level's code made another in the file, the file opened: the open's one message.
    auto openWith = [&](const std::string& code) {
        std::string bytes = good;
        bytes.replace(at, 9, code);
        EXPECT_TRUE(platform::WriteFileBytes(path, bytes));
        Open(path);
        EXPECT_EQ(ui.MessageBoxes().size(), 1u);
        return ui.MessageBoxes().empty() ? std::string() : ui.MessageBoxes()[0].text;
    };
    for (const std::string code : {"I       1", "I\t\t\t\t\t\t\t1", "I0000001 ", " I0000001", "I00 00001"}) {
        SCOPED_TRACE(code);
        const std::string text = openWith(code);
        EXPECT_NE(text.find("codes that are not a tag's code: \"" + code + "\" (tag Level)"), std::string::npos) << text;
        EXPECT_NE(text.find("left out of block 1;"), std::string::npos) << text;
        ASSERT_NE(g_pNewBlockExView, nullptr);
        EXPECT_NE(text.find("the control word (\"I00000001\" on Com2), switched on, with an address that is not valid"),
                  std::string::npos) << text;
        EXPECT_EQ(TagCells(), "-(refused) Temp cw:- eb2:off");
        EXPECT_EQ(PlcList(), (StringArray{"Temp"}));
        // Download refuses the code no cell can name, and the control word on it.
        const std::vector<std::string> refused = RefusedTagCodes();
        ASSERT_FALSE(refused.empty());
        EXPECT_EQ(refused[0], "\"" + code + "\" (tag Level)");
        EXPECT_EQ(RefusedControlAddresses(true), (std::vector<std::string>{"the control word (\"I00000001\" on Com2)"}));
    }
    // Level saved with Temp's code, or with a code of another place than the table gives it:
    // named at the open and refused at Download, though every cell reads.
    for (const std::string code : {"I00000002", "I00000003", "I00000101", "IA0000001"}) {
        SCOPED_TRACE(code);
        const std::string text = openWith(code);
        EXPECT_NE(text.find("codes that are another tag's too, or not the code the table gives their tag: \"" + code +
                            "\" (tag Level)"),
                  std::string::npos) << text;
        EXPECT_NE(text.find("refused at Download"), std::string::npos) << text;
        const std::vector<std::string> refused = RefusedTagCodes();
        ASSERT_FALSE(refused.empty());
        EXPECT_EQ(refused[0], "\"" + code + "\" (tag Level)");
    }
    // Level's type byte (after its code and size) made one the table does not offer: the table
    // would show its number and store no type, so it is named at the open and refused at
    // Download. A type the table offers opens without a word.
    auto openWithType = [&](unsigned char type) {
        std::string bytes = good;
        bytes[at + 10] = static_cast<char>(type);
        EXPECT_TRUE(platform::WriteFileBytes(path, bytes));
        Open(path);
    };
    ASSERT_EQ(good[at + 10], 2);  // INT
    for (const unsigned char type : {254, 32, 0, 10}) {
        SCOPED_TRACE(int(type));
        openWithType(type);
        ASSERT_EQ(ui.MessageBoxes().size(), 1u);
        const std::string& text = ui.MessageBoxes()[0].text;
        const std::string named = "tag Level (type " + std::to_string(type) + ")";
        EXPECT_NE(text.find("The tag table holds tags of a type it does not offer: " + named), std::string::npos) << text;
        EXPECT_NE(text.find("refused at Download"), std::string::npos) << text;
        EXPECT_EQ(RefusedTagTypes(), (std::vector<std::string>{named}));
    }
    for (const unsigned char type : {1, 9}) {
        SCOPED_TRACE(int(type));
        openWithType(type);
        EXPECT_TRUE(ui.MessageBoxes().empty()) << ui.MessageBoxes().front().text;
        EXPECT_TRUE(RefusedTagTypes().empty());
    }
    // The control word's text followed by blanks in the file, where the file ends it: the fill
    // is no part of it, and the Control Word dialog, the record and the unit all take Level.
    for (const std::string fill : {" ", "\t"}) {
        SCOPED_TRACE(int(fill[0]));
        std::string bytes = good;
        ASSERT_EQ(bytes.substr(prjfile::kAddressTextsOffset, 10), std::string("I00000001\0", 10));
        bytes[prjfile::kAddressTextsOffset + 9] = fill[0];
        EXPECT_TRUE(platform::WriteFileBytes(path, bytes));
        Open(path);
        if (fill == " ") {
            EXPECT_TRUE(ui.MessageBoxes().empty()) << ui.MessageBoxes().front().text;
            EXPECT_EQ(s.g_strCtrlWordAddr, "I00000001");
            EXPECT_EQ(s.g_strCtrlWordShown, "I00000001");
            EXPECT_EQ(TagCells(), "Level Temp cw:Level eb2:off");
        } else {
            EXPECT_EQ(RefusedControlAddresses(true), (std::vector<std::string>{"the control word (\"I00000001\t\" on Com2)"}));
        }
    }
}

// QVX-ENET, Modbus RTU Master / Ethernet IP, INT tags; block 4 names Temp. Copy block 4,
// delete Fill1 and add New (INT), which takes Temp's old code, Save, Exit: the Paste names
// Temp. Then the control word and COM2's error bit on Level: delete Level, add Level (DINT)
// in the same visit, Save, Exit: block 1 is emptied and refused, both switched off, as the
// Delete question said, rather than following the name to the new tag.
TEST_F(TagTableProject, TheCopiedBlockFollowsItsTagAndATagAddedAgainIsAnotherTag) {
    NewProject({{"Level", 1}, {"Fill1", 1}, {"Speed", 1}, {"Count", 1}, {"Temp", 1}},
               {"I00000001", "I00000002", "I00000003", "I00000005"});
    ui::ListView& list = g_pNewBlockExView->GetListCtrl();
    ASSERT_TRUE(list.UserClickCell(3, kColBlockNo));
    ASSERT_TRUE(frame->UserCommand(ID_COPY_BLOCK));
    TagTable([&](ui::Dialog& d) {
        ui.AnswerMessageBox(ui::IDOK, "The Tag \"Fill1\" is named by block 2 Destination Address.");
        d.Item<ui::ListView>(IDC_TAG_LIST).UserClickCell(1, 0);
        d.UserClickButton(IDC_TAG_DELETE);
        Add(d, {"New", 1});
        d.UserClickButton(ui::IDOK);
        d.UserClickButton(ui::IDCANCEL);
    });
    for (int r = 0; r < list.GetItemCount(); ++r) list.SetItemSelected(r, false);
    ASSERT_TRUE(frame->UserCommand(ID_PASTE_BLOCK));
    ASSERT_EQ(g_BlockListRows.size(), 5u);
    EXPECT_EQ(g_BlockListRows[4][kColDestAddr], "I00000004");
    EXPECT_EQ(TagCells(), "Level -(refused) Speed Temp Temp cw:off eb2:off");

    CProjectSettings& s = g_ProjectSettings;
    s.g_strCtrlWordAddr = s.g_strCtrlWordShown = "I00000001";
    s.g_nCtrlWordSide = s.g_bCtrlWordEnabled = 1;
    s.g_strErrBitAddr2 = "I00000001_3";
    s.g_bErrBit2Enabled = 1;
    EXPECT_EQ(TagCells(), "Level -(refused) Speed Temp Temp cw:Level eb2:Level");
    TagTable([&](ui::Dialog& d) {
        ui.AnswerMessageBox(ui::IDOK, "The Tag \"Level\" is named by block 1 Destination Address, the control word, "
                                      "the error bit of COM2.");
        d.Item<ui::ListView>(IDC_TAG_LIST).UserClickCell(0, 0);
        d.UserClickButton(IDC_TAG_DELETE);
        Add(d, {"Level", 2});
        d.UserClickButton(ui::IDOK);
        d.UserClickButton(ui::IDCANCEL);
    });
    EXPECT_EQ(g_BlockListRows[0][kColDestAddr], "");
    EXPECT_EQ(g_ProjectSettings.g_strErrBitAddr2, "");
    EXPECT_EQ(TagCells(), "-(refused) -(refused) Speed Temp Temp cw:off eb2:off");
    EXPECT_EQ(g_bProjectModified, 1);

    // Block 4 on the last tag, Level (DINT), which is deleted and added again as it was: no
    // code moves, only the cells that named it are emptied, and the block list is told to
    // show the emptied row anew.
    const std::string last = g_EipTagTable.g_arrTagCode.back();
    ASSERT_TRUE(g_pNewBlockExView->SetCellText(3, kColDestAddr, last));
    ASSERT_EQ(list.GetItemText(3, kColDestAddr), last);
    RowsTold told;
    told.list = &list;
    ui::WindowPeer* peer = g_pNewBlockExView->Peer();
    g_pNewBlockExView->AttachPeer(&told);
    TagTable([&](ui::Dialog& d) {
        ui::ListView& tags = d.Item<ui::ListView>(IDC_TAG_LIST);
        ui.AnswerMessageBox(ui::IDOK);
        tags.UserClickCell(tags.GetItemCount() - 1, 0);
        d.UserClickButton(IDC_TAG_DELETE);
        Add(d, {"Level", 2});
        d.UserClickButton(ui::IDOK);
        d.UserClickButton(ui::IDCANCEL);
    });
    g_pNewBlockExView->AttachPeer(peer);
    EXPECT_EQ(g_EipTagTable.g_arrTagCode.back(), last);
    EXPECT_EQ(g_BlockListRows[3][kColDestAddr], "");
    EXPECT_EQ(list.GetItemText(3, kColDestAddr), "");
    EXPECT_TRUE(std::find(told.rows.begin(), told.rows.end(), 3) != told.rows.end()) << "block 4 is not shown anew";
}

// A test tree whose tag PLC keeps recipes and default registers (the sample tree's keeps
// neither): every cell on the tag port follows its tag when a tag before it is deleted, and
// the cells of the deleted tag are emptied: recipe rows, default registers, internal-database
// rows and the older editor's blocks, each named by the Delete question; the older editor's
// copied block follows its tag too.
TEST_F(TagTableProject, RecipesRegistersDatabaseRowsAndOlderBlocksFollowTheirTag) {
    std::string inf = tree.Read("QVX-ENET/Plc/14100_004.inf");
    for (const char* key : {"Recipes=", "AttachRegCom2="}) {
        const size_t at = inf.find(std::string(key) + "0");
        ASSERT_NE(at, std::string::npos) << key;
        inf[at + std::string(key).size()] = '1';
    }
    inf += "\r\n[Recipes]\r\nEntityCode=3\r\nTotalColumns=2\r\nColumn1=Port\r\nColumn2=Value\r\n"
           "\r\n[AttachRegCom2]\r\nEntityCode=5\r\n";
    tree.Write("QVX-ENET/Plc/14100_004.inf", inf);
    NewProject(kAlphaBetaGamma, {"S00000003"});
    ASSERT_EQ(g_bRecipesCom2, 1);
    ASSERT_EQ(g_bAttachRegCom2, 1);
    // Each kind of cell twice: on Gamma, which moves, and on Alpha, which is deleted.
    CRecipeTables& recipes = g_RecipeTables;
    recipes.g_arrRecipeAddr = {"S00000003", "S00000001"};
    recipes.g_arrRecipeRegCode = {"S00000003", "S00000001"};
    recipes.g_abRecipePort[0] = recipes.g_abRecipePort[1] = 2;
    for (int i : {0, 1}) recipes.g_abRecipeCol1[i] = recipes.g_abRecipeCol2[i] = 1;  // as the dialog makes them
    CDefCommRegTables& regs = g_DefCommRegs;
    regs.g_arrAttachRegStation2 = {"1", "2"};
    regs.g_arrAttachRegAddr2 = {"S00000003", "S00000001"};
    regs.g_arrAttachRegCode2 = {"S00000003", "S00000001"};
    g_IdbPaneRows[1] = {IdbPaneRow{"", "1", "S00000003", "Word", "1", "1", "0", "No", "0"},
                        IdbPaneRow{"", "2", "S00000001", "Word", "1", "1", "0", "No", "0"}};
    g_OlderBlockListRows = {OlderBlockRow{"1", "1", "Modbus RTU Master", "1", "H0001", "Ethernet IP", "1", "S00000003", "1", ""},
                            OlderBlockRow{"2", "1", "Modbus RTU Master", "1", "H0002", "Ethernet IP", "1", "S00000001", "1", ""}};
    // The older editor's copied block: its first block's cells.
    for (size_t c = 0; c < 8; ++c) g_BlockClipboard[c] = g_OlderBlockListRows[0][c + 1];
    g_nCopyRow = 0;
    EXPECT_TRUE(RefusedTableRows().empty());
    TagTable([&](ui::Dialog& d) {
        ui.AnswerMessageBox(ui::IDOK);
        d.Item<ui::ListView>(IDC_TAG_LIST).UserClickCell(0, 0);
        d.UserClickButton(IDC_TAG_DELETE);
        d.UserClickButton(ui::IDOK);
        d.UserClickButton(ui::IDCANCEL);
    });
    ASSERT_FALSE(ui.MessageBoxes().empty());
    EXPECT_EQ(ui.MessageBoxes().back().text.find(
                  "The Tag \"Alpha\" is named by block 2 Destination Address, recipe row 2, default communication "
                  "register 2 of COM2, internal database row 2 of COM2."),
              0u) << ui.MessageBoxes().back().text;
    EXPECT_EQ(recipes.g_arrRecipeAddr, (StringArray{"S00000002", ""}));
    EXPECT_EQ(recipes.g_arrRecipeRegCode, (StringArray{"S00000002", ""}));
    EXPECT_EQ(regs.g_arrAttachRegAddr2, (StringArray{"S00000002", ""}));
    EXPECT_EQ(regs.g_arrAttachRegCode2, (StringArray{"S00000002", ""}));
    EXPECT_EQ(g_IdbPaneRows[1][0][2], "S00000002");
    EXPECT_EQ(g_IdbPaneRows[1][1][2], "");
    EXPECT_EQ(g_OlderBlockListRows[0][kOlderColDestAddr], "S00000002");
    EXPECT_EQ(g_OlderBlockListRows[1][kOlderColDestAddr], "");
    EXPECT_EQ(g_BlockClipboard[kOlderColDestAddr - 1], "S00000002");
    EXPECT_EQ(TagCells(), "Gamma cw:off eb2:off");
    // The emptied rows are refused at Download; the others name Gamma.
    EXPECT_EQ(RefusedTableRows(), (std::vector<std::string>{"recipe row 2 (\"\" on Com2)",
                                                            "default communication register 2 of COM2 (\"\")"}));
    EXPECT_EQ(Named(recipes.g_arrRecipeAddr[0]), "Gamma");
    g_OlderBlockListRows.clear();
    g_IdbPaneRows[1].clear();
    g_nCopyRow = -1;
}

}  // namespace
