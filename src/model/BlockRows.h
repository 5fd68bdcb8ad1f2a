#pragma once
// The transfer blocks of both generations: the cell texts of each row of a block list, in
// list order. The open project's rows are kept here, once: the project readers fill them,
// the block views show them and write their edits into them, and the writers, the
// compiler and the transfers read them.
#include <array>
#include <string>
#include <vector>

// Columns of the newer block list (master heading / slave heading).
enum BlockColumn {
    kColBlockNo = 0,      // "Block No."
    kColWords = 1,        // "# Words/Bits"
    kColSourcePlc = 2,    // "Source PLC" / "Slave Port"
    kColSourceId = 3,     // "Source ID"
    kColSourceAddr = 4,   // "Source Address" / "Slave Address"
    kColDestPlc = 5,      // "Destination PLC" / "Target PLC"
    kColDestId = 6,       // "Destination ID" / "Target ID"
    kColDestAddr = 7,     // "Destination Address" / "Target Address"
    kColRepeatCycle = 8,  // "Repeat Cycle"
    kColControlBit = 9,   // "Control Bit"
    kColComment = 10,     // "Comment"
    kBlockListColumns = 11
};

using BlockRow = std::array<std::string, kBlockListColumns>;
using BlockRows = std::vector<BlockRow>;

constexpr int kMaxBlocks = 255;

// The ten cells of one row of the older block list, as the list shows them.
constexpr int kOlderBlockColumns = 10;
using OlderBlockRow = std::array<std::string, kOlderBlockColumns>;
using OlderBlockRows = std::vector<OlderBlockRow>;

// Columns of the older block list.
enum OlderBlockColumn {
    kOlderColBlockNo = 0,
    kOlderColWords = 1,
    kOlderColSourcePlc = 2,
    kOlderColSourceId = 3,
    kOlderColSourceAddr = 4,
    kOlderColDestPlc = 5,
    kOlderColDestId = 6,
    kOlderColDestAddr = 7,
    kOlderColRepeat = 8,
    kOlderColComment = 9,
};

// The open project's blocks: the newer block list's rows and the older one's.
extern BlockRows g_BlockListRows;
extern OlderBlockRows g_OlderBlockListRows;

// Each block of the newer list is known by a number of its own that stays with it while
// rows are inserted or removed around it (its internal-database settings follow it); the
// rows' keys, in list order. Rows replaced as a whole (an open, an upload) get new keys.
const std::vector<unsigned>& BlockListKeys();
void InsertBlockKey(size_t index);
void EraseBlockKey(size_t index);
void RenewBlockKeys();

// The block clipboard of each list: the copied block's cells, kept with the blocks because
// its addresses name registers like theirs (a tag's cells include them). Newer list:
// columns 1 to 10 of the copied row (the control bit is kept but never pasted) and the row
// copied from (-1: nothing copied). Older list: columns 1 to 8 and the row copied from.
extern std::string g_strCopyWords, g_strCopySourcePlc, g_strCopySourceId, g_strCopySourceAddr,
    g_strCopyDestPlc, g_strCopyDestId, g_strCopyDestAddr, g_strCopyRepeat, g_strCopyControlBit,
    g_strCopyComment;
extern int g_nCopyBlockRow;
extern std::string g_BlockClipboard[8];
extern int g_nCopyRow;

// What a number or address cell holds: its text less the blanks after it, which a fixed
// field of a project file carries as fill and the editor writes after a renumbered Control
// Bit. A blank in front, or any other character after, still belongs to the text.
std::string BlockCellValue(const std::string& cell);

// A row as the checks, the images and the internal databases read it: every number and
// address cell by its value; the PLC names and the comment as they stand.
BlockRow BlockRowValues(BlockRow row);
OlderBlockRow BlockRowValues(OlderBlockRow row);
