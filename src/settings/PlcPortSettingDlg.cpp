/*
 * Edits a PLC's serial port settings: baud rate, data bits, stop bits and parity. The portlists
 * helpers fill four combo boxes from the PLC definition file, keeping each entry's value as its
 * item data. They select the value stored in the project and write the selections back. The dialog
 * works on side 1 or, for any other m_nSide, side 2. It disables buttons for particular PLC codes
 * and shows the advanced and specific-data buttons only when the definition file has those keys.
 * OnOK marks the project modified only when one of the four stored values changes.
 */
#include "settings/PlcPortSettingDlg.h"

#include <array>

#include "model/ProjectSettings.h"
#include "model/RunTimeState.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Text.h"
#include "plc/DefinitionFiles.h"
#include "plc/PlcRegisterTables.h"
#include "plc/ProjectFields.h"
#include "res/PortSettingsResource.h"
#include "settings/PlcAdvanceSettingDlg.h"
#include "ui/Backend.h"

namespace portlists {

void FillList(ui::ComboBox& list, const std::string& file, const std::string& key, int stored) {
    // Any key other than the first three fills the parity list.
    const int kind = key == "BaudRate" ? kListBaud : key == "DataBit" ? kListDataBits : key == "StopBit" ? kListStopBits
                                                                                                         : kListParity;
    for (const PortListEntry& entry : PortListEntries(file, kind)) {
        const int at = list.AddString(entry.text);
        list.SetItemData(at, std::uint32_t(entry.value));
    }
    // If no entry carries the stored value, the list is left with no selection, which
    // StorePortLists treats as keeping the stored value.
    SelectByData(list, stored);
}

// Selects the first entry whose data equals the value. A value that matches no entry leaves the
// current selection as it is.
void SelectByData(ui::ComboBox& list, int value) {
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.GetItemData(i) == std::uint32_t(value)) {
            list.SetCurSel(i);
            return;
        }
}

int SelectedValue(const ui::ComboBox& list) {
    const int sel = list.GetCurSel();
    // No selection gives -1; an entry whose data is 0xFFFFFFFF also reads as -1.
    return sel < 0 ? -1 : int(list.GetItemData(sel));
}

void FillPortLists(ui::Window& window, const std::string& file, int port) {
    // The port index is 0 for side 1 and 1 for side 2.
    const int* stored = g_ProjectSettings.g_anPortSettings[port];
    FillList(window.Item<ui::ComboBox>(IDC_BAUD_RATE), file, "BaudRate", stored[kPortBaud]);
    FillList(window.Item<ui::ComboBox>(IDC_DATA_BITS), file, "DataBit", stored[kPortDataBits]);
    FillList(window.Item<ui::ComboBox>(IDC_STOP_BITS), file, "StopBit", stored[kPortStopBits]);
    FillList(window.Item<ui::ComboBox>(IDC_PARITY_BIT), file, "Parity", stored[kPortParity]);
}

void StorePortLists(const ui::Window& window, int port) {
    // A list left without a selection (its stored value is none of the file's entries, as
    // a rate the project file carries as a bare byte) keeps the stored value: storing "no
    // value" would save as 255 and turn the setting into a rate nobody chose.
    int* s = g_ProjectSettings.g_anPortSettings[port];
    auto store = [&](int id, int index) {
        const int value = SelectedValue(window.Item<ui::ComboBox>(id));
        if (value != -1) s[index] = value;
    };
    store(IDC_BAUD_RATE, kPortBaud);
    store(IDC_DATA_BITS, kPortDataBits);
    store(IDC_PARITY_BIT, kPortParity);
    store(IDC_STOP_BITS, kPortStopBits);
}

}  // namespace portlists

namespace {

const int kListIds[] = {IDC_BAUD_RATE, IDC_DATA_BITS, IDC_PARITY_BIT, IDC_STOP_BITS};

}  // namespace

CPlcPortSettingDlg::CPlcPortSettingDlg(ui::Window* parent)
    : ui::Dialog(*res::PortSettingsTemplate(IDD_PLC_PORT_SETTING), parent) {}

const ui::HandlerTable* CPlcPortSettingDlg::GetHandlerTable() const {
    static const ui::HandlerTable table(ui::Dialog::GetHandlerTable(), {
        ui::On(ui::Notify::Clicked, IDC_PORT_DEFAULT, &CPlcPortSettingDlg::OnDefault),
        ui::On(ui::Notify::Clicked, IDC_PORT_ADVANCED, &CPlcPortSettingDlg::OnAdvanced),
        ui::On(ui::Notify::Clicked, IDC_PLC_SPECIFIC_DATA, &CPlcPortSettingDlg::OnPlcSpecificData),
        ui::On(ui::Notify::SelChange, IDC_BAUD_RATE, &CPlcPortSettingDlg::OnChangeSetting),
        ui::On(ui::Notify::SelChange, IDC_DATA_BITS, &CPlcPortSettingDlg::OnChangeSetting),
        ui::On(ui::Notify::SelChange, IDC_PARITY_BIT, &CPlcPortSettingDlg::OnChangeSetting),
        ui::On(ui::Notify::SelChange, IDC_STOP_BITS, &CPlcPortSettingDlg::OnChangeSetting),
    });
    return &table;
}

bool CPlcPortSettingDlg::OnInitDialog() {
    const CPlcRegisterTables& t = g_PlcRegisterTables;
    const bool side1 = m_nSide == 1;
    const std::string& code = side1 ? t.g_strPLC1Id : t.g_strPLC2Id;
    const std::string& file = side1 ? t.g_strPlc1Inf : t.g_strPlc2Inf;
    const char* own = side1 ? "167" : "159";
    // Side 1 compares its PLC code with "167" and side 2 with "159"; on a match, that side's extra
    // button and the Default button are disabled.
    if (code == own) {
        EnableDlgItem(side1 ? IDC_PORT_ADVANCED : IDC_PLC_SPECIFIC_DATA, false);
        EnableDlgItem(IDC_PORT_DEFAULT, false);
    }
    if (!PortListsEnabled(code, m_nSide))
        for (int id : kListIds) EnableDlgItem(id, false);
    SetWindowText(side1 ? "PLC1 Setting" : "PLC2 Setting");
    m_strPlcName = side1 ? t.g_strPLC1Name : t.g_strPLC2Name;
    portlists::FillPortLists(*this, file, side1 ? 0 : 1);
    // A value of -1 from the lookup means the key is missing, so the button keeps its template
    // state.
    if (platform::GetPrivateProfileInt("Plc Info", "SpecialData", -1, file) != -1)
        ShowDlgItem(IDC_PORT_ADVANCED, true);
    if (platform::GetPrivateProfileInt("Plc Info", "SpecialInfo", -1, file) != -1)
        ShowDlgItem(IDC_PLC_SPECIFIC_DATA, true);
    SetDlgItemText(IDC_PLC_NAME, m_strPlcName);
    return true;
}

// Maps a portlists list constant to its combo box; an unknown constant does nothing.
void CPlcPortSettingDlg::SelectComboByData(int list, int value) {
    int id;
    switch (list) {
        case portlists::kBaudRate: id = IDC_BAUD_RATE; break;
        case portlists::kDataBits: id = IDC_DATA_BITS; break;
        case portlists::kStopBits: id = IDC_STOP_BITS; break;
        case portlists::kParity: id = IDC_PARITY_BIT; break;
        default: return;
    }
    portlists::SelectByData(Item<ui::ComboBox>(id), value);
}

void CPlcPortSettingDlg::OnDefault() {
    const std::string& file = m_nSide == 1 ? g_PlcRegisterTables.g_strPlc1Inf : g_PlcRegisterTables.g_strPlc2Inf;
    SelectComboByData(portlists::kBaudRate, PortListDefault(file, kListBaud));
    SelectComboByData(portlists::kDataBits, PortListDefault(file, kListDataBits));
    SelectComboByData(portlists::kStopBits, PortListDefault(file, kListStopBits));
    // A parity default of 0 leaves the parity selection as it is.
    if (const int parity = PortListDefault(file, kListParity); parity != 0) SelectComboByData(portlists::kParity, parity);
}

void CPlcPortSettingDlg::OnOK() {
    const int port = m_nSide == 1 ? 0 : 1;
    const int* stored = g_ProjectSettings.g_anPortSettings[port];
    // The values are copied before storing so that the comparison also catches changes made by
    // Default.
    const std::array<int, 4> before{stored[0], stored[1], stored[2], stored[3]};
    portlists::StorePortLists(*this, port);
    // A stored value changed (also through "&Default"): an edit of the project, in either editor.
    if (std::array<int, 4>{stored[0], stored[1], stored[2], stored[3]} != before) OnChangeSetting();
    EndDialog(ui::IDOK);
}

void CPlcPortSettingDlg::OnChangeSetting() {
    g_bBlockListEdited = 1;
    g_bProjectModified = 1;
}

void CPlcPortSettingDlg::OnAdvanced() {
    CPlcAdvanceSettingDlg dlg;
    // The advanced dialog takes its port as 1 or 2.
    dlg.m_nPort = m_nSide == 1 ? 1 : 2;
    dlg.DoModal();
}

void CPlcPortSettingDlg::OnPlcSpecificData() {
    const CPlcRegisterTables& t = g_PlcRegisterTables;
    // The side's PLC code is read as a number for the lookup.
    ShowPlcHelp(platform::Atoi(m_nSide == 1 ? t.g_strPLC1Id : t.g_strPLC2Id));
}

void CPlcPortSettingDlg::ShowPlcHelp(int plcNumber) {
    const std::string list = deffiles::PlcListInf();
    // A problem with the list file is reported, but the lookup and the help still go ahead.
    if (const std::string problem = deffiles::FileProblem(list); !problem.empty())
        ui::MessageBox(problem + " The help page of this PLC cannot be looked up.", "Quorvex",
                       ui::MB_OK | ui::MB_ICONEXCLAMATION);
    // A count beyond any real list is a damaged file: it is not walked to its end.
    constexpr int kMaxListed = 9999;
    const int count = platform::Atoi(
        platform::GetPrivateProfileString("PLCList", "PLCCount", deffiles::kCorruptProductFile, 80, list));
    // A count above 9999 is cut to 9999.
    for (int n = 1; n <= count && n <= kMaxListed; ++n) {
        // Entries are searched for the PLC number, and a missing number reads as 1. The first
        // match sets the topic, cut to 49 characters. With no match, the topic keeps its previous
        // value and help is shown anyway.
        const std::string number = platform::GetPrivateProfileString("PLCList", "PLCNo" + std::to_string(n), "1", 80, list);
        if (platform::Atoi(number) != plcNumber) continue;
        const std::string topic = platform::GetPrivateProfileString("PLCList", "PLCHelp" + std::to_string(n), "1", 80, list);
        g_szHelpTopic = topic.substr(0, 49);
        break;
    }
    ui::ShowHelp();
}

void CPlcPortSettingDlg::OnHelpInfo() {
    // Side 1 and every other side each have a fixed help page.
    g_szHelpTopic = m_nSide == 1 ? "comparaplc1.htm" : "comparaplc2.htm";
    ui::ShowHelp();
}
