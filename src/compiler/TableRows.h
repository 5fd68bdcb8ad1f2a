#pragma once
// The rows of the recipe table and of the default communication registers, read as the
// block cells are: an address by its value (the fill after it aside, a blank in front of it
// refused), and only as one of its port's registers holds it, without a bit (the unit's key
// carries none), so that the key read back names the same register. The open, the
// download's check and the unit image read these rows this one way.
#include <string>
#include <vector>

// The port a recipe row is shown and sent on: 1 (COM1) for the byte 1, else 2 (COM2), as
// the recipe table shows it.
int RecipeSide(int portByte);

// The unit's key of such a row's address on the port: at most nine characters.
std::string TableAddressKey(const std::string& address, int port);

// True when the address is sent as it is shown: one of the port's registers holds it.
bool TableAddressTaken(const std::string& address, int port);

// The recipe table's rules for one cell, shared by the dialog's cell editors, its OK, the open
// and the download's check:
// the messages of the failed checks in the order they are shown (none when the text
// passes) and the text the editors put in place of the one typed.
struct RecipeCheck {
    std::vector<std::string> messages;
    std::string text;
};
// Columns 1 and 2, the two one-byte parameters.
RecipeCheck CheckRecipeParameter(int column, const std::string& text);
// An address of the PLC on the port (1 or 2). An empty one passes: the row is not complete.
RecipeCheck CheckRecipeAddress(const std::string& address, int port);
// A value against the row's address on the port: 0 to 1 on a coil, 0 to 65535 on a
// register; with no address yet it is not checked.
RecipeCheck CheckRecipeValue(const std::string& value, const std::string& address, int port);

// A whole row as the recipe dialog shows it (its side, its two parameters, address and value
// as texts), checked as the dialog's OK checks it: the first failed check, none when the row
// passes.
RecipeCheck CheckRecipeRow(int port, const std::string& column1, const std::string& column2,
                           const std::string& address, const std::string& value);

// The rows of the open project's recipe and default-register tables (of the ports whose PLC
// keeps them) that would not be sent as shown, or (a recipe row) that the recipe dialog's OK
// would refuse as it shows them, each named with its table and text, as in
// `recipe row 2 ("N007;020" on Com2)`; empty when every row is sent as shown.
std::vector<std::string> RefusedTableRows();

// The control word and the two error bits of the open project, read as the block cells are:
// each one that is switched on and whose address none of its port's registers holds (a
// control word as a block address, an error bit also with its bit) would go to the unit as
// another register or as none. Each is named with its text, as in
// `the control word ("Z0017" on Com1)`; empty when every one is sent as shown.
std::vector<std::string> RefusedControlAddresses(bool newer);

// The tags of the open project (when its PLC keeps a tag table) whose code the unit would
// not read as that tag: not of the table's form, the code of another tag as well, or not of
// the place the table gives the tag. Each named with its code and tag, as in
// `"I00000006" (tag Temp1)`.
std::vector<std::string> RefusedTagCodes();
// The tags of the open project (when its PLC keeps a tag table) whose type byte is none the
// tag table offers: the table shows its number, and its OK would store no type. Each named
// with its tag and type, as in `tag Alpha (type 254)`.
std::vector<std::string> RefusedTagTypes();
// Whether tag i's code is its own: of the table's form, no other tag's, and of the place the
// table gives it.
bool IsOwnTagCode(size_t i);

// The general settings of both ports as the Extended Setup shows them and takes them: a byte of an item whose
// control shows only some values (a pair of radio buttons, a check box: 0 or 1; a list of two
// choices: 0, 1 or none) that holds another is held to the value the control shows and would
// store (1 for a radio pair or check box, none (0xFF) for a list), so that the unit gets what is
// shown. Returns each item held, named with its port, label and the byte it held, as in
// `"Write Function" of COM1 (0xFE, shown as "Single")`. A number the dialog shows (scaled) but
// would refuse at OK, or would store as other bytes, is held to the item's default, as in
// `"Response Timeout (ms)" of COM1 (50, not within 100 - 5000; held to 500)`. A port not to be
// named (nameCom1, nameCom2 false) is held all the same.
std::vector<std::string> HoldGeneralSettingsToShown(bool nameCom1 = true, bool nameCom2 = true);

// The word counts of the default communication registers as their dialog writes them (1 to
// 255): one that holds another is held to 1. Returns each named, as in `the word count of
// default communication register 1 of COM1 (0, not within 1 - 255; held to 1)`. (A node's port
// is kept as the file holds it: an upload brings ports the node table does not write.)
std::vector<std::string> HoldTableNumbersToShown();

// The PLC Advance Setting values of both ports as the dialog shows and takes them: a value
// outside its item's limits is held to the item's default; a value of an item the port's PLC
// does not have (no dialog shows it, and OK stores 0 there) is held to 0. Returns each value
// held, named with its item and port, as in `"Retries" of PLC1 (252, not within 0 - 9; held
// to 3)` or `the third value of PLC1 (32, a value Modbus RTU Master does not have; held to 0)`.
std::vector<std::string> HoldAdvanceSettingsToShown();
