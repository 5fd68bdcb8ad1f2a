/*
 * Puts editors over the cells of a dialog's grid list: a drop list, a single-line edit, and an
 * address button with a bitmap. Each one is a dialog control with a fixed id, found again by that
 * id and removed when the edit ends. A click goes through CEditGridCtrl::OnLButtonDown, which
 * records the row, column and port in globals and opens a combo or an edit depending on the
 * column's settings. Moving the focus back to the list ends an edit: the kill-focus handler takes
 * the text, checks it, removes the control and hands the text to OnEndLabelEdit, which stores it
 * and tells the owner. One combo, one edit and one button are shared by every grid.
 */
#include "tables/InPlaceEditors.h"

#include <algorithm>
#include <memory>

#include "model/ExtendedTables.h"
#include "plc/PlcRegisterTables.h"
#include "platform/Text.h"
#include "res/EditorBitmaps.h"
#include "res/EditorResource.h"
#include "res/TablesResource.h"
#include "ui/Backend.h"

// The last clicked cell, set by OnLButtonDown. The port is also set again by the combo's
// kill-focus, the value check and the address button, and address checks read it: 1 means port 1,
// any other value means port 2.
unsigned g_nGridClickColumn = 0;
unsigned g_nGridClickRow = 0;
unsigned g_nGridClickPort = 0;
// The one address button. It is re-created on each click in the address column, and the grid's
// destructor resets it to a default object.
CGridButton g_GridButton;
// Given the dialog, the port and the row's current address, it returns true with the chosen
// address in picked. While it is unset, the button does nothing.
std::function<bool(ui::Dialog& parent, int port, const std::string& address, std::string& picked)>
    g_GridAddressPicker;

namespace {

// The editor instances: created on first use by GetInPlaceCombo and GetInPlaceEdit, and freed by
// the Destroy functions.
std::unique_ptr<CInPlaceCombo> g_pInPlaceCombo;
std::unique_ptr<CInPlaceEdit> g_pInPlaceEdit;

constexpr int kValueColumn = 4;
constexpr int kComboRows = 11;

void ShowError(const std::string& text) {
    ui::MessageBox(text, "Error", ui::MB_OK | ui::MB_ICONINFORMATION);
}

// The maximum length of the text in each edit column: 3 characters for columns 1 and 2, 15 for
// column 3, 5 for the value column, and 0 for the rest.
int EditLimit(int column) {
    switch (column) {
        case 1:
        case 2: return 3;
        case 3: return 15;
        case 4: return 5;
        default: return 0;
    }
}

// Shows one message box per message, in order, so each one must be dismissed before the next
// appears.
void ShowErrors(const std::vector<std::string>& messages) {
    for (const std::string& m : messages) ShowError(m);
}

}  // namespace

// Only the exact text "Com1" gives port 1. Every other text, an empty one included, gives 2.
unsigned GridPortOf(const std::string& sideText) { return sideText == "Com1" ? 1u : 2u; }

CInPlaceCombo* GetInPlaceCombo() {
    if (!g_pInPlaceCombo) g_pInPlaceCombo = std::make_unique<CInPlaceCombo>();
    return g_pInPlaceCombo.get();
}

CInPlaceEdit* GetInPlaceEdit() {
    if (!g_pInPlaceEdit) g_pInPlaceEdit = std::make_unique<CInPlaceEdit>();
    return g_pInPlaceEdit.get();
}

void DestroyInPlaceCombo() { g_pInPlaceCombo.reset(); }
void DestroyInPlaceEdit() { g_pInPlaceEdit.reset(); }

// ---------------------------------------------------------------------------------------
// The combo

void CInPlaceCombo::ShowInPlaceCombo(const ui::Rect& rect, CEditGridCtrl& grid, int row, int column,
                                     const std::vector<std::string>& items, const std::string& text, int index) {
    m_pGrid = &grid;
    m_nRow = row;
    m_nColumn = column;
    m_bCancel = false;
    m_lstItems = items;
    // The text that Escape restores. With index -1 it is the cell text, unless that text is empty,
    // in which case the previous value stays. A valid index takes that item; an index out of range
    // leaves the previous value.
    if (index == -1) {
        if (!text.empty()) m_strInitialText = text;
    } else if (index >= 0 && static_cast<size_t>(index) < items.size()) {
        m_strInitialText = items[static_cast<size_t>(index)];
    }
    ui::ListControl* combo = Control();
    // An existing control is reused and refilled; only a newly added one takes the focus.
    if (!combo) {
        combo = static_cast<ui::ListControl*>(&grid.Dialog().AddControl(
            ui::ControlKind::DropList, IDC_GRID_COMBO, "", rect, grid.m_nComboStyle));
        combo->SetFocus();
    }
    combo->ResetContent();
    for (const std::string& item : m_lstItems) combo->AddString(item);
    // The first entry is selected by default; OpenCombo then moves the selection to the cell's own
    // text when that text is in the list.
    combo->SetCurSel(m_lstItems.empty() ? -1 : 0);
}

// Returns nullptr before the first show or once the control has been removed from the dialog.
ui::ListControl* CInPlaceCombo::Control() const {
    if (!m_pGrid) return nullptr;
    return dynamic_cast<ui::ListControl*>(m_pGrid->Dialog().GetDlgItem(IDC_GRID_COMBO));
}

bool CInPlaceCombo::IsOpen() const { return Control() != nullptr; }

void CInPlaceCombo::DestroyWindow() {
    if (m_pGrid) m_pGrid->Dialog().RemoveControl(IDC_GRID_COMBO);
}

// Escape falls through to Enter after marking the edit as cancelled. Both move the focus to the
// list, which brings on OnKillFocus. Up and Down move the selection by one and stop at the ends.
void CInPlaceCombo::OnKeyDown(int vk) {
    ui::ListControl* combo = Control();
    if (!combo || !m_pGrid) return;
    switch (vk) {
        case ui::VK_ESCAPE:
            m_bCancel = true;
            [[fallthrough]];
        case ui::VK_RETURN:
            m_pGrid->List().SetFocus();  // which ends the edit
            return;
        case ui::VK_UP:
            if (combo->GetCurSel() > 0) combo->SetCurSel(combo->GetCurSel() - 1);
            return;
        case ui::VK_DOWN:
            if (combo->GetCurSel() + 1 < combo->GetCount()) combo->SetCurSel(combo->GetCurSel() + 1);
            return;
        default:
            return;
    }
}

void CInPlaceCombo::OnCloseUp() {
    // Closing the open list ends the edit, as Enter does.
    if (Control() && m_pGrid) m_pGrid->List().SetFocus();
}

void CInPlaceCombo::OnKillFocus() {
    ui::ListControl* combo = Control();
    if (!combo || !m_pGrid) return;
    const std::string current = combo->GetLBText(combo->GetCurSel());
    // When cancelled, the initial text is sent back unchanged; otherwise the selected entry is
    // sent.
    const std::string text = m_bCancel ? m_strInitialText : current;
    // The port follows the side the cell ends with.
    g_nGridClickPort = GridPortOf(text);
    // The grid pointer is kept in a local and the control is removed before OnEndLabelEdit, so the
    // combo counts as closed while the owner handles the edit.
    CEditGridCtrl* grid = m_pGrid;
    DestroyWindow();
    grid->OnEndLabelEdit(m_nRow, m_nColumn, text);
}

// ---------------------------------------------------------------------------------------
// The edit

void CInPlaceEdit::ShowInPlaceEdit(unsigned styles, const ui::Rect& rect, CEditGridCtrl& grid, int row, int column,
                                   const std::string& allowed, const std::string& text) {
    m_pGrid = &grid;
    m_nRow = row;
    m_nColumn = column;
    m_strAllowed = allowed;
    m_strInitialText = text;
    m_bCancel = false;
    // Column 0 never gets an edit. The call still records the cell; an edit that is already open
    // is left as it is.
    if (column == 0) return;
    if (IsOpen()) return;
    // With no set of allowed characters a paste is ignored.
    if (allowed.empty()) styles |= ui::style::kNoPaste;
    ui::Control& edit = grid.Dialog().AddControl(ui::ControlKind::Edit, IDC_GRID_EDIT, "", rect, styles);
    // The last accepted text starts as the cell text, so a first refused key brings the cell text
    // back.
    m_strLastGood = text;
    edit.SetWindowText(text);
    edit.LimitText(EditLimit(column));
    edit.SetSel(0, -1);
    edit.SetFocus();
}

ui::Control* CInPlaceEdit::Control() const {
    if (!m_pGrid) return nullptr;
    return m_pGrid->Dialog().GetDlgItem(IDC_GRID_EDIT);
}

bool CInPlaceEdit::IsOpen() const { return Control() != nullptr; }

void CInPlaceEdit::DestroyWindow() {
    if (m_pGrid) m_pGrid->Dialog().RemoveControl(IDC_GRID_EDIT);
}

void CInPlaceEdit::OnKeyDown(int vk) {
    if (!m_pGrid || (vk != ui::VK_RETURN && vk != ui::VK_ESCAPE)) return;
    if (vk == ui::VK_ESCAPE) m_bCancel = true;
    m_pGrid->List().SetFocus();  // which ends the edit
}

// With allowed set to "0123456789", typing "12" and then "a" gives "12a", which is refused: the
// text goes back to "12" and the caret moves to the end, position 2. With no allowed set, any text
// is accepted.
void CInPlaceEdit::OnChange() {
    ui::Control* edit = Control();
    if (!edit) return;
    const std::string& text = edit->GetWindowText();
    if (m_strAllowed.empty()) {
        m_strLastGood = text;
        return;
    }
    // Only the allowed characters may come in.
    const bool ok = std::all_of(text.begin(), text.end(),
                                [&](char c) { return m_strAllowed.find(c) != std::string::npos; });
    if (ok) {
        m_strLastGood = text;
        return;
    }
    // Refused: the text goes back to what it was.
    const std::string back = m_strLastGood;
    edit->SetWindowText(back);
    edit->SetSel(static_cast<int>(back.size()), static_cast<int>(back.size()));
}

// Returns the text to store for the column. Columns 1 and 2 and the value column return the
// checked text; the address column may also rewrite the row's value cell. Other columns return the
// text unchanged.
std::string CInPlaceEdit::CheckText(int column, int row, const CEditGridCtrl& grid, std::string text,
                                    const std::string& before) {
    ui::ListView& list = grid.List();
    const bool hasRow = row >= 0 && row < list.GetItemCount();
    switch (column) {
        case 1:
        case 2: {
            RecipeCheck check = CheckRecipeParameter(column, text);
            ShowErrors(check.messages);
            return check.text;
        }
        case CEditGridCtrl::kAddressColumn: {
            // The port comes from the last click or button, not from the row's own text.
            const int port = g_nGridClickPort == 1 ? 1 : 2;
            RecipeCheck check = CheckRecipeAddress(text, port);
            ShowErrors(check.messages);
            // A refused address leaves the cell as it was: a row never loses the address it
            // had (OK would store a table whose only row has none as empty).
            if (!check.messages.empty()) return before;
            // The row's value is held to the address it now has, whichever was typed first.
            if (!check.text.empty() && hasRow) {
                const std::string value = list.GetItemText(row, kValueColumn);
                RecipeCheck held = CheckRecipeValue(value, check.text, port);
                // The value is always brought into line with the new address, but its messages
                // appear only once the row's value has been edited, that is, when its item data is
                // no longer kRecipeValueUntouched.
                if (list.GetItemData(row) != kRecipeValueUntouched) ShowErrors(held.messages);
                if (held.text != value) list.SetItemText(row, kValueColumn, held.text);
            }
            return check.text;
        }
        case kValueColumn: {
            if (!hasRow) return text;
            list.SetItemData(row, 0);  // the value is the person's from now on
            // The port is read from the row's column 0 text, so the value is checked for that
            // row's side.
            g_nGridClickPort = GridPortOf(list.GetItemText(row, 0));
            RecipeCheck check = CheckRecipeValue(text, list.GetItemText(row, CEditGridCtrl::kAddressColumn),
                                                 g_nGridClickPort == 1 ? 1 : 2);
            ShowErrors(check.messages);
            return check.text;
        }
        default:
            return text;
    }
}

// Cancelled text returns to the initial text without a check. Otherwise the checked text is put
// into the control before it is removed, then passed to the grid.
void CInPlaceEdit::OnKillFocus() {
    ui::Control* edit = Control();
    if (!edit || !m_pGrid) return;
    CEditGridCtrl* grid = m_pGrid;
    std::string text;
    if (m_bCancel) {
        text = m_strInitialText;
    } else {
        text = CheckText(m_nColumn, m_nRow, *grid, edit->GetWindowText(), m_strInitialText);
        if (text != edit->GetWindowText()) edit->SetWindowText(text);
    }
    DestroyWindow();
    grid->OnEndLabelEdit(m_nRow, m_nColumn, text);
}

// ---------------------------------------------------------------------------------------
// The address button

void CGridButton::Create(const ui::Rect& rect, CEditGridCtrl& grid, int row) {
    // Any earlier button is removed first, so at most one exists. DestroyWindow also clears the
    // grid pointer, which makes IsOpen false from then on.
    DestroyWindow();
    m_pGrid = &grid;
    m_nRow = row;
    ui::Control& button = grid.Dialog().AddControl(ui::ControlKind::Button, IDC_GRID_BUTTON, "", rect);
    button.SetBitmap(res::EditorBitmap(IDB_SET_ADDRESS));
}

bool CGridButton::IsOpen() const { return m_pGrid && m_pGrid->Dialog().GetDlgItem(IDC_GRID_BUTTON) != nullptr; }

void CGridButton::DestroyWindow() {
    if (m_pGrid) m_pGrid->Dialog().RemoveControl(IDC_GRID_BUTTON);
    m_pGrid = nullptr;
}

void CGridButton::OnClicked() {
    if (!m_pGrid) return;
    ui::ListView& list = m_pGrid->List();
    // The button works on the row it sits on, which may have moved or gone since.
    const int row = m_nRow;
    // The row stored when the button was made is checked against the current row count; if it is
    // out of range the click does nothing.
    if (row < 0 || row >= list.GetItemCount()) return;
    const int port = GridPortOf(list.GetItemText(row, 0)) == 1 ? 1 : 2;
    g_nGridClickPort = static_cast<unsigned>(port);
    std::string picked;
    if (!g_GridAddressPicker ||
        !g_GridAddressPicker(m_pGrid->Dialog(), port, list.GetItemText(row, CEditGridCtrl::kAddressColumn), picked))
        return;
    RecipeCheck address = CheckRecipeAddress(picked, port);
    // An empty address with no messages is refused silently as well.
    if (!address.messages.empty() || address.text.empty()) {
        ShowErrors(address.messages);  // the cell is not changed
        return;
    }
    // The value the row has is kept when the picked address takes it; otherwise it is
    // refused with its message, as when the address is typed.
    RecipeCheck value = CheckRecipeValue(list.GetItemText(row, kValueColumn), address.text, port);
    if (list.GetItemData(row) != kRecipeValueUntouched) ShowErrors(value.messages);
    list.SetItemText(row, CEditGridCtrl::kAddressColumn, address.text);
    list.SetItemText(row, kValueColumn, value.text);
}

// ---------------------------------------------------------------------------------------
// The grid

CEditGridCtrl::CEditGridCtrl(ui::Dialog& dialog, int id, IEditGridOwner& owner)
    // One line: Enter and Escape reach the dialog's key handling of the edit.
    : m_nEditStyle(ui::style::kBorder | ui::style::kTabStop | ui::style::kAutoHScroll | ui::style::kUpperCase),
      m_nComboStyle(ui::style::kBorder),
      m_dialog(dialog),
      m_id(id),
      m_owner(owner) {}

// Frees the shared editors and the button, so no editor outlives the grid that held them.
CEditGridCtrl::~CEditGridCtrl() {
    DestroyInPlaceCombo();
    DestroyInPlaceEdit();
    if (g_GridButton.IsOpen()) g_GridButton.DestroyWindow();
    g_GridButton = CGridButton();
}

ui::ListView& CEditGridCtrl::List() const { return m_dialog.Item<ui::ListView>(m_id); }

// Adding a column twice keeps a single entry, and removing a column that is not there does
// nothing.
void CEditGridCtrl::SetComboColumn(int column, bool on) {
    auto it = std::find(m_comboColumns.begin(), m_comboColumns.end(), column);
    if (on && it == m_comboColumns.end()) m_comboColumns.push_back(column);
    if (!on && it != m_comboColumns.end()) m_comboColumns.erase(it);
}

bool CEditGridCtrl::IsComboColumn(int column) const {
    return std::find(m_comboColumns.begin(), m_comboColumns.end(), column) != m_comboColumns.end();
}

void CEditGridCtrl::SetReadOnlyColumn(int column, bool on) {
    auto it = std::find(m_readOnlyColumns.begin(), m_readOnlyColumns.end(), column);
    if (on && it == m_readOnlyColumns.end()) m_readOnlyColumns.push_back(column);
    if (!on && it != m_readOnlyColumns.end()) m_readOnlyColumns.erase(it);
}

bool CEditGridCtrl::IsReadOnlyColumn(int column) const {
    return std::find(m_readOnlyColumns.begin(), m_readOnlyColumns.end(), column) != m_readOnlyColumns.end();
}

void CEditGridCtrl::SetComboVScroll(bool on) {
    if (on) m_nComboStyle |= ui::style::kVScroll;
    else m_nComboStyle &= ~ui::style::kVScroll;
}

// Converts the subitem rectangle from list coordinates to dialog coordinates, where the editors
// are placed.
ui::Rect CEditGridCtrl::CellRect(int row, int column) const {
    ui::ListView& list = List();
    return m_dialog.ControlToWindow(list, list.GetSubItemRect(row, column));
}

// Removes the controls directly, without storing their text through OnEndLabelEdit.
void CEditGridCtrl::CloseEditors() {
    if (CInPlaceCombo* c = g_pInPlaceCombo.get()) c->DestroyWindow();
    if (CInPlaceEdit* e = g_pInPlaceEdit.get()) e->DestroyWindow();
}

void CEditGridCtrl::OnLButtonDown(int row, int column, unsigned keys) {
    ui::ListView& list = List();
    // A click outside the rows or columns only closes the editors.
    if (row < 0 || row >= list.GetItemCount() || column < 0 || column >= list.GetColumnCount()) {
        CloseEditors();
        return;
    }
    // Shift and Ctrl clicks only choose rows.
    if (keys & (ui::MK_SHIFT | ui::MK_CONTROL)) return;
    g_nGridClickRow = static_cast<unsigned>(row);
    g_nGridClickColumn = static_cast<unsigned>(column);
    g_nGridClickPort = GridPortOf(list.GetItemText(row, 0));
    // A combo column wins over a read-only setting. The address column gets its button even when
    // no editor opens.
    if (IsComboColumn(column)) {
        OpenCombo(row, column);
    } else if (!IsReadOnlyColumn(column)) {
        OpenEdit(row, column);
    }
    if (column == kAddressColumn) {
        ui::Rect r = CellRect(row, column);
        // The button covers the cell's rightmost kButtonWidth; OpenEdit narrows the address edit
        // by the same width so the two do not overlap.
        r.left = r.right - kButtonWidth;
        g_GridButton.Create(r, *this, row);
    }
}

void CEditGridCtrl::OpenCombo(int row, int column) {
    ui::ListView& list = List();
    list.EnsureVisible(row);
    // Columns narrower than kMinColumnWidth get no combo.
    if (list.GetColumnWidth(column) < kMinColumnWidth) return;
    std::vector<std::string> items;
    m_owner.OnGridComboItems(column, items);
    ui::Rect r = CellRect(row, column);
    // Room below the cell for the open list: every entry shows.
    const int entries = std::max<int>(kComboRows, static_cast<int>(items.size()) + 1);
    r.bottom = r.top + r.Height() * entries;
    const std::string text = list.GetItemText(row, column);
    CInPlaceCombo* combo = GetInPlaceCombo();
    combo->ShowInPlaceCombo(r, *this, row, column, items, text, -1);
    if (ui::ListControl* c = combo->Control()) {
        // The entry that exactly matches the cell text is selected; if there is none, the first
        // entry stays selected.
        const int found = c->FindStringExact(-1, text);
        if (found >= 0) c->SetCurSel(found);
    }
}

void CEditGridCtrl::OpenEdit(int row, int column) {
    ui::ListView& list = List();
    list.EnsureVisible(row);
    ui::Rect r = CellRect(row, column);
    if (column == kAddressColumn) r.right -= kButtonWidth;
    unsigned styles = m_nEditStyle;
    // Columns other than 0 and the address column get the number style on top of the grid's edit
    // style.
    if (column != 0 && column != kAddressColumn) styles |= ui::style::kNumber;
    GetInPlaceEdit()->ShowInPlaceEdit(styles, r, *this, row, column, m_strAllowed, list.GetItemText(row, column));
}

void CEditGridCtrl::OnEndLabelEdit(int row, int column, const std::string& text) {
    ui::ListView& list = List();
    // Text is stored only while the row still exists, but the owner is told in every case,
    // including for a row that is gone.
    if (row >= 0 && row < list.GetItemCount()) list.SetItemText(row, column, text);
    m_owner.OnGridCellEdited(m_id, row, column);
}
