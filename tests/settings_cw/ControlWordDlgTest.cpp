// The older generation's control-word dialog as a whole: opening on a new project and on
// stored settings, the side radios and Enable boxes, what "&Ok" stores, and how the
// "&Cancel" button, Enter and Esc close.
#include "ControlWordFixture.h"

namespace {

using OldDlg = CControlWordDlg;

TEST_F(ControlWordTest, OlderOpensTheControlWordOfANewProject) {
    Load(1, 1);
    // Running with the flags both clear and both set shows that opening and cancelling the dialog
    // leave g_bProjectModified and g_bBlockListEdited as they were, whatever they held.
    for (int before : {0, 1}) {
        g_bProjectModified = g_bBlockListEdited = before;
        // RunOld with 1 opens the control-word form ("Control Word Setting"); with 2, further
        // down, it opens the error-bit form with its own title and help topic.
        EXPECT_EQ(RunOld(1, [&](OldDlg& d) {
            EXPECT_EQ(d.GetWindowText(), "Control Word Setting");
            EXPECT_EQ(g_szHelpTopic, "controlword.htm");
            for (int list : {IDC_CW_PLC1_REGISTER, IDC_CW_PLC2_REGISTER}) {
                // Each side offers the same 12 registers, with Data Register selected on a new
                // project.
                ASSERT_EQ(List(d, list).GetCount(), 12);
                EXPECT_EQ(Selected(d, list), "Data Register");
            }
            // The number field holds four digits, which matches the range text "(0000-9999)". The
            // address field joins the register letter and the number, giving D0000 on both sides.
            EXPECT_EQ(Text(d, IDC_CW_PLC1_NUMBER), "0000");
            EXPECT_EQ(d.Item(IDC_CW_PLC1_NUMBER).GetLimitText(), 4);
            EXPECT_TRUE(Shown(d, IDC_CW_PLC1_NUMBER));
            // The colon part stays hidden for this one-part address, unlike the three-part Bit
            // File address further down.
            EXPECT_FALSE(Shown(d, IDC_CW_PLC1_COLON));
            EXPECT_EQ(Text(d, IDC_CW_PLC1_RANGE), "(0000-9999)");
            EXPECT_EQ(Text(d, IDC_CW_PLC1_ADDRESS), "D0000");
            EXPECT_EQ(Text(d, IDC_CW_PLC2_ADDRESS), "D0000");
            EXPECT_EQ(Text(d, IDC_CW_CTRL_WORD_TEXT), "No control word is set");
            EXPECT_EQ(Text(d, IDC_CW_CTRL_WORD), "");
            // A new project starts on COM1. In the control-word form only the first Enable box
            // shows; the error-bit form shows both.
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_CW_COM1), 1);
            EXPECT_TRUE(Shown(d, IDC_CW_ENABLE1));
            EXPECT_FALSE(Shown(d, IDC_CW_ENABLE2));
            for (int id : {IDC_CW_ERR_BIT1, IDC_CW_ERR_BIT1_TEXT, IDC_CW_ERR_BIT2, IDC_CW_ERR_BIT2_TEXT,
                           IDC_CW_ERR_BIT_HELP})
                EXPECT_FALSE(Shown(d, id)) << id;
            EXPECT_TRUE(Shown(d, IDC_CW_CTRL_WORD_HELP));
            EXPECT_EQ(d.Item(IDC_CW_CTRL_WORD).GetTextColor(), ui::RGB(0, 0, 255));
            EXPECT_NE(d.Item(IDC_CW_PLC2_SLASH_DOWN).GetBitmap(), nullptr);
            EXPECT_NE(d.Item(ui::IDOK).GetBitmap(), nullptr);
            // Opening the dialog marks nothing as edited, so the flags still hold the values set
            // above.
            EXPECT_EQ(g_bProjectModified, before);
            EXPECT_EQ(g_bBlockListEdited, before);
            Click(d, ui::IDOK);  // "&Cancel"
        }), ui::IDCANCEL);
        EXPECT_EQ(g_bProjectModified, before);
        EXPECT_EQ(g_bBlockListEdited, before);
    }
}

TEST_F(ControlWordTest, OlderTrimsTheStoredControlWordAtOpening) {
    Load(1, 1);
    // The spaces are dropped only in what the dialog shows; the stored string keeps them, as the
    // check after Escape confirms.
    s.g_strCtrlWordAddr = "  D0012 ";
    RunOld(1, [&](OldDlg& d) {
        EXPECT_EQ(Text(d, IDC_CW_PLC1_NUMBER), "0012");
        EXPECT_EQ(Text(d, IDC_CW_PLC1_ADDRESS), "D0012");
        EXPECT_EQ(Text(d, IDC_CW_CTRL_WORD), "D0012");
        EXPECT_EQ(Text(d, IDC_CW_CTRL_WORD_TEXT), "is control word from Alpha Link, which controls execution of Block.");
        EXPECT_TRUE(d.UserPressEscape());
    });
    EXPECT_EQ(s.g_strCtrlWordAddr, "  D0012 ");  // Cancel changes nothing: still refused at Download
    EXPECT_EQ(s.g_strCtrlWordShown, "");
}

TEST_F(ControlWordTest, OlderStoredControlWordOnCom2WithThreeParts) {
    Load(1, 3);
    // F12:034/05 is split into register Bit File, number 12 and colon part 034, while the address
    // field and summary show the whole string unchanged.
    s.g_strCtrlWordAddr = "F12:034/05";
    // Side 1 puts the address on the PLC2 fields and checks COM2, so the sentence names Beta Bus.
    s.g_nCtrlWordSide = 1;
    RunOld(1, [&](OldDlg& d) {
        EXPECT_EQ(Selected(d, IDC_CW_PLC2_REGISTER), "Bit File");
        EXPECT_EQ(Text(d, IDC_CW_PLC2_NUMBER), "12");
        EXPECT_EQ(Text(d, IDC_CW_PLC2_COLON), "034");
        EXPECT_EQ(Text(d, IDC_CW_PLC2_ADDRESS), "F12:034/05");
        EXPECT_EQ(Text(d, IDC_CW_CTRL_WORD), "F12:034/05");
        EXPECT_EQ(Text(d, IDC_CW_CTRL_WORD_TEXT), "is control word from Beta Bus, which controls execution of Block.");
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_CW_COM2), 1);
        Cancel(d);
    });
}

TEST_F(ControlWordTest, OlderStoredControlWordOfAddressForm2KeepsTheLowerLimits) {
    Load(2, 1);
    // The number and colon fields show their lowest value, 000, instead of 5 and 7, while the
    // address and summary keep the stored N5:7 as it is.
    s.g_strCtrlWordAddr = "N5:7";
    RunOld(1, [&](OldDlg& d) {
        EXPECT_EQ(Selected(d, IDC_CW_PLC1_REGISTER), "File");
        EXPECT_EQ(Text(d, IDC_CW_PLC1_NUMBER), "000");
        EXPECT_EQ(Text(d, IDC_CW_PLC1_COLON), "000");
        EXPECT_EQ(Text(d, IDC_CW_PLC1_ADDRESS), "N5:7");
        EXPECT_EQ(Text(d, IDC_CW_CTRL_WORD), "N5:7");
        Cancel(d);
    });
}

TEST_F(ControlWordTest, OlderOpensTheErrorBitsWithOneStored) {
    Load(1, 1);
    s.g_strErrBitAddr2 = "Y0007 ";
    s.g_bErrBit2Enabled = 1;
    RunOld(2, [&](OldDlg& d) {
        EXPECT_EQ(d.GetWindowText(), "Error Indication Bit Setting");
        EXPECT_EQ(g_szHelpTopic, "errorbit.htm");
        for (int list : {IDC_CW_PLC1_REGISTER, IDC_CW_PLC2_REGISTER}) {
            // The error-bit form offers only the two coil registers on each side.
            ASSERT_EQ(List(d, list).GetCount(), 2);  // the coils
            EXPECT_EQ(List(d, list).GetLBText(0), "Output Coil");
            EXPECT_EQ(List(d, list).GetLBText(1), "Coil Bit");
        }
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT1_TEXT), "No Error bit is set");
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT2_TEXT),
                  "bit of Beta Bus will be set by Quorvex, when error occoures on Alpha Link end.");
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT1), "");
        // Unlike the control word, the error-bit address keeps its trailing space when shown, yet
        // its number field is still read as 0007.
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT2), "Y0007 ");  // as stored
        EXPECT_EQ(Text(d, IDC_CW_PLC2_NUMBER), "0007");
        EXPECT_EQ(Text(d, IDC_CW_PLC1_ADDRESS), "Y0000");
        // The COM radios hide here, and each Enable box shows the stored flag of its own bit.
        EXPECT_FALSE(Shown(d, IDC_CW_COM1));
        EXPECT_FALSE(Shown(d, IDC_CW_COM2));
        EXPECT_TRUE(Shown(d, IDC_CW_ENABLE1));
        EXPECT_TRUE(Shown(d, IDC_CW_ENABLE2));
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_CW_ENABLE1), 0);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_CW_ENABLE2), 1);
        EXPECT_FALSE(Shown(d, IDC_CW_CTRL_WORD_TEXT));
        EXPECT_TRUE(Shown(d, IDC_CW_ERR_BIT_HELP));
        EXPECT_FALSE(Shown(d, IDC_CW_CTRL_WORD_HELP));
        Cancel(d);
    });
}

TEST_F(ControlWordTest, OlderClosesWithoutStoringOnCancelEnterAndEsc) {
    Load(1, 1);
    // The button labelled "&Cancel" (IDOK), Enter, Escape and the close box all end the dialog
    // with IDCANCEL and store nothing.
    const std::function<void(ui::Dialog&)> closers[] = {
        [](ui::Dialog& d) { d.UserClickButton(ui::IDOK); },
        [](ui::Dialog& d) { d.UserPressEnter(); },
        [](ui::Dialog& d) { d.UserPressEscape(); },
        [](ui::Dialog& d) { d.UserClose(); },
    };
    for (const auto& close : closers) {
        g_bProjectModified = g_bBlockListEdited = 0;
        EXPECT_EQ(RunOld(1, [&](OldDlg& d) {
            Select(d, IDC_CW_PLC1_REGISTER, "Holding");
            Click(d, IDC_CW_ENABLE1);
            // The summary has changed before the close, so the empty stored address afterwards
            // shows that the edit was dropped.
            EXPECT_EQ(Text(d, IDC_CW_CTRL_WORD), "H0001");
            close(d);
        }), ui::IDCANCEL);
        EXPECT_EQ(s.g_strCtrlWordAddr, "");
        EXPECT_EQ(s.g_bCtrlWordEnabled, 0);
        EXPECT_EQ(g_bProjectModified, 1);  // the handlers' marks stay
        EXPECT_EQ(g_bBlockListEdited, 1);
    }
}

TEST_F(ControlWordTest, OlderOkStoresEachErrorBitOnItsOwn) {
    Load(1, 1);
    s.g_bErrBit1Enabled = 1;  // with no address
    RunOld(2, [&](OldDlg& d) {
        // CheckDlgButton clears the box without a click. Because the error-bit 1 text is emptied
        // further down, OK leaves the stored flag at 1.
        d.CheckDlgButton(IDC_CW_ENABLE1, 0);
        Select(d, IDC_CW_PLC2_REGISTER, "Coil Bit");
        // A Coil Bit address has a three-digit number and a /00 part; typing 12 fills only the
        // number, giving M012/00.
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT2), "M000/00");
        Type(d, IDC_CW_PLC2_NUMBER, "12");
        Click(d, IDC_CW_ENABLE2);
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT2), "M012/00");
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT2_TEXT),
                  "bit of Beta Bus will be set by Quorvex, when error occurs on Alpha Link end, if enabled.");
        d.SetDlgItemText(IDC_CW_ERR_BIT1, "");
        // Clearing the flag here shows that OK itself sets it again when what it stores differs.
        g_bProjectModified = 0;
        // IDC_CW_OK is the button that stores; IDOK is the one labelled "&Cancel".
        Click(d, IDC_CW_OK);
    });
    EXPECT_EQ(s.g_strErrBitAddr1, "");
    EXPECT_EQ(s.g_bErrBit1Enabled, 1);  // an empty summary keeps its flag
    EXPECT_EQ(s.g_strErrBitAddr2, "M012/00");
    EXPECT_EQ(s.g_bErrBit2Enabled, 1);
    EXPECT_EQ(s.g_nErrBit2, 0);  // the older dialog keeps no bit number
    // What OK stored differs from before: the project is edited, so Close asks.
    EXPECT_EQ(g_bProjectModified, 1);
    EXPECT_EQ(g_bBlockListEdited, 1);
}

TEST_F(ControlWordTest, OlderOkStoresTheSideOfTheRadiosAsTheyStand) {
    Load(1, 1);
    s.g_strCtrlWordAddr = "D0012";
    s.g_bCtrlWordEnabled = 1;
    EXPECT_EQ(RunOld(1, [&](OldDlg& d) {
        // Switching to COM2 replaces the summary with that side's default address, D0000, and OK
        // stores it with side 1.
        Click(d, IDC_CW_COM2);
        EXPECT_EQ(Text(d, IDC_CW_CTRL_WORD), "D0000");
        EXPECT_EQ(Text(d, IDC_CW_CTRL_WORD_TEXT),
                  "is control word from PLC Beta Bus, which controls execution of Block, if enabled.");
        Click(d, IDC_CW_OK);
    }), ui::IDOK);
    EXPECT_EQ(s.g_strCtrlWordAddr, "D0000");
    EXPECT_EQ(s.g_nCtrlWordSide, 1);
    EXPECT_EQ(s.g_bCtrlWordEnabled, 1);

    RunOld(1, [&](OldDlg& d) {  // no radio clicked: the stored side stands
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_CW_COM2), 1);
        // Clicking Enable1 turns the stored flag 1 into 0, while the side stays 1.
        Click(d, IDC_CW_ENABLE1);
        Click(d, IDC_CW_OK);
    });
    EXPECT_EQ(s.g_nCtrlWordSide, 1);
    EXPECT_EQ(s.g_bCtrlWordEnabled, 0);
    EXPECT_EQ(g_bCtrlWordDlgOK, 0);  // only the newer dialog confirms
}

TEST_F(ControlWordTest, OlderEnableBoxesGiveTheSameSentenceEveryTime) {
    Load(1, 1);
    RunOld(1, [&](OldDlg& d) {
        // Clicking twice gives the same sentence both times, so the text does not follow the box's
        // ticked state.
        for (int i = 0; i < 2; ++i) {
            Click(d, IDC_CW_ENABLE1);
            EXPECT_EQ(Text(d, IDC_CW_CTRL_WORD_TEXT),
                      "is control word from PLC Alpha Link which controls execution of Block, if enabled.");
            EXPECT_EQ(Text(d, IDC_CW_CTRL_WORD), "D0000");
        }
        // The radio writes its own form of the sentence, which differs in spacing and comma from
        // the one the Enable box writes; the test pins both as they are.
        Click(d, IDC_CW_COM1);
        EXPECT_EQ(Text(d, IDC_CW_CTRL_WORD_TEXT),
                  "is control word from PLC  Alpha Link, which controls execution of Block, if enabled.");
        Cancel(d);
    });
    RunOld(2, [&](OldDlg& d) {
        // Typing 3 gives Y0003. After that field is emptied, a click on Enable1 rebuilds Y0003
        // from the number field.
        Type(d, IDC_CW_PLC1_NUMBER, "3");
        EXPECT_EQ(Text(d, IDC_CW_ERR_BIT1), "Y0003");
        d.SetDlgItemText(IDC_CW_ERR_BIT1, "");
        for (int i = 0; i < 2; ++i) {
            Click(d, IDC_CW_ENABLE1);
            EXPECT_EQ(Text(d, IDC_CW_ERR_BIT1_TEXT),
                      "bit of Alpha Link will be set by Quorvex, when error occurs on Beta Bus end, if enabled.");
            EXPECT_EQ(Text(d, IDC_CW_ERR_BIT1), "Y0003");
        }
        for (int i = 0; i < 2; ++i) {
            // With nothing typed on the second side, Enable2 builds that side's default, Y0000.
            Click(d, IDC_CW_ENABLE2);
            EXPECT_EQ(Text(d, IDC_CW_ERR_BIT2), "Y0000");
            EXPECT_EQ(Text(d, IDC_CW_ERR_BIT2_TEXT),
                      "bit of Beta Bus will be set by Quorvex, when error occurs on Alpha Link end, if enabled.");
        }
        Cancel(d);
    });
}

// A register whose every address has 11 characters ("Longer": LL and nine digits) is more than
// the project file keeps: neither generation offers it, and a register that fits is taken.
TEST_F(ControlWordTest, ARegisterTheProjectCannotHoldIsNotOffered) {
    Load(1, 1);
    for (bool newer : {false, true}) {
        SCOPED_TRACE(newer ? "newer" : "older");
        // Without this reset, the second generation's run would see the message boxes and the
        // stored B000 left by the first.
        ui.ClearRecords();
        s.g_strCtrlWordAddr.clear();
        auto step = [&](ui::Dialog& d) {
            // A result of -1 means no entry reads "Longer" on the PLC2 side.
            EXPECT_EQ(d.Item<ui::ListControl>(IDC_CW_PLC2_REGISTER).FindStringExact(-1, "Longer"), -1);
            Select(d, IDC_CW_PLC2_REGISTER, "Byte Register");
            Click(d, IDC_CW_COM2);
            Click(d, IDC_CW_OK);
        };
        // The same steps run against the newer dialog (RunEx) and the older one (RunOld), and both
        // must end with IDOK.
        EXPECT_EQ(newer ? RunEx(1, step) : RunOld(1, step), ui::IDOK);
        EXPECT_TRUE(ui.MessageBoxes().empty());
        // Byte Register addresses have three digits after the letter, giving B000.
        EXPECT_EQ(s.g_strCtrlWordAddr, "B000");
        EXPECT_EQ(s.g_nCtrlWordSide, 1);
    }
}

}  // namespace
