#pragma once
// The values of a port's PLC Advance Setting and of its Extended Setup as their dialogs show
// and take them: the items, their limits and defaults, from the port's PLC definition file.
// The dialogs read them here, and so does the open, which holds a value a dialog would not
// take to what it shows.
#include <cstdint>
#include <string>

#include "model/ExtendedTables.h"

// The advance-setting values of port 1 (PLC1, Com1) or 2 (PLC2, Com2): up to three, numbered
// 1 to 3, within the limits of the definition file's "Sp" records.
struct AdvanceItems {
    int port;
    const int* min;
    const int* max;
    const StringArray* names;
    const StringArray* defaults;
    int* values;  // element (i + 1) mod 3 holds value i

    static AdvanceItems Of(int port);
    // The "SpecialData" count of the port's definition file. The dialog shows and stores
    // values only when it is 1 to 3; Shown() is that number of values, else 0.
    int Count() const;
    int Shown() const;
    // Values, limits, names and defaults are numbered 1 to 3.
    int& Value(int i) const { return values[(i + 1) % 3]; }
    int Min(int i) const { return min[i - 1]; }
    int Max(int i) const { return max[i - 1]; }
    std::string Name(int i) const;
    int Default(int i) const;
    std::string Range(int i) const;
    // Value 1 is a Yes/No choice when its range is 0 to 1.
    bool IsValue1Boolean() const { return Min(1) + Max(1) == 1; }
};

// Indexes of the nine descriptor fields of an Extended Setup item.
enum EntityField { kEntityLabel, kEntitySize, kEntityType, kEntityValue1, kEntityValue2, kEntityMax, kEntityMin,
                   kEntityMode, kEntityFactor };

// One port's Extended Setup (its general entity): item descriptors, value buffer, used
// length, show-defaults flag.
struct EntityPort {
    int port;
    int count;
    const StringArray* fields;
    std::uint8_t* buffer;
    int& length;
    int& showDefaults;

    static EntityPort Of(int port);
    std::string Text(int item, EntityField f) const;
    int Number(int item, EntityField f) const;
};

// The number an Extended Setup number item shows for what it stores (direction 1), or
// stores for what it shows (direction 0), by the item's mode and factor.
int ScaleEntityValue(int value, int mode, int factor, int direction);

// Fills a port's 200-byte Extended Setup buffer with its items' defaults, encoded as OK
// stores them: what the dialog shows while it shows the defaults, so that what is saved and
// sent is what it shows.
void BuildExtSetupDefaults(int port);

// A port's Extended Setup values read shorter (length) than the `need` bytes its items take:
// the missing bytes take the items' defaults, as the dialog shows them, and the length
// becomes `need`, so that the unit gets no short block. Returns the port named, as in
// `the general settings of COM1 (3 of the 12 bytes their items take; the rest held to the
// items' defaults)`, or "" when nothing was short. Values saved whole before the definition
// file added items (savedItems, the file's item count, fewer than the port's items now, and
// the length those items take) are not short: they are left as they are.
std::string HoldShortExtSetup(int port, int need, int savedItems);
