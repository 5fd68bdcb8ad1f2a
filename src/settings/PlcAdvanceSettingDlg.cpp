/*
 * Shows up to three named special-data values of one port from AdvanceItems and lets the user edit
 * them within their ranges. Value 1 is either a Yes/No pair of radio buttons or a number field,
 * chosen by IsValue1Boolean. OnOK reads the visible fields and checks the first Shown() values
 * against their Min and Max. Only if all pass does it write all three values and mark the project
 * modified. The Extended Setup button is shown only when the port's general-entity flag is 1, and
 * it opens RunExtendedSetup.
 */
#include "settings/PlcAdvanceSettingDlg.h"

#include <string>

#include "model/ExtendedTables.h"
#include "model/ProjectSettings.h"
#include "model/RunTimeState.h"
#include "platform/Profile.h"
#include "platform/Text.h"
#include "plc/PlcRegisterTables.h"
#include "plc/SettingItems.h"
#include "res/PortSettingsResource.h"
#include "settings/ExtendedSetupDlg.h"
#include "ui/Backend.h"

namespace {

// Entry i-1 of each array belongs to value i, so the three arrays must keep the same order.
const int kNameIds[3] = {IDC_ADV_NAME1, IDC_ADV_NAME2, IDC_ADV_NAME3};
const int kValueIds[3] = {IDC_ADV_VALUE1, IDC_ADV_VALUE2, IDC_ADV_VALUE3};
const int kRangeIds[3] = {IDC_ADV_RANGE1, IDC_ADV_RANGE2, IDC_ADV_RANGE3};

using SpecialData = AdvanceItems;

}  // namespace

CPlcAdvanceSettingDlg::CPlcAdvanceSettingDlg(ui::Window* parent)
    : ui::Dialog(*res::PortSettingsTemplate(IDD_PLC_ADVANCE_SETTING), parent) {}

const ui::HandlerTable* CPlcAdvanceSettingDlg::GetHandlerTable() const {
    static const ui::HandlerTable table(ui::Dialog::GetHandlerTable(), {
        ui::On(ui::Notify::Clicked, IDC_EXTENDED_SETUP, &CPlcAdvanceSettingDlg::OnExtendedSetup),
    });
    return &table;
}

int CPlcAdvanceSettingDlg::SpecialDataCount() const { return SpecialData::Of(Port()).Count(); }

bool CPlcAdvanceSettingDlg::IsValue1Boolean() const { return SpecialData::Of(Port()).IsValue1Boolean(); }

bool CPlcAdvanceSettingDlg::OnInitDialog() {
    // Every value field takes at most 3 characters.
    for (int id : kValueIds) Item(id).LimitText(3);
    const int entity = Port() == 1 ? g_bGeneralEntityCom1 : g_bGeneralEntityCom2;
    ShowDlgItem(IDC_EXTENDED_SETUP, entity == 1);

    const SpecialData sp = SpecialData::Of(Port());
    const int n = SpecialDataCount();
    if (n >= 1 && n <= 3) {
        // Rows after the last used value are hidden; for example, with two values only row 3 is
        // hidden.
        for (int i = n + 1; i <= 3; ++i) {
            ShowDlgItem(kNameIds[i - 1], false);
            ShowDlgItem(kValueIds[i - 1], false);
            ShowDlgItem(kRangeIds[i - 1], false);
        }
        for (int i = 1; i <= n; ++i) SetDlgItemText(kNameIds[i - 1], sp.Name(i));
        // Values 2 and up are filled here; value 1 depends on its kind and is handled below.
        for (int i = 2; i <= n; ++i) {
            SetDlgItemText(kValueIds[i - 1], std::to_string(sp.Value(i)));
            SetDlgItemText(kRangeIds[i - 1], sp.Range(i));
        }
        // On port 1 with two values, range 1 is set even when value 1 shows as radio buttons,
        // since the branch below sets it only for a number field.
        if (n == 2 && Port() == 1) SetDlgItemText(IDC_ADV_RANGE1, sp.Range(1));
        // Value 1: a Yes/No choice when its range is 0 to 1, else a number.
        const bool boolean = IsValue1Boolean();
        ShowDlgItem(IDC_ADV_YES, boolean);
        ShowDlgItem(IDC_ADV_NO, boolean);
        ShowDlgItem(IDC_ADV_VALUE1, !boolean);
        if (boolean) {
            // A value of exactly 1 selects Yes; any other value selects No.
            CheckRadioButton(IDC_ADV_YES, IDC_ADV_NO, sp.Value(1) == 1 ? IDC_ADV_YES : IDC_ADV_NO);
        } else {
            SetDlgItemText(IDC_ADV_VALUE1, std::to_string(sp.Value(1)));
            SetDlgItemText(IDC_ADV_RANGE1, sp.Range(1));
        }
    } else {
        // The definition file declares no usable values: show none, so OK cannot store any.
        for (int i = 0; i < 3; ++i) {
            ShowDlgItem(kNameIds[i], false);
            ShowDlgItem(kValueIds[i], false);
            ShowDlgItem(kRangeIds[i], false);
        }
        ShowDlgItem(IDC_ADV_YES, false);
        ShowDlgItem(IDC_ADV_NO, false);
    }
    return true;
}

void CPlcAdvanceSettingDlg::OnOK() {
    const SpecialData sp = SpecialData::Of(Port());
    std::string text[3];
    if (IsValue1Boolean())
        text[0] = std::string(1, IsDlgButtonChecked(IDC_ADV_YES) == 1 ? '1' : '0');
    else
        text[0] = Item(IDC_ADV_VALUE1).IsWindowVisible() ? GetDlgItemText(IDC_ADV_VALUE1) : "";
    for (int i = 2; i <= 3; ++i)
        text[i - 1] = Item(kValueIds[i - 1]).IsWindowVisible() ? GetDlgItemText(kValueIds[i - 1]) : "";

    // A value outside its range, or not a whole number at all ("5x", nothing), is named with
    // its range and gets the focus; nothing is stored.
    const int checked = sp.Shown();
    // Only the first Shown() values are checked; any others are stored without a check.
    for (int i = 1; i <= checked; ++i) {
        const std::optional<int> v = platform::WholeNumber(text[i - 1]);
        if (!v || *v < sp.Min(i) || *v > sp.Max(i)) {
            ui::MessageBox(platform::Format("Please enter the valid value betwwen this range (%d - %d)",
                                            sp.Min(i), sp.Max(i)),
                           "Invalid Value", ui::MB_OK | ui::MB_ICONINFORMATION);
            // For a Yes/No value the focus goes to Yes.
            GotoDlgCtrl(i == 1 && IsValue1Boolean() ? IDC_ADV_YES : kValueIds[i - 1]);
            return;
        }
    }
    // Without usable values the project keeps what it holds.
    if (checked > 0)
        for (int i = 1; i <= 3; ++i) sp.Value(i) = platform::Atoi(text[i - 1]);
    EndDialog(ui::IDOK);
    // The project is marked edited whenever OK passes the checks, whether or not a value changed.
    g_bBlockListEdited = 1;
    g_bProjectModified = 1;
}

void CPlcAdvanceSettingDlg::OnExtendedSetup() {
    // Values confirmed there are in the project whatever this dialog ends with.
    if (RunExtendedSetup(this, Port()) == ui::IDOK) {
        g_bBlockListEdited = 1;
        g_bProjectModified = 1;
    }
}
