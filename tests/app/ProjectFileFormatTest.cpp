/*
 * Checks the project file's byte-level pieces against exact expected bytes: the fixed-width field
 * writer and reader, baud and data-bit codes, IP text, and each feature section that reads and
 * writes the shared global tables. The section tests write from the globals, compare the bytes,
 * then read those bytes back into the globals. The Sections fixture clears every global table
 * before and after each test. The last group checks that the field tables of each layout cover
 * every byte exactly once.
 */
#include "model/ExtendedTables.h"
#include "projectfiles/ProjectFileSections.h"
#include "model/IpAddress.h"
#include "model/TableResets.h"
#include "plc/ProjectFields.h"

#include <array>
#include <gtest/gtest.h>

using namespace prjfile;

namespace {

// Each int becomes one char, so 255 or 246 gives the raw byte 0xFF or 0xF6 and 0 gives an embedded
// NUL.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

// A text longer than its width is cut with no terminator ("abcdefgh" in 4 gives "abcd"). A shorter
// one gets a NUL, then NULs or the fill character up to the width; an empty text in 3 gives NUL
// plus two fills.
TEST(ProjectFileFields, TextsAreCutOrEndedAndFilled) {
    std::string buf;
    FieldWriter w(buf);
    w.Text("abc", 6);
    w.Text("abcdefgh", 4);
    w.Text("Joe", 8, kProjectTextFill);
    w.Text("", 3, kProjectTextFill);
    EXPECT_EQ(buf, std::string("abc\0\0\0", 6) + "abcd" + std::string("Joe\0****", 8) + std::string("\0**", 3));

    // The reader stops each text at its first NUL and skips the rest of the width, so fill
    // characters never reach the result.
    FieldReader r(buf);
    EXPECT_EQ(r.Text(6), "abc");
    EXPECT_EQ(r.Text(4), "abcd");
    EXPECT_EQ(r.Text(8), "Joe");
    EXPECT_EQ(r.Text(3), "");
    EXPECT_TRUE(r.Ok());
    // Reading past the end yields 0 and turns Ok false, so a caller can read a whole record and
    // check once.
    EXPECT_EQ(r.Byte(), 0);
    EXPECT_FALSE(r.Ok());  // past the end
}

TEST(ProjectFileFields, NumbersAndGapsAtPositions) {
    std::string buf;
    FieldWriter w(buf);
    // Seeking beyond the end pads with zeros, which the substr check on the gap confirms.
    w.Seek(kBlockCountOffset);
    w.U16LE(258);
    w.U16BE(502);
    w.Byte(-1);
    ASSERT_EQ(buf.size(), kBlockCountOffset + 5);
    EXPECT_EQ(buf.substr(0, kBlockCountOffset), std::string(kBlockCountOffset, '\0'));
    // 258 little-endian is 2,1; 502 big-endian is 1,246 (1*256+246); the byte -1 is stored as 255.
    EXPECT_EQ(buf.substr(kBlockCountOffset), Bytes({2, 1, 1, 246, 255}));
    FieldReader r(buf, kBlockCountOffset);
    EXPECT_EQ(r.U16LE(), 258u);
    EXPECT_EQ(r.U16BE(), 502u);
    EXPECT_EQ(r.SignedByte(), -1);
    EXPECT_EQ(VersionField(4), std::string("Ver\x04.00\0\0", 9));
    size_t total = 0;
    // The block column widths must add up to the row size, or rows would drift against
    // kBlockRowSize.
    for (size_t w : kBlockColumnWidths) total += w;
    EXPECT_EQ(total, kBlockRowSize);
}

TEST(ProjectFileFields, BaudAndDataBitCodes) {
    EXPECT_EQ(BaudToCode(9600, 1), 7);
    EXPECT_EQ(CodeToBaud(7, 1), 9600);
    EXPECT_EQ(BaudToCode(1000000, 1), 27);
    // A rate missing from a port's table is stored as its low byte: 1000000 is 0xF4240, so 0x40,
    // which is 64. Reading 64 back on port 0 gives 64, not the rate.
    EXPECT_EQ(BaudToCode(1000000, 0), 64);  // not in port 0's table: its low byte
    EXPECT_EQ(CodeToBaud(64, 0), 64);
    // Port 2 has no code for 125000 either, while code 15 on port 1 reads back as 125000.
    EXPECT_EQ(BaudToCode(125000, 2), 125000 & 0xFF);
    EXPECT_EQ(CodeToBaud(15, 1), 125000);
    EXPECT_EQ(CodeToBaud(15, 0), 15);
    // Every rate listed must survive code and back on every port.
    for (int port : {0, 1, 2})
        for (int rate : {110, 300, 9600, 19200, 256000}) EXPECT_EQ(CodeToBaud(BaudToCode(rate, port), port), rate);
    // 7 and 8 data bits map to codes 1 and 2; any other count passes through unchanged, both ways.
    EXPECT_EQ(DataBitsToCode(7), 1);
    EXPECT_EQ(DataBitsToCode(8), 2);
    EXPECT_EQ(DataBitsToCode(5), 5);
    EXPECT_EQ(CodeToDataBits(2), 8);
}

TEST(IpAddressText, ParsesAndFormats) {
    EXPECT_EQ(FormatIpAddress(10, 1, 2, 30), "10.1.2.30");
    // Each part is kept as a byte, so 300 prints as 44 (300 - 256).
    EXPECT_EQ(FormatIpAddress(300, 1, 1, 1), "44.1.1.1");
    uint8_t a, b, c, d;
    // Missing parts read as 0, parts past the fourth are ignored, and trailing CR/LF does not stop
    // the first part being read.
    ParseIpAddress("10.0.5", a, b, c, d);
    EXPECT_EQ((std::array<int, 4>{a, b, c, d}), (std::array<int, 4>{10, 0, 5, 0}));
    ParseIpAddress("1.2.3.4.5", a, b, c, d);
    EXPECT_EQ((std::array<int, 4>{a, b, c, d}), (std::array<int, 4>{1, 2, 3, 4}));
    ParseIpAddress("300.1.1.1\r\n", a, b, c, d);
    EXPECT_EQ(a, 44);
}

class Sections : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    // Clear is also called inside tests, to empty the globals between a write and the read that
    // must refill them.
    static void Clear() {
        g_EthNodeTable = CEthNodeTable();
        g_EipTagTable = CEipTagTable();
        ClearRecipeTables();
        ResetDefCommRegisters();
        ResetGeneralEntity();
        g_DefCommRegs.g_arrAttachRegWords1.clear();
        g_DefCommRegs.g_arrAttachRegWords2.clear();
        g_bGeneralEntityCom1 = g_bGeneralEntityCom2 = 0;
        g_bExtSetupError1 = g_bExtSetupError2 = 0;
        g_nRecipeState = 0;
    }
};

TEST_F(Sections, NodeTableRecordsAndTheirCount) {
    g_EthNodeTable.g_arrNodeAddress = {"1", "2"};
    g_EthNodeTable.g_arrNodePort = {"502", "503"};
    g_EthNodeTable.g_arrNodeIp = {"192.168.1.10"};  // fewer IPs than addresses: every node, unset 0.0.0.0
    std::string buf;
    FieldWriter w(buf);
    WriteNodeTableSection(w);
    // Traced: count 2, then per node its address byte, its port big-endian (502 as 1,246) and four
    // IP bytes, zeros where no IP is set.
    EXPECT_EQ(buf, Bytes({2, 1, 1, 246, 192, 168, 1, 10, 2, 1, 247, 0, 0, 0, 0}));

    // A stale address is planted so the check shows the read replaces the table rather than
    // appending to it.
    g_EthNodeTable.g_arrNodeAddress = {"9"};
    FieldReader r(buf);
    ASSERT_TRUE(ReadNodeTableSection(r));
    EXPECT_EQ(g_EthNodeTable.g_arrNodeAddress, (StringArray{"1", "2"}));
    EXPECT_EQ(g_EthNodeTable.g_arrNodePort, (StringArray{"502", "503"}));
    EXPECT_EQ(g_EthNodeTable.g_arrNodeIp, (StringArray{"192.168.1.10", "0.0.0.0"}));

    std::string none = Bytes({0});
    FieldReader empty(none);
    ASSERT_TRUE(ReadNodeTableSection(empty));
    EXPECT_TRUE(g_EthNodeTable.g_arrNodeAddress.empty());  // not the previous project's nodes
}

TEST_F(Sections, TagTableAndRecipesRoundTrip) {
    std::string buf;
    FieldWriter w(buf);
    WriteTagTableSection(w);
    WriteRecipeSection(w);
    EXPECT_EQ(buf, Bytes({0, 3, 0}));  // no tags; recipe code and no rows

    g_EipTagTable.g_arrTagCode = {"000000001", "2"};
    g_EipTagTable.g_arrTagName = {"MotorSpeed", "Run"};
    g_EipTagTable.g_awTagSize[0] = 0x0104;
    g_EipTagTable.g_abTagType[1] = 7;
    g_RecipeTables.g_arrRecipeAddr = {"N7:12", "B3/4"};
    g_RecipeTables.g_abRecipePort[1] = 2;
    g_RecipeTables.g_abRecipeCol1[0] = 5;
    g_RecipeTables.g_awRecipeValue[0] = 65535;
    g_RecipeTables.g_awRecipeValue[1] = 258;
    buf.clear();
    FieldWriter w2(buf);
    WriteTagTableSection(w2);
    WriteRecipeSection(w2);
    // The tag section is skipped by its size: a count byte, then per tag 9 code bytes even for
    // "2", 3 more bytes and the name's own length.
    size_t tagBytes = 1 + (9 + 3 + 10) + (9 + 3 + 3);
    // The recipe part starts with code 3 and 2 rows. A value of 65535 is written as 255,255 and
    // "B3/4" follows its row's fields.
    EXPECT_EQ(buf.substr(tagBytes), Bytes({3, 2, 0, 5, 0, 5}) + "N7:12" + Bytes({255, 255, 2, 0, 0, 4}) + "B3/4" + Bytes({2, 1}));

    Clear();
    FieldReader r(buf);
    ASSERT_TRUE(ReadTagTableSection(r));
    ASSERT_TRUE(ReadRecipeSection(r));
    // Both sections must consume the buffer exactly; a leftover byte would shift every later
    // section.
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_EQ(g_EipTagTable.g_arrTagCode, (StringArray{"000000001", "2"}));
    EXPECT_EQ(g_EipTagTable.g_arrTagName, (StringArray{"MotorSpeed", "Run"}));
    EXPECT_EQ(g_EipTagTable.g_awTagSize[0], 4);  // the size's high byte is not stored
    EXPECT_EQ(g_EipTagTable.g_abTagType[1], 7);
    EXPECT_EQ(g_RecipeTables.g_arrRecipeAddr, (StringArray{"N7:12", "B3/4"}));
    EXPECT_EQ(g_RecipeTables.g_awRecipeValue[0], 65535);
    EXPECT_EQ(g_RecipeTables.g_abRecipePort[1], 2);
    EXPECT_EQ(g_RecipeTables.g_nRecipeCode, 3);
}

TEST_F(Sections, AttachRegistersGetOneWordWhenTheListIsEmpty) {
    g_DefCommRegs.g_arrAttachRegStation2 = {"200"};
    g_DefCommRegs.g_arrAttachRegAddr2 = {"L3"};
    std::string buf;
    FieldWriter w(buf);
    WriteAttachRegSection(w, 2);
    // Writing an empty word list stores one word and also puts "1" into the global list, as the
    // next check shows.
    EXPECT_EQ(buf, Bytes({5, 1, 200, 2}) + "L3" + Bytes({1}));
    EXPECT_EQ(g_DefCommRegs.g_arrAttachRegWords2, (StringArray{"1"}));

    Clear();
    FieldReader r(buf);
    // Even when the code does not match, the word list is sized to 200.
    ASSERT_TRUE(ReadAttachRegSection(r, 1));  // another code: nothing read, position kept
    EXPECT_EQ(r.Tell(), 0u);
    EXPECT_EQ(g_DefCommRegs.g_arrAttachRegWords1.size(), 200u);
    ASSERT_TRUE(ReadAttachRegSection(r, 2));
    EXPECT_EQ(g_DefCommRegs.g_nAttachRegCode2, 5);
    EXPECT_EQ(g_DefCommRegs.g_arrAttachRegStation2, (StringArray{"200"}));
    EXPECT_EQ(g_DefCommRegs.g_arrAttachRegAddr2, (StringArray{"L3"}));
    // On a matching read the list is again padded to 200 entries, with the stored word first.
    EXPECT_EQ(g_DefCommRegs.g_arrAttachRegWords2.size(), 200u);
    EXPECT_EQ(g_DefCommRegs.g_arrAttachRegWords2[0], "1");
    EXPECT_EQ(g_DefCommRegs.g_arrAttachRegCode2.size(), 1u);
}

TEST_F(Sections, GeneralEntityOfEachPortInOrder) {
    g_bGeneralEntityCom1 = g_bGeneralEntityCom2 = 1;
    g_GeneralEntity.g_nGeneralEntityCount1 = 2;
    g_GeneralEntity.g_nExtSetupLen1 = 3;
    g_GeneralEntity.g_abExtSetup1[0] = 9;
    g_GeneralEntity.g_abExtSetup1[2] = 8;
    std::string buf;
    FieldWriter w(buf);
    WriteGeneralEntitySections(w);
    // Port 1 writes code 6, count 2, length 3 and its three setup bytes; port 2, left at its reset
    // values, writes code 7 with a zero count and length.
    EXPECT_EQ(buf, Bytes({6, 2, 3, 9, 0, 8, 7, 0, 0}));

    ResetGeneralEntity();
    FieldReader r(buf);
    ASSERT_TRUE(ReadGeneralEntitySections(r));
    EXPECT_EQ(g_GeneralEntity.g_nExtSetupLen1, 3);
    EXPECT_EQ(g_GeneralEntity.g_abExtSetup1[2], 8);
    EXPECT_EQ(g_GeneralEntity.g_nGeneralEntityCode2, 7);
    EXPECT_EQ(g_bExtSetupError1, 0);
    EXPECT_EQ(g_bExtSetupError2, 1);  // no stored values: the dialog shows the defaults
}

// Each input claims more than it holds or more than a table may take. The tags name 200 bytes
// after a short record, the recipe row is cut short, and there are 200 nodes with no records. The
// entity is refused even though all 250 bytes follow its length, so the bound is on the length
// itself.
TEST_F(Sections, CorruptSectionsAreRefusedNotOverrun) {
    std::string longName = Bytes({1}) + "123456789" + Bytes({4, 1, 200}) + std::string(200, 'x');
    FieldReader tags(longName);
    EXPECT_FALSE(ReadTagTableSection(tags));
    std::string truncated = Bytes({3, 2, 1, 0, 0, 3}) + "N7";
    FieldReader recipes(truncated);
    EXPECT_FALSE(ReadRecipeSection(recipes));
    std::string manyNodes = Bytes({200});
    FieldReader nodes(manyNodes);
    EXPECT_FALSE(ReadNodeTableSection(nodes));
    std::string bigEntity = Bytes({6, 1, 250}) + std::string(250, 'v');
    g_bGeneralEntityCom1 = 1;
    FieldReader entity(bigEntity);
    EXPECT_FALSE(ReadGeneralEntitySections(entity));
}

}  // namespace

namespace {

// Older rows must sum to their row width for both the slave and non-slave layouts.
TEST(OlderProjectFileFields, RowWidthsAndBaudCodes) {
    for (bool slave : {false, true}) {
        size_t widths[kOlderBlockColumns];
        OlderColumnWidths(slave, widths);
        size_t total = 0;
        for (size_t w : widths) total += w;
        EXPECT_EQ(total, OlderRowWidth(slave));
    }
    // With a third argument, 500000 on port 1 takes that code (17), while 1000000 there falls back
    // to its low byte even though OlderCodeToBaud still reads 27 as 1000000.
    EXPECT_EQ(BaudToCode(500000, 1, 17), 17);
    EXPECT_EQ(BaudToCode(500000, 0, 17), 500000 & 0xFF);
    EXPECT_EQ(BaudToCode(1000000, 1, 17), 1000000 & 0xFF);
    EXPECT_EQ(OlderCodeToBaud(27, 1), 1000000);
    EXPECT_EQ(OlderCodeToBaud(19, 1), 19);
    EXPECT_EQ(OlderCodeToBaud(15, 0), 15);
    EXPECT_EQ(OlderCodeToBaud(7, 2), 9600);
}

// Every byte of each layout's fixed part and of a block row belongs to one field of the table
// the open and the screens read, at the positions the writer uses.
TEST(OlderProjectFileFields, EveryByteOfEachLayoutBelongsToOneField) {
    const struct {
        const char* name;
        std::span<const ProjectField> fields;
        size_t size;
    } layouts[] = {
        {"newer", NewerProjectFields(), kBlockRowsOffset},
        {"older", OlderProjectFields(), kBlockRowsOffset},
        {"three-port", ThreePortProjectFields(), kBlockRowsOffset},
        {"newer row", NewerBlockRowFields(), kBlockRowSize},
        {"older row", OlderBlockRowFields(false), OlderRowWidth(false)},
        {"older slave row", OlderBlockRowFields(true), OlderRowWidth(true)},
        {"internal-database row", IdbRowFields(), 19},
    };
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.name);
        size_t covered = 0;
        for (const ProjectField& f : l.fields) covered += f.width;
        EXPECT_EQ(covered, l.size);  // no byte belongs to two fields
        // With the widths summing to the size, every byte being found by FieldAt also rules out
        // any gap.
        for (size_t at = 0; at < l.size; ++at) EXPECT_NE(FieldAt(l.fields, at), nullptr) << "byte " << at;
    }
    // The newer row's field table must agree, column by column, with the widths the row writer
    // uses.
    for (size_t c = 0; c < kBlockColumns; ++c) EXPECT_EQ(NewerBlockRowFields()[c].width, kBlockColumnWidths[c]);
    const struct {
        size_t at;
        FieldDomain domain;
    } placed[] = {
        {kSettingsOffset, FieldDomain::PlcIdentity},    {kSettingsOffset + 4, FieldDomain::PortList},
        {kSettingsOffset + 12, FieldDomain::Switch},    {kAddressTextsOffset, FieldDomain::AddressText},
        {kAdvSetting2Offset, FieldDomain::Advance},     {kProductRecordOffset, FieldDomain::Product},
        {kCtrlWordStationOffset, FieldDomain::Range},   {kErrBitOffset, FieldDomain::ErrorBitNumber},
        {kExtendedSetupOffset, FieldDomain::Flag},      {kBlockCountOffset, FieldDomain::Count},
    };
    // Each named offset must be the start of its field, not a byte inside it, and that field must
    // carry the expected domain.
    for (const auto& p : placed) {
        const ProjectField* f = FieldAt(NewerProjectFields(), p.at);
        ASSERT_NE(f, nullptr) << p.at;
        EXPECT_EQ(f->offset, p.at);
        EXPECT_EQ(int(f->domain), int(p.domain)) << p.at;
    }
}

}  // namespace
