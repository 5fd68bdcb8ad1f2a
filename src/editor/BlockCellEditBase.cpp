/*
 * Implements the shared behaviour of the in-place cell controls: opening a one-line edit or a
 * drop-down of the two PLC names over a cell, filtering typed characters, handling keys and
 * storing the entry. Each generation's derived class supplies the edited cell, the allowed
 * characters, the store step (Store or StoreChoice) and the EditCell move. Storing happens in
 * OnKillFocus, and the key handlers close the control with DestroyWindow before moving to a
 * neighbouring cell.
 */
#include "editor/BlockCellEditBase.h"

#include "editor/BlockListView.h"
#include "editor/CellEditKeys.h"
#include "plc/PlcRegisterTables.h"
#include "ui/Controls.h"
#include "ui/Window.h"

// ---------------------------------------------------------------------------------------
// Both controls

ui::Window* CBlockCellControl::Window() const { return m_pView; }

// Null when no view is attached or the view holds no control with this id; IsOpen and every
// handler below rely on that.
ui::Control* CBlockCellControl::GetControl() const { return m_pView ? m_pView->GetDlgItem(m_nId) : nullptr; }

void CBlockCellControl::DestroyWindow() {
    // Removes the control only when it exists, so calling this on a closed control does nothing.
    if (m_pView && GetControl()) m_pView->RemoveControl(m_nId);
}

// ---------------------------------------------------------------------------------------
// The edit

void CBlockCellEditBase::Create(const ui::Rect& rect, const std::string& text, int limit) {
    DestroyWindow();
    unsigned styles = m_nStyles;
    // The comment cell is the only one opened with limit 100; every other cell gets upper case so
    // typed letters pass the character filter.
    if (limit != 100) styles |= ui::style::kUpperCase;  // all but the comment
    ui::Control& edit = Window()->AddControl(ui::ControlKind::Edit, Id(), text, rect, styles);
    edit.LimitText(limit);
    // Selecting all the text makes the first keystroke replace the cell's old text.
    edit.SetSel(0, -1);
    edit.SetFocus();
}

bool CBlockCellEditBase::IsCommentCell() const {
    int row = 0, col = 0;
    GetCell(row, col);
    // Compares the edited column, taken from the generation's record, with the comment column
    // given at construction.
    return col == m_nCommentCol;
}

bool CBlockCellEditBase::StoreComment(int row, int col, const std::string& text, size_t longest) {
    // Size counts bytes; with longest 50, a 51-character comment is refused and the cell is left
    // untouched.
    if (text.size() > longest) {
        View()->ReportInfo("The comment is too long. A comment may hold at most " + std::to_string(longest) +
                           " characters. Please enter valid data.");
        return false;
    }
    View()->SetCellText(row, col, text);
    return true;
}

void CBlockCellEditBase::OnChange() {
    ui::Control* edit = GetControl();
    // Comment cells accept every character, so they are never filtered.
    if (!edit || IsCommentCell()) return;
    // Only the characters a cell keeps stay, wherever in the text they were typed.
    const std::string typed = edit->GetWindowText();
    std::string kept;
    for (char ch : typed)
        if (KeepsCharacter(ch)) kept += ch;
    // Returning when nothing was removed avoids resetting the text and the caret. Typing "A1b:"
    // where 'b' is rejected leaves "A1:".
    if (kept == typed) return;
    edit->SetWindowText(kept);
    // The caret goes to the end even when the rejected character was typed in the middle.
    edit->SetSel(int(kept.size()), int(kept.size()));
}

void CBlockCellEditBase::OnKeyDown(int vk) {
    ui::Control* edit = GetControl();
    if (!edit) return;
    int row = 0, col = 0;
    GetCell(row, col);
    switch (vk) {
        case ui::VK_RETURN:
        case ui::VK_TAB:
            DestroyWindow();  // stores the entry
            // Moves to col + 1 without a bound check; the generation's EditCell decides what that
            // column means.
            EditCell(row, col + 1);
            break;
        case ui::VK_ESCAPE:
            // Putting the cell's own text back first means the store that follows closing writes
            // nothing new.
            edit->SetWindowText(View()->GetCellText(row, col));
            DestroyWindow();
            break;
        default: celledit::DefaultEditKey(*edit, vk); break;
    }
}

void CBlockCellEditBase::OnKillFocus() {
    ui::Control* edit = GetControl();
    // m_bStoring keeps a second kill-focus from storing again while Store is still running.
    if (!edit || m_bStoring) return;
    m_bStoring = true;
    // A refusal is only recorded for TakeRefusal to report; the control still closes below and the
    // cell keeps its old text.
    if (!Store(edit->GetWindowText())) m_bRefused = true;
    m_bStoring = false;
    DestroyWindow();
}

std::string CBlockCellEditBase::CompleteAddress(const std::string& text, int port) {
    return g_PlcRegisterTables.CompleteAddress(text, port);
}

std::string CBlockCellEditBase::RemoveTrailingBlanks(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// ---------------------------------------------------------------------------------------
// The drop-down list of the PLC names

void CBlockCellComboBase::Create(const ui::Rect& rect, const std::string& cellText) {
    DestroyWindow();
    auto& list = static_cast<ui::ListControl&>(
        Window()->AddControl(ui::ControlKind::DropList, Id(), "", rect, ui::style::kVScroll));
    const CPlcRegisterTables& t = g_PlcRegisterTables;
    list.AddString(t.g_strPLC1Name);
    list.AddString(t.g_strPLC2Name);
    // The first name is chosen by default and is replaced only when the cell text exactly matches
    // one of the names.
    list.SetCurSel(0);
    if (cellText == t.g_strPLC1Name) list.SetCurSel(0);
    else if (cellText == t.g_strPLC2Name) list.SetCurSel(1);
    list.SetFocus();
}

void CBlockCellComboBase::OnKeyDown(int vk) {
    auto* list = static_cast<ui::ListControl*>(GetControl());
    if (!list) return;
    int row = 0, col = 0;
    GetCell(row, col);
    switch (vk) {
        case ui::VK_RETURN:
        case ui::VK_TAB:
        case ui::VK_RIGHT:
            DestroyWindow();  // stores the choice
            EditCell(row, col + 1);
            break;
        case ui::VK_LEFT:
            DestroyWindow();
            // Left moves to col - 1 with no check for the first column.
            EditCell(row, col - 1);
            break;
        default: celledit::DefaultListKey(*list, vk); break;
    }
}

void CBlockCellComboBase::OnKillFocus() {
    auto* list = static_cast<ui::ListControl*>(GetControl());
    if (!list) return;
    int row = 0, col = 0;
    GetCell(row, col);
    const int chosen = list->GetCurSel();
    // With no selection, GetCurSel is negative and a null name is passed, so StoreChoice can leave
    // the cell alone.
    const std::string name = chosen >= 0 ? list->GetLBText(chosen) : std::string();
    StoreChoice(row, col, chosen >= 0 ? &name : nullptr);
    DestroyWindow();
}
