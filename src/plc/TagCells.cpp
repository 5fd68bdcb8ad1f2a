/*
 * Finds the text cells of the open project that may name a tag on port 1 or 2 when that port's
 * registers hold the project's tags, and lists, empties or re-points the cells that name a given
 * tag. CellsOnTagPorts gathers pointers into the shared block rows, copy buffers, project
 * settings, recipe, default-register and internal-database tables on each call, so every pass sees
 * the tables as they stand. TagNamed reads a cell's tag through the register tables loaded now.
 * ApplyTagTableChange therefore runs FollowTagsWithCells before it reloads those tables, while
 * they still describe the old tag list.
 */
#include "plc/TagCells.h"

#include <algorithm>

#include "model/BlockRows.h"
#include "model/BlockTableData.h"
#include "model/ProjectSettings.h"
#include "model/RunTimeState.h"
#include "plc/PlcRegisterTables.h"
#include "platform/Text.h"

namespace {

// One cell that may name a tag: its text, its port, where it stands for the person (empty:
// a copy of another cell, not named again), the register key kept beside it and the switch
// that sends it.
struct TagCell {
    // Points straight into the owning global, so writing through it edits the project; it stays
    // valid only until that container is resized.
    std::string* text;
    int port;
    std::string where;
    // Null when the cell keeps no register key or on/off switch; the emptying and following code
    // checks before writing through them.
    std::string* key = nullptr;
    int* enabled = nullptr;
};

std::vector<TagCell> CellsOnTagPorts() {
    const CPlcRegisterTables& t = g_PlcRegisterTables;
    std::vector<TagCell> cells;
    auto add = [&](std::string* text, int port, std::string where, std::string* key = nullptr, int* enabled = nullptr) {
        // Only cells on port 1 or 2 whose port holds the project's tags are kept; a cell whose PLC
        // name matches neither port gets 0 from portOf and is dropped here.
        if ((port == 1 || port == 2) && t.HoldsProjectTags(port)) cells.push_back({text, port, std::move(where), key, enabled});
    };
    // PLC1's name is tried first, so if both ports carry the same name the cell counts as port 1.
    auto portOf = [&](const std::string& plc) { return plc == t.g_strPLC1Name ? 1 : plc == t.g_strPLC2Name ? 2 : 0; };
    auto blocks = [&](auto& rows) {
        for (size_t i = 0; i < rows.size(); ++i) {
            const std::string block = "block " + std::to_string(i + 1);
            add(&rows[i][kColSourceAddr], portOf(rows[i][kColSourcePlc]), block + " Source Address");
            add(&rows[i][kColDestAddr], portOf(rows[i][kColDestPlc]), block + " Destination Address");
        }
    };
    // Both editors' lists are walked with the same labels, so rows at the same position in each
    // list are reported under the same "block N" text.
    blocks(g_BlockListRows);
    blocks(g_OlderBlockListRows);
    // The copied block: a Paste after its tag is gone must not name another.
    if (g_nCopyBlockRow != -1) {
        add(&g_strCopySourceAddr, portOf(g_strCopySourcePlc), "the copied block's Source Address");
        add(&g_strCopyDestAddr, portOf(g_strCopyDestPlc), "the copied block's Destination Address");
    }
    if (g_nCopyRow != -1) {
        // The clipboard is indexed one below the list's columns, so each column constant is
        // reduced by 1.
        add(&g_BlockClipboard[kOlderColSourceAddr - 1], portOf(g_BlockClipboard[kOlderColSourcePlc - 1]),
            "the copied block's Source Address");
        add(&g_BlockClipboard[kOlderColDestAddr - 1], portOf(g_BlockClipboard[kOlderColDestPlc - 1]),
            "the copied block's Destination Address");
    }

    CProjectSettings& s = g_ProjectSettings;
    // Side 0 puts the control word on port 1; any other value puts it on port 2.
    const int controlPort = s.g_nCtrlWordSide == 0 ? 1 : 2;
    add(&s.g_strCtrlWordAddr, controlPort, "the control word", nullptr, &s.g_bCtrlWordEnabled);
    // The shown copy of the control word has no place text: it is emptied or rewritten along with
    // the address but never reported on its own.
    add(&s.g_strCtrlWordShown, controlPort, "");
    add(&s.g_strErrBitAddr1, 1, "the error bit of COM1", nullptr, &s.g_bErrBit1Enabled);
    add(&s.g_strErrBitAddr2, 2, "the error bit of COM2", nullptr, &s.g_bErrBit2Enabled);

    CRecipeTables& r = g_RecipeTables;
    // Rows stop at kMaxRecipeRows; each row's port comes from its own entry, and the register code
    // is attached as key only when the code array reaches that row.
    for (size_t i = 0; i < r.g_arrRecipeAddr.size() && i < size_t(kMaxRecipeRows); ++i)
        add(&r.g_arrRecipeAddr[i], r.g_abRecipePort[i], "recipe row " + std::to_string(i + 1),
            i < r.g_arrRecipeRegCode.size() ? &r.g_arrRecipeRegCode[i] : nullptr);
    CDefCommRegTables& d = g_DefCommRegs;
    for (int port = 1; port <= 2; ++port) {
        StringArray& addr = port == 1 ? d.g_arrAttachRegAddr1 : d.g_arrAttachRegAddr2;
        StringArray& codes = port == 1 ? d.g_arrAttachRegCode1 : d.g_arrAttachRegCode2;
        for (size_t i = 0; i < addr.size(); ++i)
            add(&addr[i], port,
                "default communication register " + std::to_string(i + 1) + " of COM" + std::to_string(port),
                i < codes.size() ? &codes[i] : nullptr);
        std::vector<IdbPaneRow>& idb = g_IdbPaneRows[port - 1];
        // Column 2 of each internal-database row is the cell checked; these rows carry no key and
        // no switch.
        for (size_t i = 0; i < idb.size(); ++i)
            add(&idb[i][2], port, "internal database row " + std::to_string(i + 1) + " of COM" + std::to_string(port));
    }
    return cells;
}

// The name of the tag a cell names, as its port's registers read it (the bit after '_' and
// the fill after the value aside); empty when it names none.
std::string TagNamed(const std::string& text, int port) {
    // For "D10_3  " the value is "D10_3" and the word "D10", looked up by prefix on the port; text
    // that is empty or starts with '_' names nothing.
    const std::string value = platform::TrimRight(text);
    const std::string word = value.substr(0, value.find('_'));
    if (word.empty()) return std::string();
    const CPlcRegisterTables& t = g_PlcRegisterTables;
    const int r = t.FindRegisterByPrefix(word, port);
    const StringArray& names = port == 1 ? t.g_arrPlc1RegName : t.g_arrPlc2RegName;
    // An index outside the port's name list is treated as no tag.
    return r >= 0 && size_t(r) < names.size() ? names[size_t(r)] : std::string();
}

int IndexOf(const StringArray& names, const std::string& name) {
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

// The register key the unit gets for a tag: its code, nine characters.
std::string TagKey(const std::string& code) {
    // Codes longer than nine characters are cut and shorter ones padded with '*': "T12" becomes
    // "T12******".
    std::string key = code.substr(0, 9);
    key.append(9 - key.size(), '*');
    return key;
}

}  // namespace

std::vector<std::string> CellsNamingTag(const std::string& name) {
    std::vector<std::string> out;
    for (const TagCell& cell : CellsOnTagPorts())
        if (!cell.where.empty() && TagNamed(*cell.text, cell.port) == name) out.push_back(cell.where);
    return out;
}

std::vector<std::string> EmptyCellsNamingTag(const std::string& name) {
    std::vector<std::string> emptied;
    // An empty name would match every cell that names no tag, so it empties nothing.
    if (name.empty()) return emptied;
    for (const TagCell& cell : CellsOnTagPorts()) {
        if (TagNamed(*cell.text, cell.port) != name) continue;
        // Text, key and switch are cleared together; copies without a place are cleared too but
        // not reported.
        cell.text->clear();
        if (cell.key) cell.key->clear();
        if (cell.enabled) *cell.enabled = 0;
        if (!cell.where.empty()) emptied.push_back(cell.where);
    }
    return emptied;
}

std::vector<std::string> FollowTagsWithCells(const CEipTagTable& before) {
    const CEipTagTable& now = g_EipTagTable;
    std::vector<std::string> emptied;
    for (const TagCell& cell : CellsOnTagPorts()) {
        const std::string name = TagNamed(*cell.text, cell.port);
        // The name is read through the register tables of before; a cell that named no tag of
        // before is left untouched.
        const int was = name.empty() ? -1 : IndexOf(before.g_arrTagName, name);
        if (was < 0 || size_t(was) >= before.g_arrTagCode.size()) continue;
        const int is = IndexOf(now.g_arrTagName, name);
        if (is >= 0 && size_t(is) < now.g_arrTagCode.size()) {
            const std::string& code = now.g_arrTagCode[size_t(is)];
            // Same code at the new position: the cell already sends the right tag.
            if (code == before.g_arrTagCode[size_t(was)]) continue;
            // The new code in place of the word address; a bit and the fill stay.
            const std::string value = platform::TrimRight(*cell.text);
            const size_t bit = value.find('_');
            *cell.text = code + (bit == std::string::npos ? std::string() : value.substr(bit)) +
                         cell.text->substr(value.size());
            // The key follows the new code so the unit gets the register of the same tag.
            if (cell.key) *cell.key = TagKey(code);
            continue;
        }
        // Reached when the tag is gone from the new table or its code entry is missing.
        cell.text->clear();
        if (cell.key) cell.key->clear();
        if (cell.enabled) *cell.enabled = 0;
        if (!cell.where.empty()) emptied.push_back(cell.where);
    }
    return emptied;
}

bool ApplyTagTableChange(const CEipTagTable& before) {
    // SameTags compares the old and new tables; only a real difference moves cells and marks the
    // project modified.
    const bool changed = !SameTags(before, g_EipTagTable);
    if (changed) {
        FollowTagsWithCells(before);
        g_bProjectModified = 1;
    }
    CPlcRegisterTables& t = g_PlcRegisterTables;
    // Reloaded even when nothing changed; the block word limit is then set for slave mode when
    // either slave flag is 1.
    t.ReloadRegisterTables();
    t.SetBlockWordLimit(g_bSlaveMode == 1 || g_bBlockExSlaveMode == 1);
    // IdbRowsChanged runs only after a real change, once the tables are the new ones.
    if (changed) IdbRowsChanged(0);
    return changed;
}
