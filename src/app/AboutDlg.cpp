#include "app/AboutDlg.h"

#include "plc/DefinitionFiles.h"
#include "res/ShellResource.h"
#include "ui/Backend.h"

CAboutDlg::CAboutDlg(ui::Window* parent) : ui::Dialog(IDD_ABOUTBOX, parent) {}

bool CAboutDlg::OnInitDialog() {
    SetWindowText(deffiles::ReadAboutText("SoftwareName"));
    SetDlgItemText(IDC_SOFTWARE_VERSION, deffiles::ReadAboutText("SoftwareVer"));
    SetDlgItemText(IDC_COMPANY_NAME,
                   deffiles::ReadText(deffiles::CustomizeInfoInf(), "AboutBox", "CompanyName",
                                      "Information Not Available", 200));
    SetDlgItemText(IDC_COPYRIGHT, deffiles::ReadAboutText("CopyRight"));
    m_strUrl = deffiles::ReadAboutText("URL");
    // The version in blue, the maker and the copyright in black, on the dialog's own
    // background.
    Item(IDC_SOFTWARE_VERSION).SetColors(0xFF0000, ui::kDefaultColor, true);
    Item(IDC_COMPANY_NAME).SetColors(0x000000, ui::kDefaultColor, true);
    Item(IDC_COPYRIGHT).SetColors(0x000000, ui::kDefaultColor, true);
    // The fields are already set when this warning comes up, so the box opens with whatever the
    // reads gave.
    if (const std::string problem = deffiles::FileProblem(deffiles::CustomizeInfoInf()); !problem.empty())
        ui::MessageBox(problem + " The About box shows what is not available.", "Quorvex",
                       ui::MB_OK | ui::MB_ICONEXCLAMATION);
    return true;
}
