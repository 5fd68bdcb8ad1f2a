// The transfer dialog driven with no display against the simulated unit: the four tasks in
// order with the messages, lines and restart of a download; an upload handed to the
// block list; and the ways a download stops.
#include <chrono>
#include <cstdio>
#include <sys/stat.h>
#include <thread>
#include <utility>

#include "HeadlessUi.h"
#include "settings/ControlWordExDlg.h"
#include "TransferTestSupport.h"
#include "app/DownloadDlg.h"
#include "app/TransferTasksDlg.h"
#include "app/UploadSystemDataDlg.h"
#include "compiler/TableRows.h"
#include "editor/NewBlockExView.h"
#include "platform/Text.h"
#include "projectfiles/ProjectFileReader.h"
#include "projectfiles/ProjectFileSections.h"
#include "projectfiles/ProjectIdb.h"
#include "projectfiles/ProjectIdbOpen.h"
#include "projectfiles/ProjectSaves.h"
#include "model/ExtendedTables.h"
#include "model/TableResets.h"
#include "res/DialogImages.h"
#include "res/ToolsResource.h"
#include "res/TransferResource.h"

namespace {

class TransferDialogTest : public ::testing::Test {
protected:
    TransferDialogTest() : clock(kSpeedup, 1.0) {}

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(sim.Start(&error)) << error;
        ::setenv("QUORVEX_COM7", sim.SlavePath().c_str(), 1);
        SelectProject("QVX-S7", 82, "102", 1, "101", 1);
        // The port the dialog opens is the product's.
        platform::WritePrivateProfileString("Com", "Port", "7", deffiles::DataInf("QVX-S7"));
        g_TransferPort.SetClock(&clock);
        unitsim::Behaviour b = sim.GetBehaviour();
        b.productCode = 82;
        b.driverReport = {102, 1, 101, 1, 0};
        b.firmwareVersion = "V03.40";
        b.handshakeDelayMs = 15;
        sim.SetBehaviour(b);
        g_nTransferMode = 1;
    }
    void TearDown() override {
        g_TransferPort.Close();
        g_TransferPort.SetClock(nullptr);
        sim.Stop();
        ::unsetenv("QUORVEX_COM7");
        ResetModel();
        g_nTransferMode = 0;
    }
    // The dialog's next showing: Project ticked, Download, then Cancel once it is done.
    void ExpectProjectDownload() {
        ui.ExpectModal(IDD_TRANSFER_TASKS, [](ui::Dialog& d) {
            d.Item<ui::ListView>(IDC_TASK_LIST).SetRowCheck(3, true);
            d.UserClickButton(IDC_DOWNLOAD);
            d.UserClickButton(ui::IDCANCEL);
        });
    }
    std::vector<std::string> LogLines(const ui::Dialog& d) const { return MessageListLines(d); }
    std::vector<uint8_t> CommandBytes() const {
        std::vector<uint8_t> out;
        for (uint16_t c : sim.Commands()) out.push_back(static_cast<uint8_t>(c >> 8));
        return out;
    }
    void Settle() { sim.WaitQuiet(50, 3000); }
    // The tool's read limits run in real time, so that a busy machine does not cut a
    // transfer short; a test of a time-out runs them kSpeedup times faster from here on.
    void ShortLimits() { clock.SetLimitSpeedup(kSpeedup); }

    testsupport::SampleTree tree;
    testsupport::HeadlessUi ui;
    unitsim::UnitSimulator sim;
    platform::TestClock clock;
};

}  // namespace

TEST_F(TransferDialogTest, AllFourTasksRunInOrderAndEndWithTheRestart) {
    const SampleProject project = MakeSampleProject();
    CTransferTasksDlg dlg;
    dlg.m_getBlockRows = [&] { return BlockRows(project.rows.begin(), project.rows.begin() + 3); };
    std::vector<std::string> log;
    ui.ExpectModal(IDD_TRANSFER_TASKS, [&](ui::Dialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Download");
        EXPECT_EQ(d.GetDlgItemText(IDC_TASKS_GROUP), "Downloading Tasks");
        auto& tasks = d.Item<ui::ListView>(IDC_TASK_LIST);
        ASSERT_EQ(tasks.GetItemCount(), 4);
        EXPECT_EQ(tasks.GetItemText(1, 0), "PLC1 Driver");
        // Files into the unit show icon 147, the project 148; the messages scroll sideways.
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(tasks.GetImage(tasks.GetItemImage(row)), res::TaskIcon(row == 3 ? IDI_TASK_PROJECT : IDI_TASK_FILE));
        EXPECT_NE(res::TaskIcon(IDI_TASK_FILE), nullptr);
        EXPECT_EQ(d.Item<ui::ListControl>(IDC_MESSAGE_LIST).GetHorizontalExtent(), 1000);
        EXPECT_FALSE(d.Item(IDC_UPLOAD_PROJECT).IsWindowEnabled());
        EXPECT_EQ(d.Item<ui::ListControl>(IDC_COM_PORT).GetCurSel(), 6);
        d.UserClickButton(IDC_SELECT_ALL);
        d.UserClickButton(IDC_DOWNLOAD);
        log = LogLines(d);
        EXPECT_TRUE(d.Item(IDC_DOWNLOAD).IsWindowEnabled());
        EXPECT_EQ(d.Item(IDC_TRANSFER_PROGRESS).GetPos(), 0);
        d.UserClickButton(ui::IDCANCEL);
    });
    ui.AnswerMessageBox(ui::IDOK, "Data will be overwritten.");
    ui.AnswerFileDialog(tree.Path() + "QVX-S7/Firmware/FW0340.abs");
    ui.AnswerMessageBox(ui::IDYES, "Download completed.");
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);

    EXPECT_EQ(log, (std::vector<std::string>{"Firmware downloaded successfully.",
                                             "PLC1 driver downloaded successfully.",
                                             "PLC2 driver downloaded successfully.",
                                             "Project downloaded successfully."}));
    ASSERT_EQ(ui.MessageBoxes().size(), 2u);
    EXPECT_EQ(ui.MessageBoxes()[0].text, kMsgDataOverwritten);
    EXPECT_EQ(ui.MessageBoxes()[1].text, kMsgRestartAfterDownload);
    Settle();
    // Firmware, both drivers, the unit's versions, the drivers it holds, the project, the restart.
    EXPECT_EQ(CommandBytes(), (std::vector<uint8_t>{0x10, 0x12, 0x10, 0x22, 0x10, 0x21, 0x10, 0x14, 0x10,
                                                    0x13, 0x10, 0x17, 0x10, 0x20, 0x10, 0x19, 0x10, 0x18, 0x10}));
    EXPECT_EQ(sim.Restarts(), 1);
    EXPECT_EQ(sim.Streams().size(), 4u);
    const auto sleeps = clock.Sleeps();
    EXPECT_EQ(std::count(sleeps.begin(), sleeps.end(), 2000u), 3);
    EXPECT_FALSE(g_TransferPort.IsOpen());
    EXPECT_EQ(g_nDownloadResult, 0);
    EXPECT_EQ(g_nTransferMode, 0);  // Exit
}

TEST_F(TransferDialogTest, UploadHandsTheProjectToTheBlockListAndCloses) {
    const SampleProject sample = StoreSampleProjectInUnit(sim);
    OpenAnotherProject();
    CTransferTasksDlg dlg;
    dlg.m_bUploadMode = 1;
    dlg.m_nOpenMode = 2;
    g_nTransferMode = 2;
    BlockRows received;
    std::string title;
    dlg.m_onUploaded = [&](const UploadedProject& p) { received = p.rows; };
    dlg.m_setMainTitle = [&](const std::string& t) { title = t; };
    ui.ExpectModal(IDD_TRANSFER_TASKS, [&](ui::Dialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Upload");
        EXPECT_FALSE(d.Item(IDC_DOWNLOAD).IsWindowEnabled());
        EXPECT_FALSE(d.Item(IDC_TASK_LIST).IsWindowEnabled());
        d.UserClickButton(IDC_UPLOAD_PROJECT);
    });
    ui.AnswerMessageBox(ui::IDNO, "Uploading project completed.");
    EXPECT_EQ(dlg.DoModal(), ui::IDOK);
    ASSERT_EQ(received.size(), sample.rows.size());
    EXPECT_EQ(received[0][kColSourceAddr], sample.rows[0][kColSourceAddr]);
    EXPECT_EQ(title, "Untitled - Quorvex - QVX-S7");
    EXPECT_EQ(g_bProjectModified, 1);
    EXPECT_EQ(g_bUntitled, 1);
    EXPECT_EQ(g_bProjectSaved, 0);
    EXPECT_EQ(g_ProjectSettings.g_nProjFileVersion, 2);
    EXPECT_EQ(g_PlcRegisterTables.g_strPLC1Id, "102");
    EXPECT_FALSE(g_ProjectSettings.g_strProjCreated.empty());
    EXPECT_EQ(LogLines(dlg), std::vector<std::string>{"Project uploaded successfully."});
    EXPECT_EQ(sim.Restarts(), 1);  // the one of the exchange; the question was answered No
}

TEST_F(TransferDialogTest, FailedUploadKeepsTheDialogAndTheProject) {
    StoreSampleProjectInUnit(sim);
    unitsim::Behaviour b = sim.GetBehaviour();
    b.noProject = true;
    sim.SetBehaviour(b);
    OpenAnotherProject();
    const std::string before = ModelFingerprint();
    CTransferTasksDlg dlg;
    dlg.m_bUploadMode = 1;
    dlg.m_nOpenMode = 2;
    ui.ExpectModal(IDD_TRANSFER_TASKS, [&](ui::Dialog& d) {
        d.UserClickButton(IDC_UPLOAD_PROJECT);
        EXPECT_EQ(LogLines(d), std::vector<std::string>{"Upload Project failed."});
        EXPECT_TRUE(d.Item(IDC_UPLOAD_PROJECT).IsWindowEnabled());
        EXPECT_EQ(d.Item(IDC_LINE4_ICON).GetWindowText(), "196");
        d.UserClickButton(ui::IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].text, kMsgNoProject);
    EXPECT_EQ(ModelFingerprint(), before);
}

// The frame rebuilds the block list part-way through an upload: when the upload then fails,
// the list shows the open project's blocks, which a later save writes.
TEST_F(TransferDialogTest, AFailedUploadKeepsTheBlocksOfTheOpenProject) {
    StoreSampleProjectInUnit(sim);
    unitsim::Behaviour b = sim.GetBehaviour();
    b.noProject = true;
    sim.SetBehaviour(b);
    OpenAnotherProject();
    const std::string p1 = g_PlcRegisterTables.g_strPLC1Name, p2 = g_PlcRegisterTables.g_strPLC2Name;
    g_BlockListRows = {{"1              ", "00004", p1, "1", "N007:000", p2, "2", "H0001", "5", "0", "kept"}};
    const BlockRows rows = g_BlockListRows;
    g_bUntitled = 0;
    ui::Frame frame;
    frame.GetSplitter().CreateStatic(1, 2);
    frame.GetSplitter().CreateView(0, 0, std::make_unique<ui::View>());
    CNewBlockExView* view = nullptr;
    CTransferTasksDlg dlg;
    dlg.m_bUploadMode = 1;
    dlg.m_nOpenMode = 2;
    dlg.m_restoreMenu = [&] {
        view = static_cast<CNewBlockExView*>(frame.GetSplitter().CreateView(0, 1, std::make_unique<CNewBlockExView>()));
        view->OnInitialUpdate();
    };
    ui.ExpectModal(IDD_TRANSFER_TASKS, [&](ui::Dialog& d) {
        d.UserClickButton(IDC_UPLOAD_PROJECT);
        d.UserClickButton(ui::IDCANCEL);
    });
    dlg.DoModal();
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].text, kMsgNoProject);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetListCtrl().GetItemCount(), 1);
    EXPECT_EQ(view->GetCellText(0, kColComment), "kept");
    EXPECT_EQ(g_BlockListRows, rows);
}

TEST_F(TransferDialogTest, NothingTickedOrNoUsableBlockSizeIsRefusedBeforeTheUnitHearsAnything) {
    {
        CTransferTasksDlg dlg;
        ui.ExpectModal(IDD_TRANSFER_TASKS, [](ui::Dialog& d) {
            d.UserClickButton(IDC_DOWNLOAD);
            EXPECT_FALSE(d.Item(IDC_UPLOAD_PROJECT).IsWindowEnabled());  // the download layout
            EXPECT_TRUE(d.Item(IDC_DOWNLOAD).IsWindowEnabled());
            d.UserClickButton(ui::IDCANCEL);
        });
        ui.AnswerMessageBox(ui::IDOK, "Data will be overwritten.");
        dlg.DoModal();
        ASSERT_EQ(ui.MessageBoxes().size(), 2u);
        EXPECT_EQ(ui.MessageBoxes()[1].text, kMsgInvalidSelection);
        EXPECT_EQ(ui.MessageBoxes()[1].flags, ui::MB_OK | ui::MB_ICONSTOP);
    }
    // Every task ticked, Download: the message that ends it.
    auto refusal = [&] {
        ui.ClearRecords();
        CTransferTasksDlg dlg;
        ui.ExpectModal(IDD_TRANSFER_TASKS, [](ui::Dialog& d) {
            d.UserClickButton(IDC_SELECT_ALL);
            d.UserClickButton(IDC_DOWNLOAD);
            d.UserClickButton(ui::IDCANCEL);
        });
        ui.AnswerMessageBox(ui::IDOK, "Data will be overwritten.");
        dlg.DoModal();
        EXPECT_EQ(ui.MessageBoxes().size(), 2u);
        return ui.MessageBoxes().size() == 2 ? ui.MessageBoxes()[1].text : std::string();
    };
    // A product whose block size is one the files' transfers cannot use.
    platform::WritePrivateProfileString("ProductList", "Product2DSize", "700", deffiles::ProductsInf());
    EXPECT_EQ(refusal(), InvalidBlockSizeMessage(700, 600));
    // One that is no block size at all: the entry is named.
    platform::WritePrivateProfileString("ProductList", "Product2DSize", "0", deffiles::ProductsInf());
    EXPECT_EQ(refusal(), "The file \"" + platform::ResolvePath(deffiles::ProductsInf()) +
                             "\" is damaged: [ProductList] \"Product2DSize\" is \"0\", not a block size from 1 to 5000 "
                             "(product \"QVX-S7\"). Nothing was sent to the unit.");
    // No product list at all: it is named, not taken for a block size of 0.
    const std::string list = platform::ResolvePath(deffiles::ProductsInf());
    ASSERT_EQ(std::remove(list.c_str()), 0);
    EXPECT_EQ(refusal(), "The file \"" + list + "\" is not there: the products' entries cannot be read. "
                         "Nothing was sent to the unit.");
    Settle();
    EXPECT_TRUE(sim.Received().empty());
}

// A block in error, or a recipe or default-register row whose address its PLC does not hold
// (from a file: it would reach the unit as another key), sends nothing of the project.
TEST_F(TransferDialogTest, ABlockInErrorSendsNothingAfterTheVersionQuery) {
    const SampleProject project = MakeSampleProject();
    const struct {
        bool blockInError;
        int recipes, registers;  // the port of a recipe row and of a register row refused, or 0
        const char* message;     // nullptr: the block message
        std::string control = "", errorBit = "";  // a control word and COM1 error bit switched on, or none
        std::string recipe = "H00;5";              // the recipe row's address and value
        int value = 0;
        int tagType = 0;  // a tag of this type in the tag table, or none
    } cases[] = {
        {true, 0, 0, nullptr},
        {false, 2, 0, "The project is not sent: recipe row 1 (\"H00;5\" on Com2)"},
        {false, 0, 1, "The project is not sent: default communication register 1 of COM1 (\" N7:0\") would not reach"},
        // A coil's recipe value the Recipes dialog refuses.
        {false, 2, 0,
         "The project is not sent: recipe row 1 (\"C0005\" on Com2): \"Invalid Value.Please Enter Valid Data between "
         "0-1.\" would not reach the unit as shown",
         "", "", "C0005", 7},
        {false, 0, 0, "The project is not sent: the control word (\"Z0017\" on Com1) would not reach the unit", "Z0017"},
        {false, 0, 0, "The project is not sent: the control word (\"h0017\" on Com1) would not reach the unit", "h0017"},
        {false, 0, 0, "The project is not sent: the error bit of COM1 (\" H0017\" on Com1) would not reach", "", " H0017"},
        {false, 0, 0, "The project is not sent: the error bit of COM1 (\"H0017_3\" on Com1) would not reach", "", "H0017_3"},
        {false, 0, 0, "The project is not sent: the type of tag Level (type 254) would not reach", "", "", "H00;5", 0, 254},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message ? c.message : "block");
        BlockRows rows(project.rows.begin(), project.rows.begin() + 2);
        if (c.blockInError) rows[1][kColDestAddr] = "";  // incomplete
        ClearRecipeTables();
        ResetDefCommRegisters();
        g_bRecipesCom2 = c.recipes ? 1 : 0;
        if (c.recipes) {
            g_RecipeTables.g_arrRecipeAddr = {c.recipe};
            g_RecipeTables.g_arrRecipeRegCode = {TableAddressKey(c.recipe, 2)};
            g_RecipeTables.g_abRecipePort[0] = 2;
            g_RecipeTables.g_abRecipeCol1[0] = g_RecipeTables.g_abRecipeCol2[0] = 1;
            g_RecipeTables.g_awRecipeValue[0] = uint16_t(c.value);
        }
        g_bAttachRegCom1 = c.registers ? 1 : 0;
        if (c.registers) {
            g_DefCommRegs.g_arrAttachRegStation1 = {"4"};
            g_DefCommRegs.g_arrAttachRegAddr1 = {" N7:0"};
        }
        g_bTagTable = c.tagType ? 1 : 0;
        g_EipTagTable.g_arrTagCode = {"I" + TagCodePlace(0)};
        g_EipTagTable.g_arrTagName = {"Level"};
        g_EipTagTable.g_abTagType[0] = uint8_t(c.tagType);
        CProjectSettings& settings = g_ProjectSettings;
        settings.g_bCtrlWordEnabled = !c.control.empty();
        settings.g_nCtrlWordSide = 0;
        settings.g_strCtrlWordAddr = c.control;
        settings.g_bErrBit1Enabled = !c.errorBit.empty();
        settings.g_strErrBitAddr1 = c.errorBit;
        sim.ClearLog();
        ui.ClearRecords();
        CTransferTasksDlg dlg;
        dlg.m_getBlockRows = [&] { return rows; };
        ui.ExpectModal(IDD_TRANSFER_TASKS, [](ui::Dialog& d) {
            d.Item<ui::ListView>(IDC_TASK_LIST).SetRowCheck(3, true);
            d.UserClickButton(IDC_DOWNLOAD);
            d.UserClickButton(ui::IDCANCEL);
        });
        ui.AnswerMessageBox(ui::IDOK, "Data will be overwritten.");
        dlg.DoModal();
        ASSERT_EQ(ui.MessageBoxes().size(), 2u);
        if (c.message) EXPECT_EQ(ui.MessageBoxes()[1].text.find(c.message), 0u) << ui.MessageBoxes()[1].text;
        else EXPECT_EQ(ui.MessageBoxes()[1].text, platform::Format(kMsgBlockError.c_str(), 2));
        Settle();
        EXPECT_EQ(CommandBytes(), (std::vector<uint8_t>{0x10, 0x17}));
        EXPECT_EQ(g_nDownloadResult, -1);
    }
    g_bRecipesCom2 = g_bAttachRegCom1 = g_bTagTable = 0;
    g_EipTagTable = CEipTagTable();
    g_ProjectSettings.g_bCtrlWordEnabled = g_ProjectSettings.g_bErrBit1Enabled = 0;
    ClearRecipeTables();
    ResetDefCommRegisters();
}

// Every case completes its download: the unit keeps its own resync gap, so that a machine
// busy elsewhere does not make it give up a record in the middle.
TEST_F(TransferDialogTest, DatabaseImagesAreRebuiltWhenTheProjectOrTheControlWordChanged) {
    const SampleProject project = MakeSampleProject();
    struct Case { int modified, confirmed, rebuilds; };
    for (const Case c : {Case{1, 0, 1}, Case{0, 0, 0}, Case{0, 1, 1}}) {
        g_bProjectModified = c.modified;
        g_bCtrlWordConfirmed = c.confirmed;
        int rebuilds = 0;
        CTransferTasksDlg dlg;
        dlg.m_getBlockRows = [&] { return BlockRows(project.rows.begin(), project.rows.begin() + 2); };
        dlg.m_rebuildIdbImages = [&](std::array<std::string, 2>&) {
            ++rebuilds;
            return false;  // the images on disk are the test's
        };
        ui.ExpectModal(IDD_TRANSFER_TASKS, [](ui::Dialog& d) {
            d.Item<ui::ListView>(IDC_TASK_LIST).SetRowCheck(3, true);
            d.UserClickButton(IDC_DOWNLOAD);
            d.UserClickButton(ui::IDCANCEL);
        });
        ui.AnswerMessageBox(ui::IDOK, "Data will be overwritten.");
        // Not derived anew, the rows the panes hold are sent: the download completes either way.
        ui.AnswerMessageBox(ui::IDNO, "Download completed.");
        dlg.DoModal();
        EXPECT_EQ(rebuilds, c.rebuilds) << "modified " << c.modified << ", control word " << c.confirmed;
        Settle();
    }
    g_bCtrlWordConfirmed = 0;
}

TEST_F(TransferDialogTest, AFailedTaskStopsTheLaterOnesWithoutARestart) {
    MakeSampleProject();
    CTransferTasksDlg dlg;
    ui.ExpectModal(IDD_TRANSFER_TASKS, [&](ui::Dialog& d) {
        d.UserClickButton(IDC_SELECT_ALL);
        d.UserClickButton(IDC_DOWNLOAD);
        EXPECT_EQ(LogLines(d), std::vector<std::string>{"Nothing was sent: no firmware file was chosen."});
        d.UserClickButton(ui::IDCANCEL);
    });
    ui.AnswerMessageBox(ui::IDOK, "Data will be overwritten.");
    ui.AnswerFileDialog("");  // the firmware choice cancelled
    dlg.DoModal();
    EXPECT_EQ(ui.MessageBoxes().size(), 1u);  // no restart question
    EXPECT_EQ(g_nDownloadResult, -1);
    Settle();
    EXPECT_TRUE(sim.Received().empty());
}

TEST_F(TransferDialogTest, OlderUnitFirmwareIsReplacedBeforeTheProject) {
    const SampleProject project = MakeSampleProject();
    unitsim::Behaviour b = sim.GetBehaviour();
    b.firmwareVersion = "V03.30";
    sim.SetBehaviour(b);
    CTransferTasksDlg dlg;
    dlg.m_getBlockRows = [&] { return BlockRows(project.rows.begin(), project.rows.begin() + 1); };
    ExpectProjectDownload();
    ui.AnswerMessageBox(ui::IDOK, "Data will be overwritten.");
    ui.AnswerFileDialog(tree.Path() + "QVX-S7/Firmware/FW0340.abs");
    ui.AnswerMessageBox(ui::IDNO, "Download completed.");
    dlg.DoModal();
    ASSERT_EQ(ui.MessageBoxes().size(), 3u);
    EXPECT_EQ(ui.MessageBoxes()[1].caption, "Old Firmware");
    EXPECT_EQ(ui.MessageBoxes()[1].text, kMsgOldFirmware);
    Settle();
    EXPECT_EQ(CommandBytes(), (std::vector<uint8_t>{0x10, 0x17, 0x10, 0x12, 0x10, 0x20, 0x10, 0x19, 0x10, 0x18}));
    EXPECT_EQ(sim.Restarts(), 0);
}

// The project needs the firmware first and no firmware file is chosen: nothing went, and the
// list says why rather than a failed firmware and a failed project.
TEST_F(TransferDialogTest, NoFirmwareChosenForTheProjectIsSaidAsNothingSent) {
    const SampleProject project = MakeSampleProject();
    unitsim::Behaviour b = sim.GetBehaviour();
    b.firmwareVersion = "V03.30";
    sim.SetBehaviour(b);
    CTransferTasksDlg dlg;
    dlg.m_getBlockRows = [&] { return BlockRows(project.rows.begin(), project.rows.begin() + 1); };
    ui.ExpectModal(IDD_TRANSFER_TASKS, [&](ui::Dialog& d) {
        d.Item<ui::ListView>(IDC_TASK_LIST).SetRowCheck(3, true);
        d.UserClickButton(IDC_DOWNLOAD);
        EXPECT_EQ(LogLines(d), std::vector<std::string>{"Nothing was sent: no firmware file was chosen."});
        d.UserPressEscape();
    });
    ui.AnswerMessageBox(ui::IDOK, "Data will be overwritten.");
    ui.AnswerMessageBox(ui::IDOK, kMsgOldFirmware);
    ui.AnswerFileDialog("");
    dlg.DoModal();
    EXPECT_EQ(ui.MessageBoxes().size(), 2u);
    EXPECT_EQ(g_nDownloadResult, -1);
    Settle();
    EXPECT_TRUE(sim.Streams().empty());
    EXPECT_TRUE(sim.Records().empty());
}

TEST_F(TransferDialogTest, NewerFirmwareOrOtherDriversDeclinedSendNoProjectAndReportNoSuccess) {
    const SampleProject project = MakeSampleProject();
    struct Case {
        const char* name;
        std::string firmware;
        std::vector<uint8_t> drivers;
        std::string question;
        std::vector<std::string> log;  // never "Project downloaded successfully."
    };
    const std::vector<Case> cases = {
        {"advanced firmware", "V03.50", {102, 1, 101, 1, 0}, kMsgAdvancedFirmware, {}},
        {"other drivers", "V03.40", {101, 1, 102, 1, 0}, "Quorvex is configured for drivers-",
         {"Project not sent: the unit is configured for other drivers."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unitsim::Behaviour b = sim.GetBehaviour();
        b.firmwareVersion = c.firmware;
        b.driverReport = c.drivers;
        sim.SetBehaviour(b);
        sim.ClearLog();
        ui.ClearRecords();
        CTransferTasksDlg dlg;
        dlg.m_getBlockRows = [&] { return BlockRows(project.rows.begin(), project.rows.begin() + 1); };
        std::vector<std::string> log;
        ui.ExpectModal(IDD_TRANSFER_TASKS, [&](ui::Dialog& d) {
            d.Item<ui::ListView>(IDC_TASK_LIST).SetRowCheck(3, true);
            d.UserClickButton(IDC_DOWNLOAD);
            log = LogLines(d);
            EXPECT_EQ(d.GetDlgItemText(IDC_SUMMARY), "");
            d.UserClickButton(ui::IDCANCEL);
        });
        ui.AnswerMessageBox(ui::IDOK, "Data will be overwritten.");
        ui.AnswerMessageBox(ui::IDNO, c.question);
        dlg.DoModal();
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(ui.MessageBoxes().size(), 2u);  // and no restart question
        EXPECT_EQ(g_nDownloadResult, -1);
        Settle();
        for (const auto& s : sim.Streams()) EXPECT_NE(s.command, 0x18);
    }
}

TEST_F(TransferDialogTest, APortChosenIsStoredEvenWhenItCannotBeOpened) {
    ::setenv("QUORVEX_COM3", "/nonexistent/quorvex-port", 1);
    CTransferTasksDlg dlg;
    ui.ExpectModal(IDD_TRANSFER_TASKS, [](ui::Dialog& d) {
        d.Item<ui::ListControl>(IDC_COM_PORT).UserSelect(2);
        d.UserClickButton(ui::IDCANCEL);
    });
    dlg.DoModal();
    ::unsetenv("QUORVEX_COM3");
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].text, kMsgOpenPortError);
    EXPECT_EQ(g_PlcRegisterTables.g_strPcComPort, "COM3");
    EXPECT_EQ(deffiles::ReadDataComPort("QVX-S7"), 3);
}

TEST_F(TransferDialogTest, AFailedProjectIsSaidAndKeptInTheListWithNoSuccessLine) {
    ShortLimits();
    const SampleProject project = MakeSampleProject();
    const std::vector<std::pair<const char*, std::function<void(unitsim::Behaviour&)>>> cases = {
        {"refused block", [](auto& b) { b.refuseBlock = 1; }},
        {"wrong final byte", [](auto& b) { b.streamEndAnswer = 0x05; }},
        // A "Product ID mismatch." of Upload System Data earlier in the same run silences no
        // later failure: a unit that does not answer is still said.
        {"silent, after an earlier mismatch", [&](auto& b) {
             UploadSystemDataFromAnotherProduct(ui, sim, clock);
             Settle();
             b.silent = true;
         }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        unitsim::Behaviour b = sim.GetBehaviour();
        const unitsim::Behaviour normal = b;
        change(b);
        sim.SetBehaviour(b);
        ui.ClearRecords();
        CTransferTasksDlg dlg;
        dlg.m_getBlockRows = [&] { return BlockRows(project.rows.begin(), project.rows.begin() + 1); };
        std::vector<std::string> log;
        ui.ExpectModal(IDD_TRANSFER_TASKS, [&](ui::Dialog& d) {
            d.Item<ui::ListView>(IDC_TASK_LIST).SetRowCheck(3, true);
            d.UserClickButton(IDC_DOWNLOAD);
            log = LogLines(d);
            d.UserClickButton(ui::IDCANCEL);
        });
        ui.AnswerMessageBox(ui::IDOK, "Data will be overwritten.");
        dlg.DoModal();
        EXPECT_EQ(log, std::vector<std::string>{"Project download failed."});
        ASSERT_EQ(ui.MessageBoxes().size(), 2u);  // the failure's message, no restart question
        EXPECT_NE(ui.MessageBoxes()[1].text, kMsgRestartAfterDownload);
        EXPECT_EQ(g_nDownloadResult, -1);
        Settle();
        sim.SetBehaviour(normal);
    }
}

TEST_F(TransferDialogTest, AUnitUnpluggedGivesOneMessagePerFailedTask) {
    ShortLimits();
    const SampleProject project = MakeSampleProject();
    for (int task = 1; task < 4; ++task) {
        SCOPED_TRACE(task);
        std::string error;
        sim.Stop();
        ASSERT_TRUE(sim.Start(&error)) << error;
        ::setenv("QUORVEX_COM7", sim.SlavePath().c_str(), 1);
        ui.ClearRecords();
        CTransferTasksDlg dlg;
        dlg.m_getBlockRows = [&] { return BlockRows(project.rows.begin(), project.rows.begin() + 1); };
        // The line goes dead as soon as the port is open: every write and read fails.
        std::thread unplug([&] {
            while (!g_TransferPort.IsOpen()) std::this_thread::sleep_for(std::chrono::microseconds(100));
            sim.Stop();
        });
        ui.ExpectModal(IDD_TRANSFER_TASKS, [&](ui::Dialog& d) {
            d.Item<ui::ListView>(IDC_TASK_LIST).SetRowCheck(task, true);
            d.UserClickButton(IDC_DOWNLOAD);
            d.UserClickButton(ui::IDCANCEL);
        });
        ui.AnswerMessageBox(ui::IDOK, "Data will be overwritten.");
        dlg.DoModal();
        unplug.join();
        EXPECT_EQ(ui.MessageBoxes().size(), 2u);  // the question, then one failure
        EXPECT_EQ(g_nDownloadResult, -1);
    }
}

// QVX-S8, Select All, the unit gone during the PLC1 driver: the tasks after it are listed as
// not sent, as a stop lists them.
TEST_F(TransferDialogTest, AUnitGoneDuringADriverListsTheTasksAfterIt) {
    ShortLimits();
    UseProductOnCom7(sim, "QVX-S8", 88, "101", "102", "V03.20");
    CTransferTasksDlg dlg;
    EXPECT_EQ(DownloadAllUnpluggedAt(ui, sim, dlg, IDD_TRANSFER_TASKS, 2), kLogUnitGoneDuringPlc1Driver);
    EXPECT_EQ(g_nDownloadResult, -1);
}

// A second program compiles a project of the same product into the shared image files while
// this download talks to the unit: the unit still gets the project this download compiled.
TEST_F(TransferDialogTest, TheUnitGetsTheImagesThisDownloadCompiledWhateverTheSharedFilesHoldLater) {
    const SampleProject project = MakeSampleProject();
    class Overwritten : public CTransferTasksDlg {
    public:
        void MarkLine(int line, LineState state, int icon) override {
            CTransferTasksDlg::MarkLine(line, state, icon);
            if (line == kLineCompile && state == LineState::Succeeded) {
                // Compiled: what this download holds, then another project's images on disk.
                platform::ReadFileBytes(platform::ResolvePath(WritePrjPath()), compiled);
                platform::WriteFileBytes(platform::ResolvePath(WritePrjPath()), other);
                platform::WriteFileBytes(platform::ResolvePath(WorkingIdbPath(g_szProductName, 1)), otherIdb);
                platform::WriteFileBytes(platform::ResolvePath(WorkingIdbPath(g_szProductName, 2)), otherIdb);
            }
        }
        std::string compiled, other, otherIdb;
    } dlg;
    dlg.other = project.writePrj;  // all five blocks; this download compiles two
    dlg.otherIdb = EncodeIdbImage({}, 1);
    dlg.m_getBlockRows = [&] { return BlockRows(project.rows.begin(), project.rows.begin() + 2); };
    dlg.m_rebuildIdbImages = [&](std::array<std::string, 2>& images) {
        images = {project.idb1, project.idb2};
        return true;
    };
    ExpectProjectDownload();
    ui.AnswerMessageBox(ui::IDOK, "Data will be overwritten.");
    ui.AnswerMessageBox(ui::IDNO, "Download completed.");
    dlg.DoModal();
    Settle();
    ASSERT_FALSE(dlg.compiled.empty());
    ASSERT_NE(dlg.compiled, dlg.other);
    const std::string dummy = ComposeDownloadImage(dlg.compiled, project.idb1, project.idb2);
    const auto streams = sim.Streams();
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(streams[0].data, PaddedBytes("\x1E" + dummy.substr(kImageBlockCountOffset), 512));
    const auto records = sim.Records();
    ASSERT_EQ(records.size(), 1u);
    const std::vector<uint8_t> setup(dummy.begin() + kSetupRecordOffset, dummy.begin() + kSetupRecordOffset + 58);
    EXPECT_EQ(std::vector<uint8_t>(records[0].bytes.begin(), records[0].bytes.begin() + 58), setup);
    // The shared file stays where the unit's tools look for the compiled image.
    std::string onDisk;
    platform::ReadFileBytes(platform::ResolvePath(WritePrjPath()), onDisk);
    EXPECT_EQ(onDisk, dlg.other);
}

// Download right after Open, the project not modified: the unit gets the rows the panes show,
// as the blocks derive them, not the internal-database file as it lies on disk. The file's
// first COM1 row says station 48 where the blocks say 1; the open names it.
TEST_F(TransferDialogTest, RightAfterOpenTheUnitGetsTheRowsThePanesShowNotTheFileOnDisk) {
    const SampleProject project = MakeSampleProject();
    LoadExtendedSetupKeys();  // the feature tables the PLC pair offers
    g_EthNodeTable = CEthNodeTable();
    g_EipTagTable = CEipTagTable();
    g_DefCommRegs = CDefCommRegTables();
    g_DefCommRegs.g_arrAttachRegWords1.assign(prjfile::kMaxAttachRegRows, "1");
    g_ProjectSettings.g_strCtrlWordShown = g_ProjectSettings.g_strCtrlWordAddr;  // as an open shows it
    g_BlockListRows = BlockRows(project.rows.begin(), project.rows.begin() + 3);
    LoadIdbSwitches();
    g_bNewBlockListEdited = 1;
    const std::string path = platform::ResolvePath(deffiles::ProjectsFolder(g_szProductName)) + "Plant.prj";
    ASSERT_TRUE(SaveNewerProjectAs(path));
    std::string sound[2];
    for (int port : {1, 2}) ASSERT_TRUE(platform::ReadFileBytes(ProjectIdbPath(path, port), sound[port - 1]));
    ASSERT_GT(sound[0].size(), kIdbRowSize);
    ASSERT_EQ(sound[0][0], 1);
    std::string damaged = sound[0];
    damaged[0] = 48;
    ASSERT_TRUE(platform::WriteFileBytes(ProjectIdbPath(path, 1), damaged));

    g_BlockListRows.clear();
    g_IdbPaneRows[0].clear();
    g_IdbPaneRows[1].clear();
    UnreadableCells unreadable;
    ASSERT_EQ(OpenNewerProject(path, ProjectOpenHooks(), unreadable), ProjectOpenResult::Opened)
        << (ui.MessageBoxes().empty() ? "" : ui.MessageBoxes()[0].text);
    LoadProjectIdbImages(g_BlockListRows);
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_NE(ui.MessageBoxes()[0].text.find("Plant_IDB1.hex\" does not hold what the blocks derive:\nrow 1: node 48 "
                                             "where the blocks derive 1."),
              std::string::npos) << ui.MessageBoxes()[0].text;
    EXPECT_EQ(g_IdbPaneRows[0][0][kIdbColNode], "1");
    g_bProjectModified = 0;
    ui.ClearRecords();

    CTransferTasksDlg dlg;
    dlg.m_getBlockRows = [] { return g_BlockListRows; };
    int rebuilds = 0;
    dlg.m_rebuildIdbImages = [&](std::array<std::string, 2>&) { return ++rebuilds, false; };
    ExpectProjectDownload();
    ui.AnswerMessageBox(ui::IDOK, "Data will be overwritten.");
    ui.AnswerMessageBox(ui::IDNO, "Download completed.");
    dlg.DoModal();
    Settle();
    EXPECT_EQ(rebuilds, 0);
    std::string compiled;
    ASSERT_TRUE(platform::ReadFileBytes(platform::ResolvePath(WritePrjPath()), compiled));
    const std::string dummy = ComposeDownloadImage(compiled, sound[0], sound[1]);
    const auto streams = sim.Streams();
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(streams[0].data, PaddedBytes("\x1E" + dummy.substr(kImageBlockCountOffset), 512));
}

// The pauses before the first task show that task's lines with their texts, and a second run
// starts with an empty message list.
TEST_F(TransferDialogTest, TheFirstTaskIsLabelledDuringThePausesAndTheLastRunsMessagesGo) {
    const SampleProject project = MakeSampleProject();
    struct Watching : platform::TestClock {
        Watching() : platform::TestClock(kSpeedup, 1.0) {}
        void Sleep(uint32_t ms) override {
            if (ms == 2000 && onPause) onPause();
            platform::TestClock::Sleep(ms);
        }
        std::function<void()> onPause;
    } watching;
    g_TransferPort.SetClock(&watching);
    CTransferTasksDlg dlg;
    dlg.m_getBlockRows = [&] { return BlockRows(project.rows.begin(), project.rows.begin() + 2); };
    std::vector<std::vector<std::string>> seen;  // line texts and messages at each pause
    watching.onPause = [&] {
        std::vector<std::string> now;
        for (int id : {IDC_LINE1_TEXT, IDC_LINE2_TEXT, IDC_LINE3_TEXT, IDC_LINE4_TEXT, IDC_LINE5_TEXT})
            now.push_back(dlg.GetDlgItemText(id));
        for (int id : {IDC_LINE1_ICON, IDC_LINE5_ICON}) now.push_back(dlg.Item(id).IsWindowVisible() ? "shown" : "hidden");
        // A key or click of the person is heard in the middle of a wait while the run lasts.
        now.push_back(ui::InputDuringWaits() ? "input heard" : "input held back");
        for (const std::string& line : LogLines(dlg)) now.push_back(line);
        seen.push_back(now);
    };
    ui.ExpectModal(IDD_TRANSFER_TASKS, [](ui::Dialog& d) {
        d.Item<ui::ListView>(IDC_TASK_LIST).SetRowCheck(3, true);
        d.UserClickButton(IDC_DOWNLOAD);  // a first run
        d.UserClickButton(IDC_DOWNLOAD);  // and another
        d.UserClickButton(ui::IDCANCEL);
    });
    for (int run = 0; run < 2; ++run) {
        ui.AnswerMessageBox(ui::IDOK, "Data will be overwritten.");
        ui.AnswerMessageBox(ui::IDNO, "Download completed.");
    }
    dlg.DoModal();
    g_TransferPort.SetClock(&clock);
    ASSERT_EQ(seen.size(), 6u);  // three pauses before the project, in each run
    const std::vector<std::string> labelled = {"Connecting to Quorvex.", "Checking existing drivers.",
                                               "Downloading Project setup.", "Downloading Project.",
                                               "Compiling Project.", "shown", "shown", "input heard"};
    for (const auto& now : seen) EXPECT_EQ(now, labelled);
    EXPECT_EQ(LogLines(dlg), std::vector<std::string>{"Project downloaded successfully."});
    EXPECT_FALSE(ui::InputDuringWaits());
}

// Escape while the first handshake of a task tries a unit that does not answer, in both
// dialogs: heard before the next try, not after all five; the task ends as stopped (never
// as failed), with no communication error; a stopped upload says so in its box.
template <class Dlg>
class EscapedAtHandshake : public Dlg {
public:
    void MarkLine(int line, LineState state, int icon) override {
        Dlg::MarkLine(line, state, icon);
        if (line == kLineConnect && state == LineState::None && !std::exchange(escaped, true)) this->UserPressEscape();
    }
    bool escaped = false;
};

TEST_F(TransferDialogTest, AStopAskedDuringTheHandshakeEndsItAtTheNextTry) {
    ShortLimits();
    const SampleProject project = MakeSampleProject();
    std::remove((tree.Path() + "QVX-S7/Firmware/FW0330.abs").c_str());  // no firmware choice
    const std::string names[] = {"Firmware", "PLC1 Driver", "PLC2 Driver", "Project", "upload"};
    for (const bool older : {false, true}) {
        for (int task = 0; task <= 4; ++task) {  // 4: Upload Project
            SCOPED_TRACE(std::string(older ? "older " : "newer ") + names[task]);
            if (older) {  // an older unit behind an older project
                SelectProject("QVX-00", 81, "102", 1, "101", 1);
                platform::WritePrivateProfileString("Com", "Port", "7", deffiles::DataInf("QVX-00"));
                g_DownloadPort.SetClock(&clock);
            }
            unitsim::Behaviour b = sim.GetBehaviour();
            b.older = older, b.silent = true;
            sim.SetBehaviour(b);
            ui.ClearRecords();
            const size_t heardBefore = sim.Received().size();
            std::unique_ptr<CTransferTasksDlg> dlg;  // one at a time: each takes its port's reports
            if (older) {
                auto* d = new EscapedAtHandshake<CDownloadDlg>;
                d->m_compileProject = [](std::string& image) { return WriteOlderProjectImage({}, &image) ? 0 : -1; };
                d->m_bUpload = task == 4, d->m_nOpenedFrom = task == 4 ? 2 : 0;
                dlg.reset(d);
            } else {
                auto* d = new EscapedAtHandshake<CTransferTasksDlg>;
                d->m_getBlockRows = [&] { return BlockRows(project.rows.begin(), project.rows.begin() + 1); };
                d->m_bUploadMode = task == 4, d->m_nOpenMode = task == 4 ? 2 : 1;
                dlg.reset(d);
            }
            ui.ExpectModal(older ? IDD_DOWNLOAD : IDD_TRANSFER_TASKS, [task](ui::Dialog& d) {
                if (task < 4) d.Item<ui::ListView>(IDC_TASK_LIST).SetRowCheck(task, true);
                d.UserClickButton(task < 4 ? IDC_DOWNLOAD : IDC_UPLOAD_PROJECT);
            });
            if (task < 4) ui.AnswerMessageBox(ui::IDOK, "Data will be overwritten.");
            EXPECT_EQ(dlg->DoModal(), ui::IDCANCEL);
            // No "Communication Error": the data question, then the box that says it stopped.
            EXPECT_EQ(ui.MessageBoxes().size(), task < 4 ? 2u : 1u);
            const std::string last = ui.MessageBoxes().empty() ? "" : ui.MessageBoxes().back().text;
            EXPECT_EQ(last.rfind(task < 4 ? "Download stopped." : "Upload stopped.", 0), 0u);
            const std::vector<std::string> log =
                task < 4 ? std::vector<std::string>{"Stop asked: the download stops before its next task.",
                                                    names[task] + " not sent: the download was stopped."}
                         : std::vector<std::string>{"Stop asked: the project uploaded will not be taken over.",
                                                    "Upload stopped: the project was not taken over."};
            EXPECT_EQ(LogLines(*dlg), log);
            Settle();
            const std::vector<uint8_t> heard = sim.Received();
            int tries = 0;
            for (size_t i = heardBefore; i + 1 < heard.size(); ++i) tries += heard[i] == 0x10 && heard[i + 1] == 0xAA;
            EXPECT_EQ(tries, 1);
        }
    }
    g_DownloadPort.Close();
    g_DownloadPort.SetClock(nullptr);
}

// Escape during an upload: the exchange ends, nothing of it is taken over, the dialog says
// so and closes.
TEST_F(TransferDialogTest, AnUploadStoppedWithEscapeTakesNothingOver) {
    StoreSampleProjectInUnit(sim);
    OpenAnotherProject();
    const std::string before = ModelFingerprint();
    class Escaped : public CTransferTasksDlg {
    public:
        void MarkLine(int line, LineState state, int icon) override {
            CTransferTasksDlg::MarkLine(line, state, icon);
            if (line == kLineSetup && state == LineState::Succeeded) UserPressEscape();
        }
    } dlg;
    dlg.m_bUploadMode = 1;
    dlg.m_nOpenMode = 2;
    int taken = 0;
    dlg.m_onUploaded = [&](const UploadedProject&) { ++taken; };
    ui.ExpectModal(IDD_TRANSFER_TASKS, [](ui::Dialog& d) { d.UserClickButton(IDC_UPLOAD_PROJECT); });
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(taken, 0);
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);  // no restart question
    EXPECT_EQ(ui.MessageBoxes()[0].text,
              "Upload stopped. The project from the unit was not taken over; the open project is as it was.");
    EXPECT_EQ(LogLines(dlg), (std::vector<std::string>{"Stop asked: the project uploaded will not be taken over.",
                                                       "Upload stopped: the project was not taken over."}));
    EXPECT_EQ(ModelFingerprint(), before);
}

static std::string Without(std::string text, const std::string& part) {
    if (const size_t at = text.find(part); at != std::string::npos) text.erase(at, part.size());
    return text;
}

// A product list that cannot be used gives no block size and the setup record no product:
// the download names the file and sends nothing.
TEST_F(TransferDialogTest, AProductListThatCannotBeUsedSendsNoProject) {
    const SampleProject project = MakeSampleProject();
    const std::string inf = tree.Path() + "Products/products.inf";
    const std::string keep = tree.Read("Products/products.inf");
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { ::mkdir(inf.c_str(), 0755); }, "cannot be read: Is a directory"},
        {[&] { tree.Write("Products/products.inf", ""); }, "is empty"},
        {[] {}, "is not there: the products' entries cannot be read"},
        // Entries the download would send on their defaults.
        {[&] { tree.Write("Products/products.inf", Without(keep, "Product2DSize=512\r\n")); },
         "is damaged: [ProductList] has no \"Product2DSize\" (product \"QVX-S7\")"},
        {[&] { tree.Write("Products/products.inf", Without(keep, "ProductFirmwareVersion2=V03.40\r\n")); },
         "is damaged: [ProductList] has no \"ProductFirmwareVersion2\" (product \"QVX-S7\")"},
        {[&] { tree.Write("Products/products.inf", Without(keep, "ProductBlockSize2=32\r\n")); },
         "is damaged: [ProductList] has no \"ProductBlockSize2\" (product \"QVX-S7\")"},
    };
    for (const auto& [make, reason] : cases) {
        SCOPED_TRACE(reason);
        std::remove(inf.c_str());
        make();
        ui.ClearRecords();
        sim.ClearLog();
        CTransferTasksDlg dlg;
        dlg.m_getBlockRows = [&] { return BlockRows(project.rows.begin(), project.rows.begin() + 1); };
        ui.ExpectModal(IDD_TRANSFER_TASKS, [](ui::Dialog& d) {
            d.Item<ui::ListView>(IDC_TASK_LIST).SetRowCheck(3, true);
            d.UserClickButton(IDC_DOWNLOAD);
            d.UserClickButton(ui::IDCANCEL);
        });
        ui.AnswerMessageBox(ui::IDOK, "Data will be overwritten.");
        dlg.DoModal();
        ASSERT_EQ(ui.MessageBoxes().size(), 2u);
        EXPECT_EQ(ui.MessageBoxes()[1].text, "The file \"" + inf + "\" " + reason + ". Nothing was sent to the unit.");
        EXPECT_EQ(g_nDownloadResult, -1);
        Settle();
        EXPECT_TRUE(sim.Streams().empty());
        EXPECT_TRUE(sim.Records().empty());
        std::remove(inf.c_str());
        tree.Write("Products/products.inf", keep);
    }
}
