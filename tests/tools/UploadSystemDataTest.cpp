// The upload of the unit's system data against the simulated unit: the grid filled from
// the unit's answer, the restart question, and each way the upload fails.
#include "ToolsTestSupport.h"
#include "app/UploadSystemDataDlg.h"
#include "res/ToolsResource.h"

namespace {

// The 0x17 answer: echo, three groups of version and status, then the boot block.
std::vector<uint8_t> InfoAnswer(uint8_t echo, std::initializer_list<std::pair<std::string, uint8_t>> groups) {
    std::vector<uint8_t> out = {echo};
    for (const auto& [version, status] : groups) {
        // Each version fills exactly six bytes: longer text is cut at six characters and shorter
        // text is zero-padded, so "D1.2" becomes 'D','1','.','2',0,0. With its status byte, each
        // group is seven bytes, and four groups make a 29-byte answer.
        for (size_t i = 0; i < 6; ++i) out.push_back(i < version.size() ? uint8_t(version[i]) : 0);
        out.push_back(status);
    }
    return out;
}

class UploadSystemDataTest : public ToolsFixture {
protected:
    void SetUp() override {
        ToolsFixture::SetUp();
        StorePort("7");
        // The mismatch flag is cleared on both sides of each test, because a mismatch left set
        // changes which failure message a later handshake shows.
        g_bProductMismatch = 0;
    }
    void TearDown() override {
        g_bProductMismatch = 0;
        ToolsFixture::TearDown();
    }
    // The simulated unit answers command 0x17 with exactly these bytes and adds no echo of its
    // own, so the answer's first byte is the only echo and a test can make it wrong.
    void UnitAnswersInfo(std::vector<uint8_t> answer) {
        unitsim::CommandSpec handling;
        handling.echo = false;
        handling.after = unitsim::AfterCommand::Reply;
        handling.replyBytes = std::move(answer);
        sim.SetCommand(0x17, handling);
    }
    // Runs the dialog: Upload once, with the script's message boxes, and returns the
    // eight texts of the grid and the status line as they stood.
    std::vector<std::string> Upload(const std::function<void()>& answers = {}) {
        CUploadSystemDataDlg dlg;
        dlg.Port().SetClock(&clock);
        std::vector<std::string> shown;
        // The script runs inside the modal loop. `answers` registers the message-box replies
        // before the Upload click, so each box the upload raises finds its answer.
        ui.ExpectModal(IDD_UPLOAD_SYSTEM_DATA, [&](ui::Dialog& d) {
            if (answers) answers();
            d.UserClickButton(IDC_SYSDATA_UPLOAD);
            // The eight grid texts are read first and the status line last, so callers find the
            // status line at index 8.
            for (int id : {IDC_FIRMWARE_VERSION, IDC_FIRMWARE_STATUS, IDC_PLC1_DRIVER_VERSION,
                           IDC_PLC1_DRIVER_STATUS, IDC_PLC2_DRIVER_VERSION, IDC_PLC2_DRIVER_STATUS,
                           IDC_BOOT_BLOCK_VERSION, IDC_BOOT_BLOCK_STATUS, IDC_SYSDATA_STATUS})
                shown.push_back(d.GetDlgItemText(id));
            // Once the upload ends, both buttons are usable again and the port has been closed.
            EXPECT_TRUE(d.Item(IDC_SYSDATA_UPLOAD).IsWindowEnabled());
            EXPECT_TRUE(d.Item(ui::IDOK).IsWindowEnabled());
            EXPECT_FALSE(dlg.Port().IsOpen());
            d.UserClickButton(ui::IDOK);
        });
        dlg.DoModal();
        // Settle lets the simulator finish its side before the test reads the command log.
        Settle();
        return shown;
    }
};

}  // namespace

TEST_F(UploadSystemDataTest, AGoodReadingFillsTheGridAndYesRestartsTheUnit) {
    // The echo 0x17 matches the query, so each group fills its row and status 0 reads "OK".
    UnitAnswersInfo(InfoAnswer(0x17, {{"V03.40", 0}, {"D1.2", 0}, {"D2.07", 0}, {"B1.00", 0}}));
    const auto shown = Upload([&] {
        ui.AnswerMessageBox(ui::IDYES, kMsgSysDataRestart);
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"V03.40", "OK", "D1.2", "OK", "D2.07", "OK", "B1.00", "OK", ""}));
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].flags, unsigned(ui::MB_YESNO | ui::MB_ICONQUESTION));
    // The handshake without the alternate command, the query, then the restart.
    EXPECT_EQ(sim.Commands(), (std::vector<uint16_t>{0x10AA, 0x1717, 0x10BB}));
    EXPECT_EQ(sim.Restarts(), 1);
    // After the dialog closes, the help topic is back to the products page.
    EXPECT_EQ(g_szHelpTopic, "products.htm");
}

TEST_F(UploadSystemDataTest, TheBootBlockAloneDecidesBetweenTheRestartQuestionAndFailure) {
    // A corrupt firmware with a sound boot block still ends with the question.
    UnitAnswersInfo(InfoAnswer(0x17, {{"V03.40", 1}, {"D1", 0}, {"D2", 0}, {"B1", 0}}));
    // Firmware status 1 shows "Corrupt", yet the status line stays empty because only the boot
    // block decides. No leaves the unit unrestarted.
    auto shown = Upload([&] { ui.AnswerMessageBox(ui::IDNO, kMsgSysDataRestart); });
    EXPECT_EQ(shown[1], "Corrupt");
    EXPECT_EQ(shown[8], "");
    EXPECT_EQ(sim.Restarts(), 0);

    // No boot-block bytes: "Not Applicable" and the failure line, with three sound rows.
    ShortLimits();
    ui.ClearRecords();
    // Three groups give 22 bytes, leaving nothing for the boot-block row.
    UnitAnswersInfo(InfoAnswer(0x17, {{"V03.40", 0}, {"D1", 0}, {"D2", 0}}));
    shown = Upload();
    EXPECT_EQ(shown, (std::vector<std::string>{"V03.40", "OK", "D1", "OK", "D2", "OK", "Not Applicable", "",
                                               kMsgSysDataFailed}));
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(UploadSystemDataTest, AnotherEchoKeepsTheTopRowsAndStillReadsTheBootBlock) {
    // With echo 0x55 instead of 0x17, the six top cells stay empty. The seven bytes after the echo
    // are still read as the boot-block group: "B2" with status 0.
    UnitAnswersInfo({0x55, 'B', '2', 0, 0, 0, 0, 0});
    const auto shown = Upload([&] { ui.AnswerMessageBox(ui::IDNO, kMsgSysDataRestart); });
    EXPECT_EQ(shown, (std::vector<std::string>{"", "", "", "", "", "", "B2", "OK", ""}));
}

TEST_F(UploadSystemDataTest, ASilentUnitOrAnUnopenablePortShowsItsMessage) {
    ShortLimits();
    // A silent unit never completes the handshake, so it is tried five times.
    Unit([](unitsim::Behaviour& b) { b.silent = true; });
    auto shown = Upload([&] { ui.AnswerMessageBox(ui::IDOK, kMsgCommError); });
    EXPECT_EQ(shown[8], kMsgSysDataHandshakeFailed);
    // Five tries of the handshake command, nothing else.
    const std::vector<uint8_t> fiveTries = {0x10, 0xAA, 0x10, 0xAA, 0x10, 0xAA, 0x10, 0xAA, 0x10, 0xAA};
    EXPECT_EQ(sim.Received(), fiveTries);

    ui.ClearRecords();
    // Port 9 cannot be opened: the open error is shown, the status line stays empty, and the port
    // setting still becomes COM9.
    StorePort("9");
    shown = Upload([&] { ui.AnswerMessageBox(ui::IDOK, kMsgOpenPortError); });
    EXPECT_EQ(shown[8], "");
    EXPECT_EQ(g_PlcRegisterTables.g_strPcComPort, "COM9");
}

TEST_F(UploadSystemDataTest, AProductMismatchIsReportedOnceAndALaterFailureIsSaidAgain) {
    ShortLimits();
    // The unit reports product 84, which differs from the selected one, so the handshake fails and
    // both flags are set.
    Unit([](unitsim::Behaviour& b) { b.productCode = 84; });
    auto shown = Upload([&] { ui.AnswerMessageBox(ui::IDOK, kMsgProductIdMismatch); });
    EXPECT_EQ(shown[8], kMsgSysDataHandshakeFailed);
    EXPECT_EQ(sim.MismatchNotices(), 1);
    EXPECT_EQ(g_bProductMismatch, 1);
    EXPECT_EQ(g_bLinkFailed, 1);

    // The next upload starts from a clear link state: a silent unit gets its message 60000.
    ui.ClearRecords();
    Unit([](unitsim::Behaviour& b) { b.silent = true; });
    shown = Upload([&] { ui.AnswerMessageBox(ui::IDOK, kMsgCommError); });
    EXPECT_EQ(shown[8], kMsgSysDataHandshakeFailed);
    EXPECT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(g_bLinkFailed, 0);
}

TEST_F(UploadSystemDataTest, NoAnswerToTheQueryIsACommunicationError) {
    ShortLimits();
    // The handshake succeeds but the 0x17 query gets no answer, which shows only the communication
    // error.
    Unit([](unitsim::Behaviour& b) { b.ignoreCommands = true; });
    const auto shown = Upload([&] { ui.AnswerMessageBox(ui::IDOK, kMsgCommError); });
    EXPECT_EQ(shown[8], "");
}

TEST_F(UploadSystemDataTest, TheThreePortProductNamesItsMastersAndThePortBoxStoresItsChoice) {
    // Device 84 labels its driver rows Master1 and Master2.
    g_nDeviceId = g_nDeviceIdAlt = 84;
    StorePort("40");
    CUploadSystemDataDlg dlg;
    ui.ExpectModal(IDD_UPLOAD_SYSTEM_DATA, [&](ui::Dialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Upload  System Data ");
        EXPECT_EQ(d.GetDlgItemText(IDC_PLC1_DRIVER_NAME), "Master1 Driver");
        EXPECT_EQ(d.GetDlgItemText(IDC_PLC2_DRIVER_NAME), "Master2 Driver");
        EXPECT_EQ(g_szHelpTopic, "uploadsysdata.htm");
        auto& ports = d.Item<ui::ListControl>(IDC_SYSDATA_COM_PORT);
        // The stored port "40" selects no list entry, so the setting keeps COM7 from SetUp.
        EXPECT_EQ(ports.GetCurSel(), -1);
        EXPECT_EQ(g_PlcRegisterTables.g_strPcComPort, "COM7");
        ui.AnswerMessageBox(ui::IDOK, kMsgOpenPortError);
        // Entry 8 is stored as port "9" (COM9). Opening it fails with the message answered above.
        ports.UserSelect(8);
        EXPECT_EQ(g_PlcRegisterTables.g_strPcComPort, "COM9");
        EXPECT_EQ(StoredPort(), "9");
        d.UserPressEscape();
    });
    dlg.DoModal();
    // The open error is the only message box of the whole dialog.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kMsgOpenPortError});
}
