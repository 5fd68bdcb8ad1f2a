/*
 * Binds the shared in-place edit and drop-down to the older CBlockExView and to the global
 * edited-row and edited-column values. Store keeps comments up to the project file's width. Other
 * entries are trimmed, checked by the register tables and, in the two address columns, rewritten
 * for the PLC named in the matching PLC column.
 */
#include "editor/BlockCellEditors.h"

#include "model/RunTimeState.h"
#include "editor/BlockExView.h"
#include "plc/PlcRegisterTables.h"
#include "res/OlderEditorResource.h"
#include "ui/Controls.h"

namespace {

constexpr size_t kCommentWidth = 50;  // the comment field of the project file

}  // namespace

// ---------------------------------------------------------------------------------------
// The edit

CBlockCellEdit::CBlockCellEdit()
    : CBlockCellEditBase(IDC_BLOCK_CELL_EDIT, ui::style::kBorder | ui::style::kTabStop | ui::style::kAutoHScroll,
                         g_nBlockEditRow, g_nBlockEditCol, kOlderColComment) {}

// The own pointer is kept for BeginCellEdit and SetCellText; SetView gives the base class the same
// view.
void CBlockCellEdit::Attach(CBlockExView* view) {
    m_pView = view;
    SetView(view);
}

// Only digits, upper-case letters, colon and slash are kept, so lower-case letters are dropped
// unless the edit's upper-case style has converted them.
bool CBlockCellEdit::KeepsCharacter(char ch) const {
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || ch == ':' || ch == '/';
}

void CBlockCellEdit::EditCell(int row, int col) { m_pView->BeginCellEdit(row, col); }

bool CBlockCellEdit::Store(std::string text) {
    // Reads the same globals that the base class's GetCell reads through its references.
    const int row = g_nBlockEditRow, col = g_nBlockEditCol;
    if (col == kOlderColComment) return StoreComment(row, col, text, kCommentWidth);
    text = RemoveTrailingBlanks(text);
    if (text.empty()) return true;  // the cell keeps its text
    // Any nonzero result from ValidateBlockEntry refuses the entry.
    if (g_PlcRegisterTables.ValidateBlockEntry(text) != 0) return false;  // the reason is in the info window
    if (col == kOlderColSourceAddr || col == kOlderColDestAddr) {
        const std::string plc = m_pView->GetCellText(row, col == kOlderColSourceAddr ? kOlderColSourcePlc : kOlderColDestPlc);
        const CPlcRegisterTables& t = g_PlcRegisterTables;
        // When the PLC cell names neither PLC, the address is stored exactly as typed.
        if (plc == t.g_strPLC1Name) text = CanonicalAddress(text, 1);
        if (plc == t.g_strPLC2Name) text = CanonicalAddress(text, 2);
    }
    m_pView->SetCellText(row, col, text);
    return true;
}

// ---------------------------------------------------------------------------------------
// The drop-down list of the PLC names

CBlockCellCombo::CBlockCellCombo() : CBlockCellComboBase(IDC_BLOCK_CELL_COMBO, g_nBlockEditRow, g_nBlockEditCol) {}

void CBlockCellCombo::Attach(CBlockExView* view) {
    m_pView = view;
    SetView(view);
}

void CBlockCellCombo::EditCell(int row, int col) { m_pView->BeginCellEdit(row, col); }

void CBlockCellCombo::StoreChoice(int row, int col, const std::string* name) {
    // A null choice leaves the cell's text as it was.
    if (name) m_pView->SetCellText(row, col, *name);
}
