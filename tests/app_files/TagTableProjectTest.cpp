// The EtherNet/IP tag table with a project open: leaving it keeps the project, a deletion
// keeps every cell on its tag, and each project is checked against, and sends, its own tags
// whichever project confirmed its tags last. Cells that name a tag are compared by the
// tag's name.
#include "app/InputViews.h"
#include "app/MainFrame.h"
#include "compiler/ProjectImage.h"
#include "compiler/UploadDecode.h"
#include "editor/NewBlockExView.h"
#include "model/ExtendedTables.h"
#include "model/ProjectSettings.h"
#include "model/RunTimeState.h"
#include "plc/PlcRegisterTables.h"
#include "res/FrameResource.h"
#include "res/TablesResource.h"
#include "HeadlessUi.h"
#include "ProjectFingerprint.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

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
        const std::string key = g_PlcRegisterTables.ParseAddressCom2(cell.substr(0, cell.find('_'))).substr(0, 9);  // the image's
        const StringArray& codes = g_EipTagTable.g_arrTagCode;
        for (size_t i = 0; i < codes.size(); ++i)
            if (!key.empty() && key == codes[i]) return g_EipTagTable.g_arrTagName[i];
        return "-";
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

const std::vector<Tag> kAlphaBetaGamma = {{"Alpha", 0}, {"Beta", 0}, {"Gamma", 0}};

// Every way out of the table (Exit, Escape, the close box), after any command, keeps the
// project's settings, texts, blocks and tables; only changed tags mark it modified.
TEST_F(TagTableProject, EveryWayOutKeepsTheProject) {
    NewProject(kAlphaBetaGamma, {"S00000002"});
    CProjectSettings& s = g_ProjectSettings;
    s.g_strCtrlWordAddr = s.g_strCtrlWordShown = "S00000002";
    s.g_nCtrlWordSide = 1;
    s.g_bCtrlWordEnabled = 1;
    s.g_strErrBitAddr1 = "H0007";
    s.g_bErrBit1Enabled = 1;
    s.g_nCtrlWordStation = 9;
    s.g_anPortSettings[0][kPortBaud] = 19200;
    s.g_anPortSettings[0][kPortParity] = 2;
    s.g_anAdvSetting1[2] = 7;
    s.g_anAdvSetting2[2] = 9;
    s.g_strProjAuthor = "me";
    s.g_strProjTitle = "plant";
    SaveAs("kept");
    const std::string before = testsupport::ProjectFingerprint(frame->GetWindowText());
    const struct {
        const char* name;
        std::function<void(ui::Dialog&)> command;
        std::function<void(ui::Dialog&)> out;
    } rows[] = {
        {"Exit", [](ui::Dialog&) {}, [](ui::Dialog& d) { d.UserClickButton(ui::IDCANCEL); }},
        {"Escape", [](ui::Dialog&) {}, [](ui::Dialog& d) { d.UserPressEscape(); }},
        {"close box", [](ui::Dialog&) {}, [](ui::Dialog& d) { d.UserClose(); }},
        {"Save, Exit", [](ui::Dialog& d) { d.UserClickButton(ui::IDOK); }, [](ui::Dialog& d) { d.UserClickButton(ui::IDCANCEL); }},
        {"Add unsaved, Escape", [](ui::Dialog& d) { Add(d, {"Delta", 1}); }, [](ui::Dialog& d) { d.UserPressEscape(); }},
        {"Save, Confirm, close box",
         [](ui::Dialog& d) {
             d.UserClickButton(ui::IDOK);
             d.UserClickButton(IDC_TAG_CONFIRM);
         },
         [](ui::Dialog& d) { d.UserClose(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TagTable([&](ui::Dialog& d) {
            row.command(d);
            row.out(d);
        });
        EXPECT_EQ(testsupport::ProjectFingerprint(frame->GetWindowText()), before);
        EXPECT_EQ(TagCells(), "Beta cw:Beta eb2:off");
    }
    // A saved tag more is a change of the project, and nothing else changes.
    TagTable([](ui::Dialog& d) {
        Add(d, {"Delta", 1});
        d.UserClickButton(ui::IDOK);
        d.UserClickButton(ui::IDCANCEL);
    });
    EXPECT_EQ(g_bProjectModified, 1);
    EXPECT_EQ(s.g_anPortSettings[0][kPortBaud], 19200);
    EXPECT_EQ(s.g_strProjAuthor, "me");
    EXPECT_EQ(PlcList(), (StringArray{"Alpha", "Beta", "Gamma", "Delta"}));
}

// Deleting a tag renumbers the codes after it; every cell follows its tag, in the cell, the
// file and after a reopen. Cells of the deleted tag are named at the delete and refused.
TEST_F(TagTableProject, ADeletedTagMovesNoCellOntoAnotherTag) {
    const struct {
        const char* deleted;
        int row;
        const char* question;  // how the delete asks
        const char* cells;     // after Save and Exit
    } rows[] = {
        {"Alpha", 0, "Do you want to Delete the Selected Tag ?", "Beta Gamma cw:Beta eb2:Gamma"},
        {"Beta", 1, "The Tag \"Beta\" is named by block 1 Destination Address, the control word.",
         "-(refused) Gamma cw:off eb2:Gamma"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.deleted);
        NewProject(kAlphaBetaGamma, {"S00000002", "S00000003_4"});
        ASSERT_TRUE(g_pNewBlockExView->SetCellText(1, kColSourceAddr, "H0002_1"));  // bit to bit
        CProjectSettings& s = g_ProjectSettings;
        s.g_strCtrlWordAddr = s.g_strCtrlWordShown = "S00000002";
        s.g_nCtrlWordSide = s.g_bCtrlWordEnabled = 1;
        s.g_strErrBitAddr2 = "S00000003";
        s.g_bErrBit2Enabled = 1;
        const std::string path = SaveAs("deleted");
        ASSERT_EQ(TagCells(), "Beta Gamma cw:Beta eb2:Gamma");
        ui.ClearRecords();
        TagTable([&](ui::Dialog& d) {
            ui.AnswerMessageBox(ui::IDOK, "Do you want to Delete the Selected Tag ?");
            d.Item<ui::ListView>(IDC_TAG_LIST).UserClickCell(row.row, 0);
            d.UserClickButton(IDC_TAG_DELETE);
            d.UserClickButton(ui::IDOK);
            d.UserClickButton(ui::IDCANCEL);
        });
        ASSERT_EQ(ui.MessageBoxes().size(), 1u);
        EXPECT_EQ(ui.MessageBoxes()[0].text.find(row.question), 0u) << ui.MessageBoxes()[0].text;
        EXPECT_EQ(g_bProjectModified, 1);
        EXPECT_EQ(TagCells(), row.cells);
        EXPECT_EQ(g_BlockListRows[1][kColDestAddr], "S00000002_4");  // the bit stays with its tag
        if (row.row == 1) continue;  // a refused block keeps the project from being saved
        SaveAs("deleted");
        Open(path);
        EXPECT_TRUE(ui.MessageBoxes().empty()) << ui.MessageBoxes().front().text;
        EXPECT_EQ(TagCells(), row.cells);
    }
}

// Two projects of different tags: each opens, is checked and sends with its own tags,
// whichever confirmed its tags last; so does a project taken from a unit.
TEST_F(TagTableProject, EachProjectIsCheckedAgainstItsOwnTags) {
    NewProject(kAlphaBetaGamma, {"S00000002", "S00000003"});
    const std::string a = SaveAs("A");
    EXPECT_EQ(TagCells(), "Beta Gamma cw:off eb2:off");
    const struct {
        const char* name;
        std::vector<Tag> tags;
    } others[] = {{"Delta", {{"Delta", 1}}}, {"Xray..Last", {{"Xray", 0}, {"Yank", 0}, {"Zulu", 0}, {"Last", 0}}}};
    for (const auto& b : others) {
        SCOPED_TRACE(b.name);
        NewProject(b.tags, {"I00000001"});
        SaveAs("B");
        Open(a);
        EXPECT_TRUE(ui.MessageBoxes().empty()) << ui.MessageBoxes().front().text;
        EXPECT_EQ(PlcList(), (StringArray{"Alpha", "Beta", "Gamma"}));
        EXPECT_EQ(TagCells(), "Beta Gamma cw:off eb2:off");
        // A tag only the other project has is no address of this one.
        ASSERT_TRUE(g_pNewBlockExView->SetCellText(1, kColDestAddr, "S00000004"));
        EXPECT_EQ(TagCells(), "Beta -(refused) cw:off eb2:off");
    }

    // Taken from a unit while another project, which confirmed other tags, is open: its
    // blocks name its own tags, not those the product's file holds.
    Open(a);
    BlockLinks links;
    ScanProjectBlocks(g_BlockListRows, links);
    const std::string sent = ComposeDownloadImage(BuildNewerProjectImage(g_BlockListRows, links), "", "");
    NewProject(others[0].tags, {"I00000001"});
    struct Host : IUploadDecodeHost {
        std::vector<std::string> texts;
        int ShowMessage(const std::string& text, const std::string&, unsigned) override {
            texts.push_back(text);
            return ui::IDOK;
        }
    } host;
    CUploadDecoder decoder(host);
    const uint8_t drivers[5] = {101, 1, 141, 1, 0};
    ASSERT_EQ(decoder.DecodeIdentities(drivers), 0);
    decoder.DecodeSetup(reinterpret_cast<const uint8_t*>(sent.data()) + 100);
    ASSERT_EQ(decoder.DecodeImage("\x1E" + sent.substr(298)), 0) << ::testing::PrintToString(host.texts);
    ApplyUploadedProject(decoder.Result(), host);
    g_pNewBlockExView->ShowProjectRows();
    EXPECT_EQ(PlcList(), (StringArray{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(TagCells(), "Beta Gamma cw:off eb2:off");
}

}  // namespace
