// Dialog templates of the extended data tables (dialog units, "MS Sans Serif" 8).
#include <vector>

#include "res/TablesDialogs.h"
#include "res/TablesResource.h"
#include "ui/DialogTemplate.h"
#include "ui/Types.h"

namespace res {

using ui::ControlKind;
namespace st = ui::style;
namespace ds = ui::dlgstyle;

namespace {

// Appends the five table dialogs to out in a fixed order. Each one is built in its own block so
// that t starts fresh. Each control row gives its kind, id and text, then x, y, width and height
// in dialog units, then its style bits. Labels and group boxes take -1 as their id.
void AddTablesDialogs(std::vector<ui::DialogTemplate>& out) {
    {
        ui::DialogTemplate t;
        t.id = IDD_GENERAL_ENTITY;
        t.caption = "General Entity";
        t.cx = 186;
        t.cy = 60;
        t.styles = ds::kStandard;
        // OK ends at 72 + 50 = 122 and Cancel at 129 + 50 = 179, which leaves 7 units to the right
        // edge of this 186-wide dialog.
        t.controls = {
            {ControlKind::DefButton, ui::IDOK, "OK", 72, 38, 50, 14, st::kTabStop},
            {ControlKind::Button, ui::IDCANCEL, "Cancel", 129, 38, 50, 14, st::kTabStop},
        };
        out.push_back(t);
    }
    {
        ui::DialogTemplate t;
        t.id = IDD_DEF_COMM_REG;
        t.caption = "Default Communication Registers";
        t.cx = 396;
        t.cy = 214;
        t.styles = ds::kStandard;
        // One style value serves both Com list views, so the Com1 and Com2 lists are built alike.
        // Each list sits 6 units inside its group box (14 to 20, and 200 to 206).
        const unsigned list = st::kBorder | st::kGridLines | st::kTabStop;
        t.controls = {
            {ControlKind::GroupBox, -1, "Default Communication Registers", 7, 5, 382, 152, 0},
            {ControlKind::GroupBox, -1, "Com1", 14, 17, 182, 134, 0},
            {ControlKind::ListView, IDC_ATTACH_LIST_COM1, "", 20, 29, 170, 116, list},
            {ControlKind::GroupBox, -1, "Com2", 200, 17, 182, 134, 0},
            {ControlKind::ListView, IDC_ATTACH_LIST_COM2, "", 206, 29, 170, 116, list},
            {ControlKind::Label, -1, "Note  :", 7, 164, 26, 9, 0},
            {ControlKind::Label, -1,
             "This register is used to test communication with the device to see if device is connected "
             "and to check if settings are proper.",
             36, 164, 250, 18, 0},
            {ControlKind::Picture, IDC_DEF_COMM_REG_ICON, "", 300, 162, 21, 20, 0},
            {ControlKind::DefButton, ui::IDOK, "OK", 282, 192, 50, 14, st::kTabStop},
            {ControlKind::Button, ui::IDCANCEL, "Cancel", 339, 192, 50, 14, st::kTabStop},
        };
        // push_back copies t, so the block-local template can go out of scope once this line has
        // run.
        out.push_back(t);
    }
    {
        ui::DialogTemplate t;
        t.id = IDD_RECIPE;
        t.caption = "Recipes";
        t.cx = 360;
        t.cy = 222;
        t.styles = ds::kStandard;
        t.controls = {
            {ControlKind::Label, -1, "To insert/delete row right click on the table.", 7, 6, 250, 9, 0},
            {ControlKind::ListView, IDC_RECIPE_GRID, "", 7, 18, 346, 140,
             st::kBorder | st::kGridLines | st::kFullRowSelect | st::kTabStop},
            {ControlKind::Label, -1, "Note  :", 7, 166, 26, 9, 0},
            {ControlKind::Label, -1,
             "This register are initialises with the default values when the device is Power ON.", 36, 166,
             250, 18, 0},
            {ControlKind::Picture, IDC_RECIPE_PICTURE, "", 332, 166, 21, 20, 0},
            {ControlKind::DefButton, ui::IDOK, "OK", 246, 200, 50, 14, st::kTabStop},
            {ControlKind::Button, ui::IDCANCEL, "Cancel", 303, 200, 50, 14, st::kTabStop},
        };
        out.push_back(t);
    }
    {
        ui::DialogTemplate t;
        t.id = IDD_ETHERNET_NODE_TABLE;
        t.caption = "Ethernet Node Table";
        t.cx = 300;
        t.cy = 236;
        t.styles = ds::kStandard;
        // Node address and port use field, which carries kDisabled, so they are created disabled.
        // The four IP octet edits use octet, which lacks that bit.
        const unsigned field = st::kBorder | st::kNumber | st::kDisabled | st::kTabStop;
        // Each octet edit is 22 wide and is followed by a 4-wide centred dot label. The first
        // octet spans 74 to 96, its dot spans 97 to 101, and the next octet starts at 102, and so
        // on up to the last octet ending at 180.
        const unsigned octet = st::kBorder | st::kNumber | st::kTabStop;
        t.controls = {
            {ControlKind::ListView, IDC_NODE_LIST, "", 7, 7, 286, 110,
             st::kBorder | st::kFullRowSelect | st::kTabStop},
            {ControlKind::GroupBox, -1, "Ethernet PLC Settings", 7, 122, 200, 84, 0},
            {ControlKind::Label, -1, "Node Address :", 14, 138, 56, 9, 0},
            {ControlKind::Edit, IDC_NODE_ADDRESS, "", 74, 136, 30, 13, field},
            {ControlKind::Label, -1, "( 1 - 255 )", 110, 138, 50, 9, 0},
            {ControlKind::Label, -1, "IP Address :", 14, 160, 56, 9, 0},
            {ControlKind::Edit, IDC_NODE_IP, "", 74, 158, 22, 13, octet},
            {ControlKind::Label, -1, ".", 97, 160, 4, 9, st::kCenter},
            {ControlKind::Edit, IDC_NODE_IP2, "", 102, 158, 22, 13, octet},
            {ControlKind::Label, -1, ".", 125, 160, 4, 9, st::kCenter},
            {ControlKind::Edit, IDC_NODE_IP3, "", 130, 158, 22, 13, octet},
            {ControlKind::Label, -1, ".", 153, 160, 4, 9, st::kCenter},
            {ControlKind::Edit, IDC_NODE_IP4, "", 158, 158, 22, 13, octet},
            {ControlKind::Label, -1, "Port Number :", 14, 182, 56, 9, 0},
            {ControlKind::Edit, IDC_NODE_PORT, "", 74, 180, 40, 13, field},
            {ControlKind::GroupBox, -1, "Settings", 214, 122, 79, 84, 0},
            {ControlKind::Button, IDC_NODE_CHANGE, "&Change", 228, 140, 50, 14, st::kTabStop},
            {ControlKind::Button, IDC_NODE_RESET, "&Reset", 228, 170, 50, 14, st::kTabStop},
            {ControlKind::DefButton, ui::IDOK, "OK", 186, 214, 50, 14, st::kTabStop},
            {ControlKind::Button, ui::IDCANCEL, "Cancel", 243, 214, 50, 14, st::kTabStop},
        };
        out.push_back(t);
    }
    {
        ui::DialogTemplate t;
        t.id = IDD_EIP_TAG_TABLE;
        t.caption = "Ethernet IP Tag Table";
        t.cx = 372;
        t.cy = 250;
        t.styles = ds::kStandard;
        // Save and Exit carry the ids ui::IDOK and ui::IDCANCEL, with Save as the default button,
        // so they take the roles of OK and Cancel under other labels. Confirm has its own id.
        t.controls = {
            {ControlKind::ListView, IDC_TAG_LIST, "", 7, 7, 358, 130,
             st::kBorder | st::kFullRowSelect | st::kTabStop},
            {ControlKind::GroupBox, -1, "Tag Addition", 7, 143, 358, 74, 0},
            {ControlKind::Label, -1, "Tag Name :", 16, 160, 40, 9, 0},
            {ControlKind::Edit, IDC_TAG_NAME, "", 60, 158, 150, 13, st::kBorder | st::kAutoHScroll | st::kTabStop},
            {ControlKind::Label, -1, "Type :", 16, 180, 40, 9, 0},
            {ControlKind::DropList, IDC_TAG_TYPE, "", 60, 178, 80, 120, st::kVScroll | st::kTabStop},
            {ControlKind::Label, -1, "Size :", 16, 200, 40, 9, 0},
            {ControlKind::Edit, IDC_TAG_SIZE, "", 60, 198, 40, 13,
             st::kBorder | st::kNumber | st::kAutoHScroll | st::kTabStop},
            {ControlKind::Button, IDC_TAG_ADD, "&Add", 230, 160, 50, 14, st::kTabStop},
            {ControlKind::Button, IDC_TAG_DELETE, "&Delete", 230, 184, 50, 14, st::kTabStop},
            {ControlKind::Picture, IDC_TAG_PICTURE, "", 310, 165, 21, 20, 0},
            {ControlKind::DefButton, ui::IDOK, "&Save", 201, 228, 50, 14, st::kTabStop},
            {ControlKind::Button, IDC_TAG_CONFIRM, "&Confirm", 258, 228, 50, 14, st::kTabStop},
            {ControlKind::Button, ui::IDCANCEL, "E&xit", 315, 228, 50, 14, st::kTabStop},
        };
        out.push_back(t);
    }
}

}  // namespace

// Returns a copy of the first template whose id matches. An unknown id does not raise an error. It
// yields a default-built template with only id set and every other field left at the defaults of
// ui::DialogTemplate.
ui::DialogTemplate TablesDialogTemplate(int id) {
    // The list is built once, on the first call, by the immediately invoked lambda. C++ makes the
    // initialisation of a function-local static thread-safe, and later calls only search the
    // finished list.
    static const std::vector<ui::DialogTemplate> all = [] {
        std::vector<ui::DialogTemplate> list;
        AddTablesDialogs(list);
        return list;
    }();
    // This is a linear search over five entries. If two templates shared an id, the one added
    // earlier would be returned.
    for (const ui::DialogTemplate& t : all)
        if (t.id == id) return t;
    ui::DialogTemplate none;
    none.id = id;
    return none;
}

}  // namespace res
