#pragma once
// The definition tree beside the program: products.inf, ProductStatus.inf, ToolTips.inf,
// CustomizeInfo.inf, plclist.inf, each product's data.inf, CANDrivers.inf and
// PGNLength.inf. Every read goes to the file (nothing is cached), with the defaults the
// system has always used for a missing file or key.
#include <string>
#include <vector>

namespace deffiles {

// Defaults of missing text keys.
inline constexpr const char* kCorruptProductFile = "Corrupt Product file ";
inline constexpr const char* kCorruptPlcFile = "Corrupt PLC file ";
inline constexpr const char* kCorruptDataFile = "Corrupt Data file ";
inline constexpr const char* kCorruptFile = "Corrupt file ";

// Paths, built from the program folder with backslashes as the system writes them.
std::string ProductsInf();       // Products\products.inf
// Why the product list cannot be read (the system's reason), or empty when it can be read
// or is not there at all (a missing list reads as an empty one).
std::string ProductsInfUnreadable();

// Why a file that is there cannot be read (the system's reason); empty when it can be read
// or is not there at all (a missing file reads as one without keys).
std::string UnreadableReason(const std::string& file);
// A sentence naming a definition file that is there but cannot be used: it cannot be read
// (with the system's reason), or it is empty, not text, or holds no key under a section.
// Empty when the file reads, or is not there at all.
std::string FileProblem(const std::string& file);
// The product list as FileProblem sees it, and also one whose [ProductList] "ProductCount"
// names no product (missing, not a number, below 1). Empty when usable or not there.
std::string ProductListProblem();
// ProductStatus.inf, which decides each product's editor generation.
std::string ProductStatusProblem();
// The product's data.inf.
std::string DataInfProblem(const std::string& product);

// Every entry the program takes from the product files: its file, section and key, what a
// usable value is, where it is used, and what a missing one gives. `perProduct` entries are
// numbered with the product's entry n of [ProductList] ("ProductNo" 2, "Product" 2 "DSize")
// or live in the product's own section; they are judged by ProductEntryProblem, each
// missing, not of its domain or given twice, before anything is configured, opened, saved,
// compiled, sent or uploaded. `soundDefault` names a default that changes nothing the unit
// gets (nullptr: there is none, the entry is named instead).
enum class EntryDomain { Count, Name, Byte127, Byte255, BlockSize, RecordSize, FirmwareVersion, ZeroOrOne, Status,
                         ComPort, FormatNumber, PgnLength, Text };
struct ProductFileEntry {
    const char* file;     // products.inf, ProductStatus.inf, data.inf, PGNLength.inf
    const char* section;  // "" = the product's own section (ProductStatus.inf)
    const char* key;      // per product: the word before the entry's number
    const char* suffix;   // per product: what follows the number ("DSize"), else ""
    EntryDomain domain;
    bool perProduct;
    const char* uses;
    const char* soundDefault;
};
const std::vector<ProductFileEntry>& ProductFileEntries();
// The key of a per-product entry for entry n ("ProductNo2", "Product2DSize"); the key
// itself for the others.
std::string EntryKey(const ProductFileEntry& entry, int n);
// What a usable value of the domain is, as the messages say it.
std::string DomainText(EntryDomain domain);
bool InDomain(EntryDomain domain, const std::string& value);
// The values a section of a file gives a key, in their order (none: the key is missing;
// more than one: the key is doubled and readers would not agree on which they take).
std::vector<std::string> KeyValues(const std::string& file, const std::string& section, const std::string& key);

// The product's own entries in the product list (each per-product entry of the table above,
// the product listed once) and in ProductStatus.inf when that file is there. Names the list
// that is not there, the product it has no entry for or lists twice, or the entry missing,
// given twice or not of its domain, with the file, the entry, the product and the value;
// empty when all are usable (or the list itself is not usable: ProductListProblem names that).
std::string ProductEntryProblem(const std::string& product);
// The product's section of ProductStatus.inf, when that file is there and readable: its
// "Status" missing, given twice or other than "New" or "Old" is named; the generation is
// then decided by no one (what is saved must open again where it was saved).
std::string ProductStatusEntryProblem(const std::string& product);
// The first such problem of any product the list names (the list itself usable): the open
// of a project whose product number no entry gives names it rather than the project.
std::string AnyProductEntryProblem();
// data.inf's [ProjectFile] "ProjectVersion", the format of the product's project files:
// missing, given twice or no format number (1 to 127) is named. `required` is kept for the
// callers that judge an older product's files by it; a newer product needs it as much.
std::string DataProjectVersionProblem(const std::string& product, bool required = true);
// The files a project's file and image are written from: the product list and the product's
// entries in it, then the product's data.inf and its format number.
std::string ProductFilesProblem(const std::string& product);
std::string ProductStatusInf();  // Products\ProductStatus.inf
std::string ToolTipsInf();       // Products\ToolTips.inf
std::string CustomizeInfoInf();  // Products\CustomizeInfo.inf
std::string PlcListInf();        // Products\plclist.inf
std::string ProductFolder(const std::string& product);  // without a trailing backslash
std::string DataInf(const std::string& product);        // <product>\Data\data.inf
std::string PlcFolder(const std::string& product);      // <product>\Plc\ (with backslash)
std::string ProjectsFolder(const std::string& product); // <product>\Projects\ (with backslash)
std::string CanDriversInf(const std::string& product);  // <product>\Plc\CANDrivers.inf
std::string PgnLengthInf(const std::string& product);   // <product>\Plc\PGNLength.inf
// The PLC definition file of a PLC number: <product>\Plc\<number>00_004.inf
std::string PlcDefinitionFile(const std::string& product, const std::string& plcNo);

// One key; text keys are cut at the buffer size less one.
std::string ReadText(const std::string& file, const std::string& section, const std::string& key,
                     const std::string& def, size_t bufferSize = 80);
int ReadInt(const std::string& file, const std::string& section, const std::string& key,
            int def = -1);
// [Plc Info] "Slave" of a PLC definition file: 1 for a slave driver, -1 when the file has
// no such key.
int ReadSlaveKey(const std::string& plcFile);
// The older editor's slave mode of a PLC pair: the COM2 file's key decides, else the COM1
// file's; 0 when neither has one.
int OlderPairSlaveKey(const std::string& com1File, const std::string& com2File);
// "Product" + 3 -> "Product3"
std::string NumberedKey(const std::string& base, int n);

// products.inf [ProductList]
int ReadProductCount();                      // atoi of the text, 0 when missing
std::string ReadProductName(int n);          // default "1"
// A numbered value of product n ("ProductNo", "DeviceID", "ProjectVersion",
// "ProductFirmwareVersion", "ProductBlockSize", "ProductStatus", ...), default "1".
std::string ReadProductValue(const std::string& base, int n, const std::string& def = "1");
// "Product" n "DSize"
std::string ReadProductDSize(int n);
// The entry whose name is the product (the last such entry), or 0.
int FindProductEntry(const std::string& product);
// The entry whose DeviceID is the id, or 0.
int FindProductEntryByDeviceId(unsigned deviceId);

// products.inf [ProjectFile] and [Com]
int ReadRecentProjectCount();  // integer, -1 when missing
std::string ReadRecentProject(int n, size_t bufferSize = 300);
int ReadProductsComPort();     // integer, -1 when missing

// ProductStatus.inf: "New" (exactly) selects the newer generation. Without the file the
// product's data.inf decides: format number 4 or more is the newer generation, whose layout
// the product's projects are read in.
std::string ReadProductStatus(const std::string& product);  // default "NA"
bool IsNewGeneration(const std::string& product);

// ToolTips.inf and CustomizeInfo.inf
std::string ReadToolTip(const std::string& product);  // 1024 bytes, default "1"
std::string ReadAboutText(const std::string& key);    // 200 bytes, "Information Not Available "

// plclist.inf [PLCList]
int ReadPlcListCount();
std::string ReadPlcListNo(int n);
std::string ReadPlcListHelp(int n);

// data.inf of a product
struct ProtocolEntry {
    std::string name;   // shown in the protocol tree; also the name of its own section
    std::string plcNo;  // names the PLC definition file
};
// The protocols of a port (1 = [PlcCom1], 2 = [PlcCom2]).
std::vector<ProtocolEntry> ReadProtocols(const std::string& product, int port);
std::string ReadProtocolPlcNo(const std::string& product, const std::string& entry);
int ReadDataComPort(const std::string& product);        // [Com] "Port", -1 when missing
int ReadDataProjectVersion(const std::string& product); // [ProjectFile] "ProjectVersion"
int ReadMacAddressShow(const std::string& product);     // [MAC Address] "Show"

// Plc\CANDrivers.inf: the driver ids whose COM2 side uses the parameter-group layout.
std::vector<std::string> ReadCanDrivers(const std::string& product);
bool IsCanDriver(const std::string& product, const std::string& driverId);

// Plc\PGNLength.inf [PGN Info]: the value of a group's key ("0x...").
std::string ReadPgnEntry(const std::string& product, const std::string& pgnKey);

}  // namespace deffiles
