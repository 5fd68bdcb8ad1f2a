/*
 * Builds and runs the extended setup dialog of one port from its table of entity descriptors, and
 * moves values between that dialog and the port's setup byte buffer. RunExtendedSetup adds a label
 * for each descriptor and, for descriptors of type 1 to 5, one input item, numbering items through
 * m_nItemNumber. OnInitDialog then calls ShowExtendedSetupValues, and OnOK calls
 * EncodeExtendedSetupValues. Both walks visit descriptors in the same order and skip the same
 * types, so item numbers agree with RunExtendedSetup's. The buffer is read and written as a byte
 * stream in descriptor order: type 1 uses one or two bytes by its size, type 3 uses four, and
 * types 2, 4 and 5 use one each.
 */
#include "settings/ExtendedSetupDlg.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "model/ExtendedTables.h"
#include "platform/Text.h"
#include "plc/SettingItems.h"
#include "settings/DynDialogEx.h"
#include "model/IpAddress.h"
#include "ui/Backend.h"

namespace {

// The descriptor fields of an item, as the shared definitions name them.
constexpr EntityField kLabel = kEntityLabel, kSize = kEntitySize, kType = kEntityType, kValue1 = kEntityValue1,
                      kValue2 = kEntityValue2, kMax = kEntityMax, kMin = kEntityMin, kMode = kEntityMode,
                      kFactor = kEntityFactor;

using namespace dynstyle;

}  // namespace

int RunExtendedSetup(ui::Window* owner, int port) {
    // Any port other than 1 is treated as port 2.
    port = port == 1 ? 1 : 2;
    const EntityPort e = EntityPort::Of(port);
    CDynDialogEx dlg(owner);
    dlg.m_mapItemIds.clear();
    dlg.SetDlgTitle(port == 1 ? "Extended Setup" : "General Entity PLC2");
    dlg.m_nEntitySide = port;

    // Label i, counted from 0, spans top 16(i+1) to bottom 24(i+1); for example, the third spans
    // 48 to 72.
    ui::Rect label{20, 0, 110, 0};
    int top = 0;
    for (int i = 0; i < e.count; ++i) {
        label.top += 16;
        label.bottom += 24;
        dlg.AddDlgControl("STATIC", e.Text(i, kLabel), WS_CHILD | WS_VISIBLE, 0, &label);
        const int type = e.Number(i, kType);
        // Every descriptor gets a label, but only types 1 to 5 move the input row down and take an
        // item number.
        if (type < 1 || type > 5) continue;  // a label only, no item number
        // The first input row spans 14 to 26. Each later row starts 16 lower and is 14 high, so
        // the second spans 30 to 44.
        top += i == 0 ? 14 : 16;
        const int bottom = top + (i == 0 ? 12 : 14);
        // The number is advanced before the controls are added so that AddDlgControl records their
        // ids under it.
        ++dlg.m_nItemNumber;
        switch (type) {
            case 1: {
                const ui::Rect r{125, top, 160, bottom};
                dlg.AddDlgControl("EDIT", "", 0x50010000, WS_EX_CLIENTEDGE, &r);
                break;
            }
            case 2: {
                const ui::Rect first{125, top, 180, bottom};
                const ui::Rect second{185, top, 240, bottom};
                // Both buttons are recorded under the same item number, so the map keeps the
                // second, and the first is reached as its id minus 1.
                dlg.AddDlgControl("BUTTON", e.Text(i, kValue1), 0x50030009, 0, &first);
                dlg.AddDlgControl("BUTTON", e.Text(i, kValue2), 0x50000009, 0, &second);
                break;
            }
            case 3: {
                const ui::Rect r{125, top, 220, bottom + 3};
                dlg.AddDlgControl("SysIPAddress32", "0", 0x50010000, WS_EX_CLIENTEDGE, &r);
                // The address field is 3 units taller, and the rows after it are pushed 2 units
                // down.
                top += 2;
                break;
            }
            case 4: {
                const ui::Rect r{125, top + 5, 180, bottom};
                // The choices are added later, in ShowExtendedSetupValues, from the descriptor's
                // two values.
                dlg.AddDlgControl("COMBOBOX", "DropDownComboText", 0x50230142, 0, &r);
                break;
            }
            case 5: {
                // On port 1 the check box sits 10 units lower than the row.
                const ui::Rect r = port == 1 ? ui::Rect{125, top + 10, 220, bottom + 10}
                                             : ui::Rect{125, top, 160, bottom};
                dlg.AddDlgControl("BUTTON", e.Text(i, kValue1), 0x50030003, 0, &r);
                break;
            }
        }
    }
    return dlg.DoModal();
}

// Fills each input control from the descriptor defaults when showDefaults is 1, and otherwise from
// the buffer in descriptor order.
void CDynDialogEx::ShowExtendedSetupValues() {
    const EntityPort e = EntityPort::Of(m_nEntitySide);
    const bool defaults = e.showDefaults == 1;
    int pos = 0;
    // Reads the next byte. Past the end of the buffer it gives 0 but still advances pos.
    auto next = [&]() -> int { return pos < kExtSetupBufferSize ? e.buffer[pos++] : (pos++, 0); };
    int number = 0;
    for (int i = 0; i < e.count; ++i) {
        const int type = e.Number(i, kType);
        if (type < 1 || type > 5) continue;
        ++number;
        auto found = m_mapItemIds.find(number);
        // An item number with no recorded id, or an id with no control, is passed over.
        ui::Control* c = found == m_mapItemIds.end() ? nullptr : GetDlgItem(found->second);
        if (!c) continue;
        switch (type) {
            case 1: {
                const int size = e.Number(i, kSize);
                std::string text = e.Text(i, kValue1);
                // Size 1 reads one byte. Size 2 reads the low byte first, so bytes 0x34 then 0x12
                // give 4660 before scaling. With defaults, or any other size, the text is the
                // descriptor's Value1.
                if (!defaults && (size == 1 || size == 2)) {
                    int b = next();
                    if (size == 2) b += 256 * next();
                    text = std::to_string(
                        ScaleValue(b, e.Number(i, kMode), e.Number(i, kFactor), 1));
                }
                c->SetWindowText(text);
                // The limits are 3 and 5 characters, the digit counts of 255 and 65535.
                if (size == 1) c->LimitText(3);
                else if (size == 2) c->LimitText(5);
                break;
            }
            case 2: {
                // A nonzero value checks the first button and clears the second; zero does the
                // reverse. Defaults take the descriptor's Max.
                const int d = defaults ? e.Number(i, kMax) : next();
                ui::Control* first = GetDlgItem(found->second - 1);
                if (first) first->SetCheck(d != 0 ? 1 : 0);
                c->SetCheck(d != 0 ? 0 : 1);
                break;
            }
            case 3: {
                int a[4];
                if (defaults) {
                    // The default octets come, in order, from Value1, Value2, Max and Min.
                    a[0] = e.Number(i, kValue1);
                    a[1] = e.Number(i, kValue2);
                    a[2] = e.Number(i, kMax);
                    a[3] = e.Number(i, kMin);
                } else {
                    for (int& v : a) v = next();
                }
                c->SetWindowText(FormatIpAddress(unsigned(a[0]), unsigned(a[1]), unsigned(a[2]),
                                                 unsigned(a[3])));
                break;
            }
            case 4: {
                auto* list = dynamic_cast<ui::ComboBox*>(c);
                if (!list) break;
                list->AddString(e.Text(i, kValue1));
                list->AddString(e.Text(i, kValue2));
                int index;
                // With defaults, port 1 selects the choice at index Max and port 2 the first
                // choice; otherwise the stored byte is the index.
                if (defaults) index = m_nEntitySide == 1 ? e.Number(i, kMax) : 0;
                else index = next();
                list->SetCurSel(index);
                break;
            }
            case 5: {
                // The default check state comes from the descriptor's Value2.
                const int state = defaults ? e.Number(i, kValue2) : next();
                c->SetCheck(state != 0 ? 1 : 0);
                break;
            }
        }
    }
}

namespace {

// Four decimal octets separated by dots; a blank octet counts 0, as in an address field.
bool ParseStrictIp(const std::string& text, std::uint8_t out[4]) {
    const std::vector<std::string> parts = platform::Split(platform::Trim(text), '.');
    if (parts.size() != 4) return false;
    for (size_t k = 0; k < 4; ++k) {
        const std::string p = platform::Trim(parts[k]);
        if (p.size() > 3 || !std::all_of(p.begin(), p.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
            return false;
        // At most three digits, so std::stoi cannot overflow here.
        const int v = p.empty() ? 0 : std::stoi(p);
        if (v > 255) return false;
        out[k] = std::uint8_t(v);
    }
    return true;
}

}  // namespace

// Reads every input control in descriptor order, checks it, and writes the values into a scratch
// buffer. The port buffer is replaced only after all items have passed.
bool CDynDialogEx::EncodeExtendedSetupValues() {
    const EntityPort e = EntityPort::Of(m_nEntitySide);
    // Every value is checked before any is stored, so that a refused entry loses nothing.
    std::uint8_t out[kExtSetupBufferSize] = {};
    int pos = 0;
    auto put = [&](int v) {
        // Only the low byte of a value is kept. Bytes past the end of the buffer are dropped, and
        // pos stops at the buffer size.
        if (pos < kExtSetupBufferSize) out[pos++] = std::uint8_t(v & 0xFF);
    };
    int number = 0;
    for (int i = 0; i < e.count; ++i) {
        const int type = e.Number(i, kType);
        if (type < 1 || type > 5) continue;
        ++number;
        auto found = m_mapItemIds.find(number);
        ui::Control* c = found == m_mapItemIds.end() ? nullptr : GetDlgItem(found->second);
        if (!c) continue;
        switch (type) {
            case 1: {
                const std::optional<int> typed = platform::WholeNumber(c->GetWindowText());
                const int max = e.Number(i, kMax), min = e.Number(i, kMin);
                // Text that is not a whole number, or lies outside the descriptor's Min to Max, is
                // refused with that range, and the focus moves to the field.
                if (!typed || *typed > max || *typed < min) {
                    ui::MessageBox(platform::Format(
                                       "Please enter the valid value betwwen this range (%d - %d)", min, max),
                                   "Invalid Value", ui::MB_OK | ui::MB_ICONINFORMATION);
                    GotoDlgCtrl(found->second);
                    return false;
                }
                const int v = *typed;
                const int s = ScaleValue(v, e.Number(i, kMode), e.Number(i, kFactor), 0);
                const int size = e.Number(i, kSize);
                // The unit must get the value that is shown: the scaled number has to fit its
                // bytes and give the same value back (a division may drop a remainder).
                if (size == 1 || size == 2) {
                    // For example, with size 1 and a scaled value of 300, the kept value is 44; it
                    // differs from 300, so the entry is refused. The second test scales the kept
                    // value back and requires the typed number again.
                    const int kept = s & (size == 1 ? 0xFF : 0xFFFF);
                    if (kept != s || ScaleValue(kept, e.Number(i, kMode), e.Number(i, kFactor), 1) != v) {
                        ui::MessageBox(platform::Format("The value %d can not be stored exactly. Please enter another value.", v),
                                       "Invalid Value", ui::MB_OK | ui::MB_ICONINFORMATION);
                        GotoDlgCtrl(found->second);
                        return false;
                    }
                }
                // The low byte goes first, matching the order ShowExtendedSetupValues reads.
                if (size == 1) {
                    put(s);
                } else if (size == 2) {
                    put(s);
                    put(s >> 8);
                }
                break;
            }
            case 2: {
                ui::Control* first = GetDlgItem(found->second - 1);
                // 1 is stored only when the first button is checked and the second is not; any
                // other state stores 0.
                put(first && first->GetCheck() == 1 && c->GetCheck() != 1 ? 1 : 0);
                break;
            }
            case 3: {
                std::uint8_t a[4];
                if (!ParseStrictIp(c->GetWindowText(), a)) {
                    ui::MessageBox("Please enter a valid IP address: four numbers from 0 to 255 separated by dots.",
                                   "Invalid Value", ui::MB_OK | ui::MB_ICONINFORMATION);
                    GotoDlgCtrl(found->second);
                    return false;
                }
                // The four octets are stored in the order they were typed.
                for (std::uint8_t v : a) put(v);
                break;
            }
            case 4: {
                auto* list = dynamic_cast<ui::ComboBox*>(c);
                int sel = list ? list->GetCurSel() : -1;
                // Text typed over the choice is no choice, unless it names one of the choices:
                // then that choice is the one shown, and the one stored.
                if (sel >= 0 && list->GetLBText(sel) != list->GetWindowText()) sel = -1;
                if (const std::string typed = list ? platform::Trim(list->GetWindowText()) : std::string();
                    sel < 0 && !typed.empty())
                    sel = std::max(-1, list->FindStringExact(-1, typed));
                // No choice is stored as 0xFF, and a choice as its index.
                put(sel < 0 ? 0xFF : sel);
                break;
            }
            case 5: put(c->GetCheck() ? 1 : 0); break;
        }
    }
    // The whole buffer is overwritten, including bytes past pos, which are zero. The length
    // becomes the number of bytes written, and clearing showDefaults makes the next opening read
    // this buffer.
    std::copy(out, out + kExtSetupBufferSize, e.buffer);
    e.length = pos;
    e.showDefaults = 0;
    return true;
}
