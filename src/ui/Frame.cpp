/*
 * Implements the main window's model: views attached to the panes of a static splitter, the
 * splitter's row and column layout, toolbar and status bar contents, and the frame's command
 * routing. Model changes reach the toolkit only through the frame's Notify calls, and each of
 * these does nothing while no FramePeer is attached. Layout runs in two steps: SetSize stores the
 * client size, then RecalcLayout works out each row's and column's actual size and offset and
 * resizes every view to its pane. A person's command goes through UserCommand, which checks the
 * menu flags and update handlers and ends open cell editors before routing to the active view, the
 * frame, then the application.
 */
#include "ui/Frame.h"

#include <algorithm>

#include "ui/Backend.h"

namespace ui {

// ---------------------------------------------------------------------------------------
// View

View::View() { m_dialogUnits = false; }

// A view deleted while active clears the frame's pointer, so GetActiveView never returns a
// destroyed view.
View::~View() {
    if (m_frame && m_frame->GetActiveView() == this) m_frame->SetActiveView(nullptr);
}

// The view's own Help handler wins; otherwise the frame's ID_HELP command runs through
// UserCommand's enable checks.
void View::OnHelpInfo() {
    if (Dispatch(Event{Notify::Help, 0})) return;
    if (m_frame) m_frame->UserCommand(ID_HELP);
}

// Only the other panes' editors end; an editor in this view stays open.
void View::OnUserFocus() {
    if (m_frame) m_frame->EndCellEditors(this);
}

// Makes no backend call: the view becomes the frame's child and is marked created. CreateView
// calls this before sizing the view and storing it.
void View::Attach(Frame* frame, int row, int col) {
    m_frame = frame;
    m_row = row;
    m_col = col;
    SetParentWindow(frame);
    m_created = true;
}

// OnSize fires only on a real change, so a layout pass that gives a pane its old size costs the
// view nothing.
void View::Resize(int cx, int cy) {
    const Rect old = GetClientRect();
    SetClientSize(cx, cy);
    if (old.Width() != cx || old.Height() != cy) OnSize(cx, cy);
}

// ---------------------------------------------------------------------------------------
// Splitter

bool Splitter::CreateStatic(int rows, int cols) {
    // A splitter is created once: after the first call m_rows is non-zero, so later calls return
    // false, as do zero or negative counts.
    if (rows < 1 || cols < 1 || m_rows) return false;
    m_rows = rows;
    m_cols = cols;
    m_rowInfo.assign(size_t(rows), Info{});
    m_colInfo.assign(size_t(cols), Info{});
    // Views are stored row by row: in a 2 by 3 splitter, pane (1,2) is at index 1*3+2 = 5.
    m_views.resize(size_t(rows) * size_t(cols));
    return true;
}

View* Splitter::CreateView(int row, int col, std::unique_ptr<View> view, int cx, int cy) {
    if (!Valid(row, col) || !view) return nullptr;
    // A view already in the pane is removed and its peer notified before the new one is attached,
    // so the peer may see two PaneChanged calls.
    DeleteView(row, col);
    View* v = view.get();
    v->Attach(&m_frame, row, col);
    v->SetClientSize(cx, cy);
    m_views[Index(row, col)] = std::move(view);
    m_frame.NotifyPane(row, col);
    return v;
}

void Splitter::DeleteView(int row, int col) {
    if (!Valid(row, col) || !m_views[Index(row, col)]) return;
    // The slot is emptied before the peer hears of it, so GetPane returns null during the
    // notification; the view itself dies only at reset.
    std::unique_ptr<View> gone = std::move(m_views[Index(row, col)]);
    if (m_frame.GetActiveView() == gone.get()) m_frame.SetActiveView(nullptr);
    m_frame.NotifyPane(row, col);  // the peer lets go of the view's widgets first
    gone.reset();
}

View* Splitter::GetPane(int row, int col) const {
    return Valid(row, col) ? m_views[Index(row, col)].get() : nullptr;
}

void Splitter::SetRowInfo(int row, int ideal, int minimum) {
    if (row < 0 || row >= m_rows) return;
    m_sharedRows = false;
    // Negative sizes are stored as 0, which makes the row hidden in shared mode.
    m_rowInfo[size_t(row)].ideal = std::max(0, ideal);
    m_rowInfo[size_t(row)].minimum = std::max(0, minimum);
}

void Splitter::SetColumnInfo(int col, int ideal, int minimum) {
    if (col < 0 || col >= m_cols) return;
    m_sharedColumns = false;
    m_colInfo[size_t(col)].ideal = std::max(0, ideal);
    m_colInfo[size_t(col)].minimum = std::max(0, minimum);
}

// The value returned as ideal is the laid-out actual size, not the stored ideal; a bad row gives 0
// and 0.
void Splitter::GetRowInfo(int row, int& ideal, int& minimum) const {
    ideal = minimum = 0;
    if (row < 0 || row >= m_rows) return;
    ideal = m_rowInfo[size_t(row)].actual;
    minimum = m_rowInfo[size_t(row)].minimum;
}

void Splitter::GetColumnInfo(int col, int& ideal, int& minimum) const {
    ideal = minimum = 0;
    if (col < 0 || col >= m_cols) return;
    ideal = m_colInfo[size_t(col)].actual;
    minimum = m_colInfo[size_t(col)].minimum;
}

namespace {

// Example: ideal {100,50,80}, minimum {0,60,0}, total 200. Row 0 gets 100, leaving 100; row 1 gets
// min(50,100)=50, which is below 60, so 0; the last row takes the remaining 100.
void Lay(std::vector<int>& sizes, const std::vector<int>& ideal, const std::vector<int>& minimum,
         int total) {
    int left = total;
    const size_t n = ideal.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + 1 == n) {
            sizes[i] = std::max(0, left);
            break;
        }
        int size = std::min(ideal[i], std::max(0, left));
        if (size < minimum[i] || size == 0) size = 0;
        sizes[i] = size;
        left -= size;
    }
}

}  // namespace

void Splitter::RecalcLayout() {
    if (!m_rows) return;
    std::vector<int> ideal, minimum, sizes;
    for (const Info& i : m_rowInfo) {
        ideal.push_back(i.ideal);
        minimum.push_back(i.minimum);
    }
    // In shared mode LayShared computes sizes and offsets, bars included; otherwise rows sit back
    // to back with no bars.
    if (m_sharedRows) {
        LayShared();
    } else {
        sizes.assign(ideal.size(), 0);
        Lay(sizes, ideal, minimum, m_height);
        int top = 0;
        for (size_t i = 0; i < sizes.size(); ++i) {
            m_rowInfo[i].actual = sizes[i];
            m_rowInfo[i].offset = top;
            top += sizes[i];
        }
    }
    ideal.clear();
    minimum.clear();
    for (const Info& i : m_colInfo) {
        ideal.push_back(i.ideal);
        minimum.push_back(i.minimum);
    }
    if (m_sharedColumns) {
        // In proportion to the ideal widths at every width of the window.
        long long sum = 0;
        for (int w : ideal) sum += w;
        // Products are taken in long long so that w times the width cannot overflow. Example:
        // ideals {1,3} at width 200 become {50,150}. Minimums capped at 1 mean Lay drops only a
        // column scaled to 0.
        for (int& w : ideal) w = sum > 0 ? int(w * (long long)m_width / sum) : 0;
        for (int& m : minimum) m = std::min(m, 1);
    }
    sizes.assign(ideal.size(), 0);
    Lay(sizes, ideal, minimum, m_width);
    for (size_t i = 0; i < sizes.size(); ++i) m_colInfo[i].actual = sizes[i];
    // Views are resized only after both axes are laid out, because GetPaneRect reads rows and
    // columns.
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_cols; ++c)
            if (View* v = GetPane(r, c)) {
                const Rect pane = GetPaneRect(r, c);
                v->Resize(pane.Width(), pane.Height());
            }
    m_frame.NotifyLayout();
}

// Only stores the size; nothing moves until RecalcLayout, which SetClientArea calls straight
// after.
void Splitter::SetSize(int width, int height) {
    m_width = std::max(0, width);
    m_height = std::max(0, height);
}

void Splitter::LayShared() {
    std::vector<size_t> shown;
    long long sum = 0;
    for (size_t i = 0; i < m_rowInfo.size(); ++i) {
        m_rowInfo[i].actual = 0;
        if (m_rowInfo[i].ideal > 0) {
            shown.push_back(i);
            sum += m_rowInfo[i].ideal;
        }
    }
    if (!shown.empty()) {
        // One bar goes between each pair of shown rows. Example: ideals {2,1}, height 306: room is
        // 300, so row 0 gets 2*300/3 = 200 and the last row gets 100.
        const int room = std::max(0, m_height - kBarSize * int(shown.size() - 1));
        // In proportion to the ideal sizes; the last row shown takes what rounding leaves.
        int given = 0;
        for (size_t k = 0; k + 1 < shown.size(); ++k) {
            Info& r = m_rowInfo[shown[k]];
            r.actual = int(r.ideal * (long long)room / sum);
            given += r.actual;
        }
        m_rowInfo[shown.back()].actual = room - given;
        // A row below its minimum gets it from the rows above theirs, while they have it.
        int deficit = 0, spare = 0;
        for (size_t i : shown) {
            const Info& r = m_rowInfo[i];
            if (r.actual < r.minimum) deficit += r.minimum - r.actual;
            else spare += r.actual - r.minimum;
        }
        // Continuing the example with row 1's minimum at 120: deficit 20, spare 200, so row 0
        // gives 200*20/200 = 20 and ends at 180. When spare is less than deficit, nothing moves
        // and rows may stay below their minimum.
        if (deficit > 0 && spare >= deficit) {
            int left = deficit;
            for (size_t k = 0; k < shown.size(); ++k) {
                Info& r = m_rowInfo[shown[k]];
                if (r.actual < r.minimum) {
                    r.actual = r.minimum;
                    continue;
                }
                const int above = r.actual - r.minimum;
                int take = int((long long)above * deficit / spare);
                take = std::min({take, left, above});
                r.actual -= take;
                left -= take;
            }
            // Integer division rounds each take down, so any shortfall is taken from the first
            // rows that still have room above their minimum.
            for (size_t k = 0; left > 0 && k < shown.size(); ++k) {  // what rounding left
                Info& r = m_rowInfo[shown[k]];
                const int take = std::min(left, r.actual - r.minimum);
                if (take > 0) {
                    r.actual -= take;
                    left -= take;
                }
            }
        }
    }
    int top = 0;
    for (size_t i = 0; i < m_rowInfo.size(); ++i) {
        m_rowInfo[i].offset = top;
        // A hidden row takes the current top but adds no height or bar. Each shown row adds a bar
        // below it, the last one included, which shifts no other row.
        if (m_rowInfo[i].actual > 0 || m_rowInfo[i].ideal > 0) top += m_rowInfo[i].actual + kBarSize;
    }
}

void Splitter::ShareRows() {
    m_sharedRows = true;
}

void Splitter::ShareColumns() {
    m_sharedColumns = true;
}

// Bars exist only between shown rows in shared mode; the last shown row has no bar below it, so
// the scan stops before it.
int Splitter::RowBorderAt(int y) const {
    if (!m_sharedRows) return -1;
    int last = -1;
    for (int r = 0; r < m_rows; ++r)
        if (m_rowInfo[size_t(r)].ideal > 0) last = r;
    for (int r = 0; r < last; ++r) {
        const Info& i = m_rowInfo[size_t(r)];
        if (i.ideal <= 0) continue;
        const int bar = i.offset + i.actual;
        if (y >= bar && y < bar + kBarSize) return r;
    }
    return -1;
}

void Splitter::DragRowBorder(int row, int y) {
    if (!m_sharedRows || row < 0 || row >= m_rows || m_rowInfo[size_t(row)].ideal <= 0) return;
    int next = row + 1;
    while (next < m_rows && m_rowInfo[size_t(next)].ideal <= 0) ++next;
    if (next >= m_rows) return;
    Info& above = m_rowInfo[size_t(row)];
    Info& below = m_rowInfo[size_t(next)];
    const int both = above.actual + below.actual;
    // low never exceeds high, as std::clamp requires. Example: above has offset 0, actual 200, min
    // 50; below has actual 100, min 40; both is 300, so the range is 50..260, and y=280 gives 260
    // and 40.
    const int low = std::min(above.minimum, both), high = std::max(low, both - below.minimum);
    const int size = std::clamp(y - above.offset, low, high);
    above.actual = size;
    below.actual = both - size;
    // The sizes now shown are the proportions the rows keep when the window changes size.
    m_draggedRows.clear();
    for (Info& i : m_rowInfo) {
        // Hidden rows keep an ideal of 0 or less and are recorded that way; shown rows get at
        // least 1, so they stay shown.
        if (i.ideal > 0) i.ideal = std::max(1, i.actual);
        m_draggedRows.push_back(i.ideal);
    }
    RecalcLayout();
}

Rect Splitter::GetPaneRect(int row, int col) const {
    if (!Valid(row, col)) return Rect{};
    // Row offsets include the bars in shared mode; columns are summed from actual widths with no
    // bars between them.
    int top = m_rowInfo[size_t(row)].offset, left = 0;
    for (int c = 0; c < col; ++c) left += m_colInfo[size_t(c)].actual;
    return Rect{left, top, left + m_colInfo[size_t(col)].actual, top + m_rowInfo[size_t(row)].actual};
}

// ---------------------------------------------------------------------------------------
// ToolBar and StatusBar

void ToolBar::SetButtons(int count) {
    // Every button is replaced with a default one; a negative count leaves the bar empty.
    m_buttons.assign(size_t(std::max(0, count)), ToolButton{});
    Invalidate();
}

bool ToolBar::SetButtonInfo(int index, int id, unsigned style, int image) {
    if (index < 0) return false;
    // An index past the end grows the list to index+1, filling any gap with default buttons. No
    // redraw happens until Invalidate is called.
    if (index >= GetCount()) m_buttons.resize(size_t(index) + 1);  // a slot at the end is added
    ToolButton& b = m_buttons[size_t(index)];
    // Separators get id 0, and CommandToIndex skips them, so a separator never matches a command.
    b.id = (style & TBBS_SEPARATOR) ? 0 : id;
    b.style = style;
    b.image = image;
    return true;
}

bool ToolBar::SetButtonText(int index, const std::string& text) {
    if (index < 0 || index >= GetCount()) return false;
    m_buttons[size_t(index)].text = text;
    return true;
}

int ToolBar::CommandToIndex(int id) const {
    for (int i = 0; i < GetCount(); ++i)
        if (!(m_buttons[size_t(i)].style & TBBS_SEPARATOR) && m_buttons[size_t(i)].id == id) return i;
    return -1;
}

void ToolBar::SetBitmaps(std::shared_ptr<const Bitmap> normal, std::shared_ptr<const Bitmap> hot,
                         int cellWidth, Color mask) {
    m_normal = std::move(normal);
    m_hot = std::move(hot);
    m_cellWidth = std::max(1, cellWidth);
    m_mask = mask;
}

void ToolBar::SetSizes(int buttonCx, int buttonCy, int imageCx, int imageCy) {
    m_buttonCx = buttonCx;
    m_buttonCy = buttonCy;
    m_imageCx = imageCx;
    m_imageCy = imageCy;
}

void ToolBar::ShowWindow(bool show) {
    m_visible = show;
    Invalidate();
}

void ToolBar::Invalidate() { m_frame.NotifyToolBar(*this); }

void StatusBar::SetIndicators(int count) {
    // At least one pane is always kept, matching the single pane the bar starts with; all texts
    // are cleared.
    m_panes.assign(size_t(std::max(1, count)), std::string());
    m_frame.NotifyStatus();
}

bool StatusBar::SetPaneText(int index, const std::string& text) {
    if (index < 0 || index >= GetCount()) return false;
    m_panes[size_t(index)] = text;
    m_frame.NotifyStatus();
    return true;
}

std::string StatusBar::GetPaneText(int index) const {
    return index >= 0 && index < GetCount() ? m_panes[size_t(index)] : std::string();
}

// ---------------------------------------------------------------------------------------
// Frame

Frame::Frame() : m_statusBar(*this), m_splitter(*this) {}

Frame::~Frame() {
    if (m_created) DestroyWindow();
    // When the frame was created, DestroyWindow has already cleared the peer, so these deletions
    // notify nothing.
    for (int r = 0; r < m_splitter.GetRowCount(); ++r)
        for (int c = 0; c < m_splitter.GetColumnCount(); ++c) m_splitter.DeleteView(r, c);
}

bool Frame::Create() {
    if (m_created) return true;
    // Set before the backend shows the frame, so IsLive is already true during ShowFrame; a second
    // Create does nothing.
    m_created = true;
    GetBackend().ShowFrame(*this);
    return true;
}

void Frame::DestroyWindow() {
    if (!m_created) return;
    DestroyTimers();
    GetBackend().DestroyFrame(*this);
    m_created = false;
    AttachPeer(nullptr);
    m_framePeer = nullptr;
}

void Frame::SetMenu(std::shared_ptr<Menu> menu) {
    m_menu = std::move(menu);
    DrawMenuBar();
}

void Frame::DrawMenuBar() {
    if (m_framePeer) m_framePeer->MenuChanged();
}

ToolBar& Frame::AddToolBar(int id) {
    m_toolBars.push_back(std::make_unique<ToolBar>(*this, id));
    NotifyToolBar(*m_toolBars.back());
    return *m_toolBars.back();
}

ToolBar* Frame::GetToolBar(int id) const {
    for (const auto& t : m_toolBars)
        if (t->GetDlgCtrlID() == id) return t.get();
    return nullptr;
}

void Frame::SetActiveView(View* view) { m_active = view; }

void Frame::RecalcLayout() {
    m_splitter.RecalcLayout();
}

void Frame::SetClientArea(int width, int height) {
    SetClientSize(width, height);
    m_splitter.SetSize(width, height);
    m_splitter.RecalcLayout();
}

bool Frame::OnCommand(int id) {
    // The first handler on the route that takes the command ends the routing.
    const Event e{Notify::Command, id};
    if (m_active && m_active->Dispatch(e)) return true;
    if (Dispatch(e)) return true;
    return m_app && m_app->Dispatch(e);
}

CmdUI Frame::QueryCommand(int id) {
    CmdUI ui(id);
    Event e{Notify::UpdateUI, id};
    e.cmdUI = &ui;
    if (m_active && m_active->Dispatch(e)) return ui;
    if (Dispatch(e)) return ui;
    if (m_app && m_app->Dispatch(e)) return ui;
    // No update handler: a command is enabled when someone on the route handles it.
    ui.Enable((m_active && m_active->HasHandler(Notify::Command, id)) || HasHandler(Notify::Command, id) ||
              (m_app && m_app->HasHandler(Notify::Command, id)));
    return ui;
}

bool Frame::UserCommand(int id) {
    if (!IsLive()) return false;
    // A grayed or disabled menu item blocks the command even when an update handler would enable
    // it. Commands with no menu item, such as those from toolbar buttons or keys, skip this check.
    if (Menu::Item* item = m_menu ? m_menu->FindCommand(id) : nullptr;
        item && (item->flags & (MF_GRAYED | MF_DISABLED)))
        return false;
    if (!QueryCommand(id).IsEnabled()) return false;
    // Help opens over whatever an open editor holds and leaves it as typed; every other
    // command stores it first, and a refused value ends the command.
    if (id != ID_HELP && id != ID_HELP_INDEX && !EndCellEditors(nullptr)) return false;
    return OnCommand(id);
}

bool Frame::EndCellEditors(const View* except) {
    bool stored = true;
    for (int r = 0; r < m_splitter.GetRowCount(); ++r)
        for (int c = 0; c < m_splitter.GetColumnCount(); ++c)
            if (View* view = m_splitter.GetPane(r, c); view && view != except && !view->EndCellEditors()) stored = false;
    return stored;
}

int Frame::FindAccelerator(unsigned modifiers, int key) const {
    const unsigned mask = FSHIFT | FCONTROL | FALT;
    for (const Accel& a : m_accel)
        if (a.key == key && (a.flags & mask) == (modifiers & mask)) return a.cmd;
    return 0;
}

bool Frame::UserAccelerator(unsigned modifiers, int key) {
    if (!IsLive()) return false;
    const int id = FindAccelerator(modifiers, key);
    if (id == 0) return false;
    UserCommand(id);
    return true;
}

void Frame::UserHelp() {
    if (!IsLive()) return;
    // A view's OnHelpInfo itself falls back to ID_HELP, so both branches reach the Help command
    // when no view handler takes it.
    if (m_active) m_active->OnHelpInfo();
    else UserCommand(ID_HELP);
}

void Frame::NotifyToolBar(ToolBar& bar) {
    if (m_framePeer) m_framePeer->ToolBarChanged(bar);
}

void Frame::NotifyStatus() {
    if (m_framePeer) m_framePeer->StatusChanged();
}

void Frame::NotifyPane(int row, int col) {
    if (m_framePeer) m_framePeer->PaneChanged(row, col);
}

void Frame::NotifyLayout() {
    if (m_framePeer) m_framePeer->LayoutChanged();
}

}  // namespace ui
