/*
 * Lets the person choose the PC port, COM1 to COM31, for the current product. On opening, the list
 * is filled and preselects the port stored in the product's data.inf, and each selection's tooltip
 * shows the device path behind that name. OK first writes the choice to data.inf, only then takes
 * it as the port in use, and then test-opens that port; the dialog closes only when the port
 * opens.
 */
#include "app/ComPortDlg.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "model/RunTimeState.h"
#include "plc/DefinitionFiles.h"
#include "plc/PlcRegisterTables.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/SerialDevice.h"
#include "res/ToolsResource.h"
#include "ui/Backend.h"

namespace {
// List entry i shows COM(i+1), so entry 0 is COM1.
constexpr int kComPorts = 31;
}  // namespace

CComPortDlg::CComPortDlg(ui::Window* parent) : ui::Dialog(res::ToolsDialogTemplate(IDD_COM_PORT_SETTING), parent) {}

bool CComPortDlg::OnInitDialog() {
    g_szHelpTopic = "comport.htm";
    Item(IDC_COM_PORT_PICTURE).SetBitmap(res::ToolsBitmap(IDB_COM_PORT));
    auto& ports = Item<ui::ListControl>(IDC_PC_COM_PORT);
    ports.ResetContent();
    for (int n = 1; n <= kComPorts; ++n) ports.AddString("COM" + std::to_string(n));
    int port = deffiles::ReadDataComPort(g_szProductName);
    // -1 is taken as no stored port: COM1 is preselected.
    if (port == -1) port = 1;
    // A stored number outside 1 to 31 selects nothing.
    ports.SetCurSel(port >= 1 && port <= kComPorts ? port - 1 : -1);
    // So the tooltip matches the preselected port from the start.
    OnSelchangePort();
    return true;
}

const ui::HandlerTable* CComPortDlg::GetHandlerTable() const {
    static const ui::HandlerTable table(ui::Dialog::GetHandlerTable(), {
        ui::On(ui::Notify::SelChange, IDC_PC_COM_PORT, &CComPortDlg::OnSelchangePort),
    });
    return &table;
}

void CComPortDlg::OnSelchangePort() {
    auto& ports = Item<ui::ListControl>(IDC_PC_COM_PORT);
    const int index = ports.GetCurSel();
    // No selection (-1) gives an empty name and clears the tooltip; entry 2 gives "COM3: "
    // followed by its device path.
    const std::string name = index >= 0 ? "COM" + std::to_string(index + 1) : std::string();
    ports.SetToolTip(name.empty() ? std::string() : name + ": " + platform::SerialDevicePath(name));
}

void CComPortDlg::OnOK() {
    // Help goes back to the topic of the level the dialog was opened on.
    if (g_nStartScreen == 1 || g_nMainScreen == 1) g_szHelpTopic = "products.htm";
    else if (g_nStartScreen == 2 || g_nMainScreen == 2) g_szHelpTopic = "protocols.htm";

    const int index = Item<ui::ListControl>(IDC_PC_COM_PORT).GetCurSel();
    // With no selection nothing is stored and the port in use stays; it is still test-opened
    // below.
    if (index >= 0 && index < kComPorts) {
        const std::string number = std::to_string(index + 1);
        // No product chosen (a product list that cannot be read): no data.inf to name.
        if (g_szProductName.empty()) {
            ui::MessageBox("Unable to store COM" + number +
                               " in a product's \"Data/data.inf\": no product is chosen. The IBM Com Port is not changed.",
                           "Quorvex", ui::MB_OK | ui::MB_ICONEXCLAMATION);
            return;
        }
        const std::string file = deffiles::DataInf(g_szProductName);
        // Without the product's folder there is no data.inf to keep the port (the name would
        // otherwise be taken for a file of the program folder).
        const bool folder = !g_szProductName.empty() && platform::DirectoryExists(deffiles::ProductFolder(g_szProductName));
        if (!folder || !platform::WritePrivateProfileString("Com", "Port", number, file)) {
            // Not stored: the port in use stays the one stored, and the person is told why.
            std::string reason = folder ? platform::LastReplaceError() : std::strerror(ENOENT);
            if (reason.empty()) reason = deffiles::UnreadableReason(file);
            std::string shown = folder ? platform::ResolvePath(file) : file;
            std::replace(shown.begin(), shown.end(), '\\', '/');
            ui::MessageBox("Unable to store COM" + number + " in \"" + shown + "\"" +
                               (reason.empty() ? "." : ": " + reason + ".") + " The IBM Com Port is not changed.",
                           "Quorvex", ui::MB_OK | ui::MB_ICONEXCLAMATION);
            return;
        }
        // Set only once stored, so the port in use and the stored one agree.
        g_PlcRegisterTables.g_strPcComPort = "COM" + number;
    }
    // The port is only test-opened; on failure the choice is already stored and the dialog stays
    // open for another pick.
    const bool opened = m_port.Open(g_PlcRegisterTables.g_strPcComPort) == 0;
    m_port.Close();
    if (!opened) {
        ui::MessageBox(kMsgOpenPortError, "", ui::MB_OK);
        return;
    }
    EndDialog(ui::IDOK);
}

void CComPortDlg::OnHelpInfo() { ui::ShowHelp(); }
