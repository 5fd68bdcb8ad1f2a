// What one command of a screen changes, and nothing else: each row makes a project through
// the main window, takes a per-entity snapshot of it (every setting, each table row under
// its own key, the unit image's records per entity), runs one command and checks that only
// the entities the command is for changed.
//
// A row: a name, a setup (the project the command finds), the command, and the patterns of
// the snapshot keys the command may change (regular expressions matched at the start of
// the key; see TakeProjectSnapshot for the keys), with values that must hold afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessUi.h"
#include "LinkTestSupport.h"
#include "ProjectFingerprint.h"
#include "ScreenSteps.h"
#include "TestSupport.h"
#include "app/DownloadDlg.h"
#include "app/InputViews.h"
#include "app/MainFrame.h"
#include "app/TransferTasksDlg.h"
#include "compiler/IdbDerivation.h"
#include "editor/NewBlockExView.h"
#include "model/ExtendedTables.h"
#include "model/IpAddress.h"
#include "model/RunTimeState.h"
#include "platform/Paths.h"
#include "platform/SerialDevice.h"
#include "platform/Profile.h"
#include "platform/Text.h"
#include "compiler/IdbImage.h"
#include "projectfiles/ProjectIdbOpen.h"
#include "plc/DefinitionFiles.h"
#include "res/EditorResource.h"
#include "res/FrameResource.h"
#include "res/PortSettingsResource.h"
#include "model/ProjectFileFormat.h"
#include "res/SettingsResource.h"
#include "res/TablesResource.h"
#include "res/TransferResource.h"
#include "tables/DBViewClass1.h"
#include "tables/DBViewClass2.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>

namespace {

using testsupport::CanGroups;
using testsupport::EnetNodes;
using testsupport::S7StationBlocks;
using testsupport::S7Stations;
using testsupport::TagProject;

class EntitySnapshot;
using Step = std::function<void(EntitySnapshot&)>;

struct Row {
    const char* name;
    Step setup;
    Step command;
    std::vector<std::string> allowed;            // what the command is for
    std::map<std::string, std::string> expect;  // values the snapshot must show afterwards
    // false: the command ends with another project, or types over the cell an editor left
    // open holds (the value the open editor stored then goes, as it should)
    bool keepsAnOpenEditorsValue = true;
};

// What every save changes besides what it saves.
const std::vector<std::string> kSaveStamps = {"text/modified", "file/modified"};

// The main window with a simulated unit on its port: what both tables run their commands in.
class UnitScreens : public testsupport::ScreenSteps {
public:
    using ScreenSteps::Run;
    unitsim::UnitSimulator unit;
    platform::TestClock clock{kSpeedup, 1.0};  // the pauses short, the read limits real

    void StartUp() {
        std::string error;
        ASSERT_TRUE(unit.Start(&error)) << error;
        platform::WritePrivateProfileString("Com", "Port", "7", deffiles::DataInf("QVX-S7"));
        unitsim::Behaviour b = unit.GetBehaviour();
        b.productCode = 82;  // a QVX-S7 holding Modbus RTU Master and DF1 Full Duplex
        b.driverReport = {101, 1, 102, 1, 0};
        b.firmwareVersion = "V03.40";
        unit.SetBehaviour(b);
        ::setenv("QUORVEX_COM7", unit.SlavePath().c_str(), 1);
        g_TransferPort.SetClock(&clock);
        g_DownloadPort.SetClock(&clock);
        frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(frame->LoadFrame());
        frame->SetClientArea(1200, 800);
        frame->GoToProductLevel();
    }
    void ShutDown() {
        frame.reset();
        g_TransferPort.SetClock(nullptr);
        g_DownloadPort.SetClock(nullptr);
        unit.Stop();
        ::unsetenv("QUORVEX_COM7");
        g_PlcRegisterTables.ResetProject();
        g_szProductName.clear();
    }

    // Download of the project alone (Ctrl+D's dialog), the unit not restarted.
    void Download() {
        ScriptProjectDownload();
        ui.AnswerMessageBox(ui::IDNO, "Download completed.");
        ASSERT_TRUE(Run(ID_DOWNLOAD));
        unit.WaitQuiet(50, 3000);
        ASSERT_FALSE(unit.Streams().empty()) << "the unit took no project";
    }
    // Upload Project at the product level of the product.
    void Upload(const std::string& product) {
        if (!dynamic_cast<CInputView2*>(frame->GetSplitter().GetPane(0, 0))) {
            ASSERT_TRUE(frame->UserCommand(ID_BACK));
        }
        Pick(0, product);
        ui.ExpectModal(IDD_TRANSFER_TASKS, [](ui::Dialog& d) { d.UserClickButton(IDC_UPLOAD_PROJECT); });
        ui.AnswerMessageBox(ui::IDNO, "Uploading project completed.");
        ASSERT_TRUE(Run(ID_UPLOAD_PROJECT));
        ASSERT_NE(g_pNewBlockExView, nullptr);
    }


    testsupport::ProjectSnapshot Snapshot() const { return testsupport::TakeProjectSnapshot(frame->GetWindowText()); }
};

class EntitySnapshot : public UnitScreens, public ::testing::TestWithParam<Row> {
public:
    using UnitScreens::Run;
    void SetUp() override { StartUp(); }
    void TearDown() override { ShutDown(); }

    // An internal-database editor left open as a person leaves one: a value typed into the
    // second row of a pane (a parameter group's PGN Length, else a Fail Value of COM1, else
    // of COM2), neither Enter pressed nor the pane left. The row's snapshot key, the field
    // of its value and the value; no key when no pane has a row to edit.
    struct OpenEditor {
        std::string key, value;
        size_t field = 0;
    };
    OpenEditor LeaveEditorOpen() {
        IdbPane* pane = nullptr;
        int row = -1, col = IdbPane::kColFailValue;
        OpenEditor open{"", "4321", 5};
        if (g_pDBView2 && g_pDBView2->IsCanLayout()) {
            for (int r = std::min(1, int(g_IdbPaneRows[1].size()) - 1); r >= 0 && row < 0; --r)
                if (g_pDBView2->m_abVariableLengthRow[r] == 1) row = r;
            pane = g_pDBView2;
            col = IdbPane::kColScaling;
            open = {"", "16", 2};
        } else {
            const int port = g_IdbPaneRows[0].empty() ? 2 : 1;
            pane = port == 1 ? static_cast<IdbPane*>(g_pDBView1) : static_cast<IdbPane*>(g_pDBView2);
            row = std::min(1, int(g_IdbPaneRows[port - 1].size()) - 1);
        }
        if (!pane || row < 0) return {};
        const std::vector<IdbPaneRow>& rows = g_IdbPaneRows[pane->Port() - 1];
        const IdbPaneRow& cells = rows[size_t(row)];
        open.key = "idb" + std::to_string(pane->Port()) + "/" + cells[1] + "/" + cells[2];
        // The second row of one node and start is "#2" in the snapshot.
        int same = 1;
        for (int r = 0; r < row; ++r) same += rows[size_t(r)][1] == cells[1] && rows[size_t(r)][2] == cells[2];
        if (same > 1) open.key += "#" + std::to_string(same);
        EXPECT_TRUE(pane->List().UserClickCell(row, col));
        ui::Control* edit = pane->EditCellEditor().Control();
        EXPECT_NE(edit, nullptr);
        if (edit) edit->UserType(open.value);
        return open;
    }
};

// Field `index` of a snapshot value "a|b|c|".
std::string Field(const std::string& value, size_t index) {
    std::vector<std::string> fields(1);
    for (char c : value) {
        if (c == '|') fields.emplace_back();
        else fields.back() += c;
    }
    return index < fields.size() ? fields[index] : std::string();
}

// Whether two internal-database rows of the snapshot ("idb1/<node>/<start>", their words in
// field 1) lie on one port and node (as numbers) and share a register.
bool CoversTheSameRegisters(const std::string& key1, const std::string& value1, const std::string& key2,
                            const std::string& value2) {
    auto parse = [](const std::string& key, const std::string& value, int& port, int& node, IdbRowSpan& span) {
        if (key.rfind("idb", 0) != 0 || key.size() < 6) return false;
        port = key[3] - '0';
        const size_t slash = key.find('/', 5);
        if (slash == std::string::npos) return false;
        node = std::atoi(key.substr(5, slash - 5).c_str());
        std::string start = key.substr(slash + 1);
        start = start.substr(0, start.find('#'));
        span = IdbRowSpanOf(start, std::atoi(Field(value, 1).c_str()), port);
        return span.reg >= 0;
    };
    int port1 = 0, node1 = 0, port2 = 0, node2 = 0;
    IdbRowSpan a, b;
    return parse(key1, value1, port1, node1, a) && parse(key2, value2, port2, node2, b) && port1 == port2 &&
           node1 == node2 && a.reg == b.reg && a.begin < b.end && b.begin < a.end;
}

std::string EscapeForPattern(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (std::string(".^$|()[]{}*+?\\").find(c) != std::string::npos) out += '\\';
        out += c;
    }
    return out;
}

// --- the projects the rows start from

// The same nodes given their addresses (10.0.0.n; node 3 also the port 503) in the model, not
// through the node table whose OK a row checks; saved (Reopened: as its file gives them).
Step EnetNodesSetDirectly(std::vector<int> nodes) {
    return [nodes](EntitySnapshot& f) {
        f.NewProject("QVX-ENET", "Modbus RTU Master", "Modbus TCP Client");
        for (int node : nodes) f.Add("2", 1, platform::Format("H%04d", 10 * node + 1), node, "H0001");
        f.Save("nodes.prj");
        CEthNodeTable& t = g_EthNodeTable;
        ASSERT_EQ(t.g_arrNodeAddress.size(), nodes.size());
        t.g_arrNodeIp.resize(nodes.size());
        t.g_arrNodePort.assign(nodes.size(), "502");
        for (size_t i = 0; i < nodes.size(); ++i) {
            t.g_arrNodeIp[i] = "10.0.0." + std::to_string(nodes[i]);
            if (nodes[i] == 3) t.g_arrNodePort[i] = "503";
        }
        g_bProjectModified = 1;
        f.Save();
    };
}

// QVX-S7 stations 1, 3 and 5 as S7Stations makes them, the default registers' words (station
// 3 7 words, station 5 3 words) set in the model, not through the dialog whose OK a row
// checks; saved.
void S7StationsSetDirectly(EntitySnapshot& f) {
    S7StationBlocks(f);
    StringArray& words = g_DefCommRegs.g_arrAttachRegWords1;
    ASSERT_GE(words.size(), 3u);
    words[1] = "7";
    words[2] = "3";
    g_bProjectModified = 1;
    f.Save();
}

// QVX-S7, Modbus RTU Master / DF1 Full Duplex, saved: COM1 station 1 one row from H0001 (two
// blocks), station 3 the rows H0201 and H0265; COM2 node 2 one row from N007:000, node 4 the
// rows N009:020 and N009:090. Station 3 given 7 words in the default registers; every row of
// both panes set by hand (HandSetValues); saved again.
void HandSetS7(EntitySnapshot& f) {
    f.NewProject("QVX-S7", "Modbus RTU Master", "DF1 Full Duplex");
    f.Add("2", 1, "H0001", 2, "N007:000");
    f.Add("4", 1, "H0011", 2, "N007:010");
    f.Add("2", 3, "H0201", 4, "N009:020");
    f.Add("1", 3, "H0265", 4, "N009:090");
    f.Save("handset.prj");
    f.DefaultRegisters({{1, 1, 7}});
    f.HandSetEveryRow();
    f.Save();
}

// QVX-S7 as the issue's engineer made it: COM1 station 1 and station 2 at H0005, 2 words each;
// Save As; in the COM1 pane station 1 Fail Value 100, Skip "Yes", Data Type "Float", station
// 2 Fail Value 222; saved.
void S7SameStarts(EntitySnapshot& f) {
    f.NewProject("QVX-S7", "Modbus RTU Master", "DF1 Full Duplex");
    f.Add("2", 1, "H0005", 2, "N007:000");
    f.Add("2", 2, "H0005", 2, "N007:010");
    f.SaveAs("starts.prj");
    ui::ListView& list = g_pDBView1->List();
    for (const auto& [row, value] : {std::pair{0, "100"}, {1, "222"}}) {
        ASSERT_TRUE(list.UserClickCell(row, IdbPane::kColFailValue));
        g_pDBView1->EditCellEditor().Control()->UserType(value);
        g_pDBView1->EditCellEditor().Control()->UserKey(ui::VK_RETURN);
    }
    f.PaneChoice(0, IdbPane::kColSkipOnFail, 0);
    f.PaneChoice(0, IdbPane::kColDataType, 2);
    f.Save();
}

// The project closed, the `nth` (from 0) "H0005" of its file made `to` as a text editor
// makes it, and opened again.
void ReopenWithH0005Made(EntitySnapshot& f, int nth, const char* to) {
    const std::string path = g_ProjectSettings.g_strProjPath;
    f.Close();
    std::string bytes;
    ASSERT_TRUE(platform::ReadFileBytes(path, bytes));
    size_t at = bytes.find("H0005");
    for (int i = 0; i < nth && at != std::string::npos; ++i) at = bytes.find("H0005", at + 1);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 5, to);
    ASSERT_TRUE(platform::WriteFileBytes(path, bytes));
    f.Reopen(path);
}

// QVX-300, Modbus RTU Master / J1939 Node: a block to node 5 P0:00/FECA and a pasted copy of
// it, saved; their PGN Lengths typed as 11 and 23; saved again.
void CanTwins(EntitySnapshot& f) {
    f.NewProject("QVX-300", "Modbus RTU Master", "J1939 Node");
    f.Add("2", 1, "H0001", 5, "P0:00/FECA");
    f.CopyToEnd(0);
    f.Save("twins.prj");
    f.PgnLengths({"11", "23"});
    f.Save();
}

// QVX-300: node 1 a group of a length the product's PGNLength.inf gives (P0:00/FEE5, 8),
// node 2 one whose length is the person's (P0:00/FECA, typed 12); saved.
void CanFixedAndTyped(EntitySnapshot& f) {
    f.NewProject("QVX-300", "Modbus RTU Master", "J1939 Node");
    f.Add("2", 1, "H0001", 1, "P0:00/FEE5");
    f.Add("2", 1, "H0011", 2, "P0:00/FECA");
    f.Save("fixed.prj");
    f.HandSetEveryRow();
    f.Save();
}
// The product's PGNLength.inf made a folder, or junk; then a comment edited and saved: the
// lengths stay and the message names the file.
Step SaveWithPgnLengthFile(bool folder) {
    return [folder](EntitySnapshot& f) {
        const std::string file = f.tree.Path() + "QVX-300/Plc/PGNLength.inf";
        ASSERT_EQ(std::remove(file.c_str()), 0);
        if (folder) ASSERT_EQ(::mkdir(file.c_str(), 0755), 0);
        else ASSERT_TRUE(platform::WriteFileBytes(file, std::string("\x01\x02junk=\xff,\n")));
        f.Retype(0, kColComment, "note");
        f.Save();
        EXPECT_TRUE(f.Said("PGNLength.inf\": " + std::string(folder ? "Is a directory" : "it holds no [PGN Info]")));
    };
}

// QVX-S7: station 3 H0001 (2 words), station 5 H0021 (2 words), every pane row set by hand,
// saved and downloaded to the unit.
void UnitStations(EntitySnapshot& f) {
    f.NewProject("QVX-S7", "Modbus RTU Master", "DF1 Full Duplex");
    f.Add("2", 3, "H0001", 1, "N007:000");
    f.Add("2", 5, "H0021", 1, "N007:020");
    f.Save("unit.prj");
    f.HandSetEveryRow();
    f.Save();
    f.Download();
}
// The project's saved _IDB1.hex.
std::string SavedIdb1(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(platform::ReadFileBytes(ProjectIdbPath(path, 1), bytes)) << path;
    return bytes;
}
// Block 1's Source Address typed as H0101; Save As; Save: the file holds the row moved.
void MoveStation3AndSave(EntitySnapshot& f, const std::string& saveAs) {
    f.Retype(0, kColSourceAddr, "H0101");
    f.SaveAs(saveAs);
    f.Save();
    const std::string saved = SavedIdb1(g_ProjectSettings.g_strProjPath);
    EXPECT_NE(saved.find("H0101"), std::string::npos);
    EXPECT_EQ(saved.find("H0001"), std::string::npos);
}

// QVX-300: two blocks to node 3's P0:00/FEEC, PGN Lengths 11 and 99 typed; saved.
void CanTwinsOfNode3(testsupport::ScreenSteps& f) {
    f.NewProject("QVX-300", "Modbus RTU Master", "J1939 Node");
    f.Add("2", 1, "H0001", 3, "P0:00/FEEC");
    f.Add("2", 1, "H0011", 3, "P0:00/FEEC");
    f.Save("twins3.prj");
    f.PgnLengths({"11", "99"});
    f.Save();
}
// That project closed, a byte its first group's row does not show (the source ID) changed in
// its _IDB2.hex, opened: the open names the row and shows the rows the blocks derive, each
// with the length the file holds for it.
void CanTwinsOfNode3DamagedRow(EntitySnapshot& f) {
    CanTwinsOfNode3(f);
    const std::string path = g_ProjectSettings.g_strProjPath;
    f.Close();
    std::string bytes;
    ASSERT_TRUE(platform::ReadFileBytes(ProjectIdbPath(path, 2), bytes));
    ASSERT_EQ(bytes.size(), 2 * kIdbRowSize + 1);
    bytes[16] = 7;
    ASSERT_TRUE(platform::WriteFileBytes(ProjectIdbPath(path, 2), bytes));
    f.Reopen(path);
    EXPECT_TRUE(f.Said("row 1: source ID 7 where the blocks derive 0."));
}
// That project downloaded to a QVX-300 unit holding its drivers.
void CanTwinsOfNode3Downloaded(EntitySnapshot& f) {
    platform::WritePrivateProfileString("Com", "Port", "7", deffiles::DataInf("QVX-300"));
    unitsim::Behaviour b = f.unit.GetBehaviour();
    b.productCode = 83;
    b.driverReport = {101, 1, 172, 1, 0};
    b.firmwareVersion = deffiles::ReadProductValue("ProductFirmwareVersion", deffiles::FindProductEntryByDeviceId(83));
    f.unit.SetBehaviour(b);
    CanTwinsOfNode3(f);
    f.Download();
}
// The saved project closed, rows a and b of its _IDB file (port) swapped on disk, opened.
Step ReopenedWithRowsSwapped(int port, size_t a, size_t b) {
    return [=](EntitySnapshot& f) {
        const std::string path = g_ProjectSettings.g_strProjPath;
        f.Close();
        std::string bytes;
        ASSERT_TRUE(platform::ReadFileBytes(ProjectIdbPath(path, port), bytes));
        ASSERT_GT(bytes.size(), (std::max(a, b) + 1) * kIdbRowSize);
        const std::string rowA = bytes.substr(a * kIdbRowSize, kIdbRowSize);
        bytes.replace(a * kIdbRowSize, kIdbRowSize, bytes.substr(b * kIdbRowSize, kIdbRowSize));
        bytes.replace(b * kIdbRowSize, kIdbRowSize, rowA);
        ASSERT_TRUE(platform::WriteFileBytes(ProjectIdbPath(path, port), bytes));
        f.Reopen(path);
        EXPECT_TRUE(f.Said(platform::Format("row %zu lies at row %zu of the file", a + 1, b + 1)));
    };
}

// The groups of CanGroups saved and closed; their lengths 12, 20 and 30 written into the
// project's _IDB2.hex (not typed into the pane, whose typing a row checks); opened again.
void CanGroupsFromTheirFile(EntitySnapshot& f) {
    f.NewProject("QVX-300", "Modbus RTU Master", "J1939 Node");
    f.Add("2", 1, "H0001", 1, "P0:00/FECA");
    f.Add("2", 1, "H0011", 2, "P0:00/FECA");
    f.Add("2", 1, "H0021", 3, "P0:00/FEEC");
    f.SaveAs("groups.prj");
    const std::string path = g_ProjectSettings.g_strProjPath;
    f.Close();
    std::string bytes;
    ASSERT_TRUE(platform::ReadFileBytes(ProjectIdbPath(path, 2), bytes));
    ASSERT_EQ(bytes.size(), 3 * kIdbRowSize + 1);
    const int lengths[] = {12, 20, 30};
    for (size_t r = 0; r < 3; ++r) bytes[r * kIdbRowSize + 13] = char(lengths[r]);
    ASSERT_TRUE(platform::WriteFileBytes(ProjectIdbPath(path, 2), bytes));
    f.Reopen(path);
}

// QVX-S7, Modbus RTU Master / DF1 Full Duplex: blocks for stations 2 and 4 and the control
// word H0009 on COM1, station 4, 3 words; saved and downloaded.
void ControlWordProject(EntitySnapshot& f) {
    f.NewProject("QVX-S7", "Modbus RTU Master", "DF1 Full Duplex");
    f.Add("2", 2, "H0001", 1, "N007:000");
    f.Add("2", 4, "H0011", 1, "N009:010");
    f.ControlWord("9", 4, 3);
    f.Save("x.prj");
    f.Download();
}
// The same edits, on whichever copy of it is open: block 1's Repeat Cycle, Save As, a new
// block for station 2, Save.
void EditControlWordProject(EntitySnapshot& f, const std::string& saveAs) {
    f.View().SetCellText(0, kColRepeatCycle, "9");
    g_bProjectModified = g_bNewBlockListEdited = 1;
    f.SaveAs(saveAs);
    f.Add("2", 2, "H0051", 1, "N007:050");
    f.Save();
}

// Each way out of the tag table: the Exit button, Escape, the close box.
void TagTableExit(ui::Dialog& d) { d.UserClickButton(ui::IDCANCEL); }
void TagTableEscape(ui::Dialog& d) { d.UserPressEscape(); }
void TagTableCloseBox(ui::Dialog& d) { d.UserClose(); }
void TagTableSaveConfirm(ui::Dialog& d) {
    d.UserClickButton(ui::IDOK);
    d.UserClickButton(IDC_TAG_CONFIRM);
}
// The tag table's row deleted (the question answered OK), saved, confirmed and left.
Step DeleteTag(int row, const std::string& question) {
    return [row, question](EntitySnapshot& f) {
        f.TagTable([&](ui::Dialog& d) {
            f.ui.AnswerMessageBox(ui::IDOK, question);
            d.Item<ui::ListView>(IDC_TAG_LIST).UserClickCell(row, 0);
            d.UserClickButton(IDC_TAG_DELETE);
            TagTableSaveConfirm(d);
            TagTableExit(d);
        });
    };
}
// The open project closed; another project of other tags made (a block to its first tag),
// saved and closed.
void OtherTagProject(EntitySnapshot& f, const std::vector<std::pair<std::string, int>>& tags, const std::string& first) {
    f.Close();
    f.NewTagProject(tags);
    f.Add("1", 1, "H0001", 2, first);
    f.Save("other.prj");
    f.Close();
}
// That, then the project of the setup opened again.
Step OpenAfterOtherTags(std::vector<std::pair<std::string, int>> tags, std::string first) {
    return [tags, first](EntitySnapshot& f) {
        const std::string path = g_ProjectSettings.g_strProjPath;
        OtherTagProject(f, tags, first);
        f.Reopen(path);
    };
}
// The tag project downloaded to a QVX-ENET unit holding its drivers, closed and opened again.
void DownloadedTagProject(EntitySnapshot& f) {
    platform::WritePrivateProfileString("Com", "Port", "7", deffiles::DataInf("QVX-ENET"));
    unitsim::Behaviour b = f.unit.GetBehaviour();
    b.productCode = 94;
    b.driverReport = {101, 1, 141, 1, 0};
    b.firmwareVersion = "V04.10";
    f.unit.SetBehaviour(b);
    TagProject(f);
    f.Download();
    const std::string path = g_ProjectSettings.g_strProjPath;
    f.Close();
    f.Reopen(path);
}
// The saved project closed and opened again from its file; and a setup followed by that.
void ReopenFromFile(EntitySnapshot& f) {
    const std::string path = g_ProjectSettings.g_strProjPath;
    f.Close();
    f.Reopen(path);
}
Step Reopened(Step setup) {
    return [setup](EntitySnapshot& f) {
        setup(f);
        ReopenFromFile(f);
    };
}

// What a block command may change: the blocks, what a save stamps, and the entities the
// row names (the internal-database rows of the ports and nodes the blocks touched, in the
// panes and in the images: "(unit/|stored/)?idb2/1/").
std::vector<std::string> BlockCommand(std::vector<std::string> more) {
    more.push_back("block/");
    more.insert(more.end(), kSaveStamps.begin(), kSaveStamps.end());
    return more;
}

const Row kRows[] = {
    // Ethernet nodes keep their IP address and port through the block commands.
    {"RemoveBlockOfNode1KeepsNodes2And3Addresses", EnetNodes({1, 2, 3}),
     [](EntitySnapshot& f) { f.Remove(0), f.Save(); },
     BlockCommand({"node/1$", "unit/feature1/1$", "registers1/1$", "registers2/1$", "(unit/|stored/)?idb1/", "(unit/|stored/)?idb2/1/"}),
     {{"node/2", "10.0.0.2|5002"}, {"unit/feature1/2", "02 13 8a 0a 00 00 02"}}},
    {"InsertOfALowerNodeGivesItTheDefaults", EnetNodes({2, 3}),
     [](EntitySnapshot& f) { f.Insert(0, "2", 1, "H0005", 1, "H0100"), f.Save(); },
     BlockCommand({"node/1$", "unit/feature1/1$", "registers1/1$", "registers2/1$", "(unit/|stored/)?idb1/", "(unit/|stored/)?idb2/1/"}),
     {{"node/1", "0.0.0.0|502"}, {"unit/feature1/1", "01 01 f6 00 00 00 00"}}},
    {"RemoveBlockOfNode1AfterAReopen", Reopened(EnetNodes({1, 2, 3})),
     [](EntitySnapshot& f) { f.Remove(0), f.Save(); },
     BlockCommand({"node/1$", "unit/feature1/1$", "registers1/1$", "registers2/1$", "(unit/|stored/)?idb1/", "(unit/|stored/)?idb2/1/"}),
     {}},
    {"CopyAndPasteOfABlockKeepsEveryNode", EnetNodes({1, 2, 3}),
     [](EntitySnapshot& f) { f.CopyToEnd(1), f.Save(); },
     BlockCommand({"(unit/|stored/)?idb1/", "(unit/|stored/)?idb2/2/"}), {}},
    {"PasteOverABlockKeepsTheOtherNodes", EnetNodes({1, 2, 3}),
     [](EntitySnapshot& f) { f.CopyOnto(0, 2), f.Save(); },
     BlockCommand({"node/3$", "unit/feature1/3$", "registers2/3$", "(unit/|stored/)?idb1/", "(unit/|stored/)?idb2/1/", "(unit/|stored/)?idb2/3/"}),
     {{"node/1", "10.0.0.1|5001"}, {"node/2", "10.0.0.2|5002"}, {"node/3", "(absent)"}}},
    // Block 1's Destination ID made 11 in the file: the open names the node table too, and
    // the nodes the blocks derive are shown and sent, each with what the file holds for it.
    {"ANodeChangedInTheFileGivesTheNodeTableTheBlocksNodes", EnetNodes({10, 15, 20}),
     [](EntitySnapshot& f) {
         const std::string path = g_ProjectSettings.g_strProjPath;
         f.Close();
         std::string bytes;
         ASSERT_TRUE(platform::ReadFileBytes(path, bytes));
         ASSERT_EQ(bytes.substr(403, 3), std::string("10\0", 3));  // block 1's Destination ID
         bytes.replace(403, 2, "11");
         ASSERT_TRUE(platform::WriteFileBytes(path, bytes));
         f.Reopen(path);
         EXPECT_TRUE(f.Said("The Ethernet node table lists the nodes 10, 15, 20 where the blocks derive 11, 15, 20."));
     },
     {"block/", "node/1[01]$", "unit/feature1/", "(unit/|stored/)?idb2/1[01]/", "file/", "text/"},
     {{"node/10", "(absent)"}, {"node/11", "0.0.0.0|502"}, {"node/15", "10.0.0.15|5015"}, {"node/20", "10.0.0.20|5020"}},
     false},
    // The node table's own record changed in the file, the blocks as they were: named, and
    // the blocks' nodes are shown and sent (node 10 with what the file holds for it: nothing).
    {"ANodeChangedInTheNodeTableIsNamedAndTheBlocksNodesAreSent", EnetNodes({10, 15, 20}),
     [](EntitySnapshot& f) {
         const std::string path = g_ProjectSettings.g_strProjPath;
         f.Close();
         std::string bytes;
         ASSERT_TRUE(platform::ReadFileBytes(path, bytes));
         // The node table's records: the node, its port (big-endian) and its IP, 10 first.
         const size_t at = bytes.rfind(std::string("\x0a\x13\x92\x0a\x00\x00\x0a\x0f", 8));
         ASSERT_NE(at, std::string::npos);
         bytes[at] = 11;
         ASSERT_TRUE(platform::WriteFileBytes(path, bytes));
         f.Reopen(path);
         EXPECT_TRUE(f.Said("The Ethernet node table lists the nodes 11, 15, 20 where the blocks derive 10, 15, 20."));
     },
     {"node/1[01]$", "unit/feature1/", "file/", "text/"},
     {{"node/10", "0.0.0.0|502"}, {"node/11", "(absent)"}, {"node/15", "10.0.0.15|5015"}, {"node/20", "10.0.0.20|5020"}},
     false},
    // Every block row lost from the file: the blocks derive no node, and the node table the
    // unit gets is the one its dialog shows, none.
    {"EveryBlockLostFromTheFileLeavesNoNode", EnetNodes({10, 15, 20}),
     [](EntitySnapshot& f) {
         const std::string path = g_ProjectSettings.g_strProjPath;
         f.Close();
         std::string bytes;
         ASSERT_TRUE(platform::ReadFileBytes(path, bytes));
         const size_t blocks = uint8_t(bytes[prjfile::kBlockCountOffset]);
         bytes.erase(prjfile::kBlockRowsOffset, blocks * prjfile::kBlockRowSize);
         bytes[prjfile::kBlockCountOffset] = 0;
         ASSERT_TRUE(platform::WriteFileBytes(path, bytes));
         f.Reopen(path);
         EXPECT_TRUE(f.Said("The Ethernet node table lists the nodes 10, 15, 20 where the blocks derive none."));
     },
     {"block/", "node/", "unit/", "(unit/|stored/)?idb", "registers", "file/", "text/"},
     {{"node/10", "(absent)"}, {"node/20", "(absent)"}},
     false},
    {"NodeTableChangeSetsOneNode", Reopened(EnetNodesSetDirectly({1, 2, 3})),
     [](EntitySnapshot& f) { f.NodeTable({{1, "10.0.0.22"}}); },
     {"node/2$", "unit/feature1/2$", "file/modified"},
     {{"node/2", "10.0.0.22|502"}, {"node/1", "10.0.0.1|502"}, {"node/3", "10.0.0.3|503"}}},
    {"NodeTableCancelChangesNothing", Reopened(EnetNodesSetDirectly({1, 2, 3})),
     [](EntitySnapshot& f) { f.NodeTable({{1, "10.0.0.22"}}, ui::IDCANCEL); }, {}, {}},
    {"CloseAndReopenGiveBackTheNodes", EnetNodes({1, 3}), ReopenFromFile, {}, {}},
    // A node no one set is saved with the defaults, also without the node table.
    {"FirstSaveKeepsANodeTheTableNeverShowed",
     [](EntitySnapshot& f) {
         f.NewProject("QVX-ENET", "Modbus RTU Master", "Modbus TCP Client");
         f.Add("2", 1, "H0001", 1, "H0001");
     },
     [](EntitySnapshot& f) {
         const std::string path = f.Path("one.prj");
         f.Save("one.prj");
         f.Close();
         f.Reopen(path);
     },
     {"node/1$", "unit/feature1/1$", "(unit/|stored/)?idb", "file/", "text/"},
     {{"node/1", "0.0.0.0|502"}, {"unit/feature1/1", "01 01 f6 00 00 00 00"}}},

    // Default registers' word counts stay with their station.
    {"RemoveBlockOfStation1KeepsStation3Words", S7Stations, [](EntitySnapshot& f) { f.Remove(0), f.Save(); },
     BlockCommand({"registers1/1$", "unit/feature4/1$", "registers2/2$", "(unit/|stored/)?idb1/1/", "(unit/|stored/)?idb2/"}),
     {{"registers1/3", "H0201|7"}}},
    {"RemoveBlockOfStation1AfterAReopen", Reopened(S7Stations), [](EntitySnapshot& f) { f.Remove(0), f.Save(); },
     BlockCommand({"registers1/1$", "unit/feature4/1$", "registers2/2$", "(unit/|stored/)?idb1/1/", "(unit/|stored/)?idb2/"}), {}},
    {"InsertOfALowerStationKeepsStation3Words", S7Stations,
     [](EntitySnapshot& f) { f.Insert(1, "2", 2, "H0401", 2, "N007:030"), f.Save(); },
     BlockCommand({"registers1/2$", "unit/feature4/2$", "(unit/|stored/)?idb1/2/", "(unit/|stored/)?idb2/"}), {{"registers1/3", "H0201|7"}}},
    // A station of the default registers changed in the file, the blocks as they were: named,
    // and the blocks' stations are shown and sent.
    {"AStationChangedInTheDefaultRegistersIsNamedAndTheBlocksStationsAreSent", S7Stations,
     [](EntitySnapshot& f) {
         const std::string path = g_ProjectSettings.g_strProjPath;
         f.Close();
         std::string bytes;
         ASSERT_TRUE(platform::ReadFileBytes(path, bytes));
         const size_t at = bytes.rfind("H0201");
         ASSERT_NE(at, std::string::npos);
         ASSERT_EQ(bytes[at - 2], 3);  // station 3's number, before its address
         bytes[at - 2] = 4;
         ASSERT_TRUE(platform::WriteFileBytes(path, bytes));
         f.Reopen(path);
         EXPECT_TRUE(f.Said("The default communication registers of COM1 hold station 1 H0101, station 4 H0201, "
                            "station 5 H0301 where the blocks derive station 1 H0101, station 3 H0201, station 5 "
                            "H0301."));
     },
     {"registers1/[34]$", "unit/feature4/", "file/", "text/"},
     {{"registers1/3", "H0201|1"}, {"registers1/4", "(absent)"}, {"registers1/5", "H0301|1"}},
     false},
    {"DefaultRegistersOkSetsOneStation", S7StationsSetDirectly, [](EntitySnapshot& f) { f.DefaultRegisters({{1, 2, 4}}); },
     {"registers1/5$", "unit/feature4/5$", "file/modified"}, {{"registers1/5", "H0301|4"}, {"registers1/3", "H0201|7"}}},
    {"DefaultRegistersCancelChangesNothing", S7StationsSetDirectly,
     [](EntitySnapshot& f) { f.DefaultRegisters({{1, 2, 4}}, ui::IDCANCEL); }, {"file/modified"}, {}},

    {"CloseAndReopenGiveBackTheWords", S7Stations, ReopenFromFile, {}, {}},
    // The internal-database pane's choices follow their station too.
    {"PaneChoiceStaysWithItsStationThroughRemove", S7Stations,
     [](EntitySnapshot& f) {
         f.PaneChoice(1, 7, 0);  // station 3: Skip on Comm.Fail "Yes"
         f.Remove(0);
         f.Save();
     },
     BlockCommand({"registers1/1$", "unit/feature4/1$", "registers2/2$", "(unit/|stored/)?idb1/1/", "(unit/|stored/)?idb2/",
                   "(unit/|stored/)?idb1/3/"}),
     {{"idb1/3/H0201", "Word|2|1|0|Yes|65535|"}}},
    // The settings dialogs: OK sets what they show, Escape nothing.
    {"ControlWordOkSetsTheControlWord", S7Stations, [](EntitySnapshot& f) { f.ControlWord("9", 3, 2); },
     {"setting/control word$", "file/modified"}, {{"setting/control word", "H0009|H0009|01|3,2"}}},
    {"RecipesOkSetsTheRecipe", S7Stations, [](EntitySnapshot& f) { f.Recipe("H0005", "7"); },
     {"recipe/1$", "unit/feature3/1$", "file/modified"}, {{"recipe/1", "1|H0005|H0005****|7|1,1"}}},
    {"PortSettingOkSetsThatPort", S7Stations, [](EntitySnapshot& f) { f.PortSetting(2, 0); },
     {"setting/port 1$", "file/modified"}, {{"setting/port 1", "1200,8,1,1,5"}}},
    {"AdvanceSettingOkSetsTheAdvanceValues", S7Stations, [](EntitySnapshot& f) { f.AdvanceSetting("4", false); },
     {"setting/advance$", "file/modified"}, {{"setting/advance", "3,0,4,0,1,0,"}}},
    // Extended Setup's items left as they are: the general entity stays.
    {"ExtendedSetupOkKeepsTheGeneralEntity", S7Stations, [](EntitySnapshot& f) { f.AdvanceSetting("4", true); },
     {"setting/advance$", "file/modified"}, {}},
    {"PaneChoiceSetsOnlyItsRow", S7Stations, [](EntitySnapshot& f) { f.PaneChoice(1, 3, 2); },
     {"(unit/|stored/)?idb1/3/H0201$", "file/modified"}, {}},
    {"DownloadChangesNothing", S7Stations, [](EntitySnapshot& f) { f.Download(); }, {}, {}},
    {"CloseAndOpenGiveBackTheProject", S7Stations,
     [](EntitySnapshot& f) {
         const std::string path = g_ProjectSettings.g_strProjPath;
         ASSERT_TRUE(f.frame->UserAccelerator(ui::FCONTROL, 'C'));
         f.ui.AnswerFileDialog(path);
         ASSERT_TRUE(f.frame->UserAccelerator(ui::FCONTROL, 'O'));
         ASSERT_NE(g_pNewBlockExView, nullptr);
     },
     {}, {}},
    {"EscapeFromEachSettingsDialogChangesNothing", S7Stations,
     [](EntitySnapshot& f) {
         const std::pair<int, int> dialogs[] = {
             {ID_CONTROL_WORD_SETTING, IDD_CONTROL_WORD_EX}, {ID_ERROR_BIT_SETTING, IDD_CONTROL_WORD_EX},
             {ID_RECIPES, IDD_RECIPE},  {ID_ATTACH_REGISTERS, IDD_DEF_COMM_REG},
             {ID_PLC1_SETTING, IDD_PLC_PORT_SETTING}, {ID_PLC2_SETTING, IDD_PLC_PORT_SETTING},
             {ID_PLC_ADVANCE_SETTING, IDD_PLC_ADVANCE_SETTING}};
         for (const auto& [command, dialog] : dialogs) f.Escape(command, dialog);
     },
     {}, {}},

    // A PGN Length stays with its node.
    {"RemoveBlockOfCanNode1KeepsTheOtherLengths", CanGroups, [](EntitySnapshot& f) { f.Remove(0), f.Save(); },
     BlockCommand({"registers1/1$", "unit/feature4/1$", "(unit/|stored/)?idb1/", "(unit/|stored/)?idb2/1/"}), {{"idb2/2/P0:00/FECA", "Input|0|20|6|0|0|"}}},
    {"RemoveBlockOfCanNode1AfterAReopen", Reopened(CanGroups), [](EntitySnapshot& f) { f.Remove(0), f.Save(); },
     BlockCommand({"registers1/1$", "unit/feature4/1$", "(unit/|stored/)?idb1/", "(unit/|stored/)?idb2/1/"}), {}},
    {"InsertOfACanNodeInFrontKeepsEveryLength", CanGroups,
     [](EntitySnapshot& f) { f.Insert(0, "2", 1, "H0031", 4, "P0:00/FECA"), f.Save(); },
     BlockCommand({"(unit/|stored/)?idb1/", "(unit/|stored/)?idb2/4/"}), {}},

    {"CanPaneLengthSetsOnlyItsGroup", CanGroupsFromTheirFile, [](EntitySnapshot& f) { f.PgnLengths({"12", "25", "30"}); },
     {"(unit/|stored/)?idb2/2/", "file/modified"}, {{"idb2/2/P0:00/FECA", "Input|0|25|6|0|0|"}}, false},
    {"CloseAndReopenGiveBackTheLengths", CanGroups, ReopenFromFile, {}, {}},

    // An uploaded project is the project of the file it was downloaded from, as it comes
    // and after the same edits on each.
    {"UploadIsTheProjectOfItsFile",
     Reopened(ControlWordProject),
     [](EntitySnapshot& f) {
         f.Close();
         f.Upload("QVX-S7");
     },
     {"file/", "text/"}, {}, false},
    {"UploadedProjectEditedIsTheFileEdited",
     [](EntitySnapshot& f) {
         Reopened(ControlWordProject)(f);
         EditControlWordProject(f, "from-file.prj");
     },
     [](EntitySnapshot& f) {
         f.Close();
         f.NewProject("QVX-S7", "Modbus RTU Master", "Modbus RTU Master");
         f.Close();
         f.Upload("QVX-S7");
         EditControlWordProject(f, "uploaded.prj");
     },
     {"file/", "text/"}, {{"idb1/4/H0009", "Word|4|1|0|No|65535|"}}, false},

    // What a person set in the panes stays on its registers through every command that
    // derives the rows again; only what the command is for changes.
    {"FirstSaveKeepsWhatThePanesHold",
     [](EntitySnapshot& f) {
         f.NewProject("QVX-S7", "Modbus RTU Master", "DF1 Full Duplex");
         f.Add("2", 1, "H0001", 2, "N007:000");
         f.Download();
         f.HandSetEveryRow();
     },
     [](EntitySnapshot& f) { f.Save("first.prj"); }, {"file/", "text/"},
     {{"idb1/1/H0001", EntitySnapshot::HandSetValues(1, 0, 2)}, {"unit/idb1/1/H0001", "01 48 30 30 30 31 2a 2a 2a 2a 04 02 00 01 00 00 01 e9 03"}}},
    {"SaveAsKeepsEveryHandSetValue", HandSetS7, [](EntitySnapshot& f) { f.SaveAs("copy.prj"); }, {"file/", "text/"}, {}},
    {"LaterSaveOfABlockEditKeepsEveryHandSetValue", HandSetS7,
     [](EntitySnapshot& f) { f.Retype(0, kColRepeatCycle, "9"), f.Save(); }, BlockCommand({}), {}},
    {"DownloadOfAModifiedProjectKeepsEveryHandSetValue", HandSetS7,
     [](EntitySnapshot& f) { f.Retype(0, kColRepeatCycle, "9"), f.Download(); }, {"block/", "file/modified"}, {}},
    {"DownloadOfAnUnmodifiedProjectKeepsEveryHandSetValue", HandSetS7, [](EntitySnapshot& f) { f.Download(); }, {}, {}},
    {"CloseAndReopenGiveBackEveryHandSetValue", HandSetS7, ReopenFromFile, {}, {}},
    {"ABlockBelowARowMovesItsStartWithItsValues", HandSetS7,
     [](EntitySnapshot& f) { f.Add("2", 3, "H0195", 4, "N009:020"), f.Save(); },
     BlockCommand({"(unit/|stored/)?idb1/3/", "registers1/3$", "unit/feature4/3$"}),
     {{"idb1/3/H0195", EntitySnapshot::HandSetValues(1, 1, 8)}, {"idb1/3/H0201", "(absent)"},
      {"idb1/3/H0265", EntitySnapshot::HandSetValues(1, 2, 1)}}},
    {"ABlockGrownPastTheLimitSplitsRowsThatKeepTheirValues", HandSetS7,
     [](EntitySnapshot& f) { f.Retype(1, kColWords, "60"), f.Save(); },
     BlockCommand({"(unit/|stored/)?idb1/1/", "(unit/|stored/)?idb2/2/"}),
     {{"idb1/1/H0001", EntitySnapshot::HandSetValues(1, 0, 64)}, {"idb1/1/H0065", EntitySnapshot::HandSetValues(1, 0, 6)},
      {"idb2/2/N007:000", EntitySnapshot::HandSetValues(2, 0, 32)}, {"idb2/2/N007:032", EntitySnapshot::HandSetValues(2, 0, 32)},
      {"idb2/2/N007:064", EntitySnapshot::HandSetValues(2, 0, 6)}}},
    {"TwoRowsMergedKeepTheLowestsValuesAndSaySo", HandSetS7,
     [](EntitySnapshot& f) {
         f.Retype(2, kColSourceAddr, "H0202"), f.Save();
         EXPECT_TRUE(f.Said("COM1 node 3: the rows H0201, H0265 are now one row from H0202."));
     },
     BlockCommand({"(unit/|stored/)?idb1/3/", "registers1/3$", "unit/feature4/3$"}),
     {{"idb1/3/H0202", EntitySnapshot::HandSetValues(1, 1, 64)}}},
    {"AStationRetypedWithALeadingZeroKeepsItsValues", HandSetS7,
     [](EntitySnapshot& f) { f.Retype(2, kColSourceId, "03"), f.Save(); },
     BlockCommand({"(unit/|stored/)?idb1/0?3/", "registers1/0?3$"}),
     {{"idb1/03/H0201", EntitySnapshot::HandSetValues(1, 1, 2)}, {"idb1/03/H0265", EntitySnapshot::HandSetValues(1, 2, 1)},
      {"registers1/03", "H0201|7"}}},
    {"ANodeRetypedWithALeadingZeroKeepsItsValues", HandSetS7,
     [](EntitySnapshot& f) { f.Retype(0, kColDestId, "02"), f.Retype(1, kColDestId, "02"), f.Save(); },
     BlockCommand({"(unit/|stored/)?idb2/0?2/", "registers2/0?2$"}),
     {{"idb2/02/N007:000", EntitySnapshot::HandSetValues(2, 0, 14)}}},
    {"ABlockInFrontOfARowsStartKeepsItsValuesAndTheOtherStations", S7SameStarts,
     [](EntitySnapshot& f) { f.Add("2", 1, "H0001", 3, "N007:030"), f.Save(); },
     BlockCommand({"(unit/|stored/)?idb1/1/", "(unit/|stored/)?idb2/3/", "registers1/1$", "unit/feature4/1$", "registers2/3$", "unit/feature4/3$"}),
     {{"idb1/1/H0001", "Float|6|1|0|Yes|100|"}, {"idb1/2/H0005", "Word|2|1|0|No|222|"}}},
    // Block 2's address made H0105 in the file: its row covers no row of the file and takes
    // the defaults, as typed; not station 1's neighbour's Fail Value 222.
    {"AnAddressChangedInTheFileTakesTheDefaultsNotItsPlacesValues", S7SameStarts,
     [](EntitySnapshot& f) {
         ReopenWithH0005Made(f, 1, "H0105");
         EXPECT_TRUE(f.Said("row 2: COM1 node 2 H0105 covers no row of the file; it takes the defaults."));
         EXPECT_FALSE(f.Said("with the settings the file holds for them"));
     },
     {"block/", "(unit/|stored/)?idb1/2/", "registers1/2$", "unit/feature4/2$", "file/", "text/"},
     {{"idb1/2/H0105", "Word|2|1|0|No|65535|"}, {"idb1/1/H0005", "Float|2|1|0|Yes|100|"}},
     false},
    // Block 1's address damaged in the file: left out with its row; typed again, the row takes
    // back what the file held for it.
    {"ADamagedAddressTypedAgainGetsBackItsValues", S7SameStarts,
     [](EntitySnapshot& f) {
         ReopenWithH0005Made(f, 0, "Z0005");
         EXPECT_TRUE(f.Said("kept aside"));
         f.Retype(0, kColSourceAddr, "H0005"), f.Save();
     },
     {"file/", "text/"}, {{"idb1/1/H0005", "Float|2|1|0|Yes|100|"}}, false},
    {"RemovingEveryBlockLeavesNoStationOrNode", HandSetS7,
     [](EntitySnapshot& f) {
         for (int i = 0; i < 4; ++i) f.Remove(0);
         f.Save();
     },
     BlockCommand({"(unit/|stored/)?idb", "registers", "unit/feature4/", "node/"}),
     {{"registers1/1", "(absent)"}, {"registers1/3", "(absent)"}, {"registers2/2", "(absent)"}, {"unit/feature4/1", "(absent)"},
      {"unit/feature4/3", "(absent)"}, {"idb1/1/H0001", "(absent)"}}},
    {"RemovingEveryBlockThenDownloadSendsNoStation", HandSetS7,
     [](EntitySnapshot& f) {
         for (int i = 0; i < 4; ++i) f.Remove(0);
         f.Download();
     },
     {"block/", "(unit/|stored/)?idb", "registers", "unit/feature4/", "node/", "file/modified"},
     {{"registers1/1", "(absent)"}, {"unit/feature4/1", "(absent)"}, {"unit/feature4/3", "(absent)"}}},
    // After Upload Project the blocks edited reach the internal database at each save, as on
    // the project opened from its file.
    {"UploadedProjectsBlockEditReachesItsRows",
     [](EntitySnapshot& f) {
         Reopened(UnitStations)(f);
         MoveStation3AndSave(f, "from-file.prj");
     },
     [](EntitySnapshot& f) {
         f.Close();
         f.Upload("QVX-S7");
         MoveStation3AndSave(f, "uploaded.prj");
     },
     {"file/", "text/"},
     {{"idb1/3/H0101", "Word|2|1|0|No|65535|"}, {"idb1/3/H0001", "(absent)"},
      {"idb1/5/H0021", EntitySnapshot::HandSetValues(1, 1, 2)}},
     false},
    {"UploadedProjectsBlockRemovedAndClosedLeavesNoRow",
     [](EntitySnapshot& f) {
         UnitStations(f);
         f.Close();
         f.Upload("QVX-S7");
     },
     [](EntitySnapshot& f) {
         const std::string path = f.Path("closed.prj");
         f.Remove(1);
         f.ui.AnswerMessageBox(ui::IDYES);
         f.ui.AnswerFileDialog(path);
         f.Close();
         EXPECT_EQ(SavedIdb1(path).find("H0021"), std::string::npos);
         f.Reopen(path);
     },
     {"block/", "(unit/|stored/)?idb", "registers1/5$", "unit/feature4/5$", "file/", "text/"},
     {{"idb1/5/H0021", "(absent)"}, {"unit/feature4/5", "(absent)"}, {"idb1/3/H0001", EntitySnapshot::HandSetValues(1, 0, 2)}},
     false},

    // Parameter groups: rows of one node and PGN keep their own lengths in order; a node is
    // its number; lengths the product's file cannot give stay as the rows hold them.
    {"TwoGroupsOfOneNodeKeepTheirOwnLengths", CanTwins, [](EntitySnapshot& f) { f.Retype(0, kColComment, "note"), f.Save(); },
     BlockCommand({}), {{"idb2/5/P0:00/FECA", "Input|0|11|6|0|0|"}, {"idb2/5/P0:00/FECA#2", "Input|0|23|6|0|0|"}}},
    {"CanNodeRetypedWithALeadingZeroKeepsItsLength", CanGroups,
     [](EntitySnapshot& f) { f.Retype(0, kColDestId, "01"), f.Save(); }, BlockCommand({"(unit/|stored/)?idb2/0?1/"}),
     {{"idb2/01/P0:00/FECA", "Input|0|12|6|0|0|"}}},
    {"CanSaveAsKeepsEveryLength", CanGroups, [](EntitySnapshot& f) { f.SaveAs("copy.prj"); }, {"file/", "text/"}, {}},
    {"CanLaterSaveKeepsEveryLength", CanFixedAndTyped, [](EntitySnapshot& f) { f.Retype(0, kColComment, "note"), f.Save(); },
     BlockCommand({}), {{"idb2/1/P0:00/FEE5", "Input|0|8|6|0|0|"}, {"idb2/2/P0:00/FECA", "Input|0|12|6|0|0|"}}},
    // Two blocks of one node and group: each keeps its own length through every block
    // command; a block new to the group starts at 0. (Where a block comes in front of the
    // first, the snapshot's names of the rows, by their order, move: an open editor's value
    // is then checked on its block by the rows' values.)
    {"TwinGroupsRemoveTheFirstKeepsTheSecondsLength", CanTwinsOfNode3, [](EntitySnapshot& f) { f.Remove(0), f.Save(); },
     BlockCommand({"(unit/|stored/)?idb1/", "(unit/|stored/)?idb2/3/"}),
     {{"idb2/3/P0:00/FEEC", "Input|0|99|6|0|0|"}, {"idb2/3/P0:00/FEEC#2", "(absent)"}}},
    {"TwinGroupsInsertInFrontKeepsBothLengths", CanTwinsOfNode3,
     [](EntitySnapshot& f) { f.Insert(0, "2", 1, "H0021", 3, "P0:00/FEEC"), f.Save(); },
     BlockCommand({"(unit/|stored/)?idb1/", "(unit/|stored/)?idb2/3/"}),
     {{"idb2/3/P0:00/FEEC", "Input|0|0|6|0|0|"}, {"idb2/3/P0:00/FEEC#2", "Input|0|11|6|0|0|"},
      {"idb2/3/P0:00/FEEC#3", "Input|0|99|6|0|0|"}},
     false},
    {"TwinGroupsPasteBetweenKeepsBothLengths", CanTwinsOfNode3,
     [](EntitySnapshot& f) { f.Insert(1, "2", 1, "H0031", 5, "P0:00/FEE5"), f.CopyOnto(0, 1), f.Save(); },
     BlockCommand({"(unit/|stored/)?idb1/", "(unit/|stored/)?idb2/3/"}),
     {{"idb2/3/P0:00/FEEC", "Input|0|11|6|0|0|"}, {"idb2/3/P0:00/FEEC#2", "Input|0|0|6|0|0|"},
      {"idb2/3/P0:00/FEEC#3", "Input|0|99|6|0|0|"}},
     false},
    {"TwinGroupsDeleteAndReAddKeepsTheOthersLength", CanTwinsOfNode3,
     [](EntitySnapshot& f) { f.Remove(0), f.Add("2", 1, "H0001", 3, "P0:00/FEEC"), f.Save(); },
     BlockCommand({"(unit/|stored/)?idb1/", "(unit/|stored/)?idb2/3/"}),
     {{"idb2/3/P0:00/FEEC", "Input|0|99|6|0|0|"}, {"idb2/3/P0:00/FEEC#2", "Input|0|0|6|0|0|"}},
     false},
    {"TwinGroupsOtherNodeChangedKeepsTheSecondsLength", CanTwinsOfNode3,
     [](EntitySnapshot& f) { f.Retype(0, kColDestId, "4"), f.Save(); },
     BlockCommand({"(unit/|stored/)?idb1/", "(unit/|stored/)?idb2/[34]/"}),
     {{"idb2/3/P0:00/FEEC", "Input|0|99|6|0|0|"}, {"idb2/3/P0:00/FEEC#2", "(absent)"}}},
    {"TwinGroupsRemoveAfterAReopenKeepsTheSecondsLength", Reopened(CanTwinsOfNode3),
     [](EntitySnapshot& f) { f.Remove(0), f.Save(); },
     BlockCommand({"(unit/|stored/)?idb1/", "(unit/|stored/)?idb2/3/"}),
     {{"idb2/3/P0:00/FEEC", "Input|0|99|6|0|0|"}}},
    {"TwinGroupsRemoveAfterADamagedOpenKeepsTheSecondsLength", CanTwinsOfNode3DamagedRow,
     [](EntitySnapshot& f) { f.Remove(0), f.Save(); },
     BlockCommand({"(unit/|stored/)?idb1/", "(unit/|stored/)?idb2/3/"}),
     {{"idb2/3/P0:00/FEEC", "Input|0|99|6|0|0|"}, {"idb2/3/P0:00/FEEC#2", "(absent)"}}},
    {"TwinGroupsInsertInFrontAfterADamagedOpenKeepsBothLengths", CanTwinsOfNode3DamagedRow,
     [](EntitySnapshot& f) { f.Insert(0, "2", 1, "H0021", 3, "P0:00/FEEC"), f.Save(); },
     BlockCommand({"(unit/|stored/)?idb1/", "(unit/|stored/)?idb2/3/"}),
     {{"idb2/3/P0:00/FEEC", "Input|0|0|6|0|0|"}, {"idb2/3/P0:00/FEEC#2", "Input|0|11|6|0|0|"},
      {"idb2/3/P0:00/FEEC#3", "Input|0|99|6|0|0|"}},
     false},
    {"TwinGroupsUploadedKeepTheirOwnLengths", Reopened(CanTwinsOfNode3Downloaded),
     [](EntitySnapshot& f) {
         f.Close();
         f.Upload("QVX-300");
     },
     {"file/", "text/"}, {{"idb2/3/P0:00/FEEC", "Input|0|11|6|0|0|"}, {"idb2/3/P0:00/FEEC#2", "Input|0|99|6|0|0|"}},
     false},
    {"GroupsSwappedOnDiskKeepTheirLengths", CanFixedAndTyped, ReopenedWithRowsSwapped(2, 0, 1), {}, {}},
    {"RowsSwappedOnDiskKeepTheirOwnValues", HandSetS7, ReopenedWithRowsSwapped(1, 0, 1), {}, {}},
    {"PgnLengthFileAFolderNamesTheNewGroupAndSendsItOnNoGuess", CanFixedAndTyped,
     [](EntitySnapshot& f) {
         const std::string file = f.tree.Path() + "QVX-300/Plc/PGNLength.inf";
         ASSERT_EQ(std::remove(file.c_str()), 0);
         ASSERT_EQ(::mkdir(file.c_str(), 0755), 0);
         f.Add("2", 1, "H0031", 3, "P0:00/FEEC");
         f.Save();
         EXPECT_TRUE(f.Said("COM2 node 3, PGN P0:00/FEEC: its PGN Length and Priority are not known"));
         EXPECT_TRUE(f.Said("COM2 node 2, PGN P0:00/FECA keeps the PGN Length and Priority it held."));
         EXPECT_FALSE(f.Said("each row holds are kept"));
         EXPECT_EQ(IdbRowsWithoutLength(), "COM2 node 3, PGN P0:00/FEEC");
     },
     BlockCommand({"(unit/|stored/)?idb1/", "(unit/|stored/)?idb2/3/"}), {{"idb2/3/P0:00/FEEC", "Input|0|||0|0|"}}},
    {"PgnLengthFileAFolderKeepsTheNewGroupUnknownThroughSaveAndReopen", CanFixedAndTyped,
     [](EntitySnapshot& f) {
         const std::string file = f.tree.Path() + "QVX-300/Plc/PGNLength.inf";
         ASSERT_EQ(std::remove(file.c_str()), 0);
         ASSERT_EQ(::mkdir(file.c_str(), 0755), 0);
         f.Add("2", 1, "H0031", 3, "P0:00/FEEC");
         f.Save();
         ReopenFromFile(f);
         EXPECT_TRUE(f.Said("COM2 node 3, PGN P0:00/FEEC: its PGN Length and Priority are not known"));
         EXPECT_EQ(IdbRowsWithoutLength(), "COM2 node 3, PGN P0:00/FEEC");
     },
     BlockCommand({"(unit/|stored/)?idb1/", "(unit/|stored/)?idb2/3/", "file/", "text/"}),
     {{"idb2/3/P0:00/FEEC", "Input|0|||0|0|"}}},
    {"AGroupThePgnFileDoesNotListIsNamedAndSentToNoUnitThroughSaveAndReopen", CanFixedAndTyped,
     [](EntitySnapshot& f) {
         const std::string named = "COM2 node 3, PGN P0:00/FEEB: \"" + f.tree.Path() +
                                   "QVX-300/Plc/PGNLength.inf\" [PGN Info] gives no \"0xFEEB\"";
         f.Add("2", 1, "H0031", 3, "P0:00/FEEB");
         f.Save();
         EXPECT_TRUE(f.Said(named));
         EXPECT_EQ(IdbRowsWithoutLength(), "COM2 node 3, PGN P0:00/FEEB");
         ReopenFromFile(f);
         EXPECT_TRUE(f.Said(named));
         EXPECT_FALSE(f.Said("Corrupt file"));
         EXPECT_EQ(IdbRowsWithoutLength(), "COM2 node 3, PGN P0:00/FEEB");
     },
     BlockCommand({"(unit/|stored/)?idb1/", "(unit/|stored/)?idb2/3/", "file/", "text/"}),
     {{"idb2/3/P0:00/FEEB", "Input|0|||0|0|"}}},
    {"PgnLengthFileAFolderKeepsTheLengthsAndSaysSo", CanFixedAndTyped, SaveWithPgnLengthFile(true), BlockCommand({}), {}},
    {"PgnLengthFileOfJunkKeepsTheLengthsAndSaysSo", CanFixedAndTyped, SaveWithPgnLengthFile(false), BlockCommand({}), {}},

    // The tag table: every way out keeps the project; only saved tags change it, and each
    // cell that named a tag still names it (compared by the tag's name).
    {"TagTableExitChangesNothing", TagProject, [](EntitySnapshot& f) { f.TagTable(TagTableExit); }, {}, {}},
    {"TagTableEscapeChangesNothing", TagProject, [](EntitySnapshot& f) { f.TagTable(TagTableEscape); }, {}, {}},
    {"TagTableCloseBoxChangesNothing", TagProject, [](EntitySnapshot& f) { f.TagTable(TagTableCloseBox); }, {}, {}},
    {"TagTableSaveOfTheSameTagsChangesNothing", TagProject,
     [](EntitySnapshot& f) {
         f.TagTable([](ui::Dialog& d) {
             TagTableSaveConfirm(d);
             TagTableCloseBox(d);
         });
     },
     {}, {}},
    {"TagTableAddUnsavedChangesNothing", TagProject,
     [](EntitySnapshot& f) {
         f.TagTable([](ui::Dialog& d) {
             EntitySnapshot::AddTag(d, "Delta", 1);
             TagTableEscape(d);
         });
     },
     {}, {}},
    {"TagTableAddSavedAddsOneTag", TagProject,
     [](EntitySnapshot& f) {
         f.TagTable([](ui::Dialog& d) {
             EntitySnapshot::AddTag(d, "Delta", 1);
             TagTableSaveConfirm(d);
             TagTableExit(d);
         });
     },
     {"tag/Delta$", "unit/feature2/", "plc/2$", "file/modified"},
     {{"tag/Delta", "I00000004|1|2"}, {"plc/2", "141,1,Ethernet IP,4"}, {"file/modified", "1"}}},
    {"TagTableDeleteKeepsEveryCellOnItsTag", TagProject,
     [](EntitySnapshot& f) {
         DeleteTag(0, "Do you want to Delete the Selected Tag ?")(f);
         const std::string path = g_ProjectSettings.g_strProjPath;
         f.Save();
         f.Close();
         f.Reopen(path);
     },
     {"tag/", "unit/feature2/", "plc/2$", "text/modified"},
     {{"tag/Beta", "S00000001|1|1"}, {"tag/Gamma", "S00000002|1|1"}, {"plc/2", "141,1,Ethernet IP,2"},
      {"block/002", "1|Modbus RTU Master|1|H0002_1|Ethernet IP|2|tag Gamma_4|5|1||"}}},
    {"TagTableDeleteOfANamedTagNamesAndEmptiesItsCells", TagProject,
     DeleteTag(1, "The Tag \"Beta\" is named by block 1 Destination Address, the control word."),
     {"tag/", "unit/feature2/", "plc/2$", "file/modified", "block/001", "setting/control word$"},
     {{"block/001", "1|Modbus RTU Master|1|H0001|Ethernet IP|2||5|0||"}, {"setting/control word", "||10|9,1"},
      {"setting/error bit 2", "tag Gamma|1,0"}}},
    // The copied block is a cell like the others: Copy block 2 (bit 4 of Gamma), delete Alpha
    // and add Delta, which takes Gamma's old code, Exit: the Paste names Gamma. With Beta
    // deleted, the block copied from block 1 is pasted without its address.
    {"TagTableMovesTheCopiedBlockWithItsTag", TagProject,
     [](EntitySnapshot& f) {
         f.Select(1);
         ASSERT_TRUE(f.Run(ID_COPY_BLOCK));
         f.TagTable([&](ui::Dialog& d) {
             f.ui.AnswerMessageBox(ui::IDOK, "Do you want to Delete the Selected Tag ?");
             d.Item<ui::ListView>(IDC_TAG_LIST).UserClickCell(0, 0);
             d.UserClickButton(IDC_TAG_DELETE);
             EntitySnapshot::AddTag(d, "Delta", 0);
             TagTableSaveConfirm(d);
             TagTableExit(d);
         });
         f.List().SetItemSelected(1, false);
         ASSERT_TRUE(f.Run(ID_PASTE_BLOCK));
     },
     {"tag/", "unit/feature2/", "plc/2$", "file/modified", "block/003", "unit/block/003"},
     {{"block/003", "1|Modbus RTU Master|1|H0002_1|Ethernet IP|2|tag Gamma_4|5|2||"}, {"tag/Delta", "S00000003|1|1"}}},
    {"TagTableDeleteEmptiesTheCopiedBlock", TagProject,
     [](EntitySnapshot& f) {
         f.Select(0);
         ASSERT_TRUE(f.Run(ID_COPY_BLOCK));
         DeleteTag(1, "The Tag \"Beta\" is named by block 1 Destination Address, the copied block's Destination "
                      "Address, the control word.")(f);
         f.List().SetItemSelected(0, false);
         ASSERT_TRUE(f.Run(ID_PASTE_BLOCK));
     },
     {"tag/", "unit/feature2/", "plc/2$", "file/modified", "block/001", "setting/control word$", "block/003", "unit/block/003"},
     {{"block/001", "1|Modbus RTU Master|1|H0001|Ethernet IP|2||5|0||"},
      {"block/003", "1|Modbus RTU Master|1|H0001|Ethernet IP|2||5|2||"}}},
    // A tag deleted and added again under its name in one visit is another tag: the cells of
    // the deleted one are emptied and the control word switched off, as the question said.
    {"TagTableDeleteAndAddOfOneNameEmptiesItsCells", TagProject,
     [](EntitySnapshot& f) {
         f.TagTable([&](ui::Dialog& d) {
             f.ui.AnswerMessageBox(ui::IDOK, "The Tag \"Beta\" is named by block 1 Destination Address, the control word.");
             d.Item<ui::ListView>(IDC_TAG_LIST).UserClickCell(1, 0);
             d.UserClickButton(IDC_TAG_DELETE);
             EntitySnapshot::AddTag(d, "Beta", 2);
             TagTableSaveConfirm(d);
             TagTableExit(d);
         });
     },
     {"tag/", "unit/feature2/", "plc/2$", "file/modified", "block/001", "setting/control word$"},
     {{"block/001", "1|Modbus RTU Master|1|H0001|Ethernet IP|2||5|0||"}, {"setting/control word", "||10|9,1"},
      {"setting/error bit 2", "tag Gamma|1,0"}, {"tag/Beta", "D00000003|1|3"}}},
    // Each project is checked against, and sends, its own tags, whichever confirmed last.
    {"OpenAfterAProjectOfOneOtherTag", TagProject, OpenAfterOtherTags({{"Delta", 1}}, "I00000001"), {}, {}, false},
    {"OpenAfterAProjectOfMoreTags", TagProject,
     OpenAfterOtherTags({{"Xray", 0}, {"Yank", 0}, {"Zulu", 0}, {"Last", 0}}, "S00000004"), {}, {}, false},
    {"UploadAfterAProjectOfOtherTagsIsTheProjectOfItsFile", DownloadedTagProject,
     [](EntitySnapshot& f) {
         OtherTagProject(f, {{"Delta", 1}}, "I00000001");
         f.Upload("QVX-ENET");
     },
     {"file/", "text/"}, {}, false},
};

TEST_P(EntitySnapshot, OnlyWhatTheCommandIsForChanges) {
    const Row& row = GetParam();
    row.setup(*this);
    ASSERT_FALSE(HasFailure()) << "the setup failed";
    ui.ClearRecords();
    const testsupport::ProjectSnapshot before = Snapshot();
    row.command(*this);
    ASSERT_FALSE(HasFailure()) << "the command failed";
    const testsupport::ProjectSnapshot after = Snapshot();
    EXPECT_EQ(testsupport::ChangesNotAllowed(before, after, row.allowed), std::vector<std::string>{})
        << "all changes:\n" << ::testing::PrintToString(testsupport::SnapshotChanges(before, after));
    for (const auto& [key, value] : row.expect) {
        const auto it = after.find(key);
        EXPECT_EQ(it == after.end() ? "(absent)" : it->second, value) << key;
    }
}

// Each command once more with an internal-database editor left open: the command stores it
// in the row it was opened on before it runs, as leaving the pane does. That row holds the
// value (unless the row's command ends with another project or types over that cell), no
// other row of the pane takes it, and nothing else changes beyond what the command is for.
TEST_P(EntitySnapshot, AnEditorLeftOpenWritesOnlyItsOwnRow) {
    const Row& row = GetParam();
    row.setup(*this);
    ASSERT_FALSE(HasFailure()) << "the setup failed";
    ui.ClearRecords();
    const testsupport::ProjectSnapshot before = Snapshot();
    const OpenEditor open = LeaveEditorOpen();
    ASSERT_FALSE(HasFailure()) << "the editor did not open";
    row.command(*this);
    ASSERT_FALSE(HasFailure()) << "the command failed";
    const testsupport::ProjectSnapshot after = Snapshot();
    std::vector<std::string> allowed = row.allowed;
    if (!open.key.empty()) allowed.push_back("(unit/|stored/)?" + EscapeForPattern(open.key) + "$");
    EXPECT_EQ(testsupport::ChangesNotAllowed(before, after, allowed), std::vector<std::string>{})
        << "all changes:\n" << ::testing::PrintToString(testsupport::SnapshotChanges(before, after));
    if (open.key.empty()) return;
    // The value belongs to the registers of the row it was typed in: a row the command
    // derived over them (moved, grown, split) holds it in its place.
    const auto own = before.find(open.key);
    auto holdsTheRegisters = [&](const std::string& key, const std::string& value) {
        return key == open.key || (own != before.end() && CoversTheSameRegisters(open.key, own->second, key, value));
    };
    if (row.keepsAnOpenEditorsValue) {
        // Where a row still covers them (a command may take them out of every block).
        bool covered = false, held = false;
        for (const auto& [key, value] : after) {
            if (key == open.key) EXPECT_EQ(Field(value, open.field), open.value) << open.key;
            if (!holdsTheRegisters(key, value)) continue;
            covered = true;
            held = held || Field(value, open.field) == open.value;
        }
        EXPECT_TRUE(held || !covered) << "no row over " << open.key << " holds " << open.value;
    }
    const std::string pane = open.key.substr(0, 5);
    for (const auto& [key, value] : after) {
        if (holdsTheRegisters(key, value) || key.rfind(pane, 0) != 0 || Field(value, open.field) != open.value) continue;
        const auto was = before.find(key);
        EXPECT_TRUE(was != before.end() && Field(was->second, open.field) == open.value) << key << " took " << open.value;
    }
    for (const auto& [key, value] : row.expect) {
        // The editor's own row holds its value, in the pane and in the image.
        const std::string cell = key.rfind("unit/", 0) == 0 ? key.substr(5) : key;
        const auto shown = after.find(cell);
        if (holdsTheRegisters(cell, shown == after.end() ? value : shown->second)) continue;
        const auto it = after.find(key);
        EXPECT_EQ(it == after.end() ? "(absent)" : it->second, value) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, EntitySnapshot, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// --- pairs of commands: every ordered pair of command kinds, from a project saved as it is
// and from one a dialog's OK changed, then File > Save, a fresh open and a Download. What
// each command changed must still be there after the other (unless that one threw it away),
// the saved files must give back what the screens showed before the save, the unit must get
// it, and no derived row may name a register its address lacks. Each pair runs on one of
// the product families offering both commands.
class CommandPairs;
using PairStep = std::function<void(CommandPairs&)>;

struct Family {
    const char* name;
    const char* product;
    int productCode;
    std::vector<uint8_t> drivers;
    PairStep make;             // the project, saved
    PairStep block;            // its block command
    PairStep change;           // the dialog whose OK makes the changed state
    bool recipes, table;       // whether it has recipes, a table dialog of its own
    std::vector<std::pair<std::string, std::string>> renamedByBlock;  // keys the block command moves
    bool controlWord = true;   // a slave port has neither control word nor error bits: the commands say so
};

enum Kind {
    kBlock, kInfo, kInfoSame, kErrorBit, kErrorBitSame, kControlWord, kControlWordSame, kPort, kPortSame,
    kAdvance, kAdvanceSame, kRecipes, kRecipesSame, kTable, kTableSame, kPaneEdit, kSave, kSaveAs,
    kCloseYes, kCloseNo, kOpen, kDownload, kUpload, kKinds
};
const char* const kKindNames[kKinds] = {"Block", "InfoOK", "InfoSameOK", "ErrorBitOK", "ErrorBitSameOK",
    "ControlWordOK", "ControlWordSameOK", "Plc1OK", "Plc1SameOK", "AdvanceOK", "AdvanceSameOK", "RecipesOK",
    "RecipesSameOK", "TableOK", "TableSameOK", "PaneEdit", "Save", "SaveAs", "CloseYes", "CloseNo", "Open",
    "Download", "UploadProject"};
bool Unchanging(int k) { return k == kInfoSame || k == kErrorBitSame || k == kControlWordSame || k == kPortSame ||
                                k == kAdvanceSame || k == kRecipesSame || k == kTableSame; }

struct PairBatch {
    size_t family;
    int state;  // 0 saved and unchanged, 1 changed by a dialog's OK
    std::vector<std::pair<int, int>> pairs;
};

// The unit's terminal taken as the port's line with no time per byte: a thousand downloads.
class UnpacedLine : public platform::SerialLine {
public:
    explicit UnpacedLine(const std::string& path) : m_fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC)) {
        termios tio{};
        if (m_fd >= 0 && ::tcgetattr(m_fd, &tio) == 0) {
            ::cfmakeraw(&tio);
            ::tcsetattr(m_fd, TCSANOW, &tio);
        }
    }
    ~UnpacedLine() override {
        if (m_fd >= 0) ::close(m_fd);
    }
    void Write(const uint8_t* bytes, size_t count) override {
        while (count > 0 && m_fd >= 0) {
            const ssize_t n = ::write(m_fd, bytes, count);
            if (n <= 0) return;
            bytes += n;
            count -= size_t(n);
        }
    }
    int ReadByte(uint8_t& byte, int timeoutMs) override {
        pollfd p{m_fd, POLLIN, 0};
        return ::poll(&p, 1, timeoutMs) == 1 && ::read(m_fd, &byte, 1) == 1 ? 1 : 0;
    }
    void PurgeReceived() override { ::tcflush(m_fd, TCIFLUSH); }

private:
    int m_fd;
};

class CommandPairs : public UnitScreens, public ::testing::TestWithParam<PairBatch> {
public:
    using UnitScreens::Run;
    platform::TestClock fast{2000.0, 1.0};  // the tool's pauses shorter still
    std::unique_ptr<UnpacedLine> line;
    void SetUp() override {
        StartUp();
        g_TransferPort.SetClock(&fast);
        g_DownloadPort.SetClock(&fast);
        line = std::make_unique<UnpacedLine>(unit.SlavePath());
        platform::RegisterSerialLine(unit.SlavePath(), line.get());
    }
    void TearDown() override {
        platform::RegisterSerialLine(unit.SlavePath(), nullptr);
        ShutDown();
    }
    std::string path;                                         // the family's project
    std::vector<std::pair<std::string, std::string>> files;  // its files (and PLC files) as made
    std::vector<uint8_t> storedSetup, storedStream;          // the unit holding it
    int names = 0;
    std::string NewName() { return "pair" + std::to_string(++names) + ".prj"; }

    // The project closed, the answer given when the close asks; the file to open again.
    std::string CloseAnswering(int answer) {
        std::string file = g_bUntitled == 1 ? std::string() : g_ProjectSettings.g_strProjPath;
        if (g_bProjectModified == 1) {
            ui.AnswerMessageBox(answer, "Do you want to save project?");
            if (answer == ui::IDYES && (g_bUntitled == 1 || g_bProjectSaved != 1)) ui.AnswerFileDialog(file = Path(NewName()));
        }
        EXPECT_TRUE(Run(ID_FILE_CLOSE_PROJECT));
        EXPECT_EQ(g_pNewBlockExView, nullptr);
        return file.empty() ? path : file;
    }
    void Restore() {
        if (g_pNewBlockExView) CloseAnswering(ui::IDNO);
        for (const auto& [file, bytes] : files) ASSERT_TRUE(platform::WriteFileBytes(file, bytes));
        unit.SetStoredProject(storedSetup, storedStream);
        Reopen(path);
    }
    // A dialog run by its command, `step` in it.
    void Dialog(int command, int dialog, std::function<void(ui::Dialog&)> step) {
        ui.ExpectModal(dialog, std::move(step));
        ASSERT_TRUE(Run(command));
    }
    void ControlWordDialog(int command, bool change) {
        Dialog(command, IDD_CONTROL_WORD_EX, [change](ui::Dialog& d) {
            if (change) d.UserClickButton(IDC_CW_ENABLE1);
            d.UserClickButton(IDC_CW_OK);
        });
    }
    void PortDialog(bool change) {
        Dialog(ID_PLC1_SETTING, IDD_PLC_PORT_SETTING, [change](ui::Dialog& d) {
            auto& baud = d.Item<ui::ComboBox>(IDC_BAUD_RATE);
            if (change) ASSERT_TRUE(baud.UserSelect(baud.GetCurSel() == 0 ? 1 : 0));
            d.UserClickButton(ui::IDOK);
        });
    }
    // Recipes: the side list offers the ports whose PLC files keep recipes; with a change
    // the first row gets an address and a value.
    void RecipesDialog(bool change) {
        const CPlcRegisterTables& t = g_PlcRegisterTables;
        std::vector<std::string> sides;
        for (int port = 1; port <= 2; ++port)
            if (deffiles::ReadInt(port == 1 ? t.g_strPlc1Inf : t.g_strPlc2Inf, "Extended Setup", "Recipes", 0) == 1)
                sides.push_back("Com" + std::to_string(port));
        Dialog(ID_RECIPES, IDD_RECIPE, [&](ui::Dialog& d) {
            auto& grid = d.Item<ui::ListView>(IDC_RECIPE_GRID);
            grid.UserClickCell(0, 0);
            auto* combo = dynamic_cast<ui::ListControl*>(d.GetDlgItem(IDC_GRID_COMBO));
            std::vector<std::string> offered;
            for (int i = 0; combo && i < combo->GetCount(); ++i) offered.push_back(combo->GetLBText(i));
            EXPECT_EQ(offered, sides) << "the sides the Recipes dialog offers";
            if (combo) combo->UserKey(ui::VK_ESCAPE);
            for (const auto& [col, text] : {std::pair<int, std::string>{3, "H0005"}, {4, "7"}}) {
                if (!change) break;
                grid.UserClickCell(0, col);
                d.Item(IDC_GRID_EDIT).UserType(text);
                grid.UserClickCell(-1, -1);
            }
            d.UserClickButton(ui::IDOK);
        });
    }
    void TableDialog(bool change) {
        if (g_bTagTable == 1) {
            TagTable([change](ui::Dialog& d) {
                if (change) EntitySnapshot::AddTag(d, "Delta", 1);
                d.UserClickButton(ui::IDOK);
                d.UserClickButton(IDC_TAG_CONFIRM);
                d.UserClickButton(ui::IDCANCEL);
            });
        } else if (g_bEthernetSetting == 1) {
            NodeTable(change ? std::vector<std::pair<int, std::string>>{{0, "10.0.0.77"}} : std::vector<std::pair<int, std::string>>{});
        } else {
            DefaultRegisters(change ? std::vector<std::array<int, 3>>{{1, 1, 7}} : std::vector<std::array<int, 3>>{});
        }
    }
    // A value typed into the last row of the COM1 pane (the CAN pane: its last PGN Length), Enter.
    void PaneEdit() {
        const bool can = g_pDBView2 && g_pDBView2->IsCanLayout();
        IdbPane* pane = can ? static_cast<IdbPane*>(g_pDBView2) : static_cast<IdbPane*>(g_pDBView1);
        ASSERT_NE(pane, nullptr);
        const int row = int(g_IdbPaneRows[pane->Port() - 1].size()) - 1;
        ASSERT_GE(row, 0);
        const int col = can ? IdbPane::kColScaling : IdbPane::kColFailValue;
        const std::string value = can ? "55" : "1357", other = can ? "66" : "2468";
        ASSERT_TRUE(pane->List().UserClickCell(row, col));
        pane->EditCellEditor().Control()->UserType(g_IdbPaneRows[pane->Port() - 1][size_t(row)][size_t(col)] == value ? other : value);
        pane->EditCellEditor().Control()->UserKey(ui::VK_RETURN);
    }
    void RunKind(int kind, const Family& family) {
        switch (kind) {
            case kBlock: return family.block(*this);
            case kInfo: case kInfoSame:
                return Dialog(ID_PROJECT_INFORMATION, IDD_PROJECT_INFO, [kind](ui::Dialog& d) {
                    if (kind == kInfo) d.Item(IDC_PROJECT_AUTHOR).UserType(d.GetDlgItemText(IDC_PROJECT_AUTHOR) + "x");
                    d.UserClickButton(ui::IDOK);
                });
            case kErrorBit: case kErrorBitSame: return ControlWordDialog(ID_ERROR_BIT_SETTING, kind == kErrorBit);
            case kControlWord: case kControlWordSame: return ControlWordDialog(ID_CONTROL_WORD_SETTING, kind == kControlWord);
            case kPort: case kPortSame: return PortDialog(kind == kPort);
            case kAdvance: case kAdvanceSame:
                return Dialog(ID_PLC_ADVANCE_SETTING, IDD_PLC_ADVANCE_SETTING, [kind](ui::Dialog& d) {
                    if (kind == kAdvance) d.Item(IDC_ADV_VALUE1).UserType(d.GetDlgItemText(IDC_ADV_VALUE1) == "4" ? "5" : "4");
                    d.UserClickButton(ui::IDOK);
                });
            case kRecipes: case kRecipesSame: return RecipesDialog(kind == kRecipes);
            case kTable: case kTableSame: return TableDialog(kind == kTable);
            case kPaneEdit: return PaneEdit();
            case kSave: return Save(NewName());
            case kSaveAs: return SaveAs(NewName());
            case kCloseYes: case kCloseNo: case kOpen: {
                const std::string file = CloseAnswering(kind == kCloseNo ? ui::IDNO : ui::IDYES);
                if (kind != kOpen) return Reopen(file);
                ui.AnswerFileDialog(file);
                ASSERT_TRUE(frame->UserAccelerator(ui::FCONTROL, 'O'));
                ASSERT_NE(g_pNewBlockExView, nullptr);
                return;
            }
            case kDownload: return Download();
            case kUpload: CloseAnswering(ui::IDNO); return Upload(family.product);
        }
    }
    // What changed from one snapshot to the next, the save's stamps and the file aside, and
    // what a control word or error bit left off holds (nothing the unit gets).
    static std::map<std::string, std::string> Changed(const testsupport::ProjectSnapshot& a, const testsupport::ProjectSnapshot& b) {
        std::map<std::string, std::string> out;
        auto off = [](const testsupport::ProjectSnapshot& m, const std::string& key) {
            const auto it = m.find(key);
            if (it == m.end()) return false;
            if (key == "setting/control word") return Field(it->second, 2).substr(1) == "0";
            return key.rfind("setting/error bit", 0) == 0 && Field(it->second, 1).substr(0, 1) == "0";
        };
        for (const std::string& change : testsupport::SnapshotChanges(a, b)) {
            const std::string key = change.substr(0, change.find(": "));
            if (key.rfind("file/", 0) == 0 || key == "text/modified" || key == "text/created") continue;
            if (off(a, key) && off(b, key)) continue;
            const auto it = b.find(key);
            out[key] = it == b.end() ? "(absent)" : it->second;
        }
        return out;
    }
};

std::vector<Family> Families() {
    return {
        {"S7", "QVX-S7", 82, {101, 1, 102, 1, 0},
         [](CommandPairs& f) {
             f.NewProject("QVX-S7", "Modbus RTU Master", "DF1 Full Duplex");
             for (int station : {2, 4, 6}) f.Add("2", station, platform::Format("H%04d", 100 * station + 1), 2, "N007:000");
             f.Save("s7.prj");
             f.PaneEdit();
             f.Save();
         },
         [](CommandPairs& f) { f.Add("64", 8, "C0001", 2, "O000/00"); },  // bits past COM2's row limit
         [](CommandPairs& f) { f.DefaultRegisters({{1, 0, 9}}); }, true, true, {}},
        {"QVX-300", "QVX-300", 83, {101, 1, 172, 1, 0},
         [](CommandPairs& f) { CanTwinsOfNode3(f); },
         [](CommandPairs& f) { f.Remove(0); },  // the first of two blocks of one node and group
         [](CommandPairs& f) { f.PortDialog(true); }, false, false,
         {{"idb2/3/P0:00/FEEC#2", "idb2/3/P0:00/FEEC"}, {"unit/idb2/3/P0:00/FEEC#2", "unit/idb2/3/P0:00/FEEC"}}},
        {"ENET", "QVX-ENET", 94, {101, 1, 132, 1, 0},
         [](CommandPairs& f) { EnetNodes({1, 2, 3})(f); },
         [](CommandPairs& f) { f.Remove(0); },
         [](CommandPairs& f) { f.PortDialog(true); }, false, true, {}},
        {"Tags", "QVX-ENET", 94, {101, 1, 141, 1, 0},
         [](CommandPairs& f) { TagProject(f); },
         [](CommandPairs& f) { f.Add("1", 1, "H0010", 2, "S00000001"); },
         [](CommandPairs& f) { f.PortDialog(true); }, false, true, {}},
        {"S7Slave", "QVX-S7", 82, {101, 1, 104, 1, 0},  // recipes on COM1 only
         [](CommandPairs& f) {
             f.NewProject("QVX-S7", "Modbus RTU Master", "Modbus RTU Slave");
             f.Add("2", 1, "H0001", 1, "H0001");
             f.Add("2", 2, "H0011", 1, "H0011");
             f.Save("slave.prj");
         },
         [](CommandPairs& f) { f.Add("2", 3, "H0021", 1, "H0021"); },
         [](CommandPairs& f) { f.DefaultRegisters({{1, 0, 9}}); }, true, true, {}, false},
    };
}

bool Offers(const Family& f, int kind) {
    if (kind == kRecipes || kind == kRecipesSame) return f.recipes;
    if (kind == kTable || kind == kTableSame) return f.table;
    if (kind == kErrorBit || kind == kErrorBitSame || kind == kControlWord || kind == kControlWordSame) return f.controlWord;
    return true;
}

// Each ordered pair from each state on one family offering both kinds, taken in turn.
std::vector<PairBatch> PairBatches() {
    const std::vector<Family> families = Families();
    std::vector<PairBatch> batches;
    for (size_t f = 0; f < families.size(); ++f)
        for (int state = 0; state < 2; ++state) batches.push_back({f, state, {}});
    size_t turn = 0;
    for (int state = 0; state < 2; ++state)
        for (int a = 0; a < kKinds; ++a)
            for (int b = 0; b < kKinds; ++b) {
                std::vector<size_t> offering;
                for (size_t f = 0; f < families.size(); ++f)
                    if (Offers(families[f], a) && Offers(families[f], b)) offering.push_back(f);
                const size_t f = offering[turn++ % offering.size()];
                batches[f * 2 + size_t(state)].pairs.push_back({a, b});
            }
    return batches;
}

TEST_P(CommandPairs, WhatEachCommandSetIsSavedOpenedAndSent) {
    const PairBatch& batch = GetParam();
    const Family family = Families()[batch.family];
    platform::WritePrivateProfileString("Com", "Port", "7", deffiles::DataInf(family.product));
    unitsim::Behaviour behaviour = unit.GetBehaviour();
    behaviour.productCode = uint8_t(family.productCode);
    behaviour.driverReport = family.drivers;
    behaviour.answerDelayMs = 0;
    behaviour.firmwareVersion = deffiles::ReadProductValue("ProductFirmwareVersion", deffiles::FindProductEntryByDeviceId(unsigned(family.productCode)));
    unit.SetBehaviour(behaviour);
    family.make(*this);
    Download();
    ASSERT_FALSE(HasFailure()) << "the family's project";
    path = g_ProjectSettings.g_strProjPath;
    const CPlcRegisterTables& t = g_PlcRegisterTables;
    for (const std::string& file : {path, ProjectIdbPath(path, 1), ProjectIdbPath(path, 2), platform::ResolvePath(t.g_strPlc1Inf),
                                    platform::ResolvePath(t.g_strPlc2Inf)}) {
        std::string bytes;
        if (platform::ReadFileBytes(file, bytes)) files.push_back({file, bytes});
    }
    storedSetup = unit.StoredSetup();
    storedStream = unit.StoredStream();
    for (const auto& [a, b] : batch.pairs) {
        const std::string name = std::string(family.name) + (batch.state ? " changed: " : " saved: ") + kKindNames[a] + ", " + kKindNames[b];
        SCOPED_TRACE(name);
        Restore();
        if (batch.state == 1) family.change(*this);
        ui.ClearRecords();
        const testsupport::ProjectSnapshot start = Snapshot();
        RunKind(a, family);
        const testsupport::ProjectSnapshot afterA = Snapshot();
        std::map<std::string, std::string> byA = Changed(start, afterA);
        if (a == kBlock || a == kInfo || a == kErrorBit || a == kControlWord || a == kPort || a == kAdvance ||
            a == kRecipes || a == kTable || a == kPaneEdit)
            EXPECT_FALSE(byA.empty()) << kKindNames[a] << " changed nothing";
        if (Unchanging(a)) EXPECT_EQ(byA, (std::map<std::string, std::string>{}));
        RunKind(b, family);
        const testsupport::ProjectSnapshot before = Snapshot();
        const std::map<std::string, std::string> byB = Changed(afterA, before);
        // What the first set holds after the second, unless the second threw the project
        // away or set the same entity.
        for (const auto& [from, to] : family.renamedByBlock)
            if (b == kBlock && byA.count(from)) byA[to] = byA[from], byA.erase(from);
        for (const auto& [key, value] : byA) {
            if (b == kCloseNo || b == kUpload || byB.count(key)) continue;
            const auto it = before.find(key);
            EXPECT_EQ(it == before.end() ? "(absent)" : it->second, value) << key << " after " << kKindNames[b];
        }
        // Every derived row names a register its address has.
        for (int port = 1; port <= 2; ++port) {
            if ((port == 2 && g_bCom2IsCAN == 1) || t.HoldsProjectTags(port)) continue;
            for (const IdbPaneRow& row : g_IdbPaneRows[size_t(port - 1)])
                EXPECT_EQ(t.CheckBlockAddress(row[2], port, true), CPlcRegisterTables::kAddressTaken) << row[2];
        }
        Save(NewName());
        const testsupport::ProjectSnapshot saved = Snapshot();
        const std::string file = g_ProjectSettings.g_strProjPath;
        Close();
        Reopen(file);
        EXPECT_EQ(Changed(saved, Snapshot()), (std::map<std::string, std::string>{})) << "the saved files hold what the screens showed";
        unit.ClearLog();
        Download();
        // The unit gets each block, both internal databases and the feature tables as shown.
        BlockLinks links;
        ScanProjectBlocks(g_BlockListRows, links);
        std::vector<std::string> parts = {ComposeDownloadImage({}, EncodeIdbImage(g_IdbPaneRows[0], 1), EncodeIdbImage(g_IdbPaneRows[1], 2))};
        for (const BlockRow& row : g_BlockListRows) parts.push_back(BuildNewerBlockRecord(row, links));
        std::string sent;
        for (const unitsim::FileStream& stream : unit.Streams())
            if (stream.command == 0x18) sent.assign(stream.data.begin(), stream.data.end());
        for (const std::string& part : parts) EXPECT_NE(sent.find(part), std::string::npos) << "the unit lacks " << testsupport::Hex(part);
        if (HasFatalFailure()) return;
    }
}

std::string BatchName(const ::testing::TestParamInfo<PairBatch>& info) {
    return std::string(Families()[info.param.family].name == std::string("QVX-300") ? "Q300" : Families()[info.param.family].name) +
           (info.param.state ? "Changed" : "Saved");
}
INSTANTIATE_TEST_SUITE_P(Pairs, CommandPairs, ::testing::ValuesIn(PairBatches()), BatchName);

}  // namespace
