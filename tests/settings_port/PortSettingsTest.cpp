// The PLC port settings, the PLC advance settings, the Communication Setting sheet and
// their hand-over to the main window and the block editor.
#include <gtest/gtest.h>

#include "HeadlessUi.h"
#include "TestSupport.h"
#include "model/ExtendedTables.h"
#include "app/MainFrame.h"
#include "model/ProjectSettings.h"
#include "model/RunTimeState.h"
#include "editor/NewBlockExView.h"
#include "platform/Paths.h"
#include "plc/PlcRegisterTables.h"
#include "res/PortSettingsResource.h"
#include "settings/PLCSheet.h"
#include "settings/PlcAdvanceSettingDlg.h"
#include "settings/PlcPortSettingDlg.h"
#include "app/PortSettingsWiring.h"
#include "model/TableResets.h"
#include "ui/Backend.h"

namespace {

using testsupport::HeadlessUi;

const char* kPlcFile =
    "[Plc Info]\r\n"
    "Plc Name=Alpha Link\r\n"
    "BaudRate=9600,19200,38400\r\n"
    "DataBit=7,8\r\n"
    "StopBit=1,1.5,2\r\n"
    "Parity=E,X,O\r\n"
    "Parameter=19200,7,E,2\r\n"
    "SpecialData=1\r\n"
    "SpecialInfo=1\r\n";

const char* kPlainFile =
    "[Plc Info]\r\n"
    "BaudRate=9600,\r\n"
    "DataBit=8\r\n"
    "StopBit=1\r\n"
    "Parity=N,E,O\r\n";

// Flattens a combo box into "text=item data" strings, so one comparison checks both the shown text
// and the stored number of each entry in list order.
std::vector<std::string> Entries(const ui::ComboBox& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetCount(); ++i)
        out.push_back(list.GetLBText(i) + "=" + std::to_string(int(list.GetItemData(i))));
    return out;
}

// Each test starts from zeroed project settings and two PLC files in a temporary folder: side 1
// reads kPlcFile and side 2 reads kPlainFile. Every help request is recorded for the help tests.
class PortSettings : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh CProjectSettings is what lets the tests expect stored port values of 0 when no
        // dialog has written them.
        g_ProjectSettings = CProjectSettings();
        g_bProjectModified = g_bBlockListEdited = 0;
        g_bGeneralEntityCom1 = g_bGeneralEntityCom2 = 0;
        // The written paths go into the global tables, which are the ones the dialogs read their
        // lists from.
        t.g_strPlc1Inf = dir.Write("Plc/alpha.inf", kPlcFile);
        t.g_strPlc2Inf = dir.Write("Plc/plain.inf", kPlainFile);
        t.g_strPLC1Name = "Alpha Link";
        t.g_strPLC2Name = "Beta Bus";
        t.g_strPLC1Id = "101";
        t.g_strPLC2Id = "135";
        // The handler records g_szHelpTopic as it is at the moment of each help request, so
        // helpTopics lists the topics shown, in order.
        ui::SetHelpHandler([this] { helpTopics.push_back(g_szHelpTopic); });
    }
    // Puts back the shared globals that the tests change, so later tests do not see this test's
    // PLC ids, project or general-entity data.
    void TearDown() override {
        ui::SetHelpHandler(nullptr);
        t.ResetProject();
        t.g_strPLC1Id.clear();
        t.g_strPLC2Id.clear();
        g_bGeneralEntityCom1 = g_bGeneralEntityCom2 = 0;
        ResetGeneralEntity();
    }
    // Sets only the first special value of a port, its range at index 0 and a single name, and
    // drops any names from an earlier call.
    void Special(int port, int min, int max, const std::string& name) {
        (port == 1 ? t.g_anSpecialDataMin1 : t.g_anSpecialDataMin2)[0] = min;
        (port == 1 ? t.g_anSpecialDataMax1 : t.g_anSpecialDataMax2)[0] = max;
        auto& names = port == 1 ? t.g_arrPlc1SpName : t.g_arrPlc2SpName;
        names.clear();
        names.push_back(name);
    }
    testsupport::TempDir dir;
    // A reference, not a copy: every write through t changes the global g_PlcRegisterTables that
    // the dialogs read.
    CPlcRegisterTables& t = g_PlcRegisterTables;
    std::vector<std::string> helpTopics;
    HeadlessUi ui;
};

// ---------------------------------------------------------------------------------------
// PLC port settings

TEST_F(PortSettings, ListsComeFromTheFileAndOkStoresTheirValues) {
    // Row 0 belongs to side 1. Reading through this pointer after DoModal shows what OK stored.
    int* port0 = g_ProjectSettings.g_anPortSettings[0];
    port0[kPortBaud] = 19200;
    port0[kPortDataBits] = 8;
    // With baud 19200 and parity 3 stored, the script expects the second entry of both lists to be
    // selected when the dialog opens.
    port0[kPortParity] = 3;
    port0[kPortStopBits] = 2;
    // The script runs when the dialog with this resource id opens, and it acts as the user would.
    ui.ExpectModal(IDD_PLC_PORT_SETTING, [](ui::Dialog& d) {
        EXPECT_EQ(d.GetWindowText(), "PLC1 Setting");
        EXPECT_EQ(d.GetDlgItemText(IDC_PLC_NAME), "Alpha Link");
        auto& baud = d.Item<ui::ComboBox>(IDC_BAUD_RATE);
        EXPECT_EQ(Entries(baud), (std::vector<std::string>{"9600=9600", "19200=19200", "38400=38400"}));
        EXPECT_EQ(baud.GetCurSel(), 1);
        // Parity=E,X,O yields only two entries. E gives item data 2 and O gives 3, and X adds
        // nothing.
        EXPECT_EQ(Entries(d.Item<ui::ComboBox>(IDC_PARITY_BIT)), (std::vector<std::string>{"Even=2", "Odd=3"}));
        EXPECT_EQ(d.Item<ui::ComboBox>(IDC_PARITY_BIT).GetCurSel(), 1);
        EXPECT_EQ(Entries(d.Item<ui::ComboBox>(IDC_STOP_BITS)), (std::vector<std::string>{"1=1", "1.5=1", "2=2"}));
        // Both buttons show for kPlcFile. With kPlainFile, which has neither SpecialData nor
        // SpecialInfo, the side 2 test expects them hidden.
        EXPECT_TRUE(d.Item(IDC_PORT_ADVANCED).IsWindowVisible());
        EXPECT_TRUE(d.Item(IDC_PLC_SPECIFIC_DATA).IsWindowVisible());
        EXPECT_EQ(g_bProjectModified, 0);  // opening marks nothing
        // Index 1 is "1.5", whose item data is 1, so OK stores stop bits 1.
        d.Item<ui::ComboBox>(IDC_STOP_BITS).UserSelect(1);
        d.UserClickButton(ui::IDOK);
    });
    CPlcPortSettingDlg dlg;
    dlg.m_nSide = 1;
    EXPECT_EQ(dlg.DoModal(), ui::IDOK);
    EXPECT_EQ(port0[kPortBaud], 19200);
    EXPECT_EQ(port0[kPortDataBits], 8);
    EXPECT_EQ(port0[kPortParity], 3);
    EXPECT_EQ(port0[kPortStopBits], 1);  // "1.5" stores its leading digits
    // Changing a value on OK raises both the project flag and the block list flag.
    EXPECT_EQ(g_bProjectModified, 1);
    EXPECT_EQ(g_bBlockListEdited, 1);
}

// Default fills the four lists from the file's Parameter=19200,7,E,2 line. Cancel then discards
// those values.
TEST_F(PortSettings, DefaultSelectsTheParameterValuesAndOnlyOkStores) {
    ui.ExpectModal(IDD_PLC_PORT_SETTING, [](ui::Dialog& d) {
        d.UserClickButton(IDC_PORT_DEFAULT);
        EXPECT_EQ(d.GetDlgItemText(IDC_BAUD_RATE), "19200");
        EXPECT_EQ(d.GetDlgItemText(IDC_DATA_BITS), "7");
        EXPECT_EQ(d.GetDlgItemText(IDC_PARITY_BIT), "Even");
        EXPECT_EQ(d.GetDlgItemText(IDC_STOP_BITS), "2");
        d.UserClickButton(ui::IDCANCEL);
    });
    CPlcPortSettingDlg dlg;
    dlg.m_nSide = 1;
    dlg.DoModal();
    // Still 0 from SetUp, because only OK writes the selection back.
    EXPECT_EQ(g_ProjectSettings.g_anPortSettings[0][kPortBaud], 0);
    EXPECT_EQ(g_bProjectModified, 0);
    // Default, then OK: the changed values are an edit of either editor's project; OK
    // again with the same values marks nothing.
    for (bool change : {true, false}) {
        ui.ExpectModal(IDD_PLC_PORT_SETTING, [](ui::Dialog& d) {
            d.UserClickButton(IDC_PORT_DEFAULT);
            d.UserClickButton(ui::IDOK);
        });
        // Clearing the flags before each pass makes the second pass test only its own OK, whose
        // values already equal the stored ones.
        g_bProjectModified = g_bBlockListEdited = 0;
        dlg.DoModal();
        EXPECT_EQ(g_ProjectSettings.g_anPortSettings[0][kPortBaud], 19200);
        EXPECT_EQ(g_bProjectModified, change ? 1 : 0);
        EXPECT_EQ(g_bBlockListEdited, change ? 1 : 0);
    }
}

// Side 2 writes row 1 of the port settings. The other rows are given values only to show that they
// stay unchanged.
TEST_F(PortSettings, SideTwoWithoutAMatchKeepsTheStoredValuesAndLeavesOtherPorts) {
    g_ProjectSettings.g_anPortSettings[1][kPortBaud] = 4800;
    g_ProjectSettings.g_anPortSettings[1][kPortParity] = 1;
    g_ProjectSettings.g_anPortSettings[0][kPortBaud] = 1200;
    g_ProjectSettings.g_anPortSettings[2][kPortBaud] = 2400;
    ui.ExpectModal(IDD_PLC_PORT_SETTING, [](ui::Dialog& d) {
        EXPECT_EQ(d.GetWindowText(), "PLC2 Setting");
        // The trailing comma in "BaudRate=9600," adds an empty entry whose item data is 0.
        EXPECT_EQ(Entries(d.Item<ui::ComboBox>(IDC_BAUD_RATE)), (std::vector<std::string>{"9600=9600", "=0"}));
        // Stored baud 4800 matches no entry, so nothing is selected.
        EXPECT_EQ(d.Item<ui::ComboBox>(IDC_BAUD_RATE).GetCurSel(), -1);
        EXPECT_FALSE(d.Item(IDC_PORT_ADVANCED).IsWindowVisible());
        EXPECT_FALSE(d.Item(IDC_PLC_SPECIFIC_DATA).IsWindowVisible());
        d.UserClickButton(ui::IDOK);
    });
    CPlcPortSettingDlg dlg;
    dlg.m_nSide = 2;
    dlg.DoModal();
    // Data bits had 0 stored and the file lists only 8, so that value is kept as well.
    const int* port1 = g_ProjectSettings.g_anPortSettings[1];
    EXPECT_EQ(port1[kPortBaud], 4800);    // no entry carries it: kept, not "no value" (-1)
    EXPECT_EQ(port1[kPortDataBits], 0);
    EXPECT_EQ(port1[kPortParity], 1);
    EXPECT_EQ(g_ProjectSettings.g_anPortSettings[0][kPortBaud], 1200);
    EXPECT_EQ(g_ProjectSettings.g_anPortSettings[2][kPortBaud], 2400);
}

// The path points at a file that was never written.
TEST_F(PortSettings, AMissingFileGivesTheCorruptEntryAndNoParity) {
    t.g_strPlc2Inf = dir.Path() + "Plc/none.inf";
    ui.ExpectModal(IDD_PLC_PORT_SETTING, [](ui::Dialog& d) {
        auto& baud = d.Item<ui::ComboBox>(IDC_BAUD_RATE);
        ASSERT_EQ(baud.GetCount(), 1);
        // rfind with position 0 tests that the entry's text starts with this prefix.
        EXPECT_EQ(baud.GetLBText(0).rfind("Corrupt PLC file", 0), 0u);
        EXPECT_EQ(d.Item<ui::ComboBox>(IDC_PARITY_BIT).GetCount(), 0);
        d.UserClickButton(ui::IDCANCEL);
    });
    CPlcPortSettingDlg dlg;
    dlg.m_nSide = 2;
    dlg.DoModal();
}

// The PLC ids set here make both dialogs open with their lists disabled. Side 1 still keeps the
// specific-data button usable and the Advanced button visible, and side 2 disables them.
TEST_F(PortSettings, SpecialCodesDisableTheListsButKeepTheirSelection) {
    t.g_strPLC1Id = "167";
    t.g_strPLC2Id = "159";
    g_ProjectSettings.g_anPortSettings[0][kPortBaud] = 9600;
    ui.ExpectModal(IDD_PLC_PORT_SETTING, [](ui::Dialog& d) {
        EXPECT_FALSE(d.Item(IDC_PORT_DEFAULT).IsWindowEnabled());
        EXPECT_FALSE(d.Item(IDC_PORT_ADVANCED).IsWindowEnabled());
        EXPECT_TRUE(d.Item(IDC_PORT_ADVANCED).IsWindowVisible());
        EXPECT_TRUE(d.Item(IDC_PLC_SPECIFIC_DATA).IsWindowEnabled());
        for (int id : {IDC_BAUD_RATE, IDC_DATA_BITS, IDC_PARITY_BIT, IDC_STOP_BITS})
            EXPECT_FALSE(d.Item(id).IsWindowEnabled()) << id;
        // The disabled baud list still selects the stored 9600, which is its first entry, and OK
        // writes back the same 9600.
        EXPECT_EQ(d.Item<ui::ComboBox>(IDC_BAUD_RATE).GetCurSel(), 0);
        d.UserClickButton(ui::IDOK);
    });
    CPlcPortSettingDlg dlg;
    dlg.m_nSide = 1;
    dlg.DoModal();
    EXPECT_EQ(g_ProjectSettings.g_anPortSettings[0][kPortBaud], 9600);

    ui.ExpectModal(IDD_PLC_PORT_SETTING, [](ui::Dialog& d) {
        EXPECT_FALSE(d.Item(IDC_PORT_DEFAULT).IsWindowEnabled());
        EXPECT_FALSE(d.Item(IDC_PLC_SPECIFIC_DATA).IsWindowEnabled());
        EXPECT_FALSE(d.Item(IDC_BAUD_RATE).IsWindowEnabled());
        d.UserClickButton(ui::IDCANCEL);
    });
    CPlcPortSettingDlg dlg2;
    dlg2.m_nSide = 2;
    dlg2.DoModal();
}

// The plclist.inf written here maps PLC numbers to help pages. Side 1 has id 167, which that list
// maps to topicB.htm.
TEST_F(PortSettings, HelpPagesByPlcAndBySide) {
    testsupport::SampleTree tree;
    tree.Write("Products/plclist.inf",
               "[PLCList]\r\nPLCCount=2\r\nPLCNo1=131\r\nPLCHelp1=topicA.htm\r\nPLCNo2=167\r\nPLCHelp2=topicB.htm\r\n");
    t.g_strPLC1Id = "167";
    t.g_strPLC2Id = "141";
    g_szHelpTopic = "earlier.htm";
    ui.ExpectModal(IDD_PLC_PORT_SETTING, [](ui::Dialog& d) {
        // The specific-data button records topicB.htm, and F1 on side 1 records comparaplc1.htm.
        d.UserClickButton(IDC_PLC_SPECIFIC_DATA);
        d.UserKey(nullptr, ui::VK_F1);
        d.UserClickButton(ui::IDCANCEL);
    });
    CPlcPortSettingDlg dlg;
    dlg.m_nSide = 1;
    dlg.DoModal();
    CPlcPortSettingDlg other;
    other.m_nSide = 2;
    // Id 141 is not in plclist.inf. The third topic recorded equals the value set here just before
    // the call.
    g_szHelpTopic = "earlier.htm";
    other.ShowPlcHelp(141);
    EXPECT_EQ(helpTopics, (std::vector<std::string>{"topicB.htm", "comparaplc1.htm", "earlier.htm"}));
}

// Side 2 is pointed at kPlcFile for its SpecialData=1. The 0 to 1 range given to "Echo" makes the
// advance dialog show Yes/No buttons.
TEST_F(PortSettings, AdvancedOpensThePortsAdvanceSettings) {
    Special(2, 0, 1, "Echo");
    t.g_strPlc2Inf = t.g_strPlc1Inf;  // SpecialData=1
    ui.ExpectModal(IDD_PLC_PORT_SETTING, [this](ui::Dialog& d) {
        ui.ExpectModal(IDD_PLC_ADVANCE_SETTING, [](ui::Dialog& a) {
            EXPECT_EQ(a.GetDlgItemText(IDC_ADV_NAME1), "Echo");
            EXPECT_TRUE(a.Item(IDC_ADV_YES).IsWindowVisible());
            a.UserClickButton(ui::IDCANCEL);
        });
        d.UserClickButton(IDC_PORT_ADVANCED);
        // The advance dialog opens on top of the port dialog, and closing it leaves the port
        // dialog open.
        EXPECT_FALSE(d.IsEnded());
        d.UserClickButton(ui::IDCANCEL);
    });
    CPlcPortSettingDlg dlg;
    dlg.m_nSide = 2;
    dlg.DoModal();
}

// ---------------------------------------------------------------------------------------
// PLC advance settings

TEST_F(PortSettings, OneValueWithinItsRangeRefusedWithAMessageWhenOutside) {
    // For port 1, value 1 is kept in g_anAdvSetting1[2], not at index 0.
    Special(1, 1, 32, "Retries");
    g_ProjectSettings.g_anAdvSetting1[2] = 5;
    g_ProjectSettings.g_anAdvSetting1[0] = 8;
    ui.ExpectModal(IDD_PLC_ADVANCE_SETTING, [](ui::Dialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_ADV_NAME1), "Retries");
        EXPECT_EQ(d.GetDlgItemText(IDC_ADV_VALUE1), "5");
        EXPECT_EQ(d.GetDlgItemText(IDC_ADV_RANGE1), "1 - 32");
        for (int id : {IDC_ADV_NAME2, IDC_ADV_NAME3, IDC_ADV_VALUE2, IDC_ADV_VALUE3, IDC_ADV_RANGE2,
                       IDC_ADV_RANGE3, IDC_ADV_YES, IDC_ADV_NO, IDC_EXTENDED_SETUP})
            EXPECT_FALSE(d.Item(id).IsWindowVisible()) << id;
        // 40 is outside 1 - 32. OK shows a message, keeps the dialog open and moves focus back to
        // the edit.
        d.Item(IDC_ADV_VALUE1).UserType("40");
        d.UserClickButton(ui::IDOK);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_TRUE(d.Item(IDC_ADV_VALUE1).HasFocus());
        d.Item(IDC_ADV_VALUE1).UserType("7");
        d.UserClickButton(ui::IDOK);
    });
    CPlcAdvanceSettingDlg dlg;
    dlg.m_nPort = 1;
    EXPECT_EQ(dlg.DoModal(), ui::IDOK);
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].text, "Please enter the valid value betwwen this range (1 - 32)");
    // Value 1 gets 7. The slots of values this file does not show are written as 0, so the 8
    // stored before is lost.
    EXPECT_EQ(g_ProjectSettings.g_anAdvSetting1[2], 7);
    EXPECT_EQ(g_ProjectSettings.g_anAdvSetting1[0], 0);
    EXPECT_EQ(g_ProjectSettings.g_anAdvSetting1[1], 0);
    EXPECT_EQ(g_bProjectModified, 1);
    EXPECT_EQ(g_bBlockListEdited, 1);
}

TEST_F(PortSettings, AValueIsTakenAsAWholeNumberWithBlanksAndSign) {
    Special(1, 1, 999, "Retries");
    // Worked cases: " 700" fits in the edit as " 70", and "+700" as "+70", so both store 70. "7o"
    // and "1 2" are not whole numbers and are refused.
    const struct { const char* typed; int stored; } cases[] = {  // 0: refused; the edit takes 3 characters
        {"+7", 7}, {" 7", 7}, {"7 ", 7}, {"700", 700}, {" 700", 70}, {"+700", 70}, {"7o", 0}, {"1 2", 0}};
    for (const auto& c : cases) {
        g_ProjectSettings.g_anAdvSetting1[2] = 5;
        // Clears the recorded message boxes so that each case counts only its own.
        ui.ClearRecords();
        ui.ExpectModal(IDD_PLC_ADVANCE_SETTING, [&](ui::Dialog& d) {
            d.Item(IDC_ADV_VALUE1).UserType(c.typed);
            d.UserClickButton(ui::IDOK);
            // Only an accepted value ends the dialog. A refused one needs Cancel, after which the
            // stored 5 is unchanged.
            EXPECT_EQ(d.IsEnded(), c.stored != 0) << c.typed;
            if (!d.IsEnded()) d.UserClickButton(ui::IDCANCEL);
        });
        CPlcAdvanceSettingDlg dlg;
        dlg.m_nPort = 1;
        dlg.DoModal();
        EXPECT_EQ(g_ProjectSettings.g_anAdvSetting1[2], c.stored ? c.stored : 5) << c.typed;
        EXPECT_EQ(ui.MessageBoxes().size(), c.stored ? 0u : 1u) << c.typed;
    }
}

TEST_F(PortSettings, AYesNoValueAndTwoValuesOnPortTwo) {
    const char* file =
        "[Plc Info]\r\nSpecialData=2\r\n";
    // SpecialData=2 shows two values. Value 1 comes from slot [2] and value 2 from slot [0].
    t.g_strPlc2Inf = dir.Write("Plc/two.inf", file);
    Special(2, 0, 1, "Echo");
    t.g_arrPlc2SpName.push_back("Delay");
    t.g_anSpecialDataMin2[1] = 1;
    t.g_anSpecialDataMax2[1] = 100;
    g_ProjectSettings.g_anAdvSetting2[2] = 1;   // value 1
    g_ProjectSettings.g_anAdvSetting2[0] = 10;  // value 2
    ui.ExpectModal(IDD_PLC_ADVANCE_SETTING, [](ui::Dialog& d) {
        // Echo's 0 to 1 range is shown as Yes/No buttons in place of an edit, and a stored 1
        // checks Yes.
        EXPECT_TRUE(d.Item(IDC_ADV_YES).IsWindowVisible());
        EXPECT_FALSE(d.Item(IDC_ADV_VALUE1).IsWindowVisible());
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_ADV_YES), 1);
        EXPECT_EQ(d.GetDlgItemText(IDC_ADV_RANGE1), "");  // port 2 shows no range for Yes/No
        EXPECT_EQ(d.GetDlgItemText(IDC_ADV_VALUE2), "10");
        EXPECT_EQ(d.GetDlgItemText(IDC_ADV_RANGE2), "1 - 100");
        EXPECT_FALSE(d.Item(IDC_ADV_VALUE3).IsWindowVisible());
        EXPECT_FALSE(d.Item(IDC_EXTENDED_SETUP).IsWindowVisible());
        // Clicking No stores 0 in slot [2], and "55" goes to slot [0] as value 2.
        d.Item(IDC_ADV_NO).UserClick();
        d.Item(IDC_ADV_VALUE2).UserType("55");
        d.UserClickButton(ui::IDOK);
    });
    CPlcAdvanceSettingDlg dlg;
    dlg.m_nPort = 2;
    dlg.DoModal();
    EXPECT_EQ(g_ProjectSettings.g_anAdvSetting2[2], 0);
    EXPECT_EQ(g_ProjectSettings.g_anAdvSetting2[0], 55);
}

// A COM1 general entity with one record makes the Extended Setup button visible for port 1.
TEST_F(PortSettings, ExtendedSetupIsReachedForAPortWithAGeneralEntity) {
    Special(1, 1, 32, "Retries");
    g_bGeneralEntityCom1 = 1;
    // Every field array gets one element, so each of the kGeneralEntityFields fields has an index
    // 0 for the record written next.
    for (int f = 0; f < kGeneralEntityFields; ++f) g_GeneralEntity.g_arrGeneralEntityCom1[f].push_back("");
    g_GeneralEntity.g_arrGeneralEntityCom1[0].back() = "Switch";
    g_GeneralEntity.g_arrGeneralEntityCom1[2].back() = "5";
    g_GeneralEntity.g_arrGeneralEntityCom1[3].back() = "On";
    g_GeneralEntity.g_nGeneralEntityCount1 = 1;
    g_bExtSetupError1 = 1;
    ui.ExpectModal(IDD_PLC_ADVANCE_SETTING, [this](ui::Dialog& d) {
        EXPECT_TRUE(d.Item(IDC_EXTENDED_SETUP).IsWindowVisible());
        // Extended Setup opens as a runtime dialog nested inside the advance dialog. Its OK is
        // what writes the length and clears the error flag checked below.
        ui.ExpectModal(IDD_RUNTIME_DIALOG, [](ui::Dialog& e) {
            EXPECT_EQ(e.GetWindowText(), "Extended Setup");
            e.UserClickButton(ui::IDOK);
        });
        d.UserClickButton(IDC_EXTENDED_SETUP);
        d.UserClickButton(ui::IDCANCEL);
    });
    CPlcAdvanceSettingDlg dlg;
    dlg.m_nPort = 1;
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(g_GeneralEntity.g_nExtSetupLen1, 1);
    EXPECT_EQ(g_bExtSetupError1, 0);
    EXPECT_EQ(g_bProjectModified, 1);  // the confirmed values stay marked after Cancel
}

// Both a file with no SpecialData and one with SpecialData=4 show no value controls. OK then
// leaves all three stored slots as they were.
TEST_F(PortSettings, WithoutUsableSpecialDataNoValueIsShownAndOkKeepsTheStoredOnes) {
    for (const char* file : {"[Plc Info]\r\n", "[Plc Info]\r\nSpecialData=4\r\n"}) {
        // Each pass rewrites the same file path with the next content.
        t.g_strPlc1Inf = dir.Write("Plc/none.inf", file);
        Special(1, 1, 32, "Retries");
        g_ProjectSettings.g_anAdvSetting1[0] = 8;
        g_ProjectSettings.g_anAdvSetting1[1] = 9;
        g_ProjectSettings.g_anAdvSetting1[2] = 5;
        ui.ExpectModal(IDD_PLC_ADVANCE_SETTING, [](ui::Dialog& d) {
            for (int id : {IDC_ADV_VALUE1, IDC_ADV_VALUE2, IDC_ADV_VALUE3, IDC_ADV_YES, IDC_ADV_NO})
                EXPECT_FALSE(d.Item(id).IsWindowVisible()) << id;
            d.UserClickButton(ui::IDOK);
        });
        CPlcAdvanceSettingDlg dlg;
        dlg.m_nPort = 1;
        EXPECT_EQ(dlg.DoModal(), ui::IDOK);
        EXPECT_EQ(g_ProjectSettings.g_anAdvSetting1[0], 8);
        EXPECT_EQ(g_ProjectSettings.g_anAdvSetting1[1], 9);
        EXPECT_EQ(g_ProjectSettings.g_anAdvSetting1[2], 5);
    }
}

// ---------------------------------------------------------------------------------------
// Communication Setting sheet

std::vector<std::string> Tabs(const ui::PropertySheet& sheet) {
    // Collects each page's caption in page order, General included, so the whole tab set can be
    // compared at once.
    std::vector<std::string> out;
    for (int i = 0; i < sheet.GetPageCount(); ++i) out.push_back(sheet.GetPage(i)->GetPageCaption());
    return out;
}

// The sheet builds one page per port, and all three read the side 1 PLC file. Page n shows row n-1
// of the port settings and g_anPortTimeout[n-1].
TEST_F(PortSettings, SheetShowsThreePortPagesOfTheCom1ProtocolAndOnlyClose) {
    g_ProjectSettings.g_anPortTimeout[0] = 5;
    g_ProjectSettings.g_anPortTimeout[1] = 10;
    g_ProjectSettings.g_anPortTimeout[2] = 50;
    g_ProjectSettings.g_anPortSettings[2][kPortBaud] = 38400;
    // Resource id 0 stands for the property sheet, which has no dialog template of its own.
    ui.ExpectModal(0, [](ui::Dialog& d) {
        auto& sheet = dynamic_cast<CPLCSheet&>(d);
        EXPECT_EQ(sheet.GetWindowText(), "Communication Setting");
        EXPECT_EQ(Tabs(sheet), (std::vector<std::string>{"General", "Master 1", "Master 2", "Controller"}));
        // Only a Close button remains: OK is hidden, Cancel is relabelled and no Apply button
        // exists.
        EXPECT_FALSE(sheet.Item(ui::IDOK).IsWindowVisible());
        EXPECT_EQ(sheet.GetDlgItemText(ui::IDCANCEL), "Close");
        EXPECT_EQ(sheet.GetDlgItem(ui::ID_APPLY_NOW), nullptr);
        EXPECT_EQ(g_szHelpTopic, "portmultiplexer.htm");
        const char* shown[] = {"5", "10", "50"};
        // General is page 0, so each page index equals its port number.
        for (int port = 1; port <= 3; ++port) {
            sheet.UserSelectPage(port);
            CPLCConfig* page = sheet.GetPortPage(port);
            EXPECT_EQ(page->GetDlgItemText(IDC_PLC_NAME), "Alpha Link");
            EXPECT_EQ(page->Item<ui::ComboBox>(IDC_BAUD_RATE).GetCount(), 3);
            EXPECT_EQ(page->GetDlgItemText(IDC_PORT_TIMEOUT), shown[port - 1]);
        }
        EXPECT_EQ(sheet.GetPortPage(3)->GetDlgItemText(IDC_BAUD_RATE), "38400");
        sheet.UserSelectPage(0);
        // No communication service is set here, and the Communication button is disabled without
        // it.
        EXPECT_FALSE(sheet.GetGeneralPage().Item(IDC_COMMUNICATION).IsWindowEnabled());  // no transfer dialog
        EXPECT_TRUE(sheet.GetGeneralPage().Item(IDC_SHEET_SAVE).IsWindowEnabled());
        sheet.UserClose();
    });
    RunCommunicationSettingSheet();
}

TEST_F(PortSettings, LeavingOrClosingAPortPageStoresIt) {
    ui.ExpectModal(0, [](ui::Dialog& d) {
        auto& sheet = dynamic_cast<CPLCSheet&>(d);
        // Master 2 writes row 1 and g_anPortTimeout[1].
        sheet.UserSelectPage(2);  // "Master 2"
        CPLCConfig* page = sheet.GetPortPage(2);
        page->Item<ui::ComboBox>(IDC_BAUD_RATE).UserSelect(1);
        ui::Control& timeout = page->Item(IDC_PORT_TIMEOUT);
        // Each of 0, 51 and 99 is replaced by 5 when focus leaves the edit, and 50 is kept.
        for (const char* typed : {"0", "51", "99"}) {
            timeout.UserType(typed);
            page->Item(IDC_BAUD_RATE).UserFocus();
            EXPECT_EQ(timeout.GetWindowText(), "5") << typed;
        }
        timeout.UserType("50");
        page->Item(IDC_BAUD_RATE).UserFocus();
        EXPECT_EQ(timeout.GetWindowText(), "50");
        // The same check runs when the page is left: the 77 still in the field is stored as 5.
        timeout.UserType("77");  // still in the field when the page is left
        sheet.UserSelectPage(0);
        EXPECT_EQ(g_ProjectSettings.g_anPortSettings[1][kPortBaud], 19200);
        EXPECT_EQ(g_ProjectSettings.g_anPortTimeout[1], 5);
        // Parity had 0 stored, which no entry of that list selects, so nothing is chosen and the 0
        // is kept.
        EXPECT_EQ(g_ProjectSettings.g_anPortSettings[1][kPortParity], 0);  // no entry chosen: kept

        // The Controller page stores its values on Close without being left: baud index 2 is
        // 38400, and 12 is stored as typed.
        sheet.UserSelectPage(3);
        sheet.GetPortPage(3)->Item<ui::ComboBox>(IDC_BAUD_RATE).UserSelect(2);
        sheet.GetPortPage(3)->Item(IDC_PORT_TIMEOUT).UserType("12");
        sheet.UserClose();
    });
    // The settings were changed: closing asks about the project, here to drop it.
    ui.AnswerMessageBox(ui::IDNO, "Do you want to save project?");
    RunCommunicationSettingSheet();
    EXPECT_EQ(g_ProjectSettings.g_anPortSettings[2][kPortBaud], 38400);
    EXPECT_EQ(g_ProjectSettings.g_anPortTimeout[2], 12);
    // Master 1 was never selected, so its page never wrote row 0.
    EXPECT_EQ(g_ProjectSettings.g_anPortSettings[0][kPortBaud], 0);  // never shown
    // Answering No to the save prompt leaves the project unmarked, though the new values stay in
    // g_ProjectSettings.
    EXPECT_EQ(g_bProjectModified, 0);
}

TEST_F(PortSettings, PageCountAddsAndRemovesPortPages) {
    ui.ExpectModal(0, [](ui::Dialog& d) {
        auto& sheet = dynamic_cast<CPLCSheet&>(d);
        // The count sets how many port pages follow General.
        sheet.SetPlcPageCount(1);
        EXPECT_EQ(Tabs(sheet), (std::vector<std::string>{"General", "Master 1"}));
        // Both 4 and -1 are ignored and the sheet keeps its two pages.
        sheet.SetPlcPageCount(4);
        sheet.SetPlcPageCount(-1);
        EXPECT_EQ(sheet.GetPageCount(), 2);
        sheet.SetPlcPageCount(0);
        EXPECT_EQ(Tabs(sheet), (std::vector<std::string>{"General"}));
        // Set before the page is added back, so the new Master 2 page reads this timeout when it
        // is created.
        g_ProjectSettings.g_anPortTimeout[1] = 9;
        sheet.SetPlcPageCount(2);
        sheet.UserSelectPage(2);
        EXPECT_EQ(sheet.GetPortPage(2)->GetDlgItemText(IDC_PORT_TIMEOUT), "9");
        sheet.UserClose();
    });
    RunCommunicationSettingSheet();
}

// The General page starts the transfer dialog through g_PlcSheetServices and saves the project
// through a file dialog, because the project is untitled.
TEST_F(PortSettings, GeneralPageRunsTheTransferDialogAndSavesTheProject) {
    // The save writes the product record from the product's files: a tree that has them.
    testsupport::SampleTree tree;
    const std::string folder = platform::GetProgramFolder(), product = g_szProductName;
    // The save reads product files from the program folder, so the folder and product name point
    // at the sample tree until the end of the test.
    platform::SetProgramFolder(tree.Path());
    g_szProductName = "Zava Dorazuduvoz";
    int communications = 0;
    // Counts calls, so the test can show that the Communication button runs this service once.
    g_PlcSheetServices.communication = [&] { ++communications; };
    const unsigned device = g_nDeviceId, deviceAlt = g_nDeviceIdAlt;
    g_nDeviceId = g_nDeviceIdAlt = 84;
    // An untitled, unsaved project makes Save ask for a path, and the file dialog opens with
    // "Untitled".
    g_bBlockExUntitled = 1;
    g_bBlockExSaved = 0;
    const std::string path = dir.Path() + "plant.prj";
    ui.ExpectModal(0, [&](ui::Dialog& d) {
        auto& general = dynamic_cast<CPLCSheet&>(d).GetGeneralPage();
        EXPECT_FALSE(general.Item(IDC_PLC_PAGE_COUNT).IsWindowVisible());
        general.UserClickButton(IDC_COMMUNICATION);
        // The answer is queued before the click that opens the file dialog.
        ui.AnswerFileDialog(path);
        general.UserClickButton(IDC_SHEET_SAVE);
        d.UserClose();
    });
    RunCommunicationSettingSheet();
    // Resets the services so later sheets have no communication handler again.
    g_PlcSheetServices = PlcSheetServices();
    g_nDeviceId = device;
    g_nDeviceIdAlt = deviceAlt;
    EXPECT_EQ(communications, 1);
    ASSERT_EQ(ui.FileDialogsShown().size(), 1u);
    EXPECT_EQ(ui.FileDialogsShown()[0], "Untitled");
    EXPECT_TRUE(platform::FileExists(path));
    EXPECT_EQ(g_ProjectSettings.g_strProjPath, path);
    // Clears the editor and project state that the save left set, then restores the program folder
    // and product name taken at the start.
    g_bBlockExUntitled = g_bBlockExSaved = 0;
    g_bProjectOpen = 0;
    g_bNoBlockView = 1;
    g_szProductName = product;
    platform::SetProgramFolder(folder);
}

// Wiring fills the frame's advance-setting and sheet entry points and the block editor's
// port-setting entry point. Each is then called to open its screen.
TEST_F(PortSettings, WiringFillsTheEntryPoints) {
    FrameServices frame;
    NewBlockExServices editor;
    WirePortSettingsScreens(frame, editor);
    ASSERT_TRUE(frame.plcAdvanceSetting && frame.communicationSettingSheet && editor.plcPortSetting);
    ui.ExpectModal(IDD_PLC_PORT_SETTING, [](ui::Dialog& d) {
        EXPECT_EQ(d.GetWindowText(), "PLC2 Setting");
        d.UserClickButton(ui::IDCANCEL);
    });
    // The argument is the side, so 2 opens the dialog titled "PLC2 Setting".
    editor.plcPortSetting(2);
    ui.ExpectModal(IDD_PLC_ADVANCE_SETTING, [](ui::Dialog& d) { d.UserClickButton(ui::IDCANCEL); });
    frame.plcAdvanceSetting();
    ui.ExpectModal(0, [](ui::Dialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Communication Setting");
        d.UserClose();
    });
    frame.communicationSettingSheet();
}

}  // namespace
