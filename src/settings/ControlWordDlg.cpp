/*
 * Runs the older control-word and error-bit dialog on top of the shared register panels, in mode 1
 * (one control word on either PLC) or any other mode (an error bit for each PLC). OnInitDialog
 * fills both panels from g_ProjectSettings, and OnOk writes the summary fields back after checking
 * them. m_nMode must be set before the dialog opens, and m_nSide carries the chosen side between
 * the radios and the settings. Both files share the project's modified flags, which opening the
 * dialog leaves as they were.
 */
#include "settings/ControlWordDlg.h"

#include "model/ProjectSettings.h"
#include "model/RunTimeState.h"
#include "platform/Text.h"
#include "res/SettingsResource.h"

#include <tuple>

// Passing false as the newer flag makes every panel edit also set g_bBlockListEdited and leaves
// the bit groups without bitmaps.
CControlWordDlg::CControlWordDlg(ui::Window* parent) : CControlWordPanels(IDD_CONTROL_WORD, false) {
    SetParentWindow(parent);
}

const ui::HandlerTable* CControlWordDlg::GetHandlerTable() const {
    // Chaining the base table keeps every panel handler live; this table only adds the OK button.
    static const ui::HandlerTable table(CControlWordPanels::GetHandlerTable(), {
        ui::On(ui::Notify::Clicked, IDC_CW_OK, &CControlWordDlg::OnOk),
    });
    return &table;
}

bool CControlWordDlg::OnInitDialog() {
    // Opening the dialog marks nothing as changed, though filling the panels runs the
    // handlers that do.
    const int listEdited = g_bBlockListEdited;
    // Both flags are saved before the base OnInitDialog runs, so any handler it or the panel
    // filling triggers is undone at the end.
    const int modified = g_bProjectModified;
    ui::Dialog::OnInitDialog();
    GiveBitmaps();
    ColourSummaries();
    if (m_nMode == 1)
        InitControlWord();
    else
        InitErrorBits();
    // This writes m_nSide into the COM1/COM2 radios, so InitControlWord must set m_nSide first.
    UpdateData(false);
    g_bBlockListEdited = listEdited;
    g_bProjectModified = modified;
    return true;
}

void CControlWordDlg::InitControlWord() {
    CProjectSettings& s = g_ProjectSettings;
    g_szHelpTopic = "controlword.htm";
    ShowDlgItem(IDC_CW_CTRL_WORD_HELP, true);
    ShowDlgItem(IDC_CW_ERR_BIT_HELP, false);
    FillPanel(1, 1, 1);
    FillPanel(2, 1, 1);
    ShowDlgItem(IDC_CW_ERR_BIT2_TEXT, false);
    ShowDlgItem(IDC_CW_ERR_BIT1_TEXT, false);
    SetWindowText("Control Word Setting");
    ShowDlgItem(IDC_CW_ENABLE1, true);

    // The dialog shows the trimmed text; the stored one stays as it is until OK.
    const std::string stored = platform::Trim(s.g_strCtrlWordAddr);
    if (stored.empty()) {
        SetDlgItemText(IDC_CW_CTRL_WORD_TEXT, "No control word is set");
    } else {
        // A stored side of 0 opens panel 1, and any other value opens panel 2. For example, side 1
        // opens panel 2.
        const int panel = s.g_nCtrlWordSide != 0 ? 2 : 1;
        // When the register can't be found or the address isn't one of the PLC's, the panel is
        // cleared instead, so it shows no other register's number beside the stored text.
        if (LoadStoredAddress(panel, stored, false) < 0 && !IsControlWordAddress(stored, panel)) ShowNoRegister(panel);
        SetDlgItemText(Ids(panel).address, stored);
        SetDlgItemText(IDC_CW_CTRL_WORD_TEXT, ControlWordSentence(stored, panel));
    }
    ShowDlgItem(IDC_CW_ERR_BIT1, false);
    ShowDlgItem(IDC_CW_ERR_BIT2, false);
    m_nSide = s.g_nCtrlWordSide;
    CheckDlgButton(IDC_CW_ENABLE1, s.g_bCtrlWordEnabled);
    SetDlgItemText(IDC_CW_CTRL_WORD, stored);
}

void CControlWordDlg::InitErrorBits() {
    const CProjectSettings& s = g_ProjectSettings;
    g_szHelpTopic = "errorbit.htm";
    ShowDlgItem(IDC_CW_CTRL_WORD_HELP, false);
    ShowDlgItem(IDC_CW_ERR_BIT_HELP, true);
    FillPanel(1, 1, 0);
    FillPanel(2, 1, 0);
    ShowDlgItem(IDC_CW_CTRL_WORD_TEXT, false);

    // Unlike the control word, these addresses are shown untrimmed.
    const std::string* stored[2] = {&s.g_strErrBitAddr1, &s.g_strErrBitAddr2};
    const int sentences[2] = {IDC_CW_ERR_BIT1_TEXT, IDC_CW_ERR_BIT2_TEXT};
    for (int panel = 1; panel <= 2; ++panel) {
        const std::string& address = *stored[panel - 1];
        if (address.empty()) {
            SetDlgItemText(sentences[panel - 1], "No Error bit is set");
            continue;
        }
        // 3 - panel names the opposite PLC, so 1 gives 2 and 2 gives 1.
        SetDlgItemText(sentences[panel - 1], "bit of " + PlcName(panel) + " will be set by Quorvex, when error occoures on " +
                                                 PlcName(3 - panel) + " end.");
        if (LoadStoredAddress(panel, address, true) < 0 && !IsErrorBitAddress(address, panel, false)) ShowNoRegister(panel);
        SetDlgItemText(Ids(panel).address, address);
    }

    SetWindowText("Error Indication Bit Setting");
    ShowDlgItem(IDC_CW_ENABLE1, true);
    ShowDlgItem(IDC_CW_ENABLE2, true);
    ShowDlgItem(IDC_CW_COM1, false);
    ShowDlgItem(IDC_CW_COM2, false);
    SetDlgItemText(IDC_CW_ERR_BIT1, s.g_strErrBitAddr1);
    CheckDlgButton(IDC_CW_ENABLE1, s.g_bErrBit1Enabled);
    SetDlgItemText(IDC_CW_ERR_BIT2, s.g_strErrBitAddr2);
    CheckDlgButton(IDC_CW_ENABLE2, s.g_bErrBit2Enabled);
}

void CControlWordDlg::OnOk() {
    CProjectSettings& s = g_ProjectSettings;
    // The same seven values are read before and after the writes, so a tuple comparison detects
    // any change.
    const auto stored = [&s] {
        return std::make_tuple(s.g_strCtrlWordAddr, s.g_nCtrlWordSide, s.g_bCtrlWordEnabled, s.g_strErrBitAddr1,
                               s.g_bErrBit1Enabled, s.g_strErrBitAddr2, s.g_bErrBit2Enabled);
    };
    const auto before = stored();
    // This reads the radios into m_nSide; a side of -1 (neither radio checked) is treated as panel
    // 2 below.
    UpdateData(true);
    // Nothing is stored while an address would not open again as it was saved.
    const auto holds = [this](int summary) { return ProjectCanHold(platform::TrimRight(GetDlgItemText(summary))); };
    // Each failed check has already shown its own message, and returning keeps the dialog open.
    if (m_nMode == 2 && (!holds(IDC_CW_ERR_BIT1) || !holds(IDC_CW_ERR_BIT2))) return;
    if (m_nMode == 1 && !holds(IDC_CW_CTRL_WORD)) return;
    // Nor a control word switched on that no register of its PLC holds: Download would refuse it.
    if (m_nMode == 1 && IsDlgButtonChecked(IDC_CW_ENABLE1) &&
        !ControlWordTaken(platform::TrimRight(GetDlgItemText(IDC_CW_CTRL_WORD)), m_nSide == 0 ? 1 : 2))
        return;
    if (m_nMode == 2) {
        // Each bit on its own: an empty summary keeps its address and its flag.
        const std::string bit1 = platform::TrimRight(GetDlgItemText(IDC_CW_ERR_BIT1));
        // An empty summary leaves both the address and its enable flag unchanged.
        if (!bit1.empty()) {
            s.g_strErrBitAddr1 = bit1;
            s.g_bErrBit1Enabled = IsDlgButtonChecked(IDC_CW_ENABLE1);
        }
        const std::string bit2 = platform::TrimRight(GetDlgItemText(IDC_CW_ERR_BIT2));
        if (!bit2.empty()) {
            s.g_strErrBitAddr2 = bit2;
            s.g_bErrBit2Enabled = IsDlgButtonChecked(IDC_CW_ENABLE2);
        }
    }
    if (m_nMode == 1) {
        const std::string word = platform::TrimRight(GetDlgItemText(IDC_CW_CTRL_WORD));
        if (!word.empty()) {
            s.g_nCtrlWordSide = m_nSide;
            s.g_bCtrlWordEnabled = IsDlgButtonChecked(IDC_CW_ENABLE1);
            s.g_strCtrlWordAddr = word;
        }
    }
    // An address typed into a part field changes the project as a click does: Close must
    // ask before it is lost.
    if (stored() != before) g_bBlockListEdited = g_bProjectModified = 1;
    UpdateData(true);
    EndDialog(ui::IDOK);
}
