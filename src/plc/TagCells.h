#pragma once
// The cells of the open project that name an EtherNet/IP tag: the addresses of the blocks
// of both editors and of the block each has copied, the control word, the error bits, the recipe rows, the default
// communication registers and the internal-database rows, wherever they stand on a port
// whose registers are the project's tags. A tag's code holds its position in the table,
// so a deleted tag moves the codes of the tags after it: these cells follow their tag.
#include <string>
#include <vector>

#include "model/ExtendedTables.h"

// Where the cells that name the tag of that name stand, as the person reads them
// ("block 1 Destination Address", "the control word", ...); empty when none does.
std::vector<std::string> CellsNamingTag(const std::string& name);

// Every cell that names the tag of that name emptied, as for a deleted tag (a control word or
// error bit that named it switched off): for a tag deleted and added again under its name
// in one visit of the tag table, whose cells the Delete question said would be emptied.
// Returns where they stood.
std::vector<std::string> EmptyCellsNamingTag(const std::string& name);

// After the tag table changed from `before` to the tags the holder has now (the register
// tables still those of `before`): every cell that named a tag names the same tag again,
// by its new code; a cell whose tag is gone is emptied (a control word or error bit that
// named it is switched off), so that it is never sent as another tag. Returns where those
// emptied cells stood.
std::vector<std::string> FollowTagsWithCells(const CEipTagTable& before);

// The whole change of the tag table, once its dialog closed: the cells follow their tags,
// the register tables are loaded again (the project's settings, tables and blocks stay),
// the block word limit is set again, and the project is marked modified when the tags
// changed. Returns whether they changed.
bool ApplyTagTableChange(const CEipTagTable& before);
