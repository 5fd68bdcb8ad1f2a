#pragma once
// The main window's screens as a person uses them, for tests that make projects through
// them: the product and protocol trees, the block list's commands and cells, Save, Close
// and Open, and the table and settings dialogs (each scripted on the headless backend).
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HeadlessUi.h"
#include "TestSupport.h"
#include "app/InputViews.h"
#include "app/MainFrame.h"
#include "editor/NewBlockExView.h"
#include "model/ExtendedTables.h"
#include "model/IpAddress.h"
#include "model/RunTimeState.h"
#include "platform/Text.h"
#include "res/EditorResource.h"
#include "res/FrameResource.h"
#include "res/PortSettingsResource.h"
#include "res/SettingsResource.h"
#include "res/TablesResource.h"
#include "res/TransferResource.h"
#include "tables/DBViewClass1.h"
#include "tables/DBViewClass2.h"

namespace testsupport {

// A click on the item of this text in the product or protocol tree of pane `column`.
inline void PickInPane(CMainFrame& frame, int column, const std::string& text) {
    ui::View* pane = frame.GetSplitter().GetPane(0, column);
    ui::TreeView* tree = nullptr;
    if (auto* products = dynamic_cast<CInputView2*>(pane)) tree = products->Tree();
    if (auto* protocols = dynamic_cast<CProtocolView*>(pane)) tree = protocols->Tree();
    ASSERT_NE(tree, nullptr) << text;
    const ui::HTREEITEM item = FindTreeItem(*tree, text);
    ASSERT_NE(item, 0) << text;
    ASSERT_TRUE(tree->UserSelect(item));
}

class ScreenSteps {
public:
    testsupport::SampleTree tree;
    testsupport::HeadlessUi ui;
    std::unique_ptr<CMainFrame> frame;

    virtual ~ScreenSteps() = default;

    // --- the screens, as a person uses them

    void Pick(int column, const std::string& text) { PickInPane(*frame, column, text); }
    // A new project of the product with these protocols on COM1 and COM2.
    void NewProject(const std::string& product, const std::string& plc1, const std::string& plc2) {
        if (!dynamic_cast<CInputView2*>(frame->GetSplitter().GetPane(0, 0))) {
            ASSERT_TRUE(frame->UserCommand(ID_BACK));
        }
        Pick(0, product);
        Pick(0, plc1);
        Pick(1, plc2);
        ASSERT_TRUE(frame->UserCommand(ID_CONFIGURE_PROJECT));
        ASSERT_NE(g_pNewBlockExView, nullptr);
    }
    CNewBlockExView& View() const { return *g_pNewBlockExView; }
    ui::ListView& List() const { return View().GetListCtrl(); }
    bool Run(int command) { return frame->UserCommand(command); }
    void Select(int row) {
        for (int r = 0; r < List().GetItemCount(); ++r) List().SetItemSelected(r, false);
        ASSERT_TRUE(List().UserClickCell(row, kColBlockNo));
    }
    // Row `row` made a block from COM1 (station, address) to COM2 (node, address).
    void Fill(int row, const std::string& words, int station, const std::string& from, int node,
              const std::string& to) {
        const CPlcRegisterTables& t = g_PlcRegisterTables;
        const std::string cells[] = {"", words, t.g_strPLC1Name, std::to_string(station), from, t.g_strPLC2Name,
                                     std::to_string(node), to, "5", "", ""};
        for (int c = 1; c < kBlockListColumns; ++c)
            if (c != kColControlBit) View().SetCellText(row, c, cells[c]);
        g_bProjectModified = g_bNewBlockListEdited = 1;  // as the cell editors mark it
    }
    void Add(const std::string& words, int station, const std::string& from, int node, const std::string& to) {
        if (List().GetItemCount() > 1 || !View().GetCellText(0, kColSourceAddr).empty()) {
            ASSERT_TRUE(Run(ID_ADD_NEW_BLOCK));
        }
        Fill(List().GetItemCount() - 1, words, station, from, node, to);
    }
    void Insert(int at, const std::string& words, int station, const std::string& from, int node, const std::string& to) {
        Select(at);
        ASSERT_TRUE(Run(ID_INSERT_BLOCK));
        Fill(at, words, station, from, node, to);
    }
    void Remove(int row) {
        Select(row);
        ASSERT_TRUE(Run(ID_REMOVE_BLOCK));
    }
    void CopyOnto(int from, int to) {
        Select(from);
        ASSERT_TRUE(Run(ID_COPY_BLOCK));
        Select(to);
        ASSERT_TRUE(Run(ID_PASTE_BLOCK));
    }
    void CopyToEnd(int row) {
        Select(row);
        ASSERT_TRUE(Run(ID_COPY_BLOCK));
        List().SetItemSelected(row, false);
        ASSERT_TRUE(Run(ID_PASTE_BLOCK));
    }
    std::string Path(const std::string& name) const { return tree.Path() + g_szProductName + "/Projects/" + name; }
    void Save(const std::string& firstName = "project.prj") {
        if (g_bUntitled == 1) ui.AnswerFileDialog(Path(firstName));
        ASSERT_TRUE(Run(ID_FILE_SAVE_PROJECT));
        ASSERT_EQ(g_bProjectModified, 0);
    }
    void SaveAs(const std::string& name) {
        ui.AnswerFileDialog(Path(name));
        ASSERT_TRUE(Run(ID_FILE_SAVE_PROJECT_AS));
    }
    void Close() {
        ASSERT_TRUE(Run(ID_FILE_CLOSE_PROJECT));
        ASSERT_EQ(g_pNewBlockExView, nullptr);
    }
    void Reopen(const std::string& path) {
        frame->OnOpenRecentProject(path);
        ASSERT_NE(g_pNewBlockExView, nullptr);
    }
    // Node Table: each (row, IP address) set with Change, then OK or Cancel.
    void NodeTable(const std::vector<std::pair<int, std::string>>& changes, int button = ui::IDOK) {
        ui.ExpectModal(IDD_ETHERNET_NODE_TABLE, [&](ui::Dialog& d) {
            for (const auto& [row, ip] : changes) {
                d.Item<ui::ListView>(IDC_NODE_LIST).UserClickCell(row, 0);
                uint8_t o[4];
                ASSERT_TRUE(ReadIpAddress(ip, o));
                const int ids[] = {IDC_NODE_IP, IDC_NODE_IP2, IDC_NODE_IP3, IDC_NODE_IP4};
                for (int i = 0; i < 4; ++i) d.Item(ids[i]).UserType(std::to_string(o[i]));
                d.UserClickButton(IDC_NODE_CHANGE);
            }
            d.UserClickButton(button);
        });
        ASSERT_TRUE(Run(ID_ETHERNET_NODE_TABLE));
    }
    // Default Communication Registers: each (port, row, words) typed, then OK or Cancel.
    void DefaultRegisters(const std::vector<std::array<int, 3>>& changes, int button = ui::IDOK) {
        ui.ExpectModal(IDD_DEF_COMM_REG, [&](ui::Dialog& d) {
            for (const auto& [port, row, words] : changes) {
                const int list = port == 1 ? IDC_ATTACH_LIST_COM1 : IDC_ATTACH_LIST_COM2;
                d.Item<ui::ListView>(list).UserClickCell(row, 2);
                d.Item(port == 1 ? IDC_ATTACH_EDIT_COM1 : IDC_ATTACH_EDIT_COM2).UserType(std::to_string(words));
                d.Item(port == 1 ? IDC_ATTACH_EDIT_COM1 : IDC_ATTACH_EDIT_COM2).UserKey(ui::VK_RETURN);
            }
            d.UserClickButton(button);
        });
        ASSERT_TRUE(Run(ID_ATTACH_REGISTERS));
    }
    // The COM2 pane of the CAN layout: a PGN Length typed into each row, each ended by a
    // click on the next row's label.
    void PgnLengths(const std::vector<std::string>& lengths) {
        ASSERT_NE(g_pDBView2, nullptr);
        ui::ListView& list = g_pDBView2->List();
        for (size_t r = 0; r < lengths.size(); ++r) {
            ASSERT_TRUE(list.UserClickCell(int(r), 5));
            ASSERT_TRUE(g_pDBView2->m_editCell.IsOpen()) << r;
            g_pDBView2->m_editCell.Control()->UserType(lengths[r]);
            list.UserClickCell(0, 0);
        }
    }
    // Control Word Setting on COM1: the register's number, station and words, enabled.
    void ControlWord(const std::string& number, int station, int words) {
        ui.ExpectModal(IDD_CONTROL_WORD_EX, [&](ui::Dialog& d) {
            d.Item(IDC_CW_PLC1_NUMBER).UserType(number);
            if (!d.IsDlgButtonChecked(IDC_CW_ENABLE1)) d.UserClickButton(IDC_CW_ENABLE1);
            d.Item(IDC_CW_STATION_ID).UserType(std::to_string(station));
            d.Item(IDC_CW_WORDS).UserType(std::to_string(words));
            d.UserClickButton(IDC_CW_OK);
        });
        ASSERT_TRUE(Run(ID_CONTROL_WORD_SETTING));
    }
    // Recipes: the first row's address and value typed, then OK.
    void Recipe(const std::string& address, const std::string& value) {
        ui.ExpectModal(IDD_RECIPE, [&](ui::Dialog& d) {
            auto& grid = d.Item<ui::ListView>(IDC_RECIPE_GRID);
            for (const auto& [col, text] : {std::pair<int, std::string>{3, address}, {4, value}}) {
                grid.UserClickCell(0, col);
                ASSERT_NE(d.GetDlgItem(IDC_GRID_EDIT), nullptr);
                d.Item(IDC_GRID_EDIT).UserType(text);
                grid.UserClickCell(-1, -1);
            }
            d.UserClickButton(ui::IDOK);
        });
        ASSERT_TRUE(Run(ID_RECIPES));
    }
    // A port's settings dialog (1 COM1, 2 COM2): the baud rate at this index, then OK.
    void PortSetting(int port, int baudIndex) {
        ui.ExpectModal(IDD_PLC_PORT_SETTING, [&](ui::Dialog& d) {
            ASSERT_TRUE(d.Item<ui::ComboBox>(IDC_BAUD_RATE).UserSelect(baudIndex));
            d.UserClickButton(ui::IDOK);
        });
        ASSERT_TRUE(Run(port == 1 ? ID_PLC1_SETTING : ID_PLC2_SETTING));
    }
    // PLC Advance Setting: the first value typed; with extendedSetup, Extended Setup opened
    // and left with OK first; then OK.
    void AdvanceSetting(const std::string& value, bool extendedSetup) {
        ui.ExpectModal(IDD_PLC_ADVANCE_SETTING, [&](ui::Dialog& d) {
            if (extendedSetup) {
                ui.ExpectModal(IDD_RUNTIME_DIALOG, [](ui::Dialog& e) { e.UserClickButton(ui::IDOK); });
                d.UserClickButton(IDC_EXTENDED_SETUP);
            }
            d.Item(IDC_ADV_VALUE1).UserType(value);
            d.UserClickButton(ui::IDOK);
        });
        ASSERT_TRUE(Run(ID_PLC_ADVANCE_SETTING));
    }
    // A dialog opened by the command and left with Escape.
    void Escape(int command, int dialog) {
        ui.ExpectModal(dialog, [](ui::Dialog& d) { d.UserPressEscape(); });
        ASSERT_TRUE(Run(command));
    }
    // The COM1 pane's choice list in a row's column set to the entry at index, left by Tab.
    void PaneChoice(int row, int column, int index) {
        ASSERT_NE(g_pDBView1, nullptr);
        ASSERT_TRUE(g_pDBView1->List().UserClickCell(row, column));
        ui::ComboBox* combo = g_pDBView1->m_comboCell.Control();
        ASSERT_NE(combo, nullptr);
        combo->UserSelect(index);
        ASSERT_TRUE(combo->UserKey(ui::VK_TAB));
    }

    // Download of the project alone (Ctrl+D's dialog) scripted as far as the question before
    // anything is sent; the caller runs the command and answers what comes after.
    void ScriptProjectDownload() {
        ui.ExpectModal(IDD_TRANSFER_TASKS, [](ui::Dialog& d) {
            d.Item<ui::ListView>(IDC_TASK_LIST).SetRowCheck(3, true);
            d.UserClickButton(IDC_DOWNLOAD);
            d.UserClickButton(ui::IDCANCEL);
        });
        ui.AnswerMessageBox(ui::IDOK, "Data will be overwritten.");
    }

    // A new QVX-ENET project, Modbus RTU Master / Ethernet IP: its tag table, which Configure
    // Project opens empty, gets the tags (name, position in the type list), Save, Confirm, Exit.
    void NewTagProject(const std::vector<std::pair<std::string, int>>& tags) {
        ui.ExpectModal(IDD_EIP_TAG_TABLE, [tags](ui::Dialog& d) {
            for (const auto& [name, type] : tags) AddTag(d, name, type);
            d.UserClickButton(ui::IDOK);
            d.UserClickButton(IDC_TAG_CONFIRM);
            d.UserClickButton(ui::IDCANCEL);
        });
        NewProject("QVX-ENET", "Modbus RTU Master", "Ethernet IP");
    }
    static void AddTag(ui::Dialog& d, const std::string& name, int type) {
        d.Item(IDC_TAG_NAME).UserType(name);
        d.Item<ui::ListControl>(IDC_TAG_TYPE).UserSelect(type);
        d.UserClickButton(IDC_TAG_ADD);
    }
    // Ethernet IP Tag Table of the open project: `step` runs in it and ends it.
    void TagTable(std::function<void(ui::Dialog&)> step) {
        ui.ExpectModal(IDD_EIP_TAG_TABLE, std::move(step));
        ASSERT_TRUE(Run(ID_TAG_TABLE));
    }

    // A value typed by hand into every column a person can set, on every row of both panes:
    // Data Type (never the default), Skip on Comm.Fail "Yes" and a Fail Value of the row's
    // own (HandSetValues); in the CAN layout a PGN Length on each row whose length is the
    // person's (11, 12, ...).
    void HandSetEveryRow() {
        for (IdbPane* pane : {static_cast<IdbPane*>(g_pDBView1), static_cast<IdbPane*>(g_pDBView2)}) {
            ASSERT_NE(pane, nullptr);
            ui::ListView& list = pane->List();
            const int port = pane->Port();
            const int rows = int(g_IdbPaneRows[port - 1].size());
            if (port == 2 && g_pDBView2->IsCanLayout()) {
                for (int r = 0; r < rows; ++r) {
                    if (g_pDBView2->m_abVariableLengthRow[r] != 1) continue;
                    ASSERT_TRUE(list.UserClickCell(r, IdbPane::kColScaling));
                    pane->EditCellEditor().Control()->UserType(std::to_string(11 + r));
                    pane->EditCellEditor().Control()->UserKey(ui::VK_RETURN);
                }
                continue;
            }
            for (int r = 0; r < rows; ++r) {
                for (const auto& [col, index] : {std::pair{IdbPane::kColDataType, r % 3 + 1}, {IdbPane::kColSkipOnFail, 0}}) {
                    if (col == IdbPane::kColDataType && g_IdbPaneRows[port - 1][size_t(r)][col] == "DiscritBit") continue;
                    ASSERT_TRUE(list.UserClickCell(r, col));
                    ui::ComboBox* combo = pane->ComboCell().Control();
                    ASSERT_NE(combo, nullptr);
                    ASSERT_TRUE(combo->UserSelect(index));
                    list.UserClickCell(r, 0);
                }
                ASSERT_TRUE(list.UserClickCell(r, IdbPane::kColFailValue));
                pane->EditCellEditor().Control()->UserType(std::to_string(1000 * port + r + 1));
                pane->EditCellEditor().Control()->UserKey(ui::VK_RETURN);
            }
        }
    }
    // The cells HandSetEveryRow gives row r of a port (words as the row counts them).
    static std::string HandSetValues(int port, int r, int words) {
        static const char* const types[] = {"Word", "DoubleWord", "Float", "SwapFloat"};
        return std::string(types[r % 3 + 1]) + '|' + std::to_string(words) + "|1|0|Yes|" + std::to_string(1000 * port + r + 1) + '|';
    }
    // Whether a message said this since the setup.
    bool Said(const std::string& part) const {
        for (const auto& box : ui.MessageBoxes())
            if (box.text.find(part) != std::string::npos) return true;
        return false;
    }
    // A block's cell typed anew, as its editor marks the list.
    void Retype(int row, int col, const std::string& text) {
        View().SetCellText(row, col, text);
        g_bProjectModified = g_bNewBlockListEdited = 1;
    }
};

// --- projects made through the screens

// QVX-ENET, Modbus RTU Master / Modbus TCP Client: a block to each COM2 node, saved; the
// node table gives node n the address 10.0.0.n; saved again.
inline std::function<void(ScreenSteps&)> EnetNodes(std::vector<int> nodes) {
    return [nodes](ScreenSteps& f) {
        f.NewProject("QVX-ENET", "Modbus RTU Master", "Modbus TCP Client");
        for (int node : nodes) f.Add("2", 1, platform::Format("H%04d", 10 * node + 1), node, "H0001");
        f.Save("nodes.prj");
        std::vector<std::pair<int, std::string>> ips;
        for (size_t i = 0; i < nodes.size(); ++i) ips.push_back({int(i), "10.0.0." + std::to_string(nodes[i])});
        f.NodeTable(ips);
        // Each node a port of its own, 5000 + n, as a project file or an upload brings them
        // (the node table sets 502 only).
        g_EthNodeTable.g_arrNodePort.clear();
        for (int node : nodes) g_EthNodeTable.g_arrNodePort.push_back(std::to_string(5000 + node));
        f.Save();
    };
}


// QVX-S7, Modbus RTU Master / DF1 Full Duplex: blocks for COM1 stations 1, 3 and 5, saved.
inline void S7StationBlocks(ScreenSteps& f) {
    f.NewProject("QVX-S7", "Modbus RTU Master", "DF1 Full Duplex");
    f.Add("2", 1, "H0101", 2, "N007:000");
    f.Add("2", 3, "H0201", 2, "N007:010");
    f.Add("2", 5, "H0301", 2, "N007:020");
    f.Save("stations.prj");
}


// QVX-S7, Modbus RTU Master / DF1 Full Duplex: blocks for COM1 stations 1, 3 and 5, saved;
// station 3 given 7 words in the default registers; saved again.
inline void S7Stations(ScreenSteps& f) {
    S7StationBlocks(f);
    f.DefaultRegisters({{1, 1, 7}});
    f.Save();
}

// QVX-300, Modbus RTU Master / J1939 Node: parameter groups of variable length for nodes 1,
// 2 and 3, saved as a file; their PGN Lengths typed as 12, 20 and 30; saved again.
inline void CanGroups(ScreenSteps& f) {
    f.NewProject("QVX-300", "Modbus RTU Master", "J1939 Node");
    f.Add("2", 1, "H0001", 1, "P0:00/FECA");
    f.Add("2", 1, "H0011", 2, "P0:00/FECA");
    f.Add("2", 1, "H0021", 3, "P0:00/FEEC");
    f.SaveAs("groups.prj");
    f.PgnLengths({"12", "20", "30"});
    f.Save();
}


// QVX-ENET, Modbus RTU Master / Ethernet IP, the SINT tags Alpha, Beta and Gamma: block 1 to
// Beta, block 2 to bit 4 of Gamma, the control word on Beta (station 9), the error bits on
// H0007 and Gamma, COM1 at 19200/Even, advance values 7 and 9, author and title; saved.
inline void TagProject(ScreenSteps& f) {
    f.NewTagProject({{"Alpha", 0}, {"Beta", 0}, {"Gamma", 0}});
    f.Add("1", 1, "H0001", 2, "S00000002");
    f.Add("1", 1, "H0002_1", 2, "S00000003_4");
    CProjectSettings& s = g_ProjectSettings;
    s.g_strCtrlWordAddr = s.g_strCtrlWordShown = "S00000002";
    s.g_nCtrlWordSide = s.g_bCtrlWordEnabled = 1;
    s.g_nCtrlWordStation = 9;
    s.g_strErrBitAddr1 = "H0007";
    s.g_strErrBitAddr2 = "S00000003";
    s.g_bErrBit1Enabled = s.g_bErrBit2Enabled = 1;
    s.g_anPortSettings[0][kPortBaud] = 19200;
    s.g_anPortSettings[0][kPortParity] = 2;
    s.g_anAdvSetting1[2] = 7;
    s.g_anAdvSetting2[2] = 9;
    s.g_strProjAuthor = "me";
    s.g_strProjTitle = "plant";
    f.Save("tags.prj");
}

}  // namespace testsupport
