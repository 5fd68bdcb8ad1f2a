// The older project file: bytes built by hand from the layout, and a round trip.
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

#include <cstring>

#include "HeadlessUi.h"
#include "TestSupport.h"
#include "projectfiles/OlderProjectFile.h"
#include "projectfiles/OlderProjectReader.h"
#include "model/ProjectSettings.h"
#include "model/RunTimeState.h"
#include "plc/PlcRegisterTables.h"
#include "platform/Paths.h"

namespace {

// ASSERT_LE in a void helper returns only from the helper, so an out-of-range write is skipped and
// reported while the test goes on.
void Put(std::string& bytes, size_t at, const std::string& text) {
    ASSERT_LE(at + text.size(), bytes.size());
    std::memcpy(&bytes[at], text.data(), text.size());
}

// Nothing checks the range here; each int becomes one char, so 141 lands as the single byte 0x8D
// and reads back as 141 when taken unsigned.
void PutBytes(std::string& bytes, size_t at, std::initializer_list<int> values) {
    for (int v : values) bytes[at++] = static_cast<char>(v);
}

// Fixture state is process-wide: each test starts from the PLC ids, model numbers and project
// settings set here, so one test's edits to the globals do not reach the next.
class OlderFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_nDeviceId = g_nDeviceIdAlt = 81;
        g_bBlockExSlaveMode = 0;
        CPlcRegisterTables& t = g_PlcRegisterTables;
        t.g_strPLC1Id = "101";
        t.g_strPlc1ModelNo = "1";
        t.g_strPLC2Id = "141";  // above 127: one unsigned byte
        t.g_strPlc2ModelNo = "2";
        CProjectSettings& s = g_ProjectSettings;
        // Assigning a fresh CProjectSettings first clears every field this SetUp does not set,
        // such as the third port's settings and the port timeouts that the three-port test fills
        // in.
        s = CProjectSettings();
        int port0[4] = {9600, 8, 0, 1};      // baud, data bits, parity, stop bits
        int port1[4] = {500000, 7, 2, 2};
        std::memcpy(s.g_anPortSettings[0], port0, sizeof port0);
        std::memcpy(s.g_anPortSettings[1], port1, sizeof port1);
        s.g_bCtrlWordEnabled = 1;
        s.g_nCtrlWordSide = 1;
        s.g_bErrBit1Enabled = 1;
        s.g_bErrBit2Enabled = 0;
        s.g_anAdvSetting1[0] = 5;
        s.g_anAdvSetting1[1] = 6;
        s.g_anAdvSetting1[2] = 7;
        s.g_anAdvSetting2[0] = 1;
        s.g_anAdvSetting2[1] = 2;
        s.g_anAdvSetting2[2] = 3;
        s.g_strCtrlWordAddr = "H0001";
        s.g_strErrBitAddr1 = "ABCDEFGHIJK";  // one longer than its field
        s.g_strErrBitAddr2 = "";
        s.g_nProductNo = 1;
        s.g_nProjectVersion = 2;
        s.g_strProjAuthor = "Ann";
        s.g_strProjTitle = std::string(100, 'T');  // exactly the width: no zero byte
        s.g_strProjCreated = "Monday";
        s.g_strProjDescription = "";
    }
    // One master-width row whose cells, in order, fill the block number, words, source PLC, ID and
    // address, destination PLC, ID and address, repeat and comment fields.
    OlderBlockRows Rows() const {
        return {OlderBlockRow{"1", "8", "Modbus RTU Master", "1", "H0001", "DF1 Full Duplex", "12", "N007:000", "1",
                              "first"}};
    }
};

TEST_F(OlderFileTest, Version2FileHasTheLayoutsBytes) {
    const std::string bytes = BuildOlderProjectFile(Rows(), false, 2, "Tuesday");

    // 300 bytes of head, 150 for the one master row, and 800 for the text block that only version
    // 2 appends; 1100 - 300 in the next test confirms the 800.
    std::string e(300 + 150 + 800, '\0');
    Put(e, 0, "Quorvex1.00D");
    Put(e, 13, "Ver2.00");
    // The first four bytes are PLC1's id and model number, then PLC2's (141 as one unsigned byte);
    // the rest follow from SetUp's port and advanced settings.
    PutBytes(e, 100, {101, 1, 141, 2, 7, 2, 1, 0, 17, 1, 2, 2, 1, 1, 1, 0, 7, 5, 6});
    Put(e, 119, "H0001");
    // The 11-character err-bit address keeps only its first 10 characters, the width of the field
    // at 129 to 138.
    Put(e, 129, "ABCDEFGHIJ");
    PutBytes(e, 149, {3, 1, 2, '*', 1, 2, '*'});
    // The block count is two bytes, low byte first, at 298: one row gives 1, 0.
    PutBytes(e, 298, {1, 0});
    Put(e, 300, "1");
    // The words "8" is zero-padded to the master width of 2.
    Put(e, 302, "08");
    Put(e, 304, "Modbus RTU Master");
    Put(e, 334, "1");
    Put(e, 336, "H0001");
    Put(e, 351, "DF1 Full Duplex");
    Put(e, 381, "12");
    Put(e, 383, "N007:000");
    Put(e, 398, "1");
    Put(e, 400, "first");
    const size_t texts = 450;
    // Unused text bytes are '*'; each text shorter than its slot ends with one zero byte, while
    // the 100-character title fills its slot with none.
    std::memset(&e[texts], '*', 800);
    Put(e, texts, std::string("Ann\0", 4));
    Put(e, texts + 100, std::string(100, 'T'));
    Put(e, texts + 200, std::string("Monday\0", 7));
    Put(e, texts + 250, std::string("Tuesday\0", 8));
    Put(e, texts + 300, std::string("\0", 1));
    EXPECT_EQ(bytes, e);
}

TEST_F(OlderFileTest, Version1FileEndsAfterItsRowsAndSlaveRowsAreWider) {
    g_ProjectSettings.g_anPortSettings[0][kPortBaud] = 500000;  // port 0 has no code for it
    // Version 1 with no rows is the 300-byte head alone; version 2 adds the 800-byte text block
    // even with no rows.
    EXPECT_EQ(BuildOlderProjectFile({}, false, 1, "x").size(), 300u);
    EXPECT_EQ(BuildOlderProjectFile({}, false, 2, "x").size(), 1100u);
    const std::string none = BuildOlderProjectFile({}, false, 1, "x");
    // The version string sits at offset 13 and is padded with zeros.
    EXPECT_EQ(none.substr(13, 9), std::string("Ver1.00\0\0", 9));
    EXPECT_EQ(static_cast<unsigned char>(none[104]), 500000 & 0xFF);

    const std::string slave = BuildOlderProjectFile(Rows(), true, 1, "x");
    ASSERT_EQ(slave.size(), 300u + 151u);
    // A slave row widens words to 3 digits, so every later field moves on by one: the PLC at 305,
    // the comment at 401, and the row is 151 bytes.
    EXPECT_EQ(slave.substr(302, 3), "008");
    EXPECT_EQ(slave.substr(305, 17), "Modbus RTU Master");
    EXPECT_EQ(slave.substr(401, 5), "first");

    // 255 rows is the largest count that fits, stored as 255, 0.
    OlderBlockRows many(255, Rows()[0]);
    many[0][kOlderColWords] = "123";  // longer than the master width: its first characters
    const std::string full = BuildOlderProjectFile(many, false, 1, "x");
    EXPECT_EQ(static_cast<unsigned char>(full[298]), 255);
    EXPECT_EQ(full[299], 0);
    EXPECT_EQ(full.substr(302, 2), "12");
}

TEST_F(OlderFileTest, ParsedBackAsWrittenAndShortFilesAreRefused) {
    OlderBlockRows rows = Rows();
    rows.push_back(OlderBlockRow{"7", "2", "DF1 Full Duplex", "3", "N007:001", "Modbus RTU Master", "4", "H0010", "9", ""});
    const std::string bytes = BuildOlderProjectFile(rows, false, 2, "Tuesday");
    OlderProjectFile file;
    ParseOlderProjectHead(bytes, file);
    // The tag field is 13 bytes, so its trailing zero is part of what the parse returns.
    EXPECT_EQ(file.tag, std::string("Quorvex1.00D\0", 13));
    EXPECT_EQ(file.versionDigit, 2);
    EXPECT_EQ(file.settings[2], 141);
    EXPECT_EQ(file.settings[8], 17);
    EXPECT_EQ(file.errBitAddr1, "ABCDEFGHIJ");
    EXPECT_EQ(file.advSetting2[0], 3);
    EXPECT_EQ(file.productStar1, '*');
    EXPECT_EQ(file.productNo, 1);
    ASSERT_EQ(ParseOlderProjectRows(bytes, false, true, file), OlderParse::Ok);
    ASSERT_EQ(file.rows.size(), 2u);
    EXPECT_EQ(file.rows[1][kOlderColWords], "02");
    EXPECT_EQ(file.rows[1][kOlderColDestAddr], "H0010");
    EXPECT_EQ(file.rows[1][kOlderColComment], "");
    EXPECT_EQ(file.texts[1], std::string(100, 'T'));
    EXPECT_EQ(file.texts[3], "Tuesday");

    OlderProjectFile cut;
    // Cut after the first of two rows, the parse reports Corrupt instead of returning a short
    // list.
    EXPECT_EQ(ParseOlderProjectRows(bytes.substr(0, 300 + 150), false, false, cut), OlderParse::Corrupt);
    // Both rows are present (600 bytes) but only 10 bytes of the text block follow.
    EXPECT_EQ(ParseOlderProjectRows(bytes.substr(0, 300 + 300 + 10), false, true, cut), OlderParse::Corrupt);
    std::string huge = bytes;
    // 0, 1 is a count of 256, one above the most the writer stores; it is refused whatever bytes
    // follow.
    huge[298] = 0;
    huge[299] = 1;  // 256 blocks
    EXPECT_EQ(ParseOlderProjectRows(huge, false, false, cut), OlderParse::Corrupt);
    OlderProjectFile tiny;
    // A four-byte file still parses its head; every field past the end reads as zero.
    ParseOlderProjectHead(std::string("Quor"), tiny);  // a file shorter than its head reads zeros
    EXPECT_EQ(tiny.productStar1, 0);
}

TEST_F(OlderFileTest, ThreePortProductHasItsOwnSettingsRecord) {
    g_nDeviceId = g_nDeviceIdAlt = 84;
    int port2[4] = {19200, 8, 1, 1};
    std::memcpy(g_ProjectSettings.g_anPortSettings[2], port2, sizeof port2);
    // Only this product's record carries the port timeouts and a third port's settings, which is
    // why it differs from the two-port record checked earlier.
    g_ProjectSettings.g_anPortTimeout[0] = 5;
    g_ProjectSettings.g_anPortTimeout[1] = 10;
    g_ProjectSettings.g_anPortTimeout[2] = 50;
    const std::string bytes = BuildOlderProjectFile({}, false, 1, "x");
    const std::string expected("\x65\x01\x65\x01\x07\x02\x01\x00\x11\x01\x02\x02\x08\x02\x01\x01\x05\x0a\x32", 19);
    EXPECT_EQ(bytes.substr(100, 19), expected);
}

TEST_F(OlderFileTest, WriterRefusesCellsTheFileWouldCutAndSurvivesAFailedWrite) {
    testsupport::TempDir dir;
    testsupport::HeadlessUi ui;
    OlderBlockRows rows = Rows();
    rows[0][kOlderColSourceId] = "255";
    g_bBlockListEdited = 1;
    ui.AnswerMessageBox(ui::IDOK,
                        "Block 1: the Source ID \"255\" is longer than the project file keeps (2 characters). Please "
                        "correct the block and save again.");
    // The source ID field holds 2 characters, so "255" is refused before anything is written; -1
    // is returned and the edited flag stays set.
    EXPECT_EQ(WriteOlderProjectFile(dir.Path() + "cut.prj", rows), -1);
    EXPECT_EQ(g_bBlockListEdited, 1);

    // The product's files usable (a save names those that are not before it writes).
    testsupport::SampleTree tree;
    const std::string folder = platform::GetProgramFolder(), name = g_szProductName;
    platform::SetProgramFolder(tree.Path());
    g_szProductName = "QVX-00";
    // No text is expected for this box; the check below only looks for the phrase in the second
    // recorded box.
    ui.AnswerMessageBox(ui::IDOK);  // the folder does not exist: the reason, and the program goes on
    EXPECT_EQ(WriteOlderProjectFile(dir.Path() + "missing/x.prj", Rows()), -1);
    EXPECT_EQ(g_bBlockListEdited, 1);
    ASSERT_EQ(ui.MessageBoxes().size(), 2u);
    EXPECT_NE(ui.MessageBoxes()[1].text.find("Unable to save the project"), std::string::npos);
    g_szProductName = name;
    platform::SetProgramFolder(folder);
}

// A sample tree as the program folder with QVX-00 the product, for the length of a test.
struct Qvx00Tree {
    // Members are built in order, so folder and name capture the values in place before the
    // constructor body changes them; the destructor restores both before the tree is removed.
    testsupport::SampleTree tree;
    testsupport::HeadlessUi ui;
    const std::string folder = platform::GetProgramFolder(), name = g_szProductName;
    Qvx00Tree() {
        platform::SetProgramFolder(tree.Path());
        g_szProductName = "QVX-00";
    }
    ~Qvx00Tree() {
        g_szProductName = name;
        platform::SetProgramFolder(folder);
    }
};

// A product list that cannot be read gives the file no product record: the save names it
// and writes nothing.
TEST_F(OlderFileTest, WriterRefusesAProductListThatCannotBeRead) {
    Qvx00Tree older;
    testsupport::SampleTree& tree = older.tree;
    testsupport::HeadlessUi& ui = older.ui;
    const std::string inf = tree.Path() + "Products/products.inf";
    // Replacing the product list with a directory of the same name makes reading it fail with "Is
    // a directory".
    std::remove(inf.c_str());
    ::mkdir(inf.c_str(), 0755);
    const std::string path = tree.Path() + "QVX-00/Projects/list.prj";
    ui.AnswerMessageBox(ui::IDOK, "The file \"" + inf + "\" cannot be read: Is a directory. The project is not saved to \"" +
                                      path + "\".");
    EXPECT_EQ(WriteOlderProjectFile(path, Rows()), -1);
    // Refusing the save leaves no partial project file behind.
    EXPECT_FALSE(platform::FileExists(path));
    EXPECT_EQ(ui.MessageBoxes().size(), 1u);
}

// The older layout is judged by the product's format number: a data.inf without a usable
// one is named, at the open (not taken for a project of another version) and at the save
// (what is saved would not open again).
TEST_F(OlderFileTest, AFormatNumberDataInfDoesNotGiveIsNamed) {
    Qvx00Tree older;
    testsupport::SampleTree& tree = older.tree;
    testsupport::HeadlessUi& ui = older.ui;
    const std::string path = tree.Path() + "QVX-00/Projects/format.prj";
    // A valid save first, so that a project exists to be opened once data.inf is damaged.
    ASSERT_EQ(WriteOlderProjectFile(path, Rows()), 0);
    const std::string data = tree.Read("QVX-00/Data/data.inf");
    const std::string inf = tree.Path() + "QVX-00/Data/data.inf";
    for (const auto& [to, said] : {std::pair<std::string, std::string>{"Other=2", "[ProjectFile] has no \"ProjectVersion\"."},
                                   {"ProjectVersion=two", "[ProjectFile] \"ProjectVersion\" is \"two\", not a format number (1 to 127)."}}) {
        SCOPED_TRACE(to);
        std::string damaged = data;
        // 16 is the length of "ProjectVersion=2", the key and value each case replaces.
        damaged.replace(damaged.find("ProjectVersion=2"), 16, to);
        tree.Write("QVX-00/Data/data.inf", damaged);
        // Records are cleared each pass so that the size check counts only this case's message.
        ui.ClearRecords();
        EXPECT_EQ(OpenOlderProject(path, ProjectOpenHooks()), ProjectOpenResult::NotOpened);
        ASSERT_EQ(ui.MessageBoxes().size(), 1u);
        EXPECT_EQ(ui.MessageBoxes()[0].text,
                  "The file \"" + inf + "\" is damaged: " + said + " The project \"" + path + "\" is not opened.");
        ui.ClearRecords();
        const std::string other = tree.Path() + "QVX-00/Projects/other.prj";
        EXPECT_EQ(WriteOlderProjectFile(other, Rows()), -1);
        EXPECT_FALSE(platform::FileExists(other));
        ASSERT_EQ(ui.MessageBoxes().size(), 1u);
        // find returning 0 means the save's message begins with the same damage text the open
        // gave.
        EXPECT_EQ(ui.MessageBoxes()[0].text.find("The file \"" + inf + "\" is damaged: " + said), 0u);
    }
}

}  // namespace
