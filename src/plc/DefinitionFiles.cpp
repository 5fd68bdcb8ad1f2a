/*
 * Reads the definition files beside the program and judges whether they can be used. The path
 * helpers build each file's location from the program folder. The Read functions fetch one key
 * each through the platform profile reader, with a fixed default for a missing file or key. The
 * Problem functions read whole files through ReadWhole and KeyValues and scan the lines
 * themselves, so they can tell a missing key from a doubled one; values are checked against
 * ProductFileEntries and InDomain. The checks are layered: FileProblem, then ProductListProblem,
 * then the per-product checks. A deeper check returns empty when a shallower one already finds a
 * problem or the file is absent, so a caller gets one sentence: the first problem found.
 */
#include "plc/DefinitionFiles.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Text.h"

#include <cerrno>
#include <optional>
#include <sys/stat.h>

namespace deffiles {

namespace {
std::string Root() { return platform::GetProgramFolder(); }

// Every message starts here, with the resolved path in quotes, so each message names the same path
// the read used.
std::string Named(const std::string& file) { return "The file \"" + platform::ResolvePath(file) + "\""; }

// The bytes of a file that is there and can be read; false with the reason, or with an
// empty reason when there is no such file.
bool ReadWhole(const std::string& file, std::string& bytes, std::string& reason) {
    // The path is resolved once, so the read and the lstat below look at the same file.
    const std::string path = platform::ResolvePath(file);
    // kProfileFileCap bounds how many bytes are taken.
    if (platform::ReadFileSafely(path, platform::kProfileFileCap, bytes, reason)) return true;
    struct stat st;
    // Only a path that does not exist loses its reason, so callers treat a missing file as absent
    // rather than unreadable. lstat does not follow links, so a link whose target is missing still
    // counts as there, and its read failure keeps its reason.
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) reason.clear();
    return false;
}

// Whether a line opens a section.
bool OpensSection(const std::string& line) {
    // Only blanks and tabs are skipped, so a line starting with a carriage return is not a
    // section. A trailing carriage return does no harm, because the line only needs a ']'
    // somewhere after the '['.
    const size_t first = line.find_first_not_of(" \t");
    return first != std::string::npos && line[first] == '[' && line.find(']', first) != std::string::npos;
}

// Whether a line holds a key (not blank, not a comment, not a section).
bool HoldsKey(const std::string& line) {
    // A carriage return is skipped here as well as blanks and tabs, so an empty CRLF line counts
    // as blank rather than as a key.
    const size_t first = line.find_first_not_of(" \t\r");
    return first != std::string::npos && line[first] != ';' && line[first] != '[' &&
           line.find('=', first) != std::string::npos;
}
}  // namespace

std::string UnreadableReason(const std::string& file) {
    std::string bytes, reason;
    // The bool is ignored: the reason stays empty both after a good read and for a missing file.
    ReadWhole(file, bytes, reason);
    return reason;
}

std::string FileProblem(const std::string& file) {
    std::string bytes, reason;
    if (!ReadWhole(file, bytes, reason))
        return reason.empty() ? std::string() : Named(file) + " cannot be read: " + reason + ".";
    if (bytes.empty()) return Named(file) + " is empty.";
    // A NUL byte anywhere marks the file as binary, even when valid keys come before it.
    if (bytes.find('\0') != std::string::npos) return Named(file) + " is damaged: it is not a text file.";
    // inSection is never reset, so once any section has opened, a key in a later section also
    // counts. Keys that stand before the first section never count: a file holding only "A=1" is
    // reported as holding no settings.
    bool inSection = false;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t nl = bytes.find('\n', pos);
        if (nl == std::string::npos) nl = bytes.size();
        const std::string line = bytes.substr(pos, nl - pos);
        // For a last line without a newline, nl is bytes.size(), so pos moves past the end and the
        // loop stops.
        pos = nl + 1;
        if (OpensSection(line)) inSection = true;
        else if (inSection && HoldsKey(line)) return std::string();
    }
    return Named(file) + " is damaged: it holds no settings.";
}

std::string ProductListProblem() {
    // C++17 if-with-initializer: the file-level problem, such as unreadable or empty, is reported
    // before anything is looked up inside the file.
    if (std::string problem = FileProblem(ProductsInf()); !problem.empty()) return problem;
    // A product list that is not there is left to the callers, which read it as empty.
    if (!platform::FileExists(ProductsInf())) return std::string();
    // The default is empty, so a missing key leaves count empty, and the message below can tell
    // "has no" apart from a bad value.
    const std::string count = ReadText(ProductsInf(), "ProductList", "ProductCount", "", 260);
    // A doubled count is named before the count is judged, because the profile reader and
    // KeyValues need not agree on which copy they take.
    if (const std::vector<std::string> counts = KeyValues(ProductsInf(), "ProductList", "ProductCount");
        counts.size() > 1)
        return Named(ProductsInf()) + " is damaged: [ProductList] gives \"ProductCount\" " +
               std::to_string(counts.size()) + " times (\"" + counts[0] + "\", \"" + counts[1] + "\").";
    // Atoi reads only leading digits: "3" and "3x" both pass, while "0", "abc" and "-2" fall
    // through to the message.
    if (platform::Atoi(count) >= 1) return std::string();
    return Named(ProductsInf()) + " is damaged: it holds no list of products (" +
           (count.empty() ? std::string("[ProductList] has no \"ProductCount\"")
                          : "[ProductList] \"ProductCount\" is \"" + count + "\"") +
           ").";
}

std::string ProductStatusProblem() { return FileProblem(ProductStatusInf()); }

std::string DataInfProblem(const std::string& product) { return FileProblem(DataInf(product)); }

const std::vector<ProductFileEntry>& ProductFileEntries() {
    using D = EntryDomain;
    // This is a function-local static, built once on first use. Its order decides which problem
    // ProductEntryProblem names first, because that function stops at the first failing entry.
    static const std::vector<ProductFileEntry> entries = {
        // products.inf [ProductList]
        {"products.inf", "ProductList", "ProductCount", "", D::Count, false, "every reader of the product list",
         nullptr},
        {"products.inf", "ProductList", "Product", "", D::Name, true,
         "the product tree; every reader finds the product's entry n by it", nullptr},
        {"products.inf", "ProductList", "ProductNo", "", D::Byte127, true,
         "the project file's and the setup record's product number; the open finds the project's product by it",
         nullptr},
        {"products.inf", "ProductList", "DeviceID", "", D::Byte255, true,
         "the unit's handshake, the CAN layout (83), the transfers' product", nullptr},
        {"products.inf", "ProductList", "ProjectVersion", "", D::Byte127, true,
         "the project file's and the setup record's project version", nullptr},
        {"products.inf", "ProductList", "ProductFirmwareVersion", "", D::FirmwareVersion, true,
         "Download: the firmware the unit must report (its fifth character)", nullptr},
        {"products.inf", "ProductList", "ProductBlockSize", "", D::RecordSize, true,
         "Upload Project: the size of each block record the unit sends", nullptr},
        {"products.inf", "ProductList", "Product", "DSize", D::BlockSize, true,
         "the setup record's block size, the download's block size, the editor", nullptr},
        {"products.inf", "ProductList", "ProductStatus", "", D::ZeroOrOne, true,
         "the product tree: 1 offers the product",
         "missing or not 1: the product is not offered in the tree (nothing is sent on it)"},
        // products.inf [ProjectFile] and [Com]
        {"products.inf", "ProjectFile", "ProjectCount", "", D::Count, false, "the recent-project list",
         "an empty list (the list is this program's own, written at each save)"},
        {"products.inf", "ProjectFile", "Prj", "", D::Text, false, "the recent-project list (Prj1 to Prj4)",
         "no entry (a path that does not open is dropped from the list)"},
        {"products.inf", "Com", "Port", "", D::ComPort, false, "the frame's PC port at the start",
         "-1: the transfers take data.inf's port, not this one"},
        // ProductStatus.inf, one section per product
        {"ProductStatus.inf", "", "Status", "", D::Status, true, "the editor generation (\"New\": the newer)",
         "only without the whole file: the generation data.inf's ProjectVersion gives (4 or more: the newer)"},
        // data.inf of the product
        {"data.inf", "PlcCom1", "PlcCount", "", D::Count, false, "the COM1 protocol tree",
         "an empty tree: nothing can be configured"},
        {"data.inf", "PlcCom1", "Plc", "", D::Text, false, "the COM1 protocol tree",
         "a protocol of the default name, whose PlcNo is missing: it cannot be chosen"},
        {"data.inf", "PlcCom2", "PlcCount", "", D::Count, false, "the COM2 protocol tree",
         "an empty tree: nothing can be configured"},
        {"data.inf", "PlcCom2", "Plc", "", D::Text, false, "the COM2 protocol tree",
         "a protocol of the default name, whose PlcNo is missing: it cannot be chosen"},
        {"data.inf", "<protocol>", "PlcNo", "", D::Text, false, "the protocol's PLC definition file",
         "a PLC file that is not there: the protocol is named and cannot be chosen"},
        {"data.inf", "Com", "Port", "", D::ComPort, false, "the transfers' PC port (IBM Com Port Setting writes it)",
         "-1: the port cannot be opened and the transfer says so"},
        {"data.inf", "ProjectFile", "ProjectVersion", "", D::FormatNumber, false,
         "the format of the product's project files; the editor generation without ProductStatus.inf", nullptr},
        {"data.inf", "MAC Address", "Show", "", D::ZeroOrOne, false, "the MAC-address command",
         "-1: the command is not offered"},
        // PGNLength.inf of the product
        {"PGNLength.inf", "PGN Info", "0x<group>", "", D::PgnLength, false,
         "a CAN parameter group's length and priority",
         nullptr},  // a group not listed is named and its project sent to no unit until its length is known
    };
    // The reference stays valid for the whole run, since the vector is static.
    return entries;
}

std::string EntryKey(const ProductFileEntry& entry, int n) {
    // Only per-product entries with a named section get a number, so the ProductStatus.inf entry,
    // whose section is "", keeps the key "Status". Examples: "ProductNo" with n = 2 gives
    // "ProductNo2"; "Product" with suffix "DSize" and n = 3 gives "Product3DSize".
    return entry.perProduct && *entry.section ? NumberedKey(entry.key, n) + entry.suffix : entry.key;
}

// These wordings appear in the EntryProblem messages after "not", so each one is a noun phrase.
// Their bounds match the ranges InDomain checks.
std::string DomainText(EntryDomain domain) {
    switch (domain) {
    case EntryDomain::Count: return "a count from 1 to 1000";
    case EntryDomain::Name: return "a product's name";
    case EntryDomain::Byte127: return "a number from 0 to 127";
    case EntryDomain::Byte255: return "a number from 0 to 255";
    case EntryDomain::BlockSize: return "a block size from 1 to 5000";
    case EntryDomain::RecordSize: return "a record size from 1 to 60";
    case EntryDomain::FirmwareVersion: return "a firmware version such as \"V03.40\" (its fifth character a digit)";
    case EntryDomain::ZeroOrOne: return "0 or 1";
    case EntryDomain::Status: return "\"New\" or \"Old\"";
    case EntryDomain::ComPort: return "a port from 1 to 31";
    case EntryDomain::FormatNumber: return "a format number (1 to 127)";
    case EntryDomain::PgnLength: return "a length (a number or \"variable\"), a comma and a priority";
    case EntryDomain::Text: return "a text";
    }
    // This is reached only for a value outside the enumerators.
    return std::string();
}

bool InDomain(EntryDomain domain, const std::string& value) {
    // Parsed once for every domain. For text domains number may be empty, which is harmless, since
    // within is not called for them.
    const std::optional<int> number = platform::WholeNumber(value);
    // A value that is not a whole number fails every range: "5x" and "" give no number, so within
    // returns false.
    auto within = [&](int low, int high) { return number && *number >= low && *number <= high; };
    switch (domain) {
    case EntryDomain::Count: return within(1, 1000);
    case EntryDomain::Name:
    case EntryDomain::Text: return !value.empty();
    case EntryDomain::Byte127: return within(0, 127);
    case EntryDomain::Byte255: return within(0, 255);
    case EntryDomain::BlockSize: return within(1, 5000);
    case EntryDomain::RecordSize: return within(1, 60);
    // Only the fifth character is checked: "V03.40" has '4' there and passes, while "V3.4" is too
    // short and fails.
    case EntryDomain::FirmwareVersion: return value.size() >= 5 && value[4] >= '0' && value[4] <= '9';
    case EntryDomain::ZeroOrOne: return within(0, 1);
    case EntryDomain::Status: return value == "New" || value == "Old";
    case EntryDomain::ComPort: return within(1, 31);
    case EntryDomain::FormatNumber: return within(1, 127);
    // Only the text before the first comma is judged. "8, 6" passes on "8", "variable,3" passes,
    // and "8" with no comma fails. Whatever follows the comma is not checked.
    case EntryDomain::PgnLength: {
        const size_t comma = value.find(',');
        if (comma == std::string::npos) return false;
        const std::string length = platform::Trim(value.substr(0, comma));
        return length == "variable" || platform::WholeNumber(length).has_value();
    }
    }
    return false;
}

std::vector<std::string> KeyValues(const std::string& file, const std::string& section, const std::string& key) {
    std::vector<std::string> values;
    std::string bytes, reason;
    if (!ReadWhole(file, bytes, reason)) return values;
    // Sections and keys are compared in upper case, so "[productlist]" and "productcount=" match.
    const std::string wantSection = platform::ToUpper(section);
    const std::string wantKey = platform::ToUpper(key);
    bool inSection = false;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t nl = bytes.find('\n', pos);
        if (nl == std::string::npos) nl = bytes.size();
        const std::string line = platform::Trim(bytes.substr(pos, nl - pos));
        pos = nl + 1;
        // Lines are trimmed first, so indented comments and section headers are recognized.
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            const size_t close = line.find(']');
            // A header with no ']' ends the current section without opening one, so its keys are
            // skipped until the next valid header. The name between the brackets is trimmed, so "[
            // ProductList ]" matches.
            inSection = close != std::string::npos && platform::ToUpper(platform::Trim(line.substr(1, close - 1))) == wantSection;
            continue;
        }
        const size_t eq = line.find('=');
        // Keys before any section, and lines with no '=', are skipped.
        if (!inSection || eq == std::string::npos) continue;
        if (platform::ToUpper(platform::Trim(line.substr(0, eq))) == wantKey)
            values.push_back(platform::Trim(line.substr(eq + 1)));
    }
    return values;
}

namespace {
// The value of one entry judged: missing, given twice or not of its domain is named with
// the file, the section, the key, the product and the value.
std::string EntryProblem(const std::string& file, const std::string& section, const std::string& key,
                         EntryDomain domain, const std::string& product) {
    // A file that is missing or unreadable gives no values, and so reads here as a missing key.
    // Callers check the file first.
    const std::vector<std::string> values = KeyValues(file, section, key);
    const std::string where = " (product \"" + product + "\").";
    if (values.empty()) return Named(file) + " is damaged: [" + section + "] has no \"" + key + "\"" + where;
    if (values.size() > 1) {
        std::string all;
        // For example, two values 7 and 9 give the text "7", "9".
        for (const std::string& v : values) all += (all.empty() ? "\"" : ", \"") + v + "\"";
        return Named(file) + " is damaged: [" + section + "] gives \"" + key + "\" " + std::to_string(values.size()) +
               " times (" + all + ")" + where;
    }
    if (!InDomain(domain, values.front()))
        return Named(file) + " is damaged: [" + section + "] \"" + key + "\" is \"" + values.front() + "\", not " +
               DomainText(domain) + where;
    return std::string();
}
}  // namespace

std::string ProductEntryProblem(const std::string& product) {
    // When the list itself has a problem, that is left to ProductListProblem, so a bad list is
    // reported once rather than once for each product.
    if (!ProductListProblem().empty()) return std::string();
    if (!platform::FileExists(ProductsInf()))
        return Named(ProductsInf()) + " is not there: the products' entries cannot be read.";
    // FindProductEntry returns the last entry with this name, so the duplicate search below only
    // needs to look at entries before n.
    const int n = FindProductEntry(product);
    // Example: with Product1 = A and Product3 = A, n is 3. The loop finds entry 1 and names
    // "Product1" and "Product3".
    if (n == 0) return Named(ProductsInf()) + " is damaged: it has no entry for the product \"" + product + "\".";
    // A product listed twice: the readers that go by its name and those that go by its
    // DeviceID would not take the same entry.
    for (int other = 1; other < n; ++other)
        if (ReadProductName(other) == product)
            return Named(ProductsInf()) + " is damaged: it lists the product \"" + product + "\" twice (\"" +
                   NumberedKey("Product", other) + "\" and \"" + NumberedKey("Product", n) + "\").";
    // Only per-product entries of products.inf are judged here, in table order, each under its
    // numbered key. The ProductStatus.inf entry is judged after them.
    for (const ProductFileEntry& e : ProductFileEntries()) {
        if (!e.perProduct || std::string(e.file) != "products.inf") continue;
        if (std::string problem = EntryProblem(ProductsInf(), e.section, EntryKey(e, n), e.domain, product);
            !problem.empty())
            return problem;
    }
    return ProductStatusEntryProblem(product);
}

std::string ProductStatusEntryProblem(const std::string& product) {
    // A ProductStatus.inf that is unreadable or absent gives no entry problem here. When it is
    // unreadable, ProductStatusProblem names it.
    if (!FileProblem(ProductStatusInf()).empty() || !platform::FileExists(ProductStatusInf())) return std::string();
    for (const ProductFileEntry& e : ProductFileEntries())
        if (e.perProduct && std::string(e.file) == "ProductStatus.inf")
            if (std::string problem = EntryProblem(ProductStatusInf(), product, e.key, e.domain, product);
                !problem.empty())
                return problem;
    return std::string();
}

std::string AnyProductEntryProblem() {
    if (!ProductListProblem().empty() || !platform::FileExists(ProductsInf())) return std::string();
    // ReadProductCount reads the count text with Atoi, so the loop runs from 1 to the listed
    // count.
    const int count = ReadProductCount();
    for (int n = 1; n <= count; ++n)
        if (std::string problem = ProductEntryProblem(ReadProductName(n)); !problem.empty()) return problem;
    return std::string();
}

// The bool parameter has no name and is not read, so both values run the same checks.
std::string DataProjectVersionProblem(const std::string& product, bool) {
    if (!DataInfProblem(product).empty() || !platform::FileExists(DataInf(product)))
        return std::string();
    const std::vector<std::string> values = KeyValues(DataInf(product), "ProjectFile", "ProjectVersion");
    // Unlike EntryProblem, these messages carry no product name, because the path of data.inf
    // already contains it.
    if (values.empty()) return Named(DataInf(product)) + " is damaged: [ProjectFile] has no \"ProjectVersion\".";
    if (values.size() > 1)
        return Named(DataInf(product)) + " is damaged: [ProjectFile] gives \"ProjectVersion\" " +
               std::to_string(values.size()) + " times.";
    // The value must be a whole number from 1 to 127.
    if (InDomain(EntryDomain::FormatNumber, values.front())) return std::string();
    return Named(DataInf(product)) + " is damaged: [ProjectFile] \"ProjectVersion\" is \"" + values.front() +
           "\", not a format number (1 to 127).";
}

std::string ProductFilesProblem(const std::string& product) {
    // Checks run from the widest file to the narrowest, and the first non-empty message is
    // returned.
    if (std::string problem = ProductListProblem(); !problem.empty()) return problem;
    if (std::string problem = ProductEntryProblem(product); !problem.empty()) return problem;
    if (std::string problem = DataInfProblem(product); !problem.empty()) return problem;
    return DataProjectVersionProblem(product);
}


// Every path joins the program folder directly with backslash-separated parts, so each depends on
// how that folder string ends.
std::string ProductsInf() { return Root() + "Products\\products.inf"; }
std::string ProductsInfUnreadable() { return UnreadableReason(ProductsInf()); }
std::string ProductStatusInf() { return Root() + "Products\\ProductStatus.inf"; }
std::string ToolTipsInf() { return Root() + "Products\\ToolTips.inf"; }
std::string CustomizeInfoInf() { return Root() + "Products\\CustomizeInfo.inf"; }
std::string PlcListInf() { return Root() + "Products\\plclist.inf"; }
std::string ProductFolder(const std::string& product) { return Root() + product; }
std::string DataInf(const std::string& product) { return ProductFolder(product) + "\\Data\\data.inf"; }
std::string PlcFolder(const std::string& product) { return ProductFolder(product) + "\\Plc\\"; }
std::string ProjectsFolder(const std::string& product) { return ProductFolder(product) + "\\Projects\\"; }
std::string CanDriversInf(const std::string& product) { return PlcFolder(product) + "CANDrivers.inf"; }
std::string PgnLengthInf(const std::string& product) { return PlcFolder(product) + "PGNLength.inf"; }
std::string PlcDefinitionFile(const std::string& product, const std::string& plcNo) {
    // The PLC number is placed before a fixed tail. For example, plcNo "12" gives
    // <product>\Plc\1200_004.inf.
    return PlcFolder(product) + plcNo + "00_004.inf";
}

std::string ReadText(const std::string& file, const std::string& section, const std::string& key,
                     const std::string& def, size_t bufferSize) {
    // The arguments are passed to the platform profile reader in its own order: section, key,
    // default, size, file.
    return platform::GetPrivateProfileString(section, key, def, bufferSize, file);
}

int ReadInt(const std::string& file, const std::string& section, const std::string& key, int def) {
    return platform::GetPrivateProfileInt(section, key, def, file);
}

int ReadSlaveKey(const std::string& plcFile) { return ReadInt(plcFile, "Plc Info", "Slave", -1); }

int OlderPairSlaveKey(const std::string& com1File, const std::string& com2File) {
    int slave = ReadSlaveKey(com2File);
    // The COM2 file decides whenever it has the key. With COM2 at -1 and COM1 at 1 the result is
    // 1, and with both at -1 it is 0.
    if (slave == -1) slave = ReadSlaveKey(com1File);
    return slave == -1 ? 0 : slave;
}

std::string NumberedKey(const std::string& base, int n) { return base + std::to_string(n); }

int ReadProductCount() {
    return platform::BoundedCount(
        platform::Atoi(ReadText(ProductsInf(), "ProductList", "ProductCount", kCorruptProductFile, 260)),
        platform::kMaxListCount, ProductsInf(), "ProductCount");
}

std::string ReadProductName(int n) {
    // A missing name reads as "1", which can equal a product actually called "1".
    return ReadText(ProductsInf(), "ProductList", NumberedKey("Product", n), "1", 260);
}

std::string ReadProductValue(const std::string& base, int n, const std::string& def) {
    return ReadText(ProductsInf(), "ProductList", NumberedKey(base, n), def);
}

std::string ReadProductDSize(int n) {
    return ReadText(ProductsInf(), "ProductList", NumberedKey("Product", n) + "DSize", "1");
}

int FindProductEntry(const std::string& product) {
    int found = 0;
    const int count = ReadProductCount();
    for (int n = 1; n <= count; ++n)
        if (ReadProductName(n) == product) found = n;  // a later equal name wins
    return found;
}

int FindProductEntryByDeviceId(unsigned deviceId) {
    const int count = ReadProductCount();
    for (int n = 1; n <= count; ++n)
        if (platform::Atoi(ReadProductValue("DeviceID", n)) == static_cast<int>(deviceId)) return n;
    return 0;
}

int ReadRecentProjectCount() { return ReadInt(ProductsInf(), "ProjectFile", "ProjectCount", -1); }

std::string ReadRecentProject(int n, size_t bufferSize) {
    // The default is a readable text, so a missing entry comes back as a non-empty path-like
    // string rather than as an empty one.
    return ReadText(ProductsInf(), "ProjectFile", NumberedKey("Prj", n), kCorruptDataFile, bufferSize);
}

int ReadProductsComPort() { return ReadInt(ProductsInf(), "Com", "Port", -1); }

std::string ReadProductStatus(const std::string& product) {
    return ReadText(ProductStatusInf(), product, "Status", "NA");
}

bool IsNewGeneration(const std::string& product) {
    // Without ProductStatus.inf, a ProjectVersion of 4 or more means the newer generation. A
    // missing version reads as -1, which is the older one.
    if (!platform::FileExists(ProductStatusInf())) return ReadDataProjectVersion(product) >= 4;
    // Only the exact text "New" counts. "new", "Old" and the missing default "NA" all give the
    // older generation.
    return ReadProductStatus(product) == "New";
}

std::string ReadToolTip(const std::string& product) {
    return ReadText(ToolTipsInf(), product, "ToolTip", "1", 1024);
}

std::string ReadAboutText(const std::string& key) {
    return ReadText(CustomizeInfoInf(), "AboutBox", key, "Information Not Available ", 200);
}

int ReadPlcListCount() {
    return platform::BoundedCount(platform::Atoi(ReadText(PlcListInf(), "PLCList", "PLCCount", kCorruptProductFile)),
                                  platform::kMaxListCount, PlcListInf(), "PLCCount");
}
std::string ReadPlcListNo(int n) { return ReadText(PlcListInf(), "PLCList", NumberedKey("PLCNo", n), "1"); }
std::string ReadPlcListHelp(int n) { return ReadText(PlcListInf(), "PLCList", NumberedKey("PLCHelp", n), "1"); }

std::vector<ProtocolEntry> ReadProtocols(const std::string& product, int port) {
    const std::string file = DataInf(product);
    // Any port other than 1 selects [PlcCom2].
    const std::string section = port == 1 ? "PlcCom1" : "PlcCom2";
    std::vector<ProtocolEntry> entries;
    const int count = platform::BoundedCount(platform::Atoi(ReadText(file, section, "PlcCount", kCorruptPlcFile)),
                                             platform::kMaxListCount, file, "PlcCount");
    for (int n = 1; n <= count; ++n) {
        ProtocolEntry e;
        e.name = ReadText(file, section, NumberedKey("Plc", n), "1");
        // Each protocol's name is also the name of its own section, so its PlcNo is read from
        // there. A missing section gives kCorruptPlcFile.
        e.plcNo = ReadProtocolPlcNo(product, e.name);
        entries.push_back(e);
    }
    return entries;
}

std::string ReadProtocolPlcNo(const std::string& product, const std::string& entry) {
    return ReadText(DataInf(product), entry, "PlcNo", kCorruptPlcFile);
}

int ReadDataComPort(const std::string& product) { return ReadInt(DataInf(product), "Com", "Port", -1); }
int ReadDataProjectVersion(const std::string& product) {
    return ReadInt(DataInf(product), "ProjectFile", "ProjectVersion", -1);
}
int ReadMacAddressShow(const std::string& product) {
    return ReadInt(DataInf(product), "MAC Address", "Show", -1);
}

std::vector<std::string> ReadCanDrivers(const std::string& product) {
    const std::string file = CanDriversInf(product);
    std::vector<std::string> ids;
    // This count is read as an integer with default -1, not through Atoi, before it is passed to
    // BoundedCount.
    const int count = platform::BoundedCount(ReadInt(file, "CANDrivers", "PlcCount", -1), platform::kMaxListCount,
                                             file, "PlcCount");
    // The buffer of 10 cuts each id to at most nine characters. A missing id reads as "NA".
    for (int n = 1; n <= count; ++n) ids.push_back(ReadText(file, "CANDrivers", NumberedKey("Plc", n), "NA", 10));
    return ids;
}

bool IsCanDriver(const std::string& product, const std::string& driverId) {
    // The driver file is read again on every call, with nothing kept between calls. The match is
    // exact and case-sensitive.
    for (const std::string& id : ReadCanDrivers(product))
        if (id == driverId) return true;
    return false;
}

std::string ReadPgnEntry(const std::string& product, const std::string& pgnKey) {
    // A missing group or file yields kCorruptFile rather than an empty text.
    return ReadText(PgnLengthInf(product), "PGN Info", pgnKey, kCorruptFile);
}

}  // namespace deffiles
