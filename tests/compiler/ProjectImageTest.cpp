/*
 * These tests check the byte images built for a project: the 300-byte project image with its
 * 64-byte setup record at offset 100, the newer and older per-block records, the download image
 * that appends two database sections and the feature blocks, and the paths images are written to.
 * The fixture points the program folder at a temporary directory holding a products file, and sets
 * the product and device globals the builders read. TearDown puts back every global the tests
 * change, because the builders read globals and one test's settings would otherwise reach the
 * next. Bytes are read through At so that they compare as 0 to 255.
 */
#include "model/ExtendedTables.h"
#include "compiler/IdbImage.h"
#include "compiler/ProjectImage.h"
#include "platform/Paths.h"
#include "model/TableResets.h"
#include "PlcFixture.h"

namespace {

class Image : public PlcTablesTest {
protected:
    void SetUp() override {
        PlcTablesTest::SetUp();
        // The products file is looked up under this folder; ProjectImage reads the product's DSize
        // from it, which shows up at bytes 62 and 63 of the record.
        platform::SetProgramFolder(dir.Path());
        dir.Write("Products/products.inf",
                  "[ProductList]\r\nProductCount=1\r\nProduct1=QVX-T\r\nProductNo1=7\r\nProjectVersion1=4\r\n"
                  "Product1DSize=600\r\n");
        g_szProductName = "QVX-T";
        g_nDeviceId = g_nDeviceIdAlt = 82;
        g_bSlaveMode = 0;
        g_bExtendedSetup = 0;
    }
    void TearDown() override {
        platform::SetProgramFolder("");
        g_szProductName.clear();
        // Restores the device ids the base fixture's other tests expect; the build can also set
        // g_bSlaveMode, so that is cleared here as well.
        g_nDeviceId = g_nDeviceIdAlt = 81;
        g_bSlaveMode = 0;
        g_bExtendedSetup = g_bEthernetSetting = g_bRecipesCom1 = g_bAttachRegCom2 = g_bGeneralEntityCom1 = 0;
        g_bTagTable = g_bAttachRegCom1 = g_bGeneralEntityCom2 = g_bRecipesCom2 = 0;
        g_nFeatureCount = 0;
        PlcTablesTest::TearDown();
    }
    // The cast to unsigned char makes 0xFF read as 255 rather than -1, and at() throws instead of
    // reading past the end of the image.
    static int At(const std::string& s, size_t i) { return static_cast<unsigned char>(s.at(i)); }
};

TEST_F(Image, EmptyProjectIsThreeHundredBytesWithTheSetupRecord) {
    CProjectSettings& s = g_ProjectSettings;
    s.g_anPortSettings[0][0] = 9600;
    s.g_anPortSettings[0][1] = 8;
    s.g_anPortSettings[0][2] = 1;
    s.g_anPortSettings[0][3] = 1;
    s.g_anPortSettings[1][0] = 1000000;
    s.g_anPortSettings[1][1] = 7;
    s.g_bErrBit1Enabled = 1;
    s.g_strErrBitAddr1 = "N5";
    s.g_strCtrlWordAddr = "N7";  // kept, but disabled
    s.g_nCtrlWordStation = 3;
    s.g_nCtrlWordWords = 2;
    s.g_nErrBit1 = 255;
    std::string image = BuildNewerProjectImage({}, BlockLinks());
    ASSERT_EQ(image.size(), 300u);
    // The setup record is the 64 bytes starting at offset 100, so record byte 31 is image byte
    // 131.
    std::string r = image.substr(100, 64);
    EXPECT_EQ(r.substr(2, 9), "*********");  // disabled control word
    EXPECT_EQ(At(r, 11), 1);
    // "N5" comes out as nine characters: the number is padded to three digits, then filled with
    // '*'.
    EXPECT_EQ(r.substr(12, 9), "N005*****");
    EXPECT_EQ(r.substr(22, 9), " ********");  // disabled error bit
    EXPECT_EQ(At(r, 31), 0);                  // two master drivers
    EXPECT_EQ(r.substr(32, 4), std::string("\x07\x02\x01\x01", 4));
    EXPECT_EQ(At(r, 36), 27);                 // 1000000 on port 1 in the newer image
    EXPECT_EQ(At(r, 37), 1);
    // Advance items with their offsets: PLC1 Sp1 3 + 11, Sp2 10 + 12, Sp3 0 + 0.
    EXPECT_EQ(At(r, 40), 14);
    EXPECT_EQ(At(r, 41), 22);
    EXPECT_EQ(At(r, 42), 0);
    // Bytes 46 and 47 carry 3 and 2, the control word's station and word count, even though the
    // control word address itself is written as disabled.
    EXPECT_EQ(At(r, 46), 3);
    EXPECT_EQ(At(r, 47), 2);
    EXPECT_EQ(r.substr(48, 4), std::string("*\x07\x04*", 4));
    // g_nErrBit1 is copied into the record unchanged.
    EXPECT_EQ(At(r, 52), 255);
    EXPECT_EQ(r.substr(62, 2), std::string("\x02\x58", 2));  // DSize 600, high byte first
    EXPECT_EQ(image.substr(298, 2), std::string("\0\0", 2));
    // Building maps the rate to a code in the image but leaves the settings model as it was.
    EXPECT_EQ(s.g_anPortSettings[1][0], 1000000);  // the model keeps its rates
    // A second build gives the same bytes, so the build does not depend on state left by the
    // first.
    EXPECT_EQ(BuildNewerProjectImage({}, BlockLinks()), image);

    std::string older = BuildOlderProjectImage({});
    // 1000000 & 0xFF is 0x40, so the older image holds 64 here, where the newer image holds code
    // 27.
    EXPECT_EQ(At(older, 100 + 36), 1000000 & 0xFF);  // the older image stops at 500000
    EXPECT_EQ(At(older, 100 + 46), 0);
}

TEST_F(Image, SlaveDriversMarkTheRecord) {
    // Both fixture files: COM2 says nothing about "Slave"; make COM2 a slave driver.
    t.g_strPlc2Inf = dir.Write("Plc/slave.inf", "[Plc Info]\r\nSlave=1\r\n");
    // The setup byte at 131 is 0 when both drivers are masters, 1 with one slave driver and 2 with
    // both; the build also sets g_bSlaveMode.
    std::string image = BuildNewerProjectImage({}, BlockLinks());
    EXPECT_EQ(At(image, 131), 1);
    EXPECT_EQ(g_bSlaveMode, 1);
    // Points COM1 at the same slave file, so both ports count as slaves.
    t.g_strPlc1Inf = t.g_strPlc2Inf;
    EXPECT_EQ(At(BuildNewerProjectImage({}, BlockLinks()), 131), 2);
}

TEST_F(Image, NewerBlockRecords) {
    BlockLinks links;
    // The link flag and the linked block for block 254 end up in record bytes 30 and 31.
    links.linkFlag[254] = 1;
    links.linkedBlock[254] = 9;
    BlockRow forward = {"254", "300", "Alpha Link", "2", "N5_3", "Beta Bus", "7", "L3", "10", "4", ""};
    std::string rec = BuildNewerBlockRecord(forward, links);
    ASSERT_EQ(rec.size(), kNewerBlockRecordSize);
    // The id 254 is written low byte first, whereas the word count 300 at bytes 14 and 15 is
    // written high byte first (0x01, 0x2C).
    EXPECT_EQ(rec.substr(0, 2), std::string("\xFE\x00", 2));
    EXPECT_EQ(At(rec, 2), 1);
    EXPECT_EQ(At(rec, 3), 0);
    EXPECT_EQ(At(rec, 4), 2);
    EXPECT_EQ(rec.substr(5, 9), "N005*****");
    EXPECT_EQ(rec.substr(14, 2), "\x01\x2C");
    EXPECT_EQ(At(rec, 16), 7);
    // The "_3" suffix of "N5_3" is dropped from the key and goes to byte 27 instead; the
    // destination "L3" has no suffix, so byte 28 is 0xFF.
    EXPECT_EQ(rec.substr(17, 9), "L3*******");
    EXPECT_EQ(At(rec, 26), 10);
    EXPECT_EQ(At(rec, 27), 3);
    EXPECT_EQ(At(rec, 28), 0xFF);
    EXPECT_EQ(At(rec, 29), 4);
    EXPECT_EQ(At(rec, 30), 1);
    EXPECT_EQ(At(rec, 31), 9);

    BlockRow backward = {"255", "12", "Beta Bus", "1", "X5/1", "Alpha Link", "1", "B3/2_17", "1", "0", ""};
    rec = BuildNewerBlockRecord(backward, links);
    // In the newer record the id 255 is written as FF FF, while the older record below writes it
    // as FF 00.
    EXPECT_EQ(rec.substr(0, 2), "\xFF\xFF");
    EXPECT_EQ(At(rec, 2), 0);
    EXPECT_EQ(At(rec, 3), 1);  // a coil on either side
    EXPECT_EQ(rec.substr(14, 2), std::string("\x00\x0C", 2));
    EXPECT_EQ(At(rec, 27), 0);  // PLC1 side: suffix 17 gives 0
    EXPECT_EQ(At(rec, 28), 0xFF);

    std::string older = BuildOlderBlockRecord({"255", "12", "Beta Bus", "1", "X5/1", "Alpha Link", "1", "B3/2", "1", ""});
    ASSERT_EQ(older.size(), kOlderBlockRecordSize);
    EXPECT_EQ(older.substr(0, 2), std::string("\xFF\x00", 2));
    EXPECT_EQ(At(older, 3), 1);
    EXPECT_EQ(At(older, 14), 12);
}

TEST_F(Image, ThreePortProductHasItsOwnLayoutAndNoBlocks) {
    // With this device id the port 2 settings land at 140 to 146 and byte 298 is set, while the
    // image stays 300 bytes even though a row is passed.
    g_nDeviceId = g_nDeviceIdAlt = 84;
    g_ProjectSettings.g_anPortSettings[2][0] = 19200;
    g_ProjectSettings.g_anPortTimeout[2] = 9;
    BlockRows rows = {{"1", "1", "Alpha Link", "1", "N5", "Beta Bus", "1", "L3", "1", "0", ""}};
    std::string image = BuildNewerProjectImage(rows, BlockLinks());
    ASSERT_EQ(image.size(), 300u);
    EXPECT_EQ(At(image, 298), 1);
    EXPECT_EQ(At(image, 140), 8);  // port 2 baud code
    EXPECT_EQ(At(image, 144), 5);
    EXPECT_EQ(At(image, 146), 9);
}

TEST_F(Image, DownloadImageAddsTheDatabasesAndTheFeatureTables) {
    std::string project(300, '\0');
    std::string idb1 = EncodeIdbImage({{"", "1", "N12", "Word", "4", "1", "0", "No", "65535"}}, 1);
    // Each database section is 0x13, a row count, then 19 bytes per row; an empty second database
    // is just 0x13 0x00.
    EXPECT_EQ(ComposeDownloadImage(project, idb1, ""),
              project + "\x13\x01" + idb1.substr(0, 19) + std::string("\x13\x00", 2));

    g_bExtendedSetup = 1;
    g_nFeatureCount = 3;
    g_bEthernetSetting = 1;
    g_EthNodeTable = CEthNodeTable();
    g_EthNodeTable.g_arrNodeAddress = {"1"};
    g_EthNodeTable.g_arrNodeIp = {"192.168.1.10"};
    g_EthNodeTable.g_arrNodePort = {"502"};
    g_bRecipesCom1 = 1;
    ClearRecipeTables();
    g_bGeneralEntityCom1 = 1;
    ResetGeneralEntity();
    g_GeneralEntity.g_nGeneralEntityCount1 = 2;
    g_GeneralEntity.g_nExtSetupLen1 = 2;
    g_GeneralEntity.g_abExtSetup1[1] = 5;
    // The leading byte is the number of feature blocks that are switched on, 3 here (Ethernet,
    // recipes on COM1 and entity on COM1); each block starts with its own id byte.
    std::string features = BuildFeatureBlocks();
    EXPECT_EQ(features, std::string("\x03"
                                    "\x01\x07\x00\x01\x07" "\x01\x01\xF6\xC0\xA8\x01\x0A"
                                    "\x03\x00\x00\x00\x0F"
                                    "\x06\x02\x00\x02\x00" "\x00\x05",
                                    1 + 12 + 5 + 7));
    // With both databases empty, the two empty sections come before the feature blocks.
    EXPECT_EQ(ComposeDownloadImage(project, "", ""), project + std::string("\x13\x00\x13\x00", 4) + features);
    // A count that disagrees with the features switched on (an upload of fewer) is not sent.
    g_nFeatureCount = 2;
    // Setting g_nFeatureCount to 2 does not change the output; the count and the blocks come from
    // the switched-on features.
    EXPECT_EQ(BuildFeatureBlocks(), features);
    // TearDown does not reset these tables, so the test resets them itself.
    g_EthNodeTable = CEthNodeTable();
    ResetGeneralEntity();
}

TEST_F(Image, AllSevenFeatureBlocksAndAFullDatabase) {
    g_bExtendedSetup = 1;
    g_nFeatureCount = 7;
    g_bEthernetSetting = g_bTagTable = g_bRecipesCom1 = g_bAttachRegCom1 = g_bAttachRegCom2 = 1;
    g_bGeneralEntityCom1 = g_bGeneralEntityCom2 = 1;
    g_EthNodeTable = CEthNodeTable();
    g_EipTagTable = CEipTagTable();
    g_EipTagTable.g_arrTagCode = {"12"};
    g_EipTagTable.g_arrTagName = {"Run"};
    g_EipTagTable.g_abTagType[0] = 4;
    g_EipTagTable.g_awTagSize[0] = 0x0102;
    ClearRecipeTables();
    g_RecipeTables.g_arrRecipeRegCode = {"N012*****"};
    g_RecipeTables.g_abRecipePort[0] = 2;
    g_RecipeTables.g_awRecipeValue[0] = 0x0304;
    g_RecipeTables.g_abRecipeIsCoil[0] = 1;
    ResetDefCommRegisters();
    g_DefCommRegs.g_arrAttachRegStation1 = {"5"};
    g_DefCommRegs.g_arrAttachRegCode1 = {"N100*****"};
    g_DefCommRegs.g_arrAttachRegAddr1 = {"N100"};
    g_DefCommRegs.g_arrAttachRegWords1 = {"3"};
    ResetGeneralEntity();
    g_GeneralEntity.g_nGeneralEntityCount2 = 1;
    g_GeneralEntity.g_nExtSetupLen2 = 1;
    g_GeneralEntity.g_abExtSetup2[0] = 9;

    const std::string expected = std::string("\x07", 1) +
        std::string("\x01\x00\x00\x00\x07", 5) +                                         // no nodes
        std::string("\x02\x0F\x00\x01\x00", 5) + std::string("12\0\0\0\0\0\0\0", 9) +  // tag code in 9
        std::string("\x04\x02\x03", 3) + "Run" +
        std::string("\x03\x0F\x00\x01\x0F", 5) + std::string("\x02\x00\x00", 3) + "N012*****" +
        std::string("\x04\x03\x01", 3) +
        std::string("\x04\x0C\x00\x01\x0C", 5) + std::string("\x05", 1) + "N100*****" + std::string("\x00\x03", 2) +
        std::string("\x05\x00\x00\x00\x0C", 5) +                                          // COM2: no stations
        std::string("\x06\x00\x00\x00\x00", 5) +                                          // COM1 entity: empty
        std::string("\x07\x01\x00\x01\x00", 5) + std::string("\x09", 1);
    EXPECT_EQ(BuildFeatureBlocks(), expected);
    // A recipe port byte other than 1 or 2 (as a file may hold it) goes out as the port the
    // recipe table shows for it: COM2.
    for (int byte : {0, 3, 255}) {
        // Port bytes 0, 3 and 255 all give the same bytes as port 2.
        g_RecipeTables.g_abRecipePort[0] = static_cast<uint8_t>(byte);
        EXPECT_EQ(BuildFeatureBlocks(), expected) << byte;
    }

    // A full database image: 255 rows go out with their count.
    std::vector<IdbPaneRow> rows(255, IdbPaneRow{"", "1", "N12", "Word", "1", "1", "0", "No", "0"});
    const std::string full = EncodeIdbImage(rows, 1);
    const std::string composed = ComposeDownloadImage(std::string(300, '\0'), full, "");
    // 255 rows still fit in the one-byte count, giving 0x13 0xFF.
    EXPECT_EQ(composed.substr(300, 2), std::string("\x13\xFF", 2));
    // The rows start at 302, after the 300-byte project and the 2-byte section header, and take
    // 255 * 19 = 4845 bytes.
    EXPECT_EQ(composed.substr(302, 255 * 19), full.substr(0, 255 * 19));
    EXPECT_EQ(composed.substr(302 + 255 * 19, 2), std::string("\x13\x00", 2));
    // Resets the shared tables and flags that TearDown leaves as they are.
    g_EipTagTable = CEipTagTable();
    ClearRecipeTables();
    ResetDefCommRegisters();
    ResetGeneralEntity();
    g_bTagTable = g_bAttachRegCom2 = g_bGeneralEntityCom2 = 0;
}

TEST_F(Image, ImagesGoToTheProductsProjectsFolder) {
    // The path joins the program folder, the product name from the fixture, and Projects, with
    // backslash separators.
    EXPECT_EQ(WritePrjPath(), dir.Path() + "QVX-T\\Projects\\WritePrj.hex");
    EXPECT_EQ(DummyPrjPath(), dir.Path() + "QVX-T\\Projects\\DummyPrj.hex");
}

}  // namespace
