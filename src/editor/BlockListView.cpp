/*
 * The block-list work both view generations share, on the list control found by m_nListId. The
 * entry checks of the block commands call the derived FindFailingBlock, CommandBox and ReportInfo
 * to explain a stop, and signal it with false or an empty row list. The in-place edit and PLC-name
 * list are the references given at construction; closing them is how a pending entry is stored,
 * and a refusal is detected from what the close leaves behind. The address buttons, the info
 * window and the context menu are placed in window coordinates from CellRect.
 */
#include "editor/BlockListView.h"

#include <algorithm>

#include "editor/NewBlockExView.h"
#include "editor/ToolTipCtrlEx.h"
#include "model/RunTimeState.h"
#include "plc/DefinitionFiles.h"
#include "plc/PlcRegisterTables.h"
#include "platform/Text.h"
#include "res/EditorBitmaps.h"
#include "res/EditorResource.h"
#include "res/StringTable.h"
#include "ui/Backend.h"
#include "ui/Controls.h"
#include "ui/Menu.h"

CBlockListView::CBlockListView(int listId, CBlockCellEditBase& edit, CBlockCellComboBase& combo)
    : m_nListId(listId), m_CellEditor(edit), m_CellList(combo) {}

CBlockListView::~CBlockListView() {
    if (m_pInfoWnd && m_pInfoWnd->IsCreated()) m_pInfoWnd->DestroyWindow();
}

// Rows are 0-based but the message counts from 1: a failing row 4 is reported as block number 5.
bool CBlockListView::BlocksPass(const char* format) const {
    const int failing = FindFailingBlock();
    if (failing < 0) return true;
    CommandBox(platform::Format(format, failing + 1), ui::MB_OK);
    return false;
}

std::vector<int> CBlockListView::SelectionForCommand() {
    std::vector<int> selected = SelectedRows();
    if (selected.empty()) ReportInfo(kSelectionText);
    return selected;
}

// An empty list skips the check (failing stays -1); a full list still runs it but only the range
// message is shown.
bool CBlockListView::CanAddBlock() const {
    // The check runs first; a full list is said before a failing block.
    const int failing = m_nBlockCount > 0 ? FindFailingBlock() : -1;
    if (m_nBlockCount >= kMaxBlocks) {
        CommandBox(kRangeText, ui::MB_OK);
        return false;
    }
    if (failing < 0) return true;
    CommandBox(platform::Format(kCompileErrorText, failing + 1), ui::MB_OK);
    return false;
}

// A copy row of -1 means nothing has been copied yet.
bool CBlockListView::HasCopiedBlock(int copyRow) const {
    if (copyRow != -1) return true;
    CommandBox(LoadString(IDS_COPY_BEFORE_PASTE), ui::MB_OK);
    return false;
}

// The order decides which message is seen: a failing block first, then a missing selection (in the
// info window), then a full list.
std::vector<int> CBlockListView::RowsForInsert() {
    if (!BlocksPass(kInsertCompileErrorText)) return {};
    std::vector<int> selected = SelectionForCommand();
    if (selected.empty()) return {};
    // The table holds at most 255 blocks, as Add New Block and Paste Block keep it.
    if (m_nBlockCount >= kMaxBlocks) {
        CommandBox(kRangeText, ui::MB_OK);
        return {};
    }
    return selected;
}

ui::ListView& CBlockListView::GetListCtrl() const { return Item<ui::ListView>(m_nListId); }

std::string CBlockListView::GetCellText(int row, int col) const { return GetListCtrl().GetItemText(row, col); }

bool CBlockListView::SetCellText(int row, int col, const std::string& text) {
    return GetListCtrl().SetItemText(row, col, text);
}

// The static empty string lets a reference be returned before the info window has been made.
const std::string& CBlockListView::GetInfoText() const {
    static const std::string none;
    return m_pInfoWnd ? m_pInfoWnd->m_strText : none;
}

std::vector<int> CBlockListView::SelectedRows() const {
    std::vector<int> rows;
    const ui::ListView& list = GetListCtrl();
    for (int r = 0; r < list.GetItemCount(); ++r)
        if (list.IsItemSelected(r)) rows.push_back(r);
    return rows;
}

ui::Rect CBlockListView::CellRect(int row, int col) const {
    const ui::ListView& list = GetListCtrl();
    return ControlToWindow(list, list.GetSubItemRect(row, col));
}

// The other panes are closed first and their result kept, so this view's own editors are still
// closed when another pane's entry was refused.
bool CBlockListView::CloseCellEditors() {
    // An editor left open in another pane (an internal-database cell) stores into its own
    // row before any block moves or the blocks are derived again.
    ui::Frame* frame = GetParentFrame();
    const bool others = !frame || frame->EndCellEditors(this);
    return EndCellEditors() && others;
}

// A refusal is read from two signs: the editor's refusal flag, cleared beforehand so an earlier
// one does not count, and any message box shown during the close (3 boxes before and 4 after gives
// false).
bool CBlockListView::EndCellEditors() {
    const int boxes = ui::MessageBoxesShown();
    m_CellEditor.TakeRefusal();  // only what this close stores counts
    m_CellEditor.DestroyWindow();
    m_CellList.DestroyWindow();
    return !m_CellEditor.TakeRefusal() && ui::MessageBoxesShown() == boxes;
}

void CBlockListView::DestroyAddressButtons() {
    RemoveControl(IDC_SOURCE_ADDR_BUTTON);
    RemoveControl(IDC_DEST_ADDR_BUTTON);
}

// The stored-or-refused result is dropped here; StoreCellControls is the form that returns it.
void CBlockListView::DestroyCellControls() {
    CloseCellEditors();
    DestroyAddressButtons();
}

// The address buttons go even when the entry was refused.
bool CBlockListView::StoreCellControls() {
    const bool stored = CloseCellEditors();
    DestroyAddressButtons();
    return stored;
}

void CBlockListView::OpenCellEdit(int row, int col, int rightInset, int limit) {
    ui::Rect rect = CellRect(row, col);
    rect.right -= rightInset;
    m_CellEditor.Create(rect, GetCellText(row, col), limit);
}

void CBlockListView::OpenPlcNameList(int row, int col) {
    ui::Rect rect = CellRect(row, col);
    // The list keeps the cell's top and width and grows 80 pixels downwards.
    rect.bottom += 80;  // room for the drop-down list
    m_CellList.Create(rect, GetCellText(row, col));
}

void CBlockListView::PlaceAddressButtons(int row, int sourceCol, int destCol, int width, CToolTipCtrlEx& sourceTip,
                                         CToolTipCtrlEx& destTip) {
    struct Place {
        int id, col;
        CToolTipCtrlEx* tip;
    };
    // Each button sits flush with the right edge of its address cell: a cell ending at 200 with
    // width 20 gets a button from 180 to 200.
    for (const Place& p : {Place{IDC_SOURCE_ADDR_BUTTON, sourceCol, &sourceTip}, Place{IDC_DEST_ADDR_BUTTON, destCol, &destTip}}) {
        ui::Rect cell = CellRect(row, p.col);
        cell.left = cell.right - width;
        // A bitmap button: its image, no caption.
        ui::Control& button = AddControl(ui::ControlKind::Button, p.id, "", cell);
        button.SetBitmap(res::EditorBitmap(IDB_SET_ADDRESS));
        p.tip->AddTool(&button, "Set Address from Table");
    }
}

// A cell that is empty or all spaces names no PLC; any other name that is not PLC1's gives port 2.
bool CBlockListView::PortForAddressPick(int row, int plcCol, int& port) {
    if (ui::Frame* frame = GetParentFrame()) frame->SetActiveView(this);
    const std::string plc = GetCellText(row, plcCol);
    if (plc.find_first_not_of(' ') == std::string::npos) {
        ReportInfo("PLC not defined. Please select PLC.");
        return false;
    }
    port = plc == g_PlcRegisterTables.g_strPLC1Name ? 1 : 2;
    return true;
}

// Made once and owned by the view; the destructor destroys its window if it was created.
CErrorMessagesDlg& CBlockListView::InfoWindow() {
    if (!m_pInfoWnd) {
        m_pInfoWnd = std::make_unique<CErrorMessagesDlg>(this);
        m_pInfoWnd->Create();
    }
    return *m_pInfoWnd;
}

// The client origin is moved by the view's splitter pane so the rectangle is in the main window's
// coordinates; y is 40 above the client bottom and the window is 80 tall, so it reaches 40 pixels
// past the view's foot.
void CBlockListView::PlaceInfoWindow() {
    // At the foot of the view, as wide as the view, in the main window's coordinates.
    const ui::Rect client = GetClientRect();
    int left = client.left, top = client.top;
    if (ui::Frame* frame = GetParentFrame()) {
        const ui::Rect pane = frame->GetSplitter().GetPaneRect(PaneRow(), PaneCol());
        left += pane.left;
        top += pane.top;
    }
    const int y = top + client.Height() - 40;
    InfoWindow().MoveWindow(ui::Rect{left + 10, y, left + 10 + client.Width(), y + 80});
}

void CBlockListView::OnContextMenu(const ui::Event& event) {
    const std::shared_ptr<ui::Menu> menu = LoadBlockContextMenu();
    if (!g_NewBlockExServices.trackPopupMenu) return;
    // Rows or columns below 0 are clamped to 0, so the menu opens at the first cell's lower left
    // corner.
    const ui::Rect cell = CellRect(std::max(0, event.row), std::max(0, event.col));
    const int command = g_NewBlockExServices.trackPopupMenu(*menu->GetSubMenu(0), cell.left, cell.bottom);
    // 0 means the menu was dismissed without a choice.
    if (command == 0) return;
    // Activating this view first makes the frame route the command to it; without a frame the view
    // handles it itself.
    if (ui::Frame* frame = GetParentFrame()) {
        frame->SetActiveView(this);
        frame->UserCommand(command);
    } else {
        OnCommand(command);
    }
}

// Overwriting asks first; an empty string means the dialog was cancelled.
std::string CBlockListView::AskProjectSavePath(const std::string& fileName) {
    static const char kSaveFilter[] =
        "Project Files (*.prj)|*.prj|Data Files (*.dat;*.txt)|*.dat; *.txt|All Files (*.*)|*.*||";
    ui::FileDialog dialog(false, "prj", fileName, ui::OFN_HIDEREADONLY | ui::OFN_OVERWRITEPROMPT, kSaveFilter);
    dialog.SetInitialDir(deffiles::ProjectsFolder(g_szProductName));
    if (dialog.DoModal() != ui::IDOK) return std::string();
    return dialog.GetPathName();
}
