/*
 * Gives a dialog whose content is a tab row and a set of pages, each page a dialog of its own
 * template. `DoModal` lays out the sheet from the largest page and then runs it. `OnInitDialog`
 * shows the start page, and pages are created on demand by `SetActivePage`. `SyncTabs` keeps the
 * tab row's entries and selection in step with `m_pages` and `m_active`. Pages are not owned by
 * the sheet: it only creates their windows and destroys them when it closes, when a page is
 * removed, and in its destructor.
 */
#include "ui/PropertySheet.h"

#include <algorithm>


namespace ui {

PropertyPage::PropertyPage(int templateId, std::string caption)
    : Dialog(templateId), m_pageCaption(std::move(caption)) {
    // With no caption given, the tab shows the caption of the page's template.
    if (m_pageCaption.empty()) m_pageCaption = Template().caption;
}

void PropertyPage::CreatePage(PropertySheet* sheet) {
    m_sheet = sheet;
    SetParentWindow(sheet);
    // The page takes the sheet's base units, so its dialog-unit layout maps to pixels in the same
    // way as the sheet's.
    SetBaseUnits(sheet->BaseUnitX(), sheet->BaseUnitY());
    BeginModal();
}

void PropertyPage::DestroyPage() {
    if (!IsCreated()) return;
    // The order is timers, then `OnDestroy`, then controls, then the created flag. Clearing
    // `m_created` is what lets `SetActivePage` make the page afresh when it is shown again.
    DestroyTimers();
    OnDestroy();
    ClearControls();
    m_created = false;
    if (Peer()) Peer()->Destroyed();
    AttachPeer(nullptr);
}

bool PropertyPage::UserKey(Control* control, int vk) {
    // Escape is only taken over when the page belongs to a sheet and is live; other keys keep the
    // usual dialog handling.
    if (vk != VK_ESCAPE || !m_sheet || !IsLive()) return Dialog::UserKey(control, vk);
    // Calls the `Window` level directly, so the page's own key-down handlers get Escape first,
    // without the plain dialog's handling of it.
    if (Window::UserKey(control, vk)) return true;  // the page's own key-down handler took it
    return m_sheet->UserKey(nullptr, vk);
}

namespace {

DialogTemplate SheetTemplate(const std::string& caption) {
    DialogTemplate t;
    t.id = 0;
    t.caption = caption;
    return t;
}

}  // namespace

PropertySheet::PropertySheet(const std::string& caption, Window* parent, int startPage)
    : Dialog(SheetTemplate(caption), parent), m_startPage(startPage) {}

PropertySheet::~PropertySheet() {
    for (PropertyPage* p : m_pages) p->DestroyPage();
}

// The template is rebuilt on each call. For example, one page of 200×150 gives a sheet of 214×194
// with a tab of 206×168 at (4,4). Its buttons sit at y 176, with Apply at x 157, Cancel at 103 and
// OK at 49. With no pages the sheet uses a minimum of 100×60.
int PropertySheet::DoModal() {
    // The sheet's size follows its largest page.
    int cx = 100, cy = 60;
    for (PropertyPage* p : m_pages) {
        cx = std::max(cx, p->Template().cx);
        cy = std::max(cy, p->Template().cy);
    }
    DialogTemplate& t = MutableTemplate();
    t.cx = cx + 14;
    t.cy = cy + 44;
    t.controls.clear();
    t.controls.push_back({ControlKind::Tab, AFX_IDC_TAB_CONTROL, "", 4, 4, cx + 6, cy + 18,
                          style::kTabStop});
    const int y = cy + 26;
    int x = t.cx - 7 - 50;
    std::vector<ControlTemplate> buttons;
    if (!(m_psh_dwFlags & PSH_NOAPPLYNOW)) {
        buttons.push_back({ControlKind::Button, ID_APPLY_NOW, "&Apply", x, y, 50, 14,
                           style::kTabStop | style::kDisabled});
        x -= 54;
    }
    buttons.push_back({ControlKind::Button, IDCANCEL, "Cancel", x, y, 50, 14, style::kTabStop});
    x -= 54;
    buttons.push_back({ControlKind::DefButton, IDOK, "OK", x, y, 50, 14, style::kTabStop});
    // The buttons were built from right to left, so they are inserted in reverse to give OK,
    // Cancel, Apply after the tab in control order.
    t.controls.insert(t.controls.end(), buttons.rbegin(), buttons.rend());
    const int result = Dialog::DoModal();
    for (PropertyPage* p : m_pages) p->DestroyPage();
    // All pages are destroyed and no page is active, so the next `DoModal` starts again from the
    // start page.
    m_active = -1;
    return result;
}

void PropertySheet::AddPage(PropertyPage* page) {
    // A null page or one already added is ignored, so a page appears at most once.
    if (!page || GetPageIndex(page) >= 0) return;
    m_pages.push_back(page);
    SyncTabs();
    if (IsLive() && m_active < 0) SetActivePage(0);
}

void PropertySheet::RemovePage(PropertyPage* page) { RemovePage(GetPageIndex(page)); }

void PropertySheet::RemovePage(int index) {
    if (index < 0 || index >= GetPageCount()) return;
    PropertyPage* page = m_pages[size_t(index)];
    // Read before the erase, which shifts the later pages down by one.
    const bool wasActive = index == m_active;
    page->DestroyPage();
    m_pages.erase(m_pages.begin() + index);
    if (wasActive) {
        m_active = -1;
        SyncTabs();
        // The page before the removed one is shown, or the new first page when index 0 was
        // removed. For example, removing active page 2 of 4 shows page 1.
        if (IsLive() && !m_pages.empty()) SetActivePage(std::max(0, index - 1));
        return;
    }
    // Removing a page before the active one shifts the active page's index down by one.
    if (index < m_active) --m_active;
    SyncTabs();
}

PropertyPage* PropertySheet::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? m_pages[size_t(index)] : nullptr;
}

int PropertySheet::GetPageIndex(const PropertyPage* page) const {
    auto it = std::find(m_pages.begin(), m_pages.end(), page);
    return it == m_pages.end() ? -1 : int(it - m_pages.begin());
}

PropertyPage* PropertySheet::GetActivePage() const { return GetPage(m_active); }

bool PropertySheet::SetActivePage(int index) {
    if (index < 0 || index >= GetPageCount()) return false;
    if (index == m_active) return true;
    // A page that refuses `OnKillActive` stays active, and `false` is returned. A page never
    // created is not asked.
    if (PropertyPage* old = GetActivePage(); old && old->IsCreated() && !old->OnKillActive())
        return false;
    m_active = index;
    PropertyPage* page = m_pages[size_t(index)];
    // A page gets its window only when first shown, so its `OnInitDialog` runs then.
    if (!page->IsCreated()) page->CreatePage(this);
    SyncTabs();
    page->OnSetActive();
    return true;
}

void PropertySheet::SyncTabs() {
    // `MakeControl` builds a Tab control as a `ListControl`, so its entries are read and written
    // as list entries.
    auto* tab = dynamic_cast<ListControl*>(GetDlgItem(AFX_IDC_TAB_CONTROL));
    if (!tab) return;
    // A page change only moves the selection: the tab row a person is clicking on stays.
    bool same = tab->GetCount() == GetPageCount();
    for (int i = 0; same && i < GetPageCount(); ++i)
        same = tab->GetLBText(i) == m_pages[size_t(i)]->GetPageCaption();
    if (!same) {
        tab->ResetContent();
        for (PropertyPage* p : m_pages) tab->AddString(p->GetPageCaption());
    }
    // `m_active` of -1 leaves the tab row with no selection.
    tab->SetCurSel(m_active);
}

bool PropertySheet::OnInitDialog() {
    SyncTabs();
    // The start page is clamped into range. For example, 5 with 3 pages gives 2. With no pages it
    // gives 0, which `SetActivePage` rejects, so no page is shown.
    SetActivePage(std::clamp(m_startPage, 0, std::max(0, GetPageCount() - 1)));
    return true;
}

void PropertySheet::OnOK() {
    // The active page can still refuse OK through `OnKillActive`, which keeps the sheet open.
    if (PropertyPage* p = GetActivePage(); p && !p->OnKillActive()) return;
    for (PropertyPage* p : m_pages)
        if (p->IsCreated()) p->OnOK();
    EndDialog(IDOK);
}

void PropertySheet::OnCancel() {
    // Cancel gives no page a veto.
    for (PropertyPage* p : m_pages)
        if (p->IsCreated()) p->OnCancel();
    EndDialog(IDCANCEL);
}

bool PropertySheet::UserSelectPage(int index) {
    // Only while the sheet is live: a tab pick before or after the sheet runs does nothing.
    if (!IsLive()) return false;
    return SetActivePage(index);
}

}  // namespace ui
