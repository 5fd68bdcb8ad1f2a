/*
 * Implements the newer list's cell edit and PLC-name drop-down: both write into the cell named by
 * g_nNewBlockEditRow and g_nNewBlockEditCol through the attached view, and EditCell hands a
 * request to edit a cell on to the view's CreateSetAddressButton. The edit trims and checks what
 * was typed, and for an address cell completes it for the port whose PLC name stands in the same
 * side's PLC column.
 */
#include "editor/NewBlockCellEditors.h"

#include "model/ProjectFileFormat.h"
#include "model/RunTimeState.h"
#include "editor/NewBlockExView.h"
#include "plc/PlcRegisterTables.h"
#include "res/EditorResource.h"
#include "ui/Controls.h"

namespace {

bool AllDigits(const std::string& text) {
    // Empty text is not a number, so an address ending in a bare '_' is refused.
    if (text.empty()) return false;
    for (char ch : text)
        if (ch < '0' || ch > '9') return false;
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The edit

CNewBlockCellEdit::CNewBlockCellEdit()
    : CBlockCellEditBase(IDC_NEW_CELL_EDIT, ui::style::kBorder | ui::style::kAutoHScroll, g_nNewBlockEditRow,
                         g_nNewBlockEditCol, kColComment) {}

void CNewBlockCellEdit::Attach(CNewBlockExView* view) {
    m_pView = view;
    SetView(view);
}

int CNewBlockCellEdit::MaxCommentLength() { return int(prjfile::kBlockColumnWidths[kColComment]); }

bool CNewBlockCellEdit::KeepsCharacter(char ch) const {
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || ch == ':' || ch == '/' || ch == '_';
}

void CNewBlockCellEdit::EditCell(int row, int col) { m_pView->CreateSetAddressButton(row, col); }

std::string CNewBlockCellEdit::FullAddress(const std::string& text, int port) {
    const size_t underscore = text.find('_');
    const std::string base = text.substr(0, underscore);
    // Without '_' the whole text is the base and nothing is appended; with "X_3" the base is "X"
    // and "_3" follows the completed base unchanged.
    const std::string bit = underscore == std::string::npos ? std::string() : text.substr(underscore);
    return CompleteAddress(base, port) + bit;
}

bool CNewBlockCellEdit::Store(std::string text) {
    // The list is marked edited before any check, so even a refused entry sets the flag.
    g_bNewBlockListEdited = 1;
    UpdateCom2IsCan();
    const int row = g_nNewBlockEditRow, col = g_nNewBlockEditCol;

    if (col == kColComment) return StoreComment(row, col, text, size_t(MaxCommentLength()));
    text = RemoveTrailingBlanks(text);
    // Blank input stores nothing and leaves the cell's old text, yet counts as stored.
    if (text.empty()) return true;
    const bool address = col == kColSourceAddr || col == kColDestAddr;
    if (address) {
        text.erase(0, text.find_first_not_of(' '));
        // A bit after '_' is a decimal number.
        if (const size_t underscore = text.find('_'); underscore != std::string::npos &&
                                                      !AllDigits(text.substr(underscore + 1))) {
            m_pView->ReportInfo("Invalid Bit Value. Please enter valid data.");
            return false;
        }
    }
    if (g_PlcRegisterTables.ValidateNewBlockEntry(text) != 0) return false;
    if (!address) {
        m_pView->SetCellText(row, col, text);
        return true;
    }
    // The PLC column on the same side picks the port; a name matching neither PLC leaves the
    // address as typed, and when both PLC names are equal the PLC2 check, made second, wins.
    const std::string plc = RemoveTrailingBlanks(m_pView->GetCellText(row, col == kColSourceAddr ? kColSourcePlc : kColDestPlc));
    std::string full = text;
    if (plc == g_PlcRegisterTables.g_strPLC1Name) full = FullAddress(text, 1);
    if (plc == g_PlcRegisterTables.g_strPLC2Name) full = FullAddress(text, 2);
    m_pView->SetCellText(row, col, full);
    return true;
}

// ---------------------------------------------------------------------------------------
// The drop-down list of the PLC names

CNewBlockCellCombo::CNewBlockCellCombo()
    : CBlockCellComboBase(IDC_NEW_CELL_COMBO, g_nNewBlockEditRow, g_nNewBlockEditCol) {}

void CNewBlockCellCombo::Attach(CNewBlockExView* view) {
    m_pView = view;
    SetView(view);
}

void CNewBlockCellCombo::EditCell(int row, int col) { m_pView->CreateSetAddressButton(row, col); }

void CNewBlockCellCombo::StoreChoice(int row, int col, const std::string* name) {
    g_bNewBlockListEdited = 1;
    if (name) m_pView->SetCellText(row, col, *name);
}
