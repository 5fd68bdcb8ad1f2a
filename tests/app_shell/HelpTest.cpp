// Help pages of the current topic.
#include <gtest/gtest.h>

#include <iterator>
#include <tuple>

#include "../../tools/common/S7ProjectLevel.h"
#include "HeadlessUi.h"
#include "TestSupport.h"
#include "app/QuorvexApp.h"
#include "model/RunTimeState.h"
#include "app/ShellHelp.h"
#include "plc/PlcRegisterTables.h"
#include "res/PortSettingsResource.h"
#include "res/TablesResource.h"
#include "model/ExtendedTables.h"
#include "projectfiles/ProjectIdb.h"
#include "tables/DBViewClass1.h"
#include "tables/EthernetNodeTableDlg.h"
#include "ui/Backend.h"

namespace {

class Help : public testing::Test {
protected:
    Help() {
        ui::AppProfile::SetConfigFolderForTests(config.Path());
        SetHelpOpenerForTests([this](const std::string& page) {
            opened.push_back(page);
            return openerWorks;
        });
    }
    ~Help() override {
        SetHelpOpenerForTests(nullptr);
        ui::SetHelpHandler(nullptr);
        ui::AppProfile::SetConfigFolderForTests("");
    }
    testsupport::SampleTree tree;
    testsupport::TempDir config;
    testsupport::HeadlessUi ui;
    std::vector<std::string> opened;
    bool openerWorks = true;
};

TEST_F(Help, F1OpensThePageOfTheCurrentTopicFoundWithoutRegardToCase) {
    CQuorvexApp app;
    ASSERT_TRUE(app.InitInstance({}));
    g_szHelpTopic = "INDEX.HTM";
    ui::ShowHelp();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], tree.Path() + "Help/index.htm");
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(Help, AMissingPageOrAFailingOpenerIsReported) {
    EXPECT_FALSE(OpenHelpTopic("nosuchpage.htm"));
    EXPECT_FALSE(OpenHelpTopic(""));
    EXPECT_TRUE(opened.empty());
    openerWorks = false;
    EXPECT_FALSE(OpenHelpTopic("index.htm"));
    ASSERT_EQ(ui.MessageBoxes().size(), 3u);
    EXPECT_NE(ui.MessageBoxes()[0].text.find("\"nosuchpage.htm\" is not installed"), std::string::npos);
    EXPECT_NE(ui.MessageBoxes()[2].text.find("could not be opened"), std::string::npos);
}

// A project opened from the recent list: F1 in Recipes, Default Communication Registers and
// PLC Advance Setting shows the page of the block list they belong to, not the contents alone;
// PLC1 Setting has a page of its own. A message box over a dialog has no help of its own:
// F1 in it shows the dialog's.
TEST_F(Help, TheBlockListsSettingsShowItsPageAfterARecentOpen) {
    {
        CMainFrame frame;
        ASSERT_TRUE(frame.LoadFrame());
        frame.SetClientArea(1200, 800);
        frame.GoToProductLevel();
        ASSERT_TRUE(toolsupport::OpenS7ProjectLevel(frame));
        toolsupport::FillFirstBlock("help");
        ui.AnswerFileDialog(tree.Path() + "QVX-S7/Projects/help.prj");
        ASSERT_TRUE(frame.UserCommand(ID_FILE_SAVE_PROJECT));
        ASSERT_TRUE(frame.UserCommand(ID_FILE_CLOSE_PROJECT));
        auto* products = dynamic_cast<CInputView2*>(frame.GetSplitter().GetPane(0, 0));
        ASSERT_NE(products, nullptr);
        ASSERT_TRUE(products->Tree()->UserSelect(toolsupport::FindTreeItem(*products->Tree(), "QVX-S7")));
        ASSERT_TRUE(frame.UserCommand(ID_RECENT_PROJECT1));
        ASSERT_NE(g_pNewBlockExView, nullptr);
        const std::tuple<int, int, std::string> screens[] = {{ID_RECIPES, IDD_RECIPE, "blockoverview.htm"},
                                                             {ID_ATTACH_REGISTERS, IDD_DEF_COMM_REG, "blockoverview.htm"},
                                                             {ID_PLC_ADVANCE_SETTING, IDD_PLC_ADVANCE_SETTING, "blockoverview.htm"},
                                                             {ID_PLC1_SETTING, IDD_PLC_PORT_SETTING, "comparaplc1.htm"}};
        for (const auto& [command, dialog, topic] : screens) {
            SCOPED_TRACE(dialog);
            opened.clear();
            ui.ExpectModal(dialog, [&](ui::Dialog& d) {
                d.UserKey(d.GetFocus(), ui::VK_F1);
                ui.AnswerMessageBoxAfterHelp(ui::IDOK, "A message.");
                ui::MessageBox("A message.");
                d.UserPressEscape();
            });
            ASSERT_TRUE(frame.UserCommand(command));
            EXPECT_EQ(opened, std::vector<std::string>(2, tree.Path() + "Help/" + topic));
        }
        EXPECT_EQ(ui.MessageBoxes().size(), std::size(screens));  // only the boxes above
    }
    g_PlcRegisterTables.ResetProject();
    g_szProductName.clear();
}

// However a project is opened (Configure Project, Open Project, the recent list, the last
// project at start-up), F1 in the block list's Ethernet Node Table, which has no help of its
// own, shows the block list's page. A message box has none either: F1 in it shows the help
// of the screen it stands over (a dialog or the main window).
TEST_F(Help, EveryOpenGivesTheBlockListsTopicAndABoxTheHelpOfItsScreen) {
    {
        CMainFrame frame;
        ASSERT_TRUE(frame.LoadFrame());
        frame.SetClientArea(1200, 800);
        frame.GoToProductLevel();
        const std::string path = tree.Path() + "QVX-S7/Projects/ways.prj";
        auto page = [&](const std::string& topic) { return std::vector<std::string>{tree.Path() + "Help/" + topic}; };
        auto box = [&](const std::string& topic) {
            opened.clear();
            ui.AnswerMessageBoxAfterHelp(ui::IDOK);
            ui::MessageBox("A message.");
            EXPECT_EQ(opened, page(topic));
        };
        auto check = [&](const std::string& way) {
            SCOPED_TRACE(way);
            ASSERT_NE(g_pNewBlockExView, nullptr);
            g_bEthernetSetting = 1;
            opened.clear();
            std::vector<std::string> inBox;
            ui.ExpectModal(IDD_ETHERNET_NODE_TABLE, [&](ui::Dialog& d) {
                d.UserKey(d.GetFocus(), ui::VK_F1);
                inBox = opened;
                d.SetDlgItemText(IDC_NODE_ADDRESS, "300");
                ui.AnswerMessageBoxAfterHelp(ui::IDOK, "Node Address must be 1-255.");
                static_cast<CEthernetNodeTableDlg&>(d).OnKillFocusNode();
                d.UserPressEscape();
            });
            ASSERT_TRUE(frame.UserCommand(ID_ETHERNET_NODE_TABLE));
            EXPECT_EQ(inBox, page("blockoverview.htm"));
            EXPECT_EQ(opened, std::vector<std::string>(2, page("blockoverview.htm")[0]));
            box("blockoverview.htm");
            // A Fail Value refused in an internal-database pane: F1 in its box shows that
            // pane's page, not the block list's.
            ASSERT_FALSE(g_pDBView1->GetRows().empty());
            ASSERT_TRUE(g_pDBView1->List().UserClickCell(0, kIdbColFailValue));
            ASSERT_TRUE(g_pDBView1->EditCellEditor().Control()->UserType("99999"));
            opened.clear();
            ui.AnswerMessageBoxAfterHelp(ui::IDOK, "The Fail Value must be a number from 0 to 65535.");
            g_pDBView1->EditCellEditor().Control()->UserKey(ui::VK_RETURN);
            EXPECT_EQ(opened, page("Internal Database Setup.htm"));
            ASSERT_TRUE(frame.UserCommand(ID_FILE_CLOSE_PROJECT));
            box("products.htm");
            auto* products = dynamic_cast<CInputView2*>(frame.GetSplitter().GetPane(0, 0));
            ASSERT_NE(products, nullptr);
            ASSERT_TRUE(products->Tree()->UserSelect(toolsupport::FindTreeItem(*products->Tree(), "QVX-S7")));
        };
        ASSERT_TRUE(toolsupport::OpenS7ProjectLevel(frame));
        toolsupport::FillFirstBlock("ways");
        ui.AnswerFileDialog(path);
        ASSERT_TRUE(frame.UserCommand(ID_FILE_SAVE_PROJECT));
        check("Configure Project");
        ui.AnswerFileDialog(path);
        ASSERT_TRUE(frame.UserCommand(ID_OPEN_PROJECT));
        check("Open Project");
        ASSERT_TRUE(frame.UserCommand(ID_RECENT_PROJECT1));
        check("the recent list");
        frame.OpenLastProject();
        check("start-up");
        EXPECT_EQ(ui.MessageBoxes().size(), 4u * 4u);  // only the boxes above: every F1 found its page
    }
    g_PlcRegisterTables.ResetProject();
    g_szProductName.clear();
}

}  // namespace
