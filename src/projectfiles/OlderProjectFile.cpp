/*
 * Writes a project in the older fixed-layout file and reads its head and block rows back.
 * BuildOlderProjectFile lays out the tag, version text, settings record, product record, block
 * count and fixed-width rows, plus five project texts in version 2; ParseOlderProjectHead and
 * ParseOlderProjectRows read the same offsets. WriteOlderProjectFile refuses rows that do not fit
 * their widths and products whose files report a problem, may raise the file version on the
 * person's answer, and stamps the product record from products.inf. When the hold or the write
 * fails it restores the version and product values it changed.
 */
#include "projectfiles/OlderProjectFile.h"

#include <algorithm>

#include "model/ProjectFileFormat.h"
#include "projectfiles/ProjectFileWriter.h"
#include "model/ProjectSettings.h"
#include "model/RunTimeState.h"
#include "plc/DefinitionFiles.h"
#include "plc/PlcRegisterTables.h"
#include "platform/Profile.h"
#include "platform/Text.h"
#include "res/StringTable.h"
#include "ui/Backend.h"
#include "ui/FrameHost.h"

using namespace prjfile;
using platform::Atoi;

std::string ProjectFileTitle(const std::string& path) {
    // Cuts at the last '\' or '/': "dir/sub\p.prj" gives "p.prj"; a path with neither is returned
    // whole.
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace {

bool IsThreePortProduct() { return g_nDeviceId == 84 || g_nDeviceIdAlt == 84; }

// The product number and project version of the current product in products.inf (the
// values given when no entry names it).
void ReadProductIdentity(int& productNo, int& projectVersion) {
    // The count read is capped by BoundedCount at kMaxListCount before entries 1 to count are
    // searched.
    const int count = platform::BoundedCount(Atoi(deffiles::ReadText(deffiles::ProductsInf(), "ProductList",
                                                                     "ProductCount", "Corrupt Product file ", 80)),
                                             platform::kMaxListCount, deffiles::ProductsInf(), "ProductCount");
    for (int n = 1; n <= count; ++n) {
        // The first entry whose Product equals the current product name supplies both values;
        // later entries with the same name are never read.
        if (deffiles::ReadProductValue("Product", n) != g_szProductName) continue;
        productNo = Atoi(deffiles::ReadProductValue("ProductNo", n));
        projectVersion = Atoi(deffiles::ReadProductValue("ProjectVersion", n));
        return;
    }
}

int ShowBox(const std::string& text, unsigned flags = ui::MB_OK) { return ui::MessageBox(text, "Quorvex", flags); }

}  // namespace

// ---------------------------------------------------------------------------------------
// Layout

std::string BuildOlderProjectFile(const OlderBlockRows& rows, bool slaveMode, int fileVersion,
                                  const std::string& modifiedStamp) {
    const CProjectSettings& s = g_ProjectSettings;
    std::string bytes;
    FieldWriter w(bytes);
    // Each part starts at a fixed offset reached with Seek, the same offsets ParseOlderProjectHead
    // and ParseOlderProjectRows read from.
    w.Text(kFileTag, kTagWidth);
    w.Text(fileVersion == 2 ? kOlderVersion2 : kOlderVersion1, 9);

    w.Seek(kSettingsOffset);
    WriteSettingsRecord(w, IsThreePortProduct(), 17, 2);
    // The product number and version are framed by two '*' bytes; the open takes a product from
    // the number only when both marks are '*'.
    w.Byte('*');
    w.Byte(s.g_nProductNo);
    w.Byte(s.g_nProjectVersion);
    w.Byte('*');

    w.Seek(kBlockCountOffset);
    // The block count is a 16-bit little-endian value, read back with U16LE.
    w.U16LE(unsigned(rows.size()));
    size_t widths[prjfile::kOlderBlockColumns];
    OlderColumnWidths(slaveMode, widths);
    for (const OlderBlockRow& row : rows) {
        for (size_t c = 0; c < prjfile::kOlderBlockColumns; ++c) {
            std::string text = row[c];
            // Only the words column is fitted with FitStringToWidth; in WriteOlderProjectFile any
            // other too-long cell was already refused by FindCutCell before the build.
            if (c == size_t(kOlderColWords)) text = CPlcRegisterTables::FitStringToWidth(text, unsigned(widths[c]));
            w.Text(text, widths[c]);
        }
    }
    if (fileVersion == 2) {
        // Version 2 appends author, title, created, the new modified stamp and description, each
        // padded with kProjectTextFill to its width from kProjectTextWidths; the reader reads them
        // back in that order.
        const std::string texts[5] = {s.g_strProjAuthor, s.g_strProjTitle, s.g_strProjCreated, modifiedStamp,
                                      s.g_strProjDescription};
        for (int i = 0; i < 5; ++i) w.Text(texts[i], kProjectTextWidths[i], kProjectTextFill);
    }
    return bytes;
}

void ParseOlderProjectHead(const std::string& bytes, OlderProjectFile& out) {
    FieldReader r(bytes);
    // The product record is read first, then the reader goes back to 0 for the tag and version
    // text.
    r.Seek(kProductRecordOffset);
    out.productStar1 = r.Byte();
    out.productNo = r.SignedByte();
    out.productVersion = r.SignedByte();
    out.productStar2 = r.Byte();
    r.Seek(0);
    out.tag = r.Raw(kTagWidth);
    out.version = r.Text(9);
    // The version's fourth character gives the digit: "Ver2.00" gives 2; a version shorter than
    // four characters gives -'0', which the open refuses as not above 0.
    out.versionDigit = out.version.size() >= 4 ? static_cast<unsigned char>(out.version[3]) - '0' : -'0';
    r.Seek(kSettingsOffset);
    for (unsigned char& b : out.settings) b = static_cast<unsigned char>(r.Byte());
    // The three address texts and advSetting2 directly follow the settings bytes, read in sequence
    // with no seek.
    out.ctrlWordAddr = r.Text(kAddressTextWidth);
    out.errBitAddr1 = r.Text(kAddressTextWidth);
    out.errBitAddr2 = r.Text(kAddressTextWidth);
    for (int& v : out.advSetting2) v = r.SignedByte();
}

OlderParse ParseOlderProjectRows(const std::string& bytes, bool slaveMode, bool withTexts, OlderProjectFile& out) {
    FieldReader r(bytes, kBlockCountOffset);
    out.blockCount = r.U16LE();
    // needed tells the caller why parsing stopped: kBlockRowsOffset when the file ends before the
    // rows, 0 when the count exceeds kMaxBlocks, else the full length the count gives.
    out.needed = kBlockRowsOffset;
    if (bytes.size() < kBlockRowsOffset) return OlderParse::Corrupt;
    out.needed = 0;
    if (out.blockCount > unsigned(kMaxBlocks)) return OlderParse::Corrupt;
    // Example: 3 rows of width W in a file with texts need kBlockRowsOffset + 3W +
    // kProjectTextsSize bytes; the check below leaves the texts out, since they are checked
    // separately.
    out.needed = kBlockRowsOffset + out.blockCount * OlderRowWidth(slaveMode) + (withTexts ? kProjectTextsSize : 0);
    if (bytes.size() < kBlockRowsOffset + out.blockCount * OlderRowWidth(slaveMode)) return OlderParse::Corrupt;
    size_t widths[prjfile::kOlderBlockColumns];
    OlderColumnWidths(slaveMode, widths);
    out.rows.assign(out.blockCount, OlderBlockRow{});
    for (OlderBlockRow& row : out.rows)
        for (size_t c = 0; c < prjfile::kOlderBlockColumns; ++c) row[c] = r.Text(widths[c]);
    out.hasTexts = withTexts;
    if (withTexts) {
        // Too few bytes for the five texts is corrupt; extra bytes are not refused here, as the
        // open compares the size with needed.
        if (r.Remaining() < kProjectTextsSize) return OlderParse::Corrupt;
        for (int i = 0; i < 5; ++i) out.texts[i] = r.Text(kProjectTextWidths[i]);
    }
    return OlderParse::Ok;
}

// ---------------------------------------------------------------------------------------
// Writing

std::string FindCutCell(const OlderBlockRows& rows, bool slaveMode) {
    size_t widths[prjfile::kOlderBlockColumns];
    OlderColumnWidths(slaveMode, widths);
    for (size_t r = 0; r < rows.size(); ++r) {
        // Column 0, the block number, is never checked: the open numbers the rows itself.
        for (size_t c = 1; c < prjfile::kOlderBlockColumns; ++c) {
            if (rows[r][c].size() <= widths[c]) continue;
            static const char* const names[] = {"Block No.", "# Words/Bits", "Source PLC", "Source ID", "Source Address",
                                                "Destination PLC", "Destination ID", "Destination Address",
                                                "Repeat Cycle", "Comment"};
            // Only the first cell found too long, row by row and then column by column, is named,
            // with its width.
            return "Block " + std::to_string(r + 1) + ": the " + names[c] + " \"" + rows[r][c] +
                   "\" is longer than the project file keeps (" + std::to_string(widths[c]) +
                   " characters). Please correct the block and save again.";
        }
    }
    return std::string();
}

// Returns 0 when saved and -1 otherwise; keep undoes the version and product changes made below
// and gives -1.
int WriteOlderProjectFile(const std::string& path, const OlderBlockRows& rows) {
    CProjectSettings& s = g_ProjectSettings;
    // A save that writes nothing leaves the project in the format it had: the next save
    // asks about the newer format again.
    const int fileVersion = s.g_nProjFileVersion, storedProductNo = s.g_nProductNo,
              storedProjectVersion = s.g_nProjectVersion;
    auto keep = [&] {
        s.g_nProjFileVersion = fileVersion;
        s.g_nProductNo = storedProductNo;
        s.g_nProjectVersion = storedProjectVersion;
        return -1;
    };
    // A cell the file cannot hold whole would come back changed: nothing is written.
    if (const std::string cut = FindCutCell(rows, g_bBlockExSlaveMode == 1); !cut.empty()) {
        ShowBox(cut, ui::MB_OK | ui::MB_ICONEXCLAMATION);
        // Returns without keep: nothing has been changed yet.
        return -1;
    }
    // The product record comes from the product list: a list that cannot be used is named,
    // and nothing is written on its defaults.
    // The older reader judges the file by the product's format number: without one, what is
    // saved would not open again.
    for (const std::string& problem :
         {deffiles::ProductFilesProblem(g_szProductName), deffiles::DataProjectVersionProblem(g_szProductName, true)}) {
        if (problem.empty()) continue;
        // The first product problem found is shown and the save stops before any value changes.
        ShowBox(problem + " The project is not saved to \"" + path + "\".", ui::MB_OK | ui::MB_ICONEXCLAMATION);
        return -1;
    }
    // Only a version-1 project asks; Yes moves it to version 2, which keep undoes if the write
    // then fails.
    if (s.g_nProjFileVersion == 1 &&
        ShowBox(LoadString(IDS_CONVERT_ON_SAVE), ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES)
        s.g_nProjFileVersion = 2;
    int productNo = s.g_nProductNo, projectVersion = s.g_nProjectVersion;
    ReadProductIdentity(productNo, projectVersion);
    // The three-port product writes 84 whatever the product list gives.
    if (IsThreePortProduct()) productNo = 84;
    s.g_nProductNo = productNo;
    s.g_nProjectVersion = projectVersion;
    // Version 2 gets a new stamp; version 1 keeps the stored modified text, which the build does
    // not write since only version 2 holds texts.
    const std::string stamp = s.g_nProjFileVersion == 2 ? ProjectTimeStamp() : s.g_strProjModified;
    const std::string bytes = BuildOlderProjectFile(rows, g_bBlockExSlaveMode == 1, s.g_nProjFileVersion, stamp);
    // A failed hold restores the old version and product values before returning -1.
    if (!HoldProjectFile(path)) return keep();
    std::string error;
    if (!ReplaceFile(path, bytes, error)) {
        // The project stays as it was, edited, so that it can be saved elsewhere.
        ShowBox("Unable to save the project to \"" + path + "\": " + error, ui::MB_OK | ui::MB_ICONHAND);
        return keep();
    }
    // The stamp, last path and edited flag change only once the file has been replaced.
    s.g_strProjModified = stamp;
    g_strPrjFileLastIo = path;
    g_bBlockListEdited = 0;
    ui::SetMainTitle(ProjectFileTitle(path) + " - Quorvex - " + g_szProductNameCopy);
    // SettleProjectHold runs last, after the title shows the saved file's name.
    SettleProjectHold();
    return 0;
}

