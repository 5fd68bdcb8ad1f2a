/*
 * Builds a dialog at run time from a list of items instead of a stored template. Callers add
 * controls through AddDlgControl or AddSubclassedDlgControl. Each of these goes through AddItem,
 * which stores the item, gives it an id and widens the template header to enclose it. DoModal may
 * append OK and Cancel buttons, then BuildTemplate turns every stored item into a window-model
 * control through ControlOf, and the dialog is shown modal or modeless. m_mapItemIds maps an item
 * number, which the caller advances in m_nItemNumber, to a control id, so later code can find an
 * item's control once the window exists.
 */
#include "settings/DynDialogEx.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "platform/Text.h"
#include "plc/SettingItems.h"
#include "res/PortSettingsResource.h"
#include "ui/Backend.h"

namespace {

// The position in this table is the control type minus 128, so the order must not change. For
// example, "COMBOBOX" sits at index 5, which is type 133, the case ControlOf handles as a combo
// box.
const char* const kClassNames[] = {
    "BUTTON",           "EDIT",           "STATIC",           "LISTBOX",
    "SCROLLBAR",        "COMBOBOX",       "msctls_updown32",  "msctls_progress32",
    "msctls_trackbar32", "msctls_hotkey32", "SysListView32",   "SysTreeView32",
    "SysTabControl32",  "SysAnimate32",   "RICHEDIT",         "SysDateTimePick32",
    "SysMonthCal32",    "SysIPAddress32", "ComboBoxEx32",
};
constexpr unsigned kFirstType = 128;
constexpr unsigned kTypeCount = sizeof(kClassNames) / sizeof(kClassNames[0]);

// The next automatic item id. One counter serves every dialog in the process and is never reset
// except by the wrap in GetNextItemId, so ids keep growing from one built dialog to the next.
int g_nNextDlgItemId = 1024;

// The control of the window model that shows an item, with its styles; false for a
// class this program cannot show.
bool ControlOf(const CDynDialogItem& item, ui::ControlKind& kind, unsigned& styles) {
    using namespace dynstyle;
    namespace st = ui::style;
    // The general window styles are translated first, for every class; an item without WS_VISIBLE
    // becomes hidden.
    styles = 0;
    if (!(item.m_dwStyle & WS_VISIBLE)) styles |= st::kHidden;
    if (item.m_dwStyle & WS_DISABLED) styles |= st::kDisabled;
    if (item.m_dwStyle & WS_GROUP) styles |= st::kGroup;
    if (item.m_dwStyle & WS_TABSTOP) styles |= st::kTabStop;
    if (item.m_dwStyle & WS_VSCROLL) styles |= st::kVScroll;
    if (item.m_dwStyleEx & WS_EX_CLIENTEDGE) styles |= st::kBorder;
    switch (item.m_nType) {
        case 128:  // BUTTON
            // Only button type values 0 to 7 and 9 are shown. Any other value returns false, and
            // BuildTemplate then skips the item with a message.
            switch (item.m_dwStyle & BS_TYPEMASK) {
                case 0: kind = ui::ControlKind::Button; return true;
                case 1: kind = ui::ControlKind::DefButton; return true;
                case 2: case 3: case 5: case 6: kind = ui::ControlKind::CheckBox; return true;
                case 4: case 9: kind = ui::ControlKind::RadioButton; return true;
                case 7: kind = ui::ControlKind::GroupBox; return true;
                default: return false;
            }
        case 129:  // EDIT
            kind = ui::ControlKind::Edit;
            if (item.m_dwStyle & ES_READONLY) styles |= st::kReadOnly;
            if (item.m_dwStyle & ES_NUMBER) styles |= st::kNumber;
            if (item.m_dwStyle & ES_AUTOHSCROLL) styles |= st::kAutoHScroll;
            return true;
        case 130: kind = ui::ControlKind::Label; return true;
        case 131: kind = ui::ControlKind::ListBox; return true;
        case 133:  // COMBOBOX
            // A combo type field of exactly 3 gives a drop list; every other value gives an
            // editable drop-down.
            kind = (item.m_dwStyle & CBS_TYPEMASK) == 3 ? ui::ControlKind::DropList
                                                          : ui::ControlKind::DropDown;
            if (item.m_dwStyle & CBS_SORT) styles |= st::kSort;
            if (item.m_dwStyle & CBS_AUTOHSCROLL) styles |= st::kAutoHScroll;
            return true;
        case 134: kind = ui::ControlKind::Spin; return true;
        case 135: kind = ui::ControlKind::Progress; return true;
        case 138: kind = ui::ControlKind::ListView; return true;
        case 139: kind = ui::ControlKind::Tree; return true;
        case 140: kind = ui::ControlKind::Tab; return true;
        case 145:  // SysIPAddress32: the address as dotted text
            kind = ui::ControlKind::Edit;
            styles |= st::kAutoHScroll;
            return true;
        // Types 132, 136, 137, 141 to 144 and 146 land here, as does 0 from an unknown class name,
        // so those items are not shown.
        default: return false;
    }
}

}  // namespace

// Only types 128 to 146 have a name: 146 gives "ComboBoxEx32", while 147 or 127 gives an empty
// string.
std::string ControlTypeToClassName(unsigned type) {
    if (type < kFirstType || type >= kFirstType + kTypeCount) return std::string();
    return kClassNames[type - kFirstType];
}

unsigned ClassNameToControlType(const std::string& className) {
    for (unsigned i = 0; i < kTypeCount; ++i) {
        const size_t n = std::strlen(kClassNames[i]);
        // This is a case-sensitive prefix match in table order, so "RICHEDIT20" is found as
        // RICHEDIT, and "ComboBoxEx32" does not match "COMBOBOX". A name that matches nothing
        // returns 0.
        if (className.compare(0, n, kClassNames[i]) == 0) return kFirstType + i;
    }
    return 0;
}

CDynDialogEx::CDynDialogEx(ui::Window* parent)
    : ui::Dialog(ui::DialogTemplate{}, parent), m_pOwnerWnd(parent) {
    // The real template is built and put in place by DoModal; until then only the id is set.
    MutableTemplate().id = IDD_RUNTIME_DIALOG;
    m_mapItemIds.clear();
}

CDynDialogEx::~CDynDialogEx() = default;

int CDynDialogEx::GetNextItemId() {
    // Returns the current value, then advances the counter. After 65535 is handed out, the next id
    // is 1024 again.
    const int id = g_nNextDlgItemId++;
    if (g_nNextDlgItemId > 0xFFFF) g_nNextDlgItemId = 1024;  // ids are 16 bits in a template
    return id;
}

int CDynDialogEx::AddItem(const std::string& className, unsigned type, const std::string& caption,
                          unsigned style, unsigned exStyle, const ui::Rect* rect, void* data,
                          int id, bool inTemplate, int defaultRight) {
    // Without a rect, the item gets a 12-unit-high row at m_nNextRow, from x 20 to defaultRight.
    // The row advances by 12 even when the caller passes its own rect.
    const ui::Rect r = rect ? *rect : ui::Rect{20, m_nNextRow, defaultRight, m_nNextRow + 12};
    m_nNextRow += 12;
    // The dialog's area grows to cover the item.
    Header& h = m_tmplHeader;
    // Left and top take the smaller of header and item. Right and bottom grow, with a 5-unit
    // margin, only when the item passes them. For example, a header with x 0 and cx 100 and an
    // item with right 160 gives cx 165, while an item with right 95 leaves cx at 100.
    const int left = std::min(h.x, r.left), top = std::min(h.y, r.top);
    int right = h.x + h.cx, bottom = h.y + h.cy;
    if (r.right > right) right = r.right + 5;
    if (r.bottom > bottom) bottom = r.bottom + 5;
    h.x = left;
    h.y = top;
    h.cx = right - left;
    h.cy = bottom - top;

    auto item = std::make_unique<CDynDialogItem>();
    item->m_strClassName = className;
    item->m_nType = type;
    item->m_dwStyle = style;
    item->m_dwStyleEx = exStyle;
    item->m_rect = r;
    item->m_strCaption = caption;
    item->m_pData = data;
    item->m_bInTemplate = inTemplate;
    // An id of 0 asks for the next automatic id.
    item->m_nID = unsigned(id != 0 ? id : GetNextItemId());
    const int result = int(item->m_nID);
    m_arrItems.push_back(std::move(item));
    return result;
}

int CDynDialogEx::AddDlgControl(const std::string& className, const std::string& caption,
                                unsigned style, unsigned exStyle, const ui::Rect* rect, void* data,
                                int id) {
    // Labels are not recorded in m_mapItemIds. A control is recorded under the current
    // m_nItemNumber, and a later control with the same number overwrites it. So for a two-button
    // item the map keeps the second id, and the first is found as that id minus 1, because the two
    // ids come one after the other from the counter.
    const int result = AddItem(className, ClassNameToControlType(className), caption, style, exStyle,
                               rect, data, id, false, 105);
    if (className != "STATIC") m_mapItemIds[m_nItemNumber] = result;
    return result;
}

int CDynDialogEx::AddDlgControl(unsigned type, const std::string& caption, unsigned style,
                                unsigned exStyle, const ui::Rect* rect, void* data, int id) {
    // Controls added by type are never entered in m_mapItemIds; the default width reaches x 100.
    return AddItem(ControlTypeToClassName(type), type, caption, style, exStyle, rect, data, id,
                   false, 100);
}

int CDynDialogEx::AddSubclassedDlgControl(const std::string& className, const std::string& caption,
                                          unsigned style, unsigned exStyle, const ui::Rect* rect,
                                          int id) {
    const int result = AddItem(className, ClassNameToControlType(className), caption, style, exStyle,
                               rect, nullptr, id, true, 105);
    // Only this path counts the item in the header's cdit.
    ++m_tmplHeader.cdit;
    return result;
}

// Only the header's width and height go into the template; its x and y are not copied.
ui::DialogTemplate CDynDialogEx::BuildTemplate() {
    ui::DialogTemplate t;
    t.id = IDD_RUNTIME_DIALOG;
    t.caption = m_strTitle;
    t.cx = m_tmplHeader.cx;
    t.cy = m_tmplHeader.cy;
    t.styles = ui::dlgstyle::kStandard;
    // The owner's font unless one was chosen.
    std::string face = m_strFontFace;
    int points = m_wFontPoints;
    // The font is chosen in order: the dialog's own choice, then the owner's, then a fixed face at
    // 8 points. Any non-positive size falls back to 8.
    if (face.empty()) face = m_pOwnerWnd ? m_pOwnerWnd->FontFace() : std::string("MS Sans Serif");
    if (points <= 0) points = m_pOwnerWnd ? m_pOwnerWnd->FontPoints() : 8;
    t.fontFace = face;
    t.fontPoints = points > 0 ? points : 8;
    for (const auto& item : m_arrItems) {
        ui::ControlKind kind;
        unsigned styles;
        // An item of an unsupported class is reported and left out, and the dialog is still built
        // without it.
        if (!ControlOf(*item, kind, styles)) {
            ui::MessageBox("Failed to create DlgItem.", "", ui::MB_OK);
            continue;
        }
        t.controls.push_back({kind, int(item->m_nID), item->m_strCaption, item->m_rect.left,
                              item->m_rect.top, item->m_rect.Width(), item->m_rect.Height(), styles});
    }
    return t;
}

int CDynDialogEx::DoModal() {
    // OK is 40 units wide and 14 high at m_nNextRow, raised by 20 unless exactly one item number
    // was used; Cancel sits 55 units to the right. For example, with m_nNextRow 60 and three
    // items, OK spans 20,40 to 60,54 and Cancel spans 75,40 to 115,54.
    if (m_bWithOkCancel) {
        ui::Rect ok{20, m_nNextRow, 60, m_nNextRow + 14};
        if (m_nItemNumber != 1) {
            ok.top -= 20;
            ok.bottom -= 20;
        }
        ui::Rect cancel{ok.left + 55, ok.top, ok.right + 55, ok.bottom};
        const unsigned push = dynstyle::WS_CHILD | dynstyle::WS_VISIBLE | dynstyle::WS_TABSTOP;
        // These buttons go through AddItem, so the header grows to hold them, but they get no
        // entry in m_mapItemIds.
        AddDlgControl(128u, "OK", push, 0, &ok, nullptr, ui::IDOK);
        AddDlgControl(128u, "Cancel", push, 0, &cancel, nullptr, ui::IDCANCEL);
    }
    // The template is built after the buttons are added, so they are part of it.
    MutableTemplate() = BuildTemplate();
    // A modeless dialog returns at once: IDOK if the window was created, -1 if not.
    if (m_bModeless) return Create() ? ui::IDOK : -1;
    return ui::Dialog::DoModal();
}

bool CDynDialogEx::OnInitDialog() {
    // The controls exist only from this point on, so the values of an extended setup (sides 1 and
    // 2) are filled in here.
    if (m_nEntitySide == 1 || m_nEntitySide == 2) ShowExtendedSetupValues();
    return true;
}

void CDynDialogEx::OnOK() {
    // A modeless dialog closes without encoding any value.
    if (m_bModeless) {
        DestroyWindow();
        return;
    }
    if ((m_nEntitySide == 1 || m_nEntitySide == 2) && !EncodeExtendedSetupValues())
        return;  // a value out of its range: the dialog stays open at that field
    EndDialog(ui::IDOK);
}

void CDynDialogEx::OnCancel() {
    if (m_bModeless) {
        DestroyWindow();
        return;
    }
    EndDialog(ui::IDCANCEL);
}

void CDynDialogEx::OnControlNotify(const ui::Event& event) {
    // Every notification of an item also reaches the owner, unless the owner has a
    // control of that id itself (ids of built dialogs keep growing and could meet the
    // owner's own).
    if (event.id != ui::IDOK && event.id != ui::IDCANCEL && event.id != 0 && m_pOwnerWnd &&
        !m_pOwnerWnd->GetDlgItem(event.id))
        m_pOwnerWnd->Dispatch(event);
    ui::Dialog::OnControlNotify(event);
}

int CDynDialogEx::ScaleValue(int value, int mode, int factor, int direction) {
    // Direction 1 is used when a stored value is shown and 0 when a typed value is stored, as
    // ExtendedSetupDlg.cpp calls it.
    return ScaleEntityValue(value, mode, factor, direction);
}
