/*
 * Writes and reads the optional sections of a project file: the Ethernet node table, the tag
 * table, the recipe table, the attached registers of each port and the general settings of each
 * port. Each writer takes its rows from a global table and puts a count byte, then the records.
 * Each reader clears or resets the same global table and fills it back, returning false when a
 * count or length is out of bounds or a read fails. The recipe, attached-register and
 * general-settings sections start with a section code, so a reader whose code is not next leaves
 * the position alone and reports the section as absent, not broken. The general-settings sections
 * of both directions depend on g_bGeneralEntityCom1 and g_bGeneralEntityCom2, which must match
 * between writing and reading.
 */
#include "projectfiles/ProjectFileSections.h"

#include "compiler/TableRows.h"
#include "model/BlockRows.h"
#include "model/ExtendedTables.h"
#include "plc/PlcRegisterTables.h"
#include "platform/Text.h"
#include "model/IpAddress.h"

#include <algorithm>
#include <cstring>

namespace prjfile {

namespace {

// Lets parallel arrays of different lengths be read by one index: a row past the end of a shorter
// array gets the fallback, which must outlive the call (callers pass statics).
const std::string& At(const StringArray& a, size_t i, const std::string& fallback) {
    return i < a.size() ? a[i] : fallback;
}

// Reads the section code; when it is another, the position stays where it was.
bool SectionCode(FieldReader& r, int code) {
    // At the end of the data nothing is read; on a mismatch the reader goes back so the next
    // section's reader can try its own code. For example, when the port 2 attached-register code
    // comes first, the port 1 reader steps back and the port 2 reader then matches it.
    size_t start = r.Tell();
    if (r.Remaining() == 0) return false;
    if (r.Byte() == code) return true;
    r.Seek(start);
    return false;
}

}  // namespace

// Unlike the recipe section, no section code is written here; EthNodeRecords reports its record
// count through n.
void WriteNodeTableSection(FieldWriter& w) {
    size_t n = 0;
    const std::string records = EthNodeRecords(g_EthNodeTable, n);
    w.Byte(static_cast<int>(n));
    w.Raw(records);
}

void WriteTagTableSection(FieldWriter& w) {
    const CEipTagTable& t = g_EipTagTable;
    // The count is one byte, so at most 255 tags are written: 300 tags write 255 and drop the
    // rest.
    size_t n = std::min(t.g_arrTagCode.size(), size_t(255));
    w.Byte(static_cast<int>(n));
    static const std::string kNone;
    for (size_t i = 0; i < n; ++i) {
        w.Text(t.g_arrTagCode[i], 9);
        // Only the low byte of the size is kept: a size of 300 is written as 44, and the reader
        // reads back that one byte.
        w.Byte(t.g_awTagSize[i] & 0xFF);
        w.Byte(t.g_abTagType[i]);
        // A tag without a name gets an empty one; names are cut to kMaxTagName, which is the
        // longest the reader accepts.
        std::string name = At(t.g_arrTagName, i, kNone).substr(0, kMaxTagName);
        w.Byte(static_cast<int>(name.size()));
        w.Raw(name);
    }
}

void WriteRecipeSection(FieldWriter& w) {
    const CRecipeTables& t = g_RecipeTables;
    // Capped at kMaxRecipeRows, because the reader rejects any larger count.
    size_t n = std::min(t.g_arrRecipeAddr.size(), size_t(kMaxRecipeRows));
    w.Byte(kRecipeSectionCode);
    w.Byte(static_cast<int>(n));
    for (size_t i = 0; i < n; ++i) {
        w.Byte(t.g_abRecipePort[i]);
        w.Byte(t.g_abRecipeCol1[i]);
        w.Byte(t.g_abRecipeCol2[i]);
        std::string address = t.g_arrRecipeAddr[i].substr(0, kMaxRecipeAddress);
        w.Byte(static_cast<int>(address.size()));
        w.Raw(address);
        // The value is little-endian, as ReadRecipeSection reads it back (the node table's port is
        // big-endian).
        w.U16LE(t.g_awRecipeValue[i]);
    }
}

void WriteAttachRegSection(FieldWriter& w, int port) {
    CDefCommRegTables& d = g_DefCommRegs;
    const StringArray& station = port == 1 ? d.g_arrAttachRegStation1 : d.g_arrAttachRegStation2;
    const StringArray& addr = port == 1 ? d.g_arrAttachRegAddr1 : d.g_arrAttachRegAddr2;
    // words and codes are changed by writing: the codes are rebuilt from the addresses, and a port
    // with no word counts gets "1" for each row it writes.
    StringArray& words = port == 1 ? d.g_arrAttachRegWords1 : d.g_arrAttachRegWords2;
    StringArray& codes = port == 1 ? d.g_arrAttachRegCode1 : d.g_arrAttachRegCode2;
    size_t n = std::min(addr.size(), size_t(255));
    const bool noWords = words.empty();
    codes.clear();
    w.Byte(port == 1 ? kAttachRegCom1SectionCode : kAttachRegCom2SectionCode);
    w.Byte(static_cast<int>(n));
    static const std::string kZero = "0", kOne = "1";
    for (size_t i = 0; i < n; ++i) {
        codes.push_back(TableAddressKey(addr[i], port));
        if (noWords) words.push_back("1");
        // A row without a station text is written as station 0.
        w.Byte(platform::Atoi(At(station, i, kZero)));
        std::string address = addr[i].substr(0, kMaxAttachRegAddress);
        w.Byte(static_cast<int>(address.size()));
        w.Raw(address);
        w.Byte(platform::Atoi(At(words, i, kOne)));
    }
}

void WriteGeneralEntitySections(FieldWriter& w) {
    const CGeneralEntityTables& g = g_GeneralEntity;
    auto section = [&](int code, int count, int length, const uint8_t* values) {
        // A length outside 0..kMaxExtSetupBytes is clamped, so the byte count written always fits
        // the reader's bound.
        size_t len = static_cast<size_t>(std::clamp(length, 0, static_cast<int>(kMaxExtSetupBytes)));
        // The items the values hold whole: fewer than the port's items only for values saved
        // before its definition file added some, which then open again as such.
        const StringArray& sizes = (code == kGeneralEntityCom1SectionCode ? g.g_arrGeneralEntityCom1
                                                                          : g.g_arrGeneralEntityCom2)[1];
        // Counts the items whose sizes fit in len. With sizes 2, 4, 3, count 3 and len 6: the sum
        // reaches 2, then 6, then 9 > 6, so 2 is written. Negative sizes add nothing.
        int whole = 0;
        for (size_t sum = 0; whole < count; ++whole) {
            sum += size_t(std::max(0, platform::Atoi(size_t(whole) < sizes.size() ? sizes[size_t(whole)] : "")));
            if (sum > len) break;
        }
        w.Byte(code);
        w.Byte(whole);
        w.Byte(static_cast<int>(len));
        w.Raw(std::string(reinterpret_cast<const char*>(values), len));
    };
    // The reader checks the same switches in the same order, port 1 first, so a section is read
    // only when it was written.
    if (g_bGeneralEntityCom1 == 1)
        section(kGeneralEntityCom1SectionCode, g.g_nGeneralEntityCount1, g.g_nExtSetupLen1, g.g_abExtSetup1);
    if (g_bGeneralEntityCom2 == 1)
        section(kGeneralEntityCom2SectionCode, g.g_nGeneralEntityCount2, g.g_nExtSetupLen2, g.g_abExtSetup2);
}

bool ReadNodeTableSection(FieldReader& r) {
    CEthNodeTable& t = g_EthNodeTable;
    // Cleared first, so a failed read leaves only the rows read before the failure.
    t.g_arrNodeAddress.clear();
    t.g_arrNodePort.clear();
    t.g_arrNodeIp.clear();
    size_t n = static_cast<size_t>(r.Byte());
    if (!r.Ok() || n > kMaxNodes) return false;
    for (size_t i = 0; i < n; ++i) {
        int address = r.Byte();
        unsigned port = r.U16BE();
        int a = r.Byte(), b = r.Byte(), c = r.Byte(), d = r.Byte();
        // One check covers the whole seven-byte record: address, big-endian port and four address
        // bytes.
        if (!r.Ok()) return false;
        t.g_arrNodeAddress.push_back(std::to_string(address));
        t.g_arrNodePort.push_back(std::to_string(port));
        t.g_arrNodeIp.push_back(FormatIpAddress(a, b, c, d));
    }
    return true;
}

bool ReadTagTableSection(FieldReader& r) {
    CEipTagTable& t = g_EipTagTable;
    t.g_arrTagCode.clear();
    t.g_arrTagName.clear();
    // Sizes and types are zeroed, so entries past the rows read hold 0.
    std::memset(t.g_awTagSize, 0, sizeof t.g_awTagSize);
    std::memset(t.g_abTagType, 0, sizeof t.g_abTagType);
    size_t n = static_cast<size_t>(r.Byte());
    if (!r.Ok()) return false;
    for (size_t i = 0; i < n; ++i) {
        std::string code = r.Text(9);
        t.g_awTagSize[i] = static_cast<uint16_t>(r.Byte());
        t.g_abTagType[i] = static_cast<uint8_t>(r.Byte());
        size_t length = static_cast<size_t>(r.Byte());
        // Longer names than kMaxTagName are never written, so such a length means the file is
        // damaged.
        if (!r.Ok() || length > kMaxTagName) return false;
        std::string name = r.Raw(length);
        if (!r.Ok()) return false;
        t.g_arrTagCode.push_back(code);
        t.g_arrTagName.push_back(name);
    }
    return true;
}

bool ReadRecipeSection(FieldReader& r) {
    CRecipeTables& t = g_RecipeTables;
    // An absent recipe section is not an error; the result is whatever the reader's state already
    // was.
    if (!SectionCode(r, kRecipeSectionCode)) return r.Ok();
    // Marks the recipe section as present in the file.
    t.g_nRecipeCode = kRecipeSectionCode;
    size_t n = static_cast<size_t>(r.Byte());
    if (!r.Ok() || n > static_cast<size_t>(kMaxRecipeRows)) return false;
    for (size_t i = 0; i < n; ++i) {
        t.g_abRecipePort[i] = static_cast<uint8_t>(r.Byte());
        t.g_abRecipeCol1[i] = static_cast<uint8_t>(r.Byte());
        t.g_abRecipeCol2[i] = static_cast<uint8_t>(r.Byte());
        size_t length = static_cast<size_t>(r.Byte());
        if (!r.Ok() || length > kMaxRecipeAddress) return false;
        t.g_arrRecipeAddr.push_back(r.Raw(length));
        // The register key and kind the unit's image carries follow from the address, as
        // when the recipe table is confirmed: without them a reopened project sends no recipe.
        // Read as the block cells are (the open names a row whose address is not taken).
        const int side = RecipeSide(t.g_abRecipePort[i]);
        t.g_arrRecipeRegCode.push_back(TableAddressKey(t.g_arrRecipeAddr.back(), side));
        t.g_abRecipeIsCoil[i] =
            static_cast<uint8_t>(g_PlcRegisterTables.IsCoilAddress(BlockCellValue(t.g_arrRecipeAddr.back()), side));
        // Read as the writer wrote it: 16-bit little-endian.
        t.g_awRecipeValue[i] = static_cast<uint16_t>(r.U16LE());
        if (!r.Ok()) return false;
    }
    if (n == 0) g_nRecipeState = 1;  // the recipe dialog starts with one default row
    return true;
}

bool ReadAttachRegSection(FieldReader& r, int port) {
    CDefCommRegTables& d = g_DefCommRegs;
    StringArray& station = port == 1 ? d.g_arrAttachRegStation1 : d.g_arrAttachRegStation2;
    StringArray& addr = port == 1 ? d.g_arrAttachRegAddr1 : d.g_arrAttachRegAddr2;
    StringArray& words = port == 1 ? d.g_arrAttachRegWords1 : d.g_arrAttachRegWords2;
    StringArray& codes = port == 1 ? d.g_arrAttachRegCode1 : d.g_arrAttachRegCode2;
    const int code = port == 1 ? kAttachRegCom1SectionCode : kAttachRegCom2SectionCode;
    // Every row's word count starts at "1" before the section is looked for, so an absent section
    // still leaves default counts; rows read overwrite theirs by index.
    words.assign(kMaxAttachRegRows, "1");
    if (!SectionCode(r, code)) return r.Ok();
    (port == 1 ? d.g_nAttachRegCode1 : d.g_nAttachRegCode2) = static_cast<uint8_t>(code);
    size_t n = static_cast<size_t>(r.Byte());
    if (!r.Ok() || n > kMaxAttachRegRows) return false;
    for (size_t i = 0; i < n; ++i) {
        int stationId = r.Byte();
        size_t length = static_cast<size_t>(r.Byte());
        if (!r.Ok() || length > kMaxAttachRegAddress) return false;
        std::string address = r.Raw(length);
        int count = r.Byte();
        if (!r.Ok()) return false;
        station.push_back(std::to_string(stationId));
        addr.push_back(address);
        // The keys are derived from the address the same way the writer derives them.
        codes.push_back(TableAddressKey(address, port));
        words[i] = std::to_string(count);
    }
    return true;
}

bool ReadGeneralEntitySection(FieldReader& r, int port) {
    CGeneralEntityTables& g = g_GeneralEntity;
    const int code = port == 1 ? kGeneralEntityCom1SectionCode : kGeneralEntityCom2SectionCode;
    int& entityCode = port == 1 ? g.g_nGeneralEntityCode1 : g.g_nGeneralEntityCode2;
    int& length = port == 1 ? g.g_nExtSetupLen1 : g.g_nExtSetupLen2;
    uint8_t* values = port == 1 ? g.g_abExtSetup1 : g.g_abExtSetup2;
    int& error = port == 1 ? g_bExtSetupError1 : g_bExtSetupError2;
    if (!SectionCode(r, code)) return r.Ok();
    entityCode = code;
    // The item count: the PLC definition file gives it; kept to tell values saved before
    // it added items.
    (port == 1 ? g.g_nSavedEntityCount1 : g.g_nSavedEntityCount2) = r.Byte();
    size_t len = static_cast<size_t>(r.Byte());
    if (!r.Ok() || len > kMaxExtSetupBytes) return false;
    length = static_cast<int>(len);
    // Zeroed first so bytes beyond len from an earlier project do not stay behind the new values.
    std::memset(values, 0, kMaxExtSetupBytes);
    std::string bytes = r.Raw(len);
    if (!r.Ok()) return false;
    std::memcpy(values, bytes.data(), len);
    // A present section with no bytes sets the port's error flag.
    if (len == 0) error = 1;
    return true;
}

bool ReadGeneralEntitySections(FieldReader& r) {
    // Port 1 before port 2, as written; the first failure stops the reading.
    if (g_bGeneralEntityCom1 == 1 && !ReadGeneralEntitySection(r, 1)) return false;
    if (g_bGeneralEntityCom2 == 1 && !ReadGeneralEntitySection(r, 2)) return false;
    return true;
}

}  // namespace prjfile
