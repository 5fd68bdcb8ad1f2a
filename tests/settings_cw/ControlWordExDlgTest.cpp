// The newer generation's control-word dialog as a whole: opening on a new project and on
// stored settings, the side radios and Enable boxes, station ID and word count, the bit
// fields of error bits in word registers, what "&Ok" stores, and how "&Cancel", Enter and
// Esc close.
#include "ControlWordFixture.h"

#include "app/MainFrame.h"
#include "ui/Backend.h"

namespace {

constexpr int kPlc1Bits[] = {IDC_CW_PLC1_BIT, IDC_CW_PLC1_BIT_UP, IDC_CW_PLC1_BIT_DOWN,
                             IDC_CW_PLC1_BIT3, IDC_CW_PLC1_BIT3_UP, IDC_CW_PLC1_BIT3_DOWN};
constexpr int kPlc2Bits[] = {IDC_CW_PLC2_BIT, IDC_CW_PLC2_BIT_UP, IDC_CW_PLC2_BIT_DOWN,
                             IDC_CW_PLC2_BIT3, IDC_CW_PLC2_BIT3_UP, IDC_CW_PLC2_BIT3_DOWN};
constexpr int kStation[] = {IDC_CW_STATION_GROUP, IDC_CW_STATION_LABEL, IDC_CW_WORDS_LABEL,
                            IDC_CW_STATION_ID, IDC_CW_WORDS};

using ExDlg = CControlWordExDlg;

TEST_F(ControlWordTest, NewerOpensTheControlWordOfANewProject) {
    Load(1, 1);
    for (int before : {0, 1}) {
        g_bProjectModified = before;
        g_bCtrlWordDlgOK = 1;
        EXPECT_EQ(RunEx(1, [&](ExDlg& d) {
            EXPECT_EQ(d.GetWindowText(), "Control Word Setting");
            EXPECT_EQ(g_szHelpTopic, "controlword.htm");
            // Kind 1 fills both register lists with the same word registers and selects the first.
            // Each entry carries a value in its item data, 2 for the first. The Input Register
            // entry is left out of both lists.
            for (int list : {IDC_CW_PLC1_REGISTER, IDC_CW_PLC2_REGISTER}) {
                ASSERT_EQ(List(d, list).GetCount(), 12);  // the word registers (kind 1)
                EXPECT_EQ(List(d, list).GetLBText(0), "Data Register");
                EXPECT_EQ(List(d, list).GetLBText(11), "Long");
                EXPECT_EQ(List(d, list).GetItemData(0), 2u);
                EXPECT_EQ(List(d, list).GetCurSel(), 0);
                EXPECT_EQ(List(d, list).FindStringExact(-1, "Input Register"), -1);  // kind 3
            }
            // The number field is padded to the width of the upper limit. The range (0000-9999)
            // gives four digits, so the lower limit 0 shows as "0000" and the address as "D0000".
            EXPECT_EQ(Text(d, IDC_CW_PLC1_NUMBER), "0000");
            EXPECT_TRUE(Shown(d, IDC_CW_PLC1_NUMBER));
            EXPECT_TRUE(Shown(d, IDC_CW_PLC1_NUMBER_UP));
            // A register of address form 1 has only a number part, so the colon and slash fields
            // and their spin buttons stay hidden.
            EXPECT_FALSE(Shown(d, IDC_CW_PLC1_COLON));
            EXPECT_FALSE(Shown(d, IDC_CW_PLC1_SLASH_DOWN));
            EXPECT_EQ(Text(d, IDC_CW_PLC1_RANGE), "(0000-9999)");
            EXPECT_EQ(Text(d, IDC_CW_PLC1_ADDRESS), "D0000");
            EXPECT_EQ(Text(d, IDC_CW_PLC2_NUMBER), "0000");
            EXPECT_EQ(Text(d, IDC_CW_PLC2_ADDRESS), "D0000");
            // The summary stays empty and the sentence says no word is set until a side radio or
            // Enable box is clicked, even though COM1 is checked from the start.
            EXPECT_EQ(Text(d, IDC_CW_CTRL_WORD), "");
            EXPECT_EQ(Text(d, IDC_CW_CTRL_WORD_TEXT), "No control word is set");
            EXPECT_EQ(Text(d, IDC_CW_STATION_ID), "1");
            EXPECT_EQ(Text(d, IDC_CW_WORDS), "1");
            for (int id : kStation) EXPECT_TRUE(Shown(d, id)) << id;
            for (int id : kPlc1Bits) EXPECT_FALSE(Shown(d, id)) << id;
            for (int id : kPlc2Bits) EXPECT_FALSE(Shown(d, id)) << id;
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_CW_COM1), 1);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_CW_COM2), 0);
            EXPECT_TRUE(Shown(d, IDC_CW_ENABLE1));
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_CW_ENABLE1), 0);
            // Only the first Enable box belongs to the control word. The second belongs to the
            // second error bit and is hidden in kind 1.
            EXPECT_FALSE(Shown(d, IDC_CW_ENABLE2));
            EXPECT_TRUE(Shown(d, IDC_CW_CTRL_WORD));
            for (int id : {IDC_CW_ERR_BIT1, IDC_CW_ERR_BIT1_TEXT, IDC_CW_ERR_BIT2, IDC_CW_ERR_BIT2_TEXT,
                           IDC_CW_ERR_BIT_HELP})
                EXPECT_FALSE(Shown(d, id)) << id;
            EXPECT_TRUE(Shown(d, IDC_CW_CTRL_WORD_HELP));
            // The summary is drawn in blue. The spin buttons and OK carry bitmaps instead of text.
            EXPECT_EQ(d.Item(IDC_CW_CTRL_WORD).GetTextColor(), ui::RGB(0, 0, 255));
            EXPECT_NE(d.Item(IDC_CW_PLC1_NUMBER_UP).GetBitmap(), nullptr);
            EXPECT_EQ(Text(d, IDC_CW_PLC1_NUMBER_UP), "");
            EXPECT_NE(d.Item(IDC_CW_OK).GetBitmap(), nullptr);
            EXPECT_EQ(g_bProjectModified, before);  // opening marks nothing
            Cancel(d);
        }), ui::IDCANCEL);
        // Cancel takes back the OK flag set before the dialog opened and stores no address.
        EXPECT_EQ(g_bCtrlWordDlgOK, 0);
        EXPECT_EQ(s.g_strCtrlWordAddr, "");
    }
}

TEST_F(ControlWordTest, NewerOkStoresTheControlWordOfTheChosenSide) {
    Load(1, 1);
    g_bProjectModified = 1;
    EXPECT_EQ(RunEx(1, [&](ExDlg& d) {
        // Choosing a register on side 2 writes side 2's address, "B000", with three digits from
        // the byte register's range. The summary follows only the checked side, which is still
        // COM1.
        Select(d, IDC_CW_PLC2_REGISTER, "Byte Register");
        EXPECT_EQ(Text(d, IDC_CW_PLC2_ADDRESS), "B000");
        EXPECT_EQ(Text(d, IDC_CW_CTRL_WORD), "");  // the side is still Com1
        // Checking COM2 copies side 2's address into the summary and writes the "if enabled"
        // sentence.
        Click(d, IDC_CW_COM2);
        EXPECT_EQ(Text(d, IDC_CW_CTRL_WORD), "B000");
        EXPECT_EQ(Text(d, IDC_CW_CTRL_WORD_TEXT),
                  "is control word from PLC Beta Bus, which controls execution of Block, if enabled.");
        // Typing updates the summary at once from the raw text "12", padded there to "B012", while
        // the field itself keeps "12".
        Type(d, IDC_CW_PLC2_NUMBER, "12");
        EXPECT_EQ(Text(d, IDC_CW_CTRL_WORD), "B012");
        Click(d, IDC_CW_PLC2_NUMBER_DOWN);  // leaving the field fills it first
        EXPECT_EQ(Text(d, IDC_CW_PLC2_NUMBER), "011");
        EXPECT_EQ(Text(d, IDC_CW_CTRL_WORD), "B011");
        // Enable, station and word count are read only at OK. OK stores them together with the
        // side index (COM2 is 1) and the summary, both as the address and as g_strCtrlWordShown.
        Click(d, IDC_CW_ENABLE1);
        Type(d, IDC_CW_STATION_ID, "17");
        Type(d, IDC_CW_WORDS, "4");
        Click(d, IDC_CW_OK);
    }), ui::IDOK);
    EXPECT_EQ(s.g_strCtrlWordAddr, "B011");
    EXPECT_EQ(s.g_nCtrlWordSide, 1);
    EXPECT_EQ(s.g_bCtrlWordEnabled, 1);
    EXPECT_EQ(s.g_nCtrlWordStation, 17);
    EXPECT_EQ(s.g_nCtrlWordWords, 4);
    EXPECT_EQ(s.g_strCtrlWordShown, "B011");
    EXPECT_EQ(g_bCtrlWordDlgOK, 1);
    // g_bCtrlWordConfirmed is 1 because the Enable box was checked at OK; with the box unchecked
    // at OK it is 0.
    EXPECT_EQ(g_bCtrlWordConfirmed, 1);
    EXPECT_EQ(g_bProjectModified, 1);  // a confirmed dialog keeps the mark
    EXPECT_TRUE(ui.MessageBoxes().empty());

    // Opened again: the stored word on its side.
    s.g_strCtrlWordShown.clear();
    // The shown copy was cleared just above, so the check after Cancel proves that opening writes
    // it back. On reopening, the stored address is parsed into side 2's register and number, and
    // COM2 and Enable are checked again. Side 1 keeps its default register, and the sentence
    // written at opening has neither "PLC" nor "if enabled".
    RunEx(1, [&](ExDlg& d) {
        EXPECT_EQ(Selected(d, IDC_CW_PLC2_REGISTER), "Byte Register");
        EXPECT_EQ(Text(d, IDC_CW_PLC2_NUMBER), "011");
        EXPECT_EQ(Text(d, IDC_CW_PLC2_ADDRESS), "B011");
        EXPECT_EQ(Text(d, IDC_CW_CTRL_WORD), "B011");
        EXPECT_EQ(Text(d, IDC_CW_CTRL_WORD_TEXT), "is control word from Beta Bus, which controls execution of Block.");
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_CW_COM2), 1);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_CW_ENABLE1), 1);
        EXPECT_EQ(Text(d, IDC_CW_STATION_ID), "17");
        EXPECT_EQ(Text(d, IDC_CW_WORDS), "4");
        EXPECT_EQ(Selected(d, IDC_CW_PLC1_REGISTER), "Data Register");
        Cancel(d);
    });
    EXPECT_EQ(s.g_strCtrlWordShown, "B011");  // set at opening
    EXPECT_EQ(g_bProjectModified, 1);  // a confirmed dialog keeps the mark
}

TEST_F(ControlWordTest, NewerOkWithAnEmptySummaryKeepsTheAddressAndStoresTheRest) {
    Load(1, 1);
    s.g_nCtrlWordSide = 0;
    s.g_bCtrlWordEnabled = 0;
    g_bProjectModified = 1;
    RunEx(1, [&](ExDlg& d) {
        // CheckDlgButton sets the box without a click, so no handler runs and the summary stays
        // empty.
        d.CheckDlgButton(IDC_CW_ENABLE1, 1);
        Type(d, IDC_CW_STATION_ID, "5");
        Click(d, IDC_CW_OK);
    });
    // With an empty summary, OK keeps the stored address, side and Enable flag as they were,
    // though the box is checked. It still stores station and word count, and g_strCtrlWordShown
    // takes side 1's address "D0000".
    EXPECT_EQ(s.g_strCtrlWordAddr, "");
    EXPECT_EQ(s.g_nCtrlWordSide, 0);
    EXPECT_EQ(s.g_bCtrlWordEnabled, 0);
    EXPECT_EQ(s.g_nCtrlWordStation, 5);
    EXPECT_EQ(s.g_nCtrlWordWords, 1);
    EXPECT_EQ(s.g_strCtrlWordShown, "D0000");
    EXPECT_EQ(g_bCtrlWordDlgOK, 1);
    EXPECT_EQ(g_bCtrlWordConfirmed, 1);
    EXPECT_EQ(g_bProjectModified, 1);  // a confirmed dialog keeps the mark

    // The Enable flag was stored off, so the box opens unchecked and OK clears the confirmation.
    RunEx(1, [&](ExDlg& d) { Click(d, IDC_CW_OK); });
    EXPECT_EQ(g_bCtrlWordConfirmed, 0);  // the Enable box unchecked
}

TEST_F(ControlWordTest, NewerStoredControlWordOnCom2WithThreeParts) {
    // Load(1, 3) gives side 2 a "Bit File" register whose address has three parts: number, colon
    // part and slash part.
    Load(1, 3);
    // The stored address has blanks around it. It is trimmed for parsing and for display, but the
    // stored text itself is not rewritten.
    s.g_strCtrlWordAddr = "  F12:034/05 ";
    s.g_nCtrlWordSide = 1;
    RunEx(1, [&](ExDlg& d) {
        EXPECT_EQ(Selected(d, IDC_CW_PLC2_REGISTER), "Bit File");
        // Each part is padded to its own range width: 12 stays "12" for (00-99), and 34 becomes
        // "034" for (000-255).
        EXPECT_EQ(Text(d, IDC_CW_PLC2_NUMBER), "12");
        EXPECT_EQ(Text(d, IDC_CW_PLC2_COLON), "034");
        EXPECT_EQ(Text(d, IDC_CW_PLC2_SLASH), "00");  // form 3 takes number and colon part only
        for (int id : {IDC_CW_PLC2_NUMBER, IDC_CW_PLC2_COLON, IDC_CW_PLC2_SLASH}) EXPECT_TRUE(Shown(d, id));
        EXPECT_EQ(Text(d, IDC_CW_PLC2_RANGE), "(00-99)(000-255)(00-15)");
        EXPECT_EQ(Text(d, IDC_CW_PLC2_ADDRESS), "F12:034/05");
        EXPECT_EQ(Text(d, IDC_CW_CTRL_WORD), "F12:034/05");
        EXPECT_EQ(Text(d, IDC_CW_CTRL_WORD_TEXT), "is control word from Beta Bus, which controls execution of Block.");
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_CW_COM2), 1);
        Cancel(d);
    });
    EXPECT_EQ(s.g_strCtrlWordAddr, "  F12:034/05 ");  // Cancel changes nothing: still refused at Download
    EXPECT_EQ(s.g_strCtrlWordShown, "");
}

TEST_F(ControlWordTest, NewerStoredControlWordOfAddressForm2KeepsTheLowerLimits) {
    // Load(2, 1) gives side 1 a "File" register of address form 2, with a number and a colon part
    // but no slash part.
    Load(2, 1);
    s.g_strCtrlWordAddr = "N5:7";
    RunEx(1, [&](ExDlg& d) {
        EXPECT_EQ(Selected(d, IDC_CW_PLC1_REGISTER), "File");
        // The fields show the lower limits padded to three digits, not the stored 5 and 7. Only
        // the address label and the summary carry the stored text.
        EXPECT_EQ(Text(d, IDC_CW_PLC1_NUMBER), "000");
        EXPECT_EQ(Text(d, IDC_CW_PLC1_COLON), "000");
        EXPECT_TRUE(Shown(d, IDC_CW_PLC1_COLON));
        EXPECT_FALSE(Shown(d, IDC_CW_PLC1_SLASH));
        EXPECT_EQ(Text(d, IDC_CW_PLC1_ADDRESS), "N5:7");
        EXPECT_EQ(Text(d, IDC_CW_CTRL_WORD), "N5:7");
        EXPECT_EQ(Text(d, IDC_CW_CTRL_WORD_TEXT), "is control word from Alpha Link, which controls execution of Block.");
        Cancel(d);
    });
}

TEST_F(ControlWordTest, NewerStationIdAndWordCountAreCheckedWhenLeft) {
    Load(1, 1);
    RunEx(1, [&](ExDlg& d) {
        const std::string station = "Station ID Range is 1-255.Please enter valid data.";
        const std::string words = "#Words Range is 1-16.Please enter valid data";
        // Leaving the field checks it. Values outside 1-255, such as 700 with or without a leading
        // blank or sign, and text with letters after the digits are refused: the field is reset to
        // "1" and one message is shown each time.
        for (const char* bad : {"256", "0", "-3", "7o", "700", " 700", "+700"}) {
            Type(d, IDC_CW_STATION_ID, bad);
            Leave(d, IDC_CW_PLC1_REGISTER);
            EXPECT_EQ(Text(d, IDC_CW_STATION_ID), "1") << bad;
        }
        // A leading sign, a leading blank and a trailing blank are accepted, and the typed text
        // stays in the field unchanged.
        for (const char* good : {"+7", " 7", "7 ", "255"}) {
            Type(d, IDC_CW_STATION_ID, good);
            Leave(d, IDC_CW_PLC1_REGISTER);
            EXPECT_EQ(Text(d, IDC_CW_STATION_ID), good);
        }
        // The word count follows the same rules with the range 1-16.
        for (const char* bad : {"0", "17", "-1", "7o", "700", " 700", "+700"}) {
            Type(d, IDC_CW_WORDS, bad);
            Leave(d, IDC_CW_PLC1_REGISTER);
            EXPECT_EQ(Text(d, IDC_CW_WORDS), "1") << bad;
        }
        for (const char* good : {"+7", " 7", "7 ", "1", "16"}) {
            Type(d, IDC_CW_WORDS, good);
            Leave(d, IDC_CW_PLC1_REGISTER);
            EXPECT_EQ(Text(d, IDC_CW_WORDS), good);
        }
        // Seven refusals per field make 14 messages, the station ones first.
        ASSERT_EQ(ui.MessageBoxes().size(), 14u);
        for (size_t i = 0; i < 14; ++i) {
            EXPECT_EQ(ui.MessageBoxes()[i].text, i < 7 ? station : words);
            EXPECT_EQ(ui.MessageBoxes()[i].caption, "Quorvex");
            EXPECT_EQ(ui.MessageBoxes()[i].flags, ui::MB_OK | ui::MB_ICONINFORMATION);
        }
        // Neither typing nor a refusal marks the project.
        EXPECT_EQ(g_bProjectModified, 0);
        Click(d, IDC_CW_OK);
    });
    // OK reads the last accepted entries as numbers, so "255" and "16" are stored.
    EXPECT_EQ(s.g_nCtrlWordStation, 255);
    EXPECT_EQ(s.g_nCtrlWordWords, 16);
}

TEST_F(ControlWordTest, NewerEnterCancelsAndTakesBackTheConfirmationEscOnlyCloses) {
    Load(1, 1);
    g_bCtrlWordDlgOK = 1;
    EXPECT_EQ(RunEx(1, [&](ExDlg& d) {
        // Choosing a register on the checked side, COM1 from the start, writes the summary at
        // once, here with the holding register's lower limit 0001.
        Select(d, IDC_CW_PLC1_REGISTER, "Holding");
        EXPECT_EQ(Text(d, IDC_CW_CTRL_WORD), "H0001");
        // Enter ends the dialog as Cancel does: it returns IDCANCEL and takes back the OK flag.
        EXPECT_TRUE(d.UserPressEnter());
    }), ui::IDCANCEL);
    EXPECT_EQ(g_bCtrlWordDlgOK, 0);
    EXPECT_EQ(s.g_strCtrlWordAddr, "");
    EXPECT_EQ(g_bProjectModified, 1);  // set by the selection, left by Cancel

    g_bCtrlWordDlgOK = 1;
    EXPECT_EQ(RunEx(1, [&](ExDlg& d) {
        Select(d, IDC_CW_PLC1_REGISTER, "Holding");
        // Esc also returns IDCANCEL but, unlike Enter, leaves g_bCtrlWordDlgOK set.
        EXPECT_TRUE(d.UserPressEscape());
    }), ui::IDCANCEL);
    EXPECT_EQ(g_bCtrlWordDlgOK, 1);
    EXPECT_EQ(s.g_strCtrlWordAddr, "");

    // Closing the window behaves as Esc does.
    RunEx(1, [&](ExDlg& d) { d.UserClose(); });
    EXPECT_EQ(g_bCtrlWordDlgOK, 1);
}

TEST_F(ControlWordTest, NewerEnableAndSideRadiosWriteTheSentence) {
    Load(1, 1);
    RunEx(1, [&](ExDlg& d) {
        const std::string com1 = "is control word from PLC Alpha Link which controls execution of Block, if enabled.";
        // Checking Enable fills the summary with side 1's address and the COM1 sentence.
        Click(d, IDC_CW_ENABLE1);
        EXPECT_EQ(Text(d, IDC_CW_CTRL_WORD), "D0000");
        EXPECT_EQ(Text(d, IDC_CW_CTRL_WORD_TEXT), com1);
        Click(d, IDC_CW_ENABLE1);  // unchecked: the same sentence
        EXPECT_EQ(Text(d, IDC_CW_CTRL_WORD_TEXT), com1);
        // Each radio writes its own sentence, and the asserted text is exactly what each handler
        // writes, spacing included.
        Click(d, IDC_CW_COM2);
        EXPECT_EQ(Text(d, IDC_CW_CTRL_WORD_TEXT),
                  "is control word from PLC Beta Bus, which controls execution of Block, if enabled.");
        Click(d, IDC_CW_COM1);
        EXPECT_EQ(Text(d, IDC_CW_CTRL_WORD_TEXT),
                  "is control word from PLC  Alpha Link, which controls execution of Block, if enabled.");
        // Clicks on the radios and the Enable box mark the project but not the block list.
        EXPECT_EQ(g_bProjectModified, 1);
        EXPECT_EQ(g_bBlockListEdited, 0);
        Cancel(d);
    });
}

TEST_F(ControlWordTest, NewerOpensTheErrorBitsWithCoilsAndWordRegisters) {
    // In kind 2 the lists hold 14 entries, two coil kinds ahead of the word registers, and the
    // first coil is selected on each side.
    Load(1, 2);
    RunEx(2, [&](ExDlg& d) {
        EXPECT_EQ(d.GetWindowText(), "Error Indication Bit Setting");
        EXPECT_EQ(g_szHelpTopic, "errorbit.htm");
        for (int list : {IDC_CW_PLC1_REGISTER, IDC_CW_PLC2_REGISTER}) {
            ASSERT_EQ(List(d, list).GetCount(), 14);
            EXPECT_EQ(List(d, list).GetLBText(0), "Output Coil");
            EXPECT_EQ(List(d, list).GetLBText(1), "Coil Bit");
            EXPECT_EQ(List(d, list).GetLBText(2), "Data Register");
            EXPECT_EQ(List(d, list).GetCurSel(), 0);
        }
        // An output coil's address is "Y" with a four-digit number in the range 0000-1999, and it
        // has no bit field.
        EXPECT_EQ(Text(d, IDC_CW_PLC1_ADDRESS), "Y0000");
        EXPECT_EQ(Text(d, IDC_CW_PLC1_RANGE), "(0000-1999)");
        EXPECT_EQ(Text(d, IDC_CW_PLC2_ADDRESS), "Y0000");
        for (int id : kPlc1Bits) EXPECT_FALSE(Shown(d, id)) << id;
        for (int id : kPlc2Bits) EXPECT_FALSE(Shown(d, id)) << id;
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT1), "");
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT2), "");
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT1_TEXT), "No Error bit is set");
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT2_TEXT), "No Error bit is set");
        EXPECT_TRUE(Shown(d, IDC_CW_ENABLE1));
        EXPECT_TRUE(Shown(d, IDC_CW_ENABLE2));
        // The COM radios are hidden and neither is checked, since each error bit has its own
        // Enable box.
        EXPECT_FALSE(Shown(d, IDC_CW_COM1));
        EXPECT_FALSE(Shown(d, IDC_CW_COM2));
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_CW_COM1) + d.IsDlgButtonChecked(IDC_CW_COM2), 0);
        for (int id : kStation) EXPECT_FALSE(Shown(d, id)) << id;
        // The control-word summary box stays shown but empty. Each error bit has its own blue
        // summary box.
        EXPECT_TRUE(Shown(d, IDC_CW_CTRL_WORD));
        EXPECT_EQ(Text(d, IDC_CW_CTRL_WORD), "");
        EXPECT_FALSE(Shown(d, IDC_CW_CTRL_WORD_TEXT));
        EXPECT_FALSE(Shown(d, IDC_CW_CTRL_WORD_HELP));
        EXPECT_TRUE(Shown(d, IDC_CW_ERR_BIT_HELP));
        EXPECT_EQ(d.Item(IDC_CW_ERR_BIT1).GetTextColor(), ui::RGB(0, 0, 255));
        EXPECT_EQ(d.Item(IDC_CW_ERR_BIT2).GetTextColor(), ui::RGB(0, 0, 255));
        Cancel(d);
    });
}

TEST_F(ControlWordTest, NewerWordRegisterBitsTakeTheSlotTheAddressFormLeaves) {
    Load(1, 2);
    RunEx(2, [&](ExDlg& d) {
        // Address form 1: the bit field in the place of the colon part.
        Select(d, IDC_CW_PLC1_REGISTER, "Data Register");
        // A word register in kind 2 takes a bit number 0-15. The bit is added to the range text
        // and to the address after "_", starting at 0.
        EXPECT_EQ(Text(d, IDC_CW_PLC1_RANGE), "(0000-9999)(0-15)");
        EXPECT_EQ(Text(d, IDC_CW_PLC1_ADDRESS), "D0000_0");
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT1), "D0000_0");
        EXPECT_TRUE(Shown(d, IDC_CW_PLC1_BIT));
        EXPECT_TRUE(Shown(d, IDC_CW_PLC1_BIT_UP));
        EXPECT_FALSE(Shown(d, IDC_CW_PLC1_BIT3));
        EXPECT_FALSE(Shown(d, IDC_CW_PLC1_COLON));
        // Typing updates the summary from the text as typed. The number is padded to "0100" only
        // when the field is left, here by a click on a bit button.
        Type(d, IDC_CW_PLC1_NUMBER, "100");
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT1), "D0100_0");
        Click(d, IDC_CW_PLC1_BIT_UP);
        EXPECT_EQ(Text(d, IDC_CW_PLC1_NUMBER), "0100");
        EXPECT_EQ(Text(d, IDC_CW_PLC1_BIT), "1");
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT1), "D0100_1");
        // The bit buttons wrap: down from 1 gives 0, down again gives 15, and up from 15 gives 0.
        Click(d, IDC_CW_PLC1_BIT_DOWN);
        Click(d, IDC_CW_PLC1_BIT_DOWN);
        EXPECT_EQ(Text(d, IDC_CW_PLC1_ADDRESS), "D0100_15");
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT1), "D0100_15");
        Click(d, IDC_CW_PLC1_BIT_UP);
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT1), "D0100_0");
        Type(d, IDC_CW_PLC1_BIT, "5");
        EXPECT_EQ(Text(d, IDC_CW_PLC1_ADDRESS), "D0100_5");
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT1), "D0100_5");
        // One whole number 0-15: a number past int or a letter after it would be stored as another.
        for (const char* bad : {"16", "-1", "4294967301", "7o"}) {
            // Leaving the field with a refused bit resets it to "0" and rewrites the summary with
            // bit 0. Each refusal shows one message.
            Type(d, IDC_CW_PLC1_BIT, bad);
            Leave(d, IDC_CW_PLC1_REGISTER);
            EXPECT_EQ(Text(d, IDC_CW_PLC1_BIT), "0");
            EXPECT_EQ(Text(d, IDC_CW_ERR_BIT1), "D0100_0");
        }
        // Four refused entries give four messages; the first is checked in full.
        ASSERT_EQ(ui.MessageBoxes().size(), 4u);
        EXPECT_EQ(ui.MessageBoxes()[0].text, "Bit Range is 0-15.Please enter valid data.");
        EXPECT_EQ(ui.MessageBoxes()[0].caption, "Invalid Range");
        EXPECT_EQ(ui.MessageBoxes()[0].flags, ui::MB_OK | ui::MB_ICONINFORMATION);
        // The limits 0 and 15 themselves are kept without a message.
        for (const char* good : {"0", "15"}) {
            Type(d, IDC_CW_PLC1_BIT, good);
            Leave(d, IDC_CW_PLC1_REGISTER);
            EXPECT_EQ(Text(d, IDC_CW_PLC1_BIT), good);
        }
        EXPECT_EQ(ui.MessageBoxes().size(), 4u);

        // Address form 2: the colon part is shown, the bit field takes the slash part's place.
        Select(d, IDC_CW_PLC2_REGISTER, "Data Register");
        // Side 2's Data Register uses address form 2 here, so the colon part is shown and the bit
        // field moves to the BIT3 slot.
        EXPECT_TRUE(Shown(d, IDC_CW_PLC2_COLON));
        EXPECT_FALSE(Shown(d, IDC_CW_PLC2_SLASH));
        EXPECT_TRUE(Shown(d, IDC_CW_PLC2_BIT3));
        EXPECT_TRUE(Shown(d, IDC_CW_PLC2_BIT3_DOWN));
        EXPECT_FALSE(Shown(d, IDC_CW_PLC2_BIT));
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT2), "D0000_0");
        Click(d, IDC_CW_PLC2_BIT3_UP);
        EXPECT_EQ(Text(d, IDC_CW_PLC2_ADDRESS), "D0000_1");
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT2), "D0000_1");
        // Changing the number keeps the bit already chosen.
        Type(d, IDC_CW_PLC2_NUMBER, "42");
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT2), "D0042_1");

        // A coil has no bit number; its "+" of a bit group changes nothing.
        Select(d, IDC_CW_PLC2_REGISTER, "Output Coil");
        // A coil's address drops the "_" part and its range has no bit range.
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT2), "Y0000");
        EXPECT_EQ(Text(d, IDC_CW_PLC2_RANGE), "(0000-1999)");
        for (int id : kPlc2Bits) EXPECT_FALSE(Shown(d, id)) << id;
        // The handler is called directly because the bit controls are hidden. It still steps the
        // hidden BIT3 field to 1, but the coil's address takes no bit, so it stays "Y0000".
        d.OnBitPlus(ui::Event{ui::Notify::Clicked, IDC_CW_PLC2_BIT3_UP});
        EXPECT_EQ(Text(d, IDC_CW_PLC2_ADDRESS), "Y0000");
        EXPECT_EQ(Text(d, IDC_CW_PLC2_BIT3), "1");
        EXPECT_EQ(g_bBlockListEdited, 0);
        Cancel(d);
    });
}

TEST_F(ControlWordTest, NewerWordRegisterAtOpeningOnAddressForm2UsesTheThirdSlot) {
    const std::string words =
        "[Plc Info]\r\nPlc Name=Gamma\r\n[Model]\r\nRegisterCount=1\r\nNoOfByte=2\r\n"
        "Register1=Data Register,1,0,D,0000,9999,**,,**,\r\n";
    Load(2, 2, words);
    // Only a bit number is stored for side 2, with no address. Opening shows the bit in the BIT3
    // field and in the address label, yet leaves the summary empty.
    s.g_nErrBit2 = 7;
    RunEx(2, [&](ExDlg& d) {
        EXPECT_TRUE(Shown(d, IDC_CW_PLC2_BIT3));
        EXPECT_FALSE(Shown(d, IDC_CW_PLC2_BIT));
        EXPECT_EQ(Text(d, IDC_CW_PLC2_BIT3), "7");
        EXPECT_EQ(Text(d, IDC_CW_PLC2_RANGE), "(0000-9999)(0-15)");
        EXPECT_EQ(Text(d, IDC_CW_PLC2_ADDRESS), "D0000_7");
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT2), "");  // nothing stored
        Cancel(d);
    });
}

TEST_F(ControlWordTest, NewerOkStoresEachErrorBitWithItsNumber) {
    Load(1, 1);
    // Both starting values of the OK flag are run to show that OK in the error-bit dialog leaves
    // g_bCtrlWordDlgOK as it was.
    for (int dlgOk : {0, 1}) {
        // The settings are reset each round so that the second round starts from defaults.
        s = CProjectSettings();
        g_bCtrlWordDlgOK = dlgOk;
        g_bProjectModified = 1;
        EXPECT_EQ(RunEx(2, [&](ExDlg& d) {
            Select(d, IDC_CW_PLC1_REGISTER, "Data Register");
            Type(d, IDC_CW_PLC1_NUMBER, "100");
            // The number and bit are typed without leaving the fields, and OK reads them from the
            // summary "D0100_5".
            Type(d, IDC_CW_PLC1_BIT, "5");
            Click(d, IDC_CW_ENABLE1);
            EXPECT_EQ(Text(d, IDC_CW_ERR_BIT1), "D0100_5");
            EXPECT_EQ(Text(d, IDC_CW_ERR_BIT1_TEXT),
                      "bit of Alpha Link will be set by Quorvex, when error occurs on Beta Bus end, if enabled.");
            Type(d, IDC_CW_PLC2_NUMBER, "12");
            Click(d, IDC_CW_OK);
        }), ui::IDOK);
        // OK splits the summary at "_", storing the address "D0100" and the bit 5 apart.
        EXPECT_EQ(s.g_strErrBitAddr1, "D0100");
        EXPECT_EQ(s.g_nErrBit1, 5);
        EXPECT_EQ(s.g_bErrBit1Enabled, 1);
        // Side 2 is stored even though its Enable box stays unchecked: the address typed on the
        // default coil, with the flag off and bit 0.
        EXPECT_EQ(s.g_strErrBitAddr2, "Y0012");
        EXPECT_EQ(s.g_bErrBit2Enabled, 0);
        EXPECT_EQ(s.g_nErrBit2, 0);  // not enabled
        EXPECT_EQ(g_bCtrlWordDlgOK, dlgOk);
        EXPECT_EQ(g_bProjectModified, 1);  // a confirmed dialog keeps the mark
    }
}

TEST_F(ControlWordTest, NewerReopensStoredBitsAndKeepsThemOnOk) {
    Load(1, 1);
    s.g_strErrBitAddr1 = "D0100";
    s.g_nErrBit1 = 5;
    s.g_bErrBit1Enabled = 1;
    s.g_strErrBitAddr2 = "Y0012";
    // 255 is stored beside a coil address, which has no bit number, and OK keeps it.
    s.g_nErrBit2 = 255;
    s.g_bErrBit2Enabled = 1;
    RunEx(2, [&](ExDlg& d) {
        EXPECT_EQ(Selected(d, IDC_CW_PLC1_REGISTER), "Data Register");
        // Reopening splits "D0100" back into register and padded number and puts bit 5 in the
        // form-1 bit field. The coil side shows only its address.
        EXPECT_EQ(Text(d, IDC_CW_PLC1_NUMBER), "0100");
        EXPECT_EQ(Text(d, IDC_CW_PLC1_BIT), "5");
        EXPECT_TRUE(Shown(d, IDC_CW_PLC1_BIT));
        EXPECT_EQ(Text(d, IDC_CW_PLC1_ADDRESS), "D0100_5");
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT1), "D0100_5");
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT1_TEXT),
                  "bit of Alpha Link will be set by Quorvex, when error occoures on Beta Bus end.");
        EXPECT_EQ(Selected(d, IDC_CW_PLC2_REGISTER), "Output Coil");
        EXPECT_EQ(Text(d, IDC_CW_PLC2_NUMBER), "0012");
        EXPECT_EQ(Text(d, IDC_CW_PLC2_ADDRESS), "Y0012");
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT2), "Y0012");
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT2_TEXT),
                  "bit of Beta Bus will be set by Quorvex, when error occoures on Alpha Link end.");
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_CW_ENABLE1), 1);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_CW_ENABLE2), 1);
        // Opening with stored settings marks nothing.
        EXPECT_EQ(g_bProjectModified, 0);
        Click(d, IDC_CW_OK);
    });
    EXPECT_EQ(s.g_strErrBitAddr1, "D0100");
    EXPECT_EQ(s.g_nErrBit1, 5);
    EXPECT_EQ(s.g_strErrBitAddr2, "Y0012");
    EXPECT_EQ(s.g_nErrBit2, 255);  // a coil
    EXPECT_EQ(s.g_bErrBit2Enabled, 1);

    // A word register's bit no field takes (a damaged file's) is not confirmed: OK names the range.
    s.g_nErrBit1 = 200;
    // The message records are emptied so that the count below covers only this run.
    ui.ClearRecords();
    RunEx(2, [&](ExDlg& d) {
        // The stored bit is shown as it stands, even past 15.
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT1), "D0100_200");
        // OK checks the bit range, shows the message and keeps the dialog open; Cancel then closes
        // it.
        Click(d, IDC_CW_OK);
        ASSERT_EQ(ui.MessageBoxes().size(), 1u);
        EXPECT_EQ(ui.MessageBoxes()[0].text, "Bit Range is 0-15.Please enter valid data.");
        Cancel(d);
    });
}

TEST_F(ControlWordTest, NewerUncheckedEnableKeepsTheSummaryAndStoresTheFlagOff) {
    Load(1, 1);
    s.g_strErrBitAddr1 = "D0100";
    s.g_nErrBit1 = 5;
    s.g_bErrBit1Enabled = 1;
    RunEx(2, [&](ExDlg& d) {
        // Unchecking Enable replaces the sentence but keeps the summary text.
        Click(d, IDC_CW_ENABLE1);
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT1_TEXT), "No Error bit is set.");
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT1), "D0100_5");
        // Checking side 2's box fills its summary with the side's default coil address "Y0000".
        Click(d, IDC_CW_ENABLE2);
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT2), "Y0000");
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT2_TEXT),
                  "bit of Beta Bus will be set by Quorvex, when error occurs on Alpha Link end, if enabled.");
        Click(d, IDC_CW_ENABLE2);
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT2_TEXT), "No Error bit is set.");
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT2), "Y0000");
        Click(d, IDC_CW_OK);
    });
    // OK stores each address from its summary even with the box unchecked. The flag is stored off,
    // and bit 0 replaces 5.
    EXPECT_EQ(s.g_strErrBitAddr1, "D0100");
    EXPECT_EQ(s.g_bErrBit1Enabled, 0);
    EXPECT_EQ(s.g_nErrBit1, 0);
    EXPECT_EQ(s.g_strErrBitAddr2, "Y0000");
    EXPECT_EQ(s.g_bErrBit2Enabled, 0);

    // A summary that ends in "_" stores bit 0.
    s.g_bErrBit1Enabled = 1;
    // The flag is set back on above, and bit 9 is stored beside the address "D0100" left by the
    // previous run.
    s.g_nErrBit1 = 9;
    RunEx(2, [&](ExDlg& d) {
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT1), "D0100_9");
        // Emptying the bit field leaves the summary ending in "_".
        Type(d, IDC_CW_PLC1_BIT, "");
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT1), "D0100_");
        Click(d, IDC_CW_OK);
    });
    EXPECT_EQ(s.g_strErrBitAddr1, "D0100");
    EXPECT_EQ(s.g_nErrBit1, 0);
    EXPECT_EQ(s.g_bErrBit1Enabled, 1);
}

TEST_F(ControlWordTest, NewerStoredAddressOfNoRegisterIsShownAsItStands) {
    Load(1, 1);
    // An address that names no listed register.
    s.g_strCtrlWordAddr = "QX17";
    RunEx(1, [&](ExDlg& d) {
        // No register is selected and no number shown beside an address of none.
        EXPECT_EQ(Selected(d, IDC_CW_PLC1_REGISTER), "");
        EXPECT_EQ(Text(d, IDC_CW_PLC1_NUMBER), "");
        EXPECT_EQ(Text(d, IDC_CW_PLC1_ADDRESS), "QX17");
        EXPECT_EQ(Text(d, IDC_CW_CTRL_WORD), "QX17");
        // OK with this summary stores the address back unchanged.
        Click(d, IDC_CW_OK);
    });
    EXPECT_EQ(s.g_strCtrlWordAddr, "QX17");

    // The same holds on side 2 of the error-bit dialog.
    s.g_strErrBitAddr2 = "QX1";
    s.g_nErrBit2 = 3;
    RunEx(2, [&](ExDlg& d) {
        EXPECT_EQ(Selected(d, IDC_CW_PLC2_REGISTER), "");
        EXPECT_EQ(Text(d, IDC_CW_PLC2_ADDRESS), "QX1");
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT2), "QX1");
        Cancel(d);
    });
}

TEST_F(ControlWordTest, NewerSideWithoutRegistersOfTheKindStaysEmpty) {
    const std::string readOnly =
        "[Plc Info]\r\nPlc Name=Gamma\r\n[Model]\r\nRegisterCount=1\r\nNoOfByte=1\r\n"
        "Register1=Input Register,3,0,I,0000,9999,**,,**,\r\n";
    // The only register is of kind 3, which kind 1 leaves out, so side 2's list gets no entries.
    Load(1, 1, readOnly);
    s.g_strCtrlWordAddr = "I0007";
    s.g_nCtrlWordSide = 1;
    RunEx(1, [&](ExDlg& d) {
        EXPECT_EQ(List(d, IDC_CW_PLC2_REGISTER).GetCount(), 0);
        EXPECT_EQ(List(d, IDC_CW_PLC2_REGISTER).GetCurSel(), -1);
        EXPECT_FALSE(Shown(d, IDC_CW_PLC2_NUMBER));
        EXPECT_EQ(Text(d, IDC_CW_PLC2_RANGE), "");
        EXPECT_EQ(Text(d, IDC_CW_PLC2_ADDRESS), "I0007");  // the stored text only
        EXPECT_EQ(Text(d, IDC_CW_CTRL_WORD), "I0007");
        // With no register selected, the number's up button, a list change and leaving the number
        // field all leave the address text as stored.
        d.SetDlgItemText(IDC_CW_PLC2_NUMBER, "5");
        d.OnNumberUpPlc2();
        d.OnSelChangeRegisterPlc2();
        d.OnKillFocusNumberPlc2();
        EXPECT_EQ(Text(d, IDC_CW_PLC2_ADDRESS), "I0007");
        Click(d, IDC_CW_OK);
    });
    // OK keeps the stored address and also writes it as the shown word.
    EXPECT_EQ(s.g_strCtrlWordAddr, "I0007");
    EXPECT_EQ(s.g_strCtrlWordShown, "I0007");
}

TEST_F(ControlWordTest, TheNewerTemplateIs412By238WithEveryControlInside) {
    // The template is read without running the dialog.
    ui::Dialog d(IDD_CONTROL_WORD_EX);
    const ui::DialogTemplate& t = d.Template();
    EXPECT_EQ(t.cx, 412);
    EXPECT_EQ(t.cy, 238);
    for (const ui::ControlTemplate& c : t.controls) {
        // A drop-down list's height is that of its open list.
        const int bottom = c.y + (c.kind == ui::ControlKind::DropList ? 12 : c.cy);
        // Every control's right and bottom edges must lie within the dialog's 412 by 238 units.
        // The id and text name any control that does not fit.
        EXPECT_LE(c.x + c.cx, t.cx) << c.id << " " << c.text;
        EXPECT_LE(bottom, t.cy) << c.id << " " << c.text;
    }
}

TEST_F(ControlWordTest, HelpOpensTheDialogsTopic) {
    Load(1, 1);
    std::string shown;
    // The handler records the topic that is current at the moment F1 asks for help.
    ui::SetHelpHandler([&] { shown = g_szHelpTopic; });
    // The caller's topic is set before opening. Each dialog sets its own topic and puts this one
    // back when it closes.
    g_szHelpTopic = "blockoverview.htm";
    RunEx(2, [&](ExDlg& d) {
        d.UserKey(nullptr, ui::VK_F1);
        Cancel(d);
    });
    EXPECT_EQ(shown, "errorbit.htm");
    // The older dialog, opened for the control word, uses the same topic as the newer kind 1.
    RunOld(1, [&](CControlWordDlg& d) {
        d.UserKey(nullptr, ui::VK_F1);
        Cancel(d);
    });
    EXPECT_EQ(shown, "controlword.htm");
    EXPECT_EQ(g_szHelpTopic, "blockoverview.htm");  // the caller's topic back
    ui::SetHelpHandler(nullptr);
}

TEST_F(ControlWordTest, TheFramesCommandsOpenTheDialogOfTheGeneration) {
    Load(1, 1);
    CMainFrame frame;
    // The frame offers the dialog through its services. The first argument picks the generation
    // and the second the kind.
    ASSERT_TRUE(frame.Services().controlWordDialog);
    ui.ExpectModal(IDD_CONTROL_WORD_EX, [](ui::Dialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Error Indication Bit Setting");
        d.UserClickButton(ui::IDOK);
    });
    // true with kind 2 opens the newer template, titled for error bits.
    frame.Services().controlWordDialog(true, 2);
    ui.ExpectModal(IDD_CONTROL_WORD, [](ui::Dialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Control Word Setting");
        d.UserClickButton(ui::IDOK);
    });
    // false with kind 1 opens the older template.
    frame.Services().controlWordDialog(false, 1);
    // A click on the IDOK id ends both dialogs with IDCANCEL, as Enter does in the newer dialog.
    ASSERT_EQ(ui.Modals().size(), 2u);
    EXPECT_EQ(ui.Modals()[0].result, ui::IDCANCEL);
    EXPECT_EQ(ui.Modals()[1].result, ui::IDCANCEL);
}

}  // namespace
