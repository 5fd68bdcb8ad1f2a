// The dialog built at run time and the Extended Setup values it shows and encodes.
#include <gtest/gtest.h>

#include "HeadlessUi.h"
#include "model/ExtendedTables.h"
#include "res/PortSettingsResource.h"
#include "settings/DynDialogEx.h"
#include "settings/ExtendedSetupDlg.h"
#include "model/TableResets.h"

namespace {

using testsupport::HeadlessUi;

// The modal dialogs opened here are CDynDialogEx objects. The reference cast throws bad_cast for
// any other dialog.
CDynDialogEx& Dyn(ui::Dialog& d) { return dynamic_cast<CDynDialogEx&>(d); }

// The control of item number k (1-based).
ui::Control& ItemControl(ui::Dialog& d, int k) {
    auto& dyn = Dyn(d);
    // m_mapItemIds maps each item number to the id of the last control added for it, so a radio
    // item yields its second button.
    auto it = dyn.m_mapItemIds.find(k);
    EXPECT_NE(it, dyn.m_mapItemIds.end()) << "no item " << k;
    return d.Item(it->second);
}

// With last argument 0, ScaleValue(value, mode, factor, last) turns a shown value into a stored
// one; any other last argument turns it back. Mode 1 adds the factor on storing (10 becomes 13)
// and subtracts it on showing (10 becomes 7), and mode 2 does the reverse. Mode 3 multiplies on
// storing (250 becomes 2500), and mode 4 divides (2500 becomes 250). Division truncates toward
// zero, so 7 and -7 over 2 give 3 and -3, and mode 9 leaves the value alone.
TEST(ScaleValue, StoresAndShowsInEachMode) {
    EXPECT_EQ(CDynDialogEx::ScaleValue(7, 3, 2, 1), 3);
    EXPECT_EQ(CDynDialogEx::ScaleValue(-7, 3, 2, 1), -3);
    EXPECT_EQ(CDynDialogEx::ScaleValue(5, 9, 4, 0), 5);
    EXPECT_EQ(CDynDialogEx::ScaleValue(10, 1, 3, 0), 13);
    EXPECT_EQ(CDynDialogEx::ScaleValue(10, 1, 3, 1), 7);
    EXPECT_EQ(CDynDialogEx::ScaleValue(10, 2, 3, 0), 7);
    EXPECT_EQ(CDynDialogEx::ScaleValue(10, 2, 3, 5), 13);
    EXPECT_EQ(CDynDialogEx::ScaleValue(250, 3, 10, 0), 2500);
    EXPECT_EQ(CDynDialogEx::ScaleValue(2500, 4, 10, 0), 250);
    EXPECT_EQ(CDynDialogEx::ScaleValue(250, 4, 10, 1), 2500);
    // No factor divides nothing; a product past 32 bits saturates.
    EXPECT_EQ(CDynDialogEx::ScaleValue(9, 3, 0, 1), 9);
    EXPECT_EQ(CDynDialogEx::ScaleValue(9, 4, 0, 0), 9);
    // 2000000000 times 10 is past 2147483647, so the result is held at that maximum.
    EXPECT_EQ(CDynDialogEx::ScaleValue(2000000000, 3, 10, 0), 2147483647);
}

TEST(DynDialogEx, RowsAreaAndOkCancelPlacement) {
    HeadlessUi ui;
    CDynDialogEx one;
    one.m_nItemNumber = 1;
    one.AddDlgControl("EDIT", "", 0x50010000, 0);    // no rectangle: row 10
    one.AddDlgControl("STATIC", "x", 0x50000000, 0);  // row 22
    // Controls without a rectangle go into rows 12 units high, starting at row 10, each spanning x
    // 20 to 105.
    EXPECT_EQ(one.m_arrItems[0]->m_rect, (ui::Rect{20, 10, 105, 22}));
    EXPECT_EQ(one.m_arrItems[1]->m_rect, (ui::Rect{20, 22, 105, 34}));
    ui.ExpectModal(IDD_RUNTIME_DIALOG, [](ui::Dialog& d) { d.UserClickButton(ui::IDCANCEL); });
    EXPECT_EQ(one.DoModal(), ui::IDCANCEL);
    // One input item: OK and Cancel at the next row; the area covers them.
    EXPECT_EQ(one.Item(ui::IDOK).GetRect(), (ui::Rect{20, 34, 60, 48}));
    EXPECT_EQ(one.Item(ui::IDCANCEL).GetRect(), (ui::Rect{75, 34, 115, 48}));
    // The dialog's size is the far corner of the OK/Cancel row (115, 48) plus 5 each way: 120 by
    // 53.
    EXPECT_EQ(one.Template().cx, 120);
    EXPECT_EQ(one.Template().cy, 53);

    // With m_nItemNumber 2 and one control, OK lands at y 2 rather than below the control.
    CDynDialogEx two;
    two.m_nItemNumber = 2;
    two.AddDlgControl("EDIT", "", 0x50010000, 0);
    ui.ExpectModal(IDD_RUNTIME_DIALOG, [](ui::Dialog& d) { d.UserClickButton(ui::IDOK); });
    EXPECT_EQ(two.DoModal(), ui::IDOK);
    EXPECT_EQ(two.Item(ui::IDOK).GetRect(), (ui::Rect{20, 2, 60, 16}));
}

TEST(DynDialogEx, IdsKeepGrowingAndTheMapNamesTheLastControl) {
    HeadlessUi ui;
    CDynDialogEx first;
    first.m_nItemNumber = 1;
    // Ids come from a counter that is not reset per dialog. Consecutive adds differ by one, and
    // the next dialog's first id is higher still.
    const int a = first.AddDlgControl("BUTTON", "A", 0x50030009, 0);
    const int b = first.AddDlgControl("BUTTON", "B", 0x50000009, 0);
    EXPECT_EQ(b, a + 1);
    // Both buttons belong to item 1; the later one replaces the earlier in the map.
    EXPECT_EQ(first.m_mapItemIds.at(1), b);
    first.AddDlgControl("STATIC", "label", 0x50000000, 0);
    EXPECT_EQ(first.m_mapItemIds.at(1), b);  // labels are not mapped

    CDynDialogEx second;
    EXPECT_GT(second.AddDlgControl("EDIT", "", 0x50010000, 0), b + 1);
    // Class names and control type numbers convert both ways, and an unknown type number gives an
    // empty class name.
    EXPECT_EQ(ClassNameToControlType("SysIPAddress32"), 145u);
    EXPECT_EQ(ControlTypeToClassName(133), "COMBOBOX");
    EXPECT_EQ(ControlTypeToClassName(147), "");
}

TEST(DynDialogEx, AnItemOfAClassThatCannotBeShownIsSkippedWithAMessage) {
    HeadlessUi ui;
    CDynDialogEx dlg;
    dlg.m_nItemNumber = 1;
    // A control whose class cannot be created is left out with a single message, while the rest of
    // the dialog is built and runs.
    const int anim = dlg.AddDlgControl("SysAnimate32", "", 0x50000000, 0);
    const int edit = dlg.AddDlgControl("EDIT", "", 0x50010000, 0);
    ui.ExpectModal(IDD_RUNTIME_DIALOG, [&](ui::Dialog& d) {
        EXPECT_EQ(d.GetDlgItem(anim), nullptr);
        EXPECT_NE(d.GetDlgItem(edit), nullptr);
        d.UserClickButton(ui::IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), ui::IDOK);
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].text, "Failed to create DlgItem.");
}

// One port's general-entity items, as the definition file's descriptors give them.
class ExtendedSetup : public ::testing::Test {
protected:
    // The general-entity tables are global, so each test starts and ends with them reset, and the
    // two error flags are cleared at the end.
    void SetUp() override { ResetGeneralEntity(); }
    void TearDown() override {
        ResetGeneralEntity();
        g_bExtSetupError1 = g_bExtSetupError2 = 0;
    }
    // label, size, type, value 1, value 2, max, min, mode, factor
    void AddItem(int port, const std::vector<std::string>& fields) {
        // The tables keep one array per field, with item k's fields at element k of each array.
        // Fields not given are stored empty so that all arrays stay the same length.
        auto* arrays = port == 1 ? g_GeneralEntity.g_arrGeneralEntityCom1 : g_GeneralEntity.g_arrGeneralEntityCom2;
        for (int f = 0; f < kGeneralEntityFields; ++f)
            arrays[f].push_back(size_t(f) < fields.size() ? fields[size_t(f)] : "");
        // The item count is kept apart from the arrays and must be raised with each item.
        ++(port == 1 ? g_GeneralEntity.g_nGeneralEntityCount1 : g_GeneralEntity.g_nGeneralEntityCount2);
    }
    HeadlessUi ui;
    // g refers to the global tables, so the tests read the encoded bytes through it.
    CGeneralEntityTables& g = g_GeneralEntity;
};

TEST_F(ExtendedSetup, ANumberIsScaledIntoTwoBytesAndShownBackUnscaled) {
    AddItem(1, {"Scan time", "2", "1", "100", "", "500", "0", "3", "10"});
    g_bExtSetupError1 = 1;
    ui.ExpectModal(IDD_RUNTIME_DIALOG, [](ui::Dialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Extended Setup");
        ui::Control& edit = ItemControl(d, 1);
        EXPECT_EQ(edit.GetWindowText(), "100");  // the default
        // A two-byte item accepts at most five characters.
        EXPECT_EQ(edit.GetLimitText(), 5);
        edit.UserType("250");
        d.UserClickButton(ui::IDOK);
    });
    EXPECT_EQ(RunExtendedSetup(nullptr, 1), ui::IDOK);
    // 250 is stored as 250 times 10, which is 2500 or 0x09C4, low byte first.
    EXPECT_EQ(g.g_abExtSetup1[0], 0xC4);
    EXPECT_EQ(g.g_abExtSetup1[1], 0x09);
    EXPECT_EQ(g.g_nExtSetupLen1, 2);
    // An accepted OK clears the port's error flag.
    EXPECT_EQ(g_bExtSetupError1, 0);

    ui.ExpectModal(IDD_RUNTIME_DIALOG, [](ui::Dialog& d) {
        // Reopening reads the two bytes back and divides by 10 to show 250.
        EXPECT_EQ(ItemControl(d, 1).GetWindowText(), "250");
        d.UserClickButton(ui::IDCANCEL);
    });
    EXPECT_EQ(RunExtendedSetup(nullptr, 1), ui::IDCANCEL);
}

TEST_F(ExtendedSetup, AValueOutOfRangeIsNamedAndNothingStoredUntilItIsMended) {
    AddItem(1, {"Scan time", "2", "1", "100", "", "500", "0", "3", "10"});
    // A switch item that takes one byte after the number's two.
    AddItem(1, {"Mode", "", "5", "Fast", "1"});
    g.g_abExtSetup1[0] = 0xC4;
    g.g_abExtSetup1[1] = 0x09;
    g.g_abExtSetup1[2] = 1;
    g.g_nExtSetupLen1 = 3;
    g_bExtSetupError1 = 0;
    ui.ExpectModal(IDD_RUNTIME_DIALOG, [](ui::Dialog& d) {
        ui::Control& edit = ItemControl(d, 1);
        // 600 is above the maximum of 500. OK names the range, keeps the dialog open and puts the
        // focus back on the item.
        edit.UserType("600");
        ItemControl(d, 2).UserClick();  // clears the check box
        d.UserClickButton(ui::IDOK);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_TRUE(edit.HasFocus());
        // 40 is within range and is stored as 400 (0x0190), while the cleared box stores 0 in byte
        // 2.
        edit.UserType("40");
        d.UserClickButton(ui::IDOK);
    });
    EXPECT_EQ(RunExtendedSetup(nullptr, 1), ui::IDOK);
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].text, "Please enter the valid value betwwen this range (0 - 500)");
    EXPECT_EQ(ui.MessageBoxes()[0].caption, "Invalid Value");
    EXPECT_EQ(ui.MessageBoxes()[0].flags, ui::MB_OK | ui::MB_ICONINFORMATION);
    EXPECT_EQ(g.g_abExtSetup1[0], 400 & 0xFF);
    EXPECT_EQ(g.g_abExtSetup1[1], 400 >> 8);
    EXPECT_EQ(g.g_abExtSetup1[2], 0);
    EXPECT_EQ(g.g_nExtSetupLen1, 3);

    // Cancelled after a refused value: the buffer stays as it was.
    ui.ExpectModal(IDD_RUNTIME_DIALOG, [](ui::Dialog& d) {
        ItemControl(d, 1).UserType("501");
        d.UserClickButton(ui::IDOK);
        d.UserClickButton(ui::IDCANCEL);
    });
    // The refused 501 and the Cancel leave the bytes and the error flag as the previous OK left
    // them.
    RunExtendedSetup(nullptr, 1);
    EXPECT_EQ(g.g_abExtSetup1[0], 400 & 0xFF);
    EXPECT_EQ(g_bExtSetupError1, 0);
}

// Every number a person can leave in an item either reaches the buffer as bytes that show
// the same number again, or is refused with a message and the dialog stays open.
TEST_F(ExtendedSetup, ANumberIsSentAsShownOrRefused) {
    const char* kRange = "Please enter the valid value betwwen this range (0 - 60000)";
    // Each case holds an item definition, the text typed, the bytes expected and, for a refusal,
    // its message. A refusal without its own message gets the "can not be stored exactly" one.
    const struct {
        std::vector<std::string> item;  // label, size, type, value 1, value 2, max, min, mode, factor
        const char* typed;
        std::vector<int> bytes;  // empty: refused with the message
        const char* message;
    } cases[] = {
        {{"Retries", "1", "1", "12", "", "99", "0", "1", "5"}, "99", {104}, nullptr},
        {{"Interval", "2", "1", "1000", "", "60000", "0", "4", "10"}, "1000", {100, 0}, nullptr},
        {{"Interval", "2", "1", "1000", "", "60000", "0", "4", "10"}, " 42 ", {}, nullptr},  // 4.2: not exact
        {{"Interval", "2", "1", "1000", "", "60000", "0", "4", "10"}, "1005", {}, nullptr},
        {{"Interval", "2", "1", "1000", "", "60000", "0", "4", "10"}, "12abc", {}, kRange},
        {{"Interval", "2", "1", "1000", "", "60000", "0", "4", "10"}, "", {}, kRange},
        {{"Interval", "2", "1", "1000", "", "60000", "0", "4", "10"}, "-10", {}, kRange},
        {{"Count", "1", "1", "0", "", "300", "0", "0", "0"}, "255", {255}, nullptr},
        {{"Count", "1", "1", "0", "", "300", "0", "0", "0"}, "300", {}, nullptr},  // past one byte
        {{"Offset", "1", "1", "0", "", "10", "-10", "0", "0"}, "-5", {}, nullptr},  // shown back as 251
        {{"Count", "2", "1", "0", "", "1000", "0", "0", "0"}, "+7", {7, 0}, nullptr},
        {{"Count", "2", "1", "0", "", "1000", "0", "0", "0"}, " 7", {7, 0}, nullptr},
        {{"Count", "2", "1", "0", "", "1000", "0", "0", "0"}, "7 ", {7, 0}, nullptr},
        {{"Count", "2", "1", "0", "", "1000", "0", "0", "0"}, "700", {188, 2}, nullptr},
        {{"Count", "2", "1", "0", "", "1000", "0", "0", "0"}, " 700", {188, 2}, nullptr},
        {{"Count", "2", "1", "0", "", "1000", "0", "0", "0"}, "+700", {188, 2}, nullptr},
        {{"Count", "2", "1", "0", "", "1000", "0", "0", "0"}, "7 0", {}, "Please enter the valid value betwwen this range (0 - 1000)"},
    };
    // For example, 99 in mode 1 with factor 5 becomes 104, and 1000 in mode 4 with factor 10
    // becomes 100. 42 would be 4.2 and 1005 would be 100.5, so both are refused as inexact. 300 in
    // one byte and -5, which would show back as 251, are refused the same way, while 700 is
    // 0x02BC, stored as bytes 188 and 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item[0] + " '" + c.typed + "'");
        ResetGeneralEntity();
        ui.ClearRecords();
        AddItem(1, c.item);
        g_bExtSetupError1 = 1;
        // A case is taken when it lists bytes, and then OK must end the dialog.
        const bool taken = !c.bytes.empty();
        ui.ExpectModal(IDD_RUNTIME_DIALOG, [&](ui::Dialog& d) {
            ItemControl(d, 1).UserType(c.typed);
            d.UserClickButton(ui::IDOK);
            EXPECT_EQ(d.IsEnded(), taken);
            if (!taken) d.UserClickButton(ui::IDCANCEL);
        });
        RunExtendedSetup(nullptr, 1);
        if (!taken) {
            ASSERT_EQ(ui.MessageBoxes().size(), 1u);
            // The inexact message quotes the typed number as atoi reads it, so " 42 " gives 42.
            const std::string exact =
                "The value " + std::to_string(std::atoi(c.typed)) + " can not be stored exactly. Please enter another value.";
            EXPECT_EQ(ui.MessageBoxes()[0].text, c.message ? std::string(c.message) : exact);
            // A refused value leaves the port's error flag set.
            EXPECT_EQ(g_bExtSetupError1, 1);
            continue;
        }
        EXPECT_TRUE(ui.MessageBoxes().empty());
        ASSERT_EQ(g.g_nExtSetupLen1, int(c.bytes.size()));
        for (size_t b = 0; b < c.bytes.size(); ++b) EXPECT_EQ(g.g_abExtSetup1[b], c.bytes[b]) << "byte " << b;
        ui.ExpectModal(IDD_RUNTIME_DIALOG, [&](ui::Dialog& d) {
            // The stored bytes must show the typed number again in plain digits, so "+700" and "
            // 700" both show as "700".
            EXPECT_EQ(ItemControl(d, 1).GetWindowText(), std::to_string(std::atoi(c.typed)));
            d.UserClickButton(ui::IDCANCEL);
        });
        RunExtendedSetup(nullptr, 1);
    }
}

TEST_F(ExtendedSetup, RadioIpListAndSwitchBytes) {
    // A radio, an IP, a list and a switch item, in that order, whose bytes number 1, 4, 1 and 1.
    AddItem(1, {"Parity check", "", "2", "On", "Off", "1"});
    AddItem(1, {"Server", "", "3", "10", "0", "0", "1"});
    AddItem(1, {"Speed", "", "4", "Off", "Auto", "1"});
    AddItem(1, {"Keep alive", "", "5", "Enabled", "1"});
    g_bExtSetupError1 = 1;
    ui.ExpectModal(IDD_RUNTIME_DIALOG, [](ui::Dialog& d) {
        auto& dyn = Dyn(d);
        const int second = dyn.m_mapItemIds.at(1);
        // The item map names the second radio button, so the first is the id just before it; the
        // default checks the first.
        EXPECT_EQ(d.Item(second - 1).GetCheck(), 1);  // default: the first button
        EXPECT_EQ(d.Item(second).GetCheck(), 0);
        // The IP default is built from the four fields 10, 0, 0 and 1.
        EXPECT_EQ(ItemControl(d, 2).GetWindowText(), "10.0.0.1");
        auto& list = dynamic_cast<ui::ComboBox&>(ItemControl(d, 3));
        ASSERT_EQ(list.GetCount(), 2);
        EXPECT_EQ(list.GetLBText(0), "Auto");  // sorted
        EXPECT_EQ(list.GetLBText(1), "Off");
        // The list is sorted, and the default of 1 selects "Off", which sorts to index 1.
        EXPECT_EQ(list.GetCurSel(), 1);
        EXPECT_EQ(ItemControl(d, 4).GetCheck(), 1);
        d.Item(second).UserClick();
        ItemControl(d, 2).UserType("192.168.0.10");
        list.UserSelect(0);
        d.UserClickButton(ui::IDOK);
    });
    RunExtendedSetup(nullptr, 1);
    // The second radio stores 0, and the IP is stored as its four octets in order. "Auto" at
    // sorted index 0 stores 0, and the checked switch stores 1.
    const std::uint8_t expected[] = {0, 0xC0, 0xA8, 0x00, 0x0A, 0, 1};
    EXPECT_EQ(g.g_nExtSetupLen1, 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(g.g_abExtSetup1[i], expected[i]) << "byte " << i;

    // Shown again from the buffer; typed text over the list is no choice.
    ui.ExpectModal(IDD_RUNTIME_DIALOG, [](ui::Dialog& d) {
        const int second = Dyn(d).m_mapItemIds.at(1);
        EXPECT_EQ(d.Item(second).GetCheck(), 1);
        EXPECT_EQ(ItemControl(d, 2).GetWindowText(), "192.168.0.10");
        EXPECT_EQ(dynamic_cast<ui::ComboBox&>(ItemControl(d, 3)).GetCurSel(), 0);
        // Typed text that matches no entry stores 0xFF.
        ItemControl(d, 3).UserType("Sometimes");
        d.UserClickButton(ui::IDOK);
    });
    RunExtendedSetup(nullptr, 1);
    EXPECT_EQ(g.g_abExtSetup1[5], 0xFF);

    // Typed text that names a choice is that choice (it was sent as none), and shows again.
    for (const char* typed : {"Off", "auto"}) {
        // Matching ignores case, so "auto" picks "Auto".
        ui.ExpectModal(IDD_RUNTIME_DIALOG, [typed](ui::Dialog& d) { ItemControl(d, 3).UserType(typed); d.UserPressEnter(); });
        RunExtendedSetup(nullptr, 1);
        EXPECT_EQ(g.g_abExtSetup1[5], std::string(typed) == "Off" ? 1 : 0) << typed;
    }
    ui.ExpectModal(IDD_RUNTIME_DIALOG, [](ui::Dialog& d) {
        // The stored 0 shows as the list's text "Auto".
        EXPECT_EQ(dynamic_cast<ui::ComboBox&>(ItemControl(d, 3)).GetWindowText(), "Auto");
        d.UserClose();
    });
    RunExtendedSetup(nullptr, 1);
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(ExtendedSetup, AnIpAddressThatIsNotOneIsRefused) {
    AddItem(2, {"Server", "", "3", "10", "0", "0", "1"});
    g_bExtSetupError2 = 1;
    ui.ExpectModal(IDD_RUNTIME_DIALOG, [](ui::Dialog& d) {
        // Port 2's dialog has its own title.
        EXPECT_EQ(d.GetWindowText(), "General Entity PLC2");
        // An octet over 255 and an address of three parts are each refused with a message, and the
        // dialog stays open.
        ItemControl(d, 1).UserType("300.1.2.3");
        d.UserClickButton(ui::IDOK);
        EXPECT_FALSE(d.IsEnded());
        ItemControl(d, 1).UserType("10.1.2");
        d.UserClickButton(ui::IDOK);
        EXPECT_FALSE(d.IsEnded());
        d.UserClickButton(ui::IDCANCEL);
    });
    RunExtendedSetup(nullptr, 2);
    EXPECT_EQ(ui.MessageBoxes().size(), 2u);
    EXPECT_EQ(g_bExtSetupError2, 1);
    // Nothing is stored for port 2 and its error flag stays set.
    EXPECT_EQ(g.g_nExtSetupLen2, 0);
}

TEST_F(ExtendedSetup, PortTwoListStartsAtTheFirstChoiceAndLayoutFollowsTheItems) {
    AddItem(2, {"Speed", "", "4", "Off", "Auto", "1"});
    g_bExtSetupError2 = 1;
    ui.ExpectModal(IDD_RUNTIME_DIALOG, [](ui::Dialog& d) {
        // Port 2's list opens at index 0 even though the item's default is 1.
        EXPECT_EQ(dynamic_cast<ui::ComboBox&>(ItemControl(d, 1)).GetCurSel(), 0);
        d.UserClickButton(ui::IDCANCEL);
    });
    RunExtendedSetup(nullptr, 2);

    // Three port-1 items, a one-byte number, a switch and a list, so OK and Cancel move down to
    // row 62.
    AddItem(1, {"Scan", "1", "1", "5", "", "9", "0"});
    AddItem(1, {"Keep alive", "", "5", "Enabled", "0"});
    AddItem(1, {"Speed", "", "4", "Off", "Auto", "0"});
    g_bExtSetupError1 = 1;
    ui.ExpectModal(IDD_RUNTIME_DIALOG, [](ui::Dialog& d) {
        EXPECT_EQ(d.Item(ui::IDOK).GetRect(), (ui::Rect{20, 62, 60, 76}));
        EXPECT_EQ(d.Item(ui::IDCANCEL).GetRect(), (ui::Rect{75, 62, 115, 76}));
        EXPECT_EQ(ItemControl(d, 1).GetRect(), (ui::Rect{125, 14, 160, 26}));
        EXPECT_EQ(ItemControl(d, 2).GetRect(), (ui::Rect{125, 40, 220, 54}));  // switch, port 1
        // A one-byte number item accepts three characters.
        EXPECT_EQ(ItemControl(d, 1).GetLimitText(), 3);
        d.UserClickButton(ui::IDOK);
    });
    RunExtendedSetup(nullptr, 1);
    // One byte each: 5 for the number, 0 for the cleared switch and 0 for the list.
    EXPECT_EQ(g.g_nExtSetupLen1, 3);
    EXPECT_EQ(g.g_abExtSetup1[0], 5);
    EXPECT_EQ(g.g_abExtSetup1[1], 0);
    EXPECT_EQ(g.g_abExtSetup1[2], 0);  // "Auto" is first in the sorted list
}

TEST_F(ExtendedSetup, AnUnknownItemTypeGetsALabelAndNoControl) {
    // An item of type 9 gets only its label, takes no item number and stores no byte.
    AddItem(1, {"Reserved", "1", "9"});
    AddItem(1, {"Keep alive", "", "5", "Enabled", "1"});
    g_bExtSetupError1 = 1;
    ui.ExpectModal(IDD_RUNTIME_DIALOG, [](ui::Dialog& d) {
        // Only the switch is mapped, as item 1.
        EXPECT_EQ(Dyn(d).m_mapItemIds.size(), 1u);
        EXPECT_EQ(ItemControl(d, 1).GetWindowText(), "Enabled");
        d.UserClickButton(ui::IDOK);
    });
    RunExtendedSetup(nullptr, 1);
    EXPECT_EQ(g.g_nExtSetupLen1, 1);
    EXPECT_EQ(g.g_abExtSetup1[0], 1);
}

}  // namespace
