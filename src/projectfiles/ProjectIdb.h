#pragma once
// The newer products' internal databases in the model: the rows of both ports derived from
// the transfer blocks, written to the image files and loaded back from them. All of it works
// on the model's rows, with or without the panes; the panes show those rows and are told
// when a port's rows were made anew.
#include "model/BlockRows.h"
#include "model/BlockTableData.h"
#include "compiler/IdbDerivation.h"

#include <array>
#include <functional>
#include <string>

// Columns of an internal-database row, as the panes show them.
enum IdbColumn {
    kIdbColLabel = 0, kIdbColNode, kIdbColStart, kIdbColDataType, kIdbColWords, kIdbColScaling,
    kIdbColSkipCycles, kIdbColSkipOnFail, kIdbColFailValue
};

// The working lists: each port's entries from the blocks and the enabled control word;
// also copied into the block tables.
void FillBlockTables(const BlockRows& rows);
const IdbEntries& CurrentIdbEntries();
// Empties the working lists.
void ClearIdbEntries();
// Derives the rows of both ports from the working lists.
void FillIdbViews();
// Writes both image files from the rows (the working pair while the project is modified,
// else the project's pair) and keeps each row's choices for the next derivation. With
// `written`, the bytes of the COM1 and COM2 images are kept there too.
void WriteIdbImages(std::array<std::string, 2>* written = nullptr);
// What the rows hold now becomes the choices the next derivation keeps.
void CaptureIdbChoices();
// For each row of the port's last derivation, the stored row (its index in the settings
// tables, as they were stored from the rows loaded or shown before) whose settings it took:
// the row covering its registers, or for a parameter group its block's own; -1 for none.
const std::vector<int>& StoredRowsTaken(int port);
// The stored rows of a port that no derived row took (`taken`, as StoredRowsTaken) are kept
// aside for the project open now: a row derived later over their registers, which no
// stored row covers, takes their settings back. Returns how many are kept.
size_t SetIdbRowsAside(int port, const std::vector<int>& taken);
void ClearIdbRowsAside();
// FillBlockTables, FillIdbViews, WriteIdbImages.
void BuildIdbImage(const BlockRows& rows, std::array<std::string, 2>* written = nullptr);
// Reads the image files (the upload's working pair while g_bIdbModified is 1, else the
// pair of the project last loaded or written) into the rows. 0, or -1 when a file
// cannot be read. With `read`, the bytes of each file and whether it could be read whole.
struct IdbFilesRead {
    std::string bytes[2];
    bool whole[2] = {false, false};
};
int LoadIdbImages(IdbFilesRead* read = nullptr);
// The rows now shown are known by the blocks they came from (the rows of a project just
// taken from a unit): the blocks get new keys and each parameter group's row its block's.
void AttachIdbRowsToBlocks(const BlockRows& rows);

// What the save commands know when they have written the project file.
struct IdbSaveState {
    bool firstSave = false;        // an untitled project saved for the first time, or Save As
    bool blockListEdited = false;  // the block list changed since the last derivation
    bool ctrlWordConfirmed = false;  // the control-word dialog was confirmed since
    bool saveAs = false;  // Save As: the rows are written as they stand unless derived above
};
// Brings the rows and the images up to date after the project file was written: derives
// again what changed, keeps the rows edited by hand and the user's choices.
void UpdateIdbAfterSave(const BlockRows& rows, const IdbSaveState& state);

// Forgets the stored choices (a new project).
void ClearStoredIdbRows();

// The cells a derived row of the normal layout takes from its starting address: data type,
// scaling, skip count, skip on failure and fail value. The row takes the choices stored for
// the registers it covers (its node, address and word count); byKey: those of the
// occurrence-th stored row of its node and address (rows that are no packed registers).
// With the port's entries, a row no stored row covers (cut from a longer block) takes the
// choices stored for the registers of the entries it holds.
void FillNormalIdbRow(int port, IdbPaneRow& row, int occurrence = 0, bool byKey = false,
                      const std::vector<IdbEntry>* entries = nullptr);
// The same for a parameter group of the CAN layout of COM2 (its PGN in the start column):
// the occurrence-th stored row of its node and PGN gives its length where the user gives
// it, and where the product's PGNLength.inf cannot.
void FillCanIdbRow(IdbPaneRow& row, int occurrence = 0);
// Whether a parameter group's PGN Length cell holds a length (empty where neither the
// product's PGNLength.inf nor the row gave one: such a row is sent to no unit).
bool IsKnownPgnLength(const std::string& text);
// Whether COM2 shows parameter groups: a CAN driver on COM2 of a product that has them.
bool Com2ShowsParameterGroups();
// Decides g_bCom2IsCAN from the product's DeviceID and the COM2 driver: the layout of the
// COM2 rows (parameter groups or registers) that the derivation and the pane follow.
void DecideCom2Layout();
// A parameter group's length from the product's PGNLength.inf (0 when it is no number);
// variable: the file says its length is "variable"; known: the file gives a number or
// "variable" for it.
int LookupPgnLength(const std::string& pgn, bool& variable, bool* known = nullptr);
