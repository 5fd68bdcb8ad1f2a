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

// The rows of the open project's recipe and default-register tables (of the ports whose PLC
// keeps them) that would not be sent as shown, each named with its table and text, as in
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

// Whether port 1 or 2 holds general settings as a project saves them while its Extended Setup
// shows the defaults (never confirmed): every byte 0, and the dialog would not take them so.
bool UnconfirmedGeneralSettings(int port);

// The PLC Advance Setting values of both ports as the dialog shows and takes them: a value
// outside its item's limits is held to the item's default; a value of an item the port's PLC
// does not have (no dialog shows it, and OK stores 0 there) is held to 0. Returns each value
// held, named with its item and port, as in `"Retries" of PLC1 (252, not within 0 - 9; held
// to 3)` or `the third value of PLC1 (32, a value Modbus RTU Master does not have; held to 0)`.
std::vector<std::string> HoldAdvanceSettingsToShown();
