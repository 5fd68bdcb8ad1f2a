/*
 * Tests the definition-file readers against files written into a temporary program folder, and the
 * check of the product files against the sample tree. Each fixture test points the program folder
 * at a fresh directory, writes INI-style text with CRLF line ends, and compares what each reader
 * returns. The last test damages one product-file entry at a time and compares the exact message
 * that the product-files check returns.
 */
#include "plc/DefinitionFiles.h"
#include "platform/Paths.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

class DefinitionFiles : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    // The readers build their paths from the program folder: PlcDefinitionFile below expects
    // dir.Path() followed by the product folder. TearDown clears the folder so that later tests
    // cannot read this directory.
    void SetUp() override { platform::SetProgramFolder(dir.Path()); }
    void TearDown() override { platform::SetProgramFolder(""); }
};

// With no files at all, each reader returns its own fallback, and these fallbacks differ. The
// product count is 0 but the recent-project count is -1, and a product name or value falls back to
// the index as text.
TEST_F(DefinitionFiles, AMissingTreeGivesTheDefaults) {
    EXPECT_EQ(deffiles::ReadProductCount(), 0);
    EXPECT_EQ(deffiles::ReadProductName(1), "1");
    EXPECT_EQ(deffiles::ReadProductValue("DeviceID", 1), "1");
    EXPECT_EQ(deffiles::ReadRecentProjectCount(), -1);
    EXPECT_EQ(deffiles::ReadRecentProject(1), "Corrupt Data file");
    EXPECT_EQ(deffiles::ReadProductsComPort(), -1);
    EXPECT_EQ(deffiles::ReadProductStatus("QVX-1"), "NA");
    EXPECT_FALSE(deffiles::IsNewGeneration("QVX-1"));
    EXPECT_EQ(deffiles::ReadToolTip("QVX-1"), "1");
    EXPECT_EQ(deffiles::ReadAboutText("CompanyName"), "Information Not Available");
    EXPECT_EQ(deffiles::ReadPlcListCount(), 0);
    EXPECT_TRUE(deffiles::ReadProtocols("QVX-1", 1).empty());
    EXPECT_EQ(deffiles::ReadDataComPort("QVX-1"), -1);
    EXPECT_EQ(deffiles::ReadDataProjectVersion("QVX-1"), -1);
    EXPECT_EQ(deffiles::ReadMacAddressShow("QVX-1"), -1);
    EXPECT_TRUE(deffiles::ReadCanDrivers("QVX-1").empty());
    EXPECT_EQ(deffiles::ReadPgnEntry("QVX-1", "0xFEF1"), "Corrupt file");
    EXPECT_EQ(deffiles::FindProductEntry("QVX-1"), 0);
}

TEST_F(DefinitionFiles, ProductListStatusAndRecentProjects) {
    dir.Write("Products/products.inf",
              "[ProductList]\r\nProductCount=3\r\n"
              "Product1=QVX-1\r\nDeviceID1=81\r\nProduct1DSize=256\r\n"
              "Product2=QVX-2\r\nDeviceID2=94\r\n"
              "Product3=QVX-1\r\nDeviceID3=83\r\n"
              "[ProjectFile]\r\nProjectCount=1\r\nprj1=C:\\Q\\QVX-1\\Projects\\a.prj\r\n"
              "[Com]\r\nPort=4\r\n");
    dir.Write("Products/ProductStatus.inf", "[QVX-1]\r\nStatus=New\r\n[QVX-2]\r\nStatus=new\r\n");
    EXPECT_EQ(deffiles::ReadProductCount(), 3);
    EXPECT_EQ(deffiles::FindProductEntry("QVX-1"), 3);  // a later equal name wins
    // An unknown DeviceID gives 0, the same "not found" that FindProductEntry returns for a
    // missing tree.
    EXPECT_EQ(deffiles::FindProductEntryByDeviceId(94), 2);
    EXPECT_EQ(deffiles::FindProductEntryByDeviceId(7), 0);
    EXPECT_EQ(deffiles::ReadProductDSize(1), "256");
    // Product2 has no "Product2DSize" key, so the reader gives the same "1" fallback as a missing
    // file.
    EXPECT_EQ(deffiles::ReadProductDSize(2), "1");
    EXPECT_EQ(deffiles::ReadRecentProject(1), "C:\\Q\\QVX-1\\Projects\\a.prj");  // "prj1" is "Prj1"
    EXPECT_EQ(deffiles::ReadProductsComPort(), 4);
    EXPECT_TRUE(deffiles::IsNewGeneration("QVX-1"));
    EXPECT_FALSE(deffiles::IsNewGeneration("QVX-2"));  // the comparison is exact
}

TEST_F(DefinitionFiles, ProtocolListsCanDriversAndParameterGroups) {
    dir.Write("QVX-1/Data/data.inf",
              "[PlcCom1]\r\nPlcCount=2\r\nPlc1=Alpha Master\r\nPlc2=Nameless\r\n"
              "[Alpha Master]\r\nPlcNo=131\r\n"
              "[PlcCom2]\r\nPlcCount=1\r\nPlc1=Beta\r\n[Beta]\r\nPlcNo=167\r\n"
              "[Com]\r\nPort=2\r\n[ProjectFile]\r\nProjectVersion=4\r\n[MAC Address]\r\nShow=1\r\n");
    dir.Write("QVX-1/Plc/CANDrivers.inf", "[CANDrivers]\r\nPlcCount=2\r\nPlc1=167\r\nPlc2=170\r\n");
    dir.Write("QVX-1/Plc/PGNLength.inf", "[PGN Info]\r\n0xFEF1=Cruise,6,8\r\n");
    auto com1 = deffiles::ReadProtocols("QVX-1", 1);
    ASSERT_EQ(com1.size(), 2u);
    EXPECT_EQ(com1[0].name, "Alpha Master");
    EXPECT_EQ(com1[0].plcNo, "131");
    EXPECT_EQ(com1[1].plcNo, "Corrupt PLC file");  // its section lacks "PlcNo"
    EXPECT_EQ(deffiles::ReadProtocols("QVX-1", 2)[0].plcNo, "167");
    EXPECT_EQ(deffiles::ReadDataComPort("QVX-1"), 2);
    EXPECT_EQ(deffiles::ReadDataProjectVersion("QVX-1"), 4);
    EXPECT_EQ(deffiles::ReadMacAddressShow("QVX-1"), 1);
    EXPECT_TRUE(deffiles::IsCanDriver("QVX-1", "167"));
    EXPECT_FALSE(deffiles::IsCanDriver("QVX-1", "131"));
    // The key lookup ignores case: "0xfef1" finds the entry written as "0xFEF1".
    EXPECT_EQ(deffiles::ReadPgnEntry("QVX-1", "0xfef1"), "Cruise,6,8");
    // The product name is passed in lowercase here, and the file is still expected to be found.
    EXPECT_TRUE(platform::FileExists(deffiles::DataInf("qvx-1")));
    EXPECT_EQ(deffiles::PlcDefinitionFile("QVX-1", "131"), dir.Path() + "QVX-1\\Plc\\13100_004.inf");
}

// Every per-product entry of the product files' table, for a newer (QVX-S7) and an older
// (QVX-00) product: missing, not of its domain and given twice, each named with the file,
// the entry, the product and the value by the check every use goes through; the sound tree
// has nothing to say.
TEST(ProductFileTable, EachEntryMissingJunkOrDoubledIsNamed) {
    testsupport::SampleTree tree;
    platform::SetProgramFolder(tree.Path());
    const std::string products = tree.Read("Products/products.inf");
    const std::string status = tree.Read("Products/ProductStatus.inf");
    // n is the product's entry number in products.inf (Product2=QVX-S7), and EntryKey uses it to
    // build that product's numbered key.
    for (const auto& [product, n] : {std::pair<std::string, int>{"QVX-S7", 2}, {"QVX-00", 1}}) {
        EXPECT_EQ(deffiles::ProductFilesProblem(product), "");
        for (const deffiles::ProductFileEntry& e : deffiles::ProductFileEntries()) {
            // Entries for the whole file, and the product's name entry, are not damaged here.
            if (!e.perProduct || e.domain == deffiles::EntryDomain::Name) continue;
            const bool statusFile = std::string(e.file) == "ProductStatus.inf";
            const std::string key = deffiles::EntryKey(e, n);
            const std::string relative = statusFile ? "Products/ProductStatus.inf" : "Products/products.inf";
            const std::string sound = statusFile ? status : products;
            // The status entry is the first "Status=" after the product's section header. Other
            // keys are found at a line start, and the +1 steps past the '\n' so that at points at
            // the key itself.
            const size_t at = statusFile ? sound.find("Status=", sound.find("[" + product + "]"))
                                         : sound.find("\n" + key + "=") + 1;
            const size_t end = sound.find('\n', at) + 1;
            const std::string line = sound.substr(at, end - at);
            // The value lies between '=' and '\r', so "ProductCount=8\r\n" gives "8".
            const std::string value = line.substr(line.find('=') + 1, line.find('\r') - line.find('=') - 1);
            const std::string named = "The file \"" + tree.Path() + relative + "\" is damaged: [" +
                                      (statusFile ? product : std::string(e.section)) + "] ";
            const std::string who = " (product \"" + product + "\").";
            // There are three damages: the line is removed, its value becomes "x7" (outside the
            // entry's domain), or the line is kept and a second line with "=9" follows. A doubled
            // entry must list both values in file order.
            const std::pair<std::string, std::string> cases[] = {
                {"", named + "has no \"" + key + "\"" + who},
                {key + "=x7\r\n", named + "\"" + key + "\" is \"x7\", not " + deffiles::DomainText(e.domain) + who},
                {line + key + "=9\r\n", named + "gives \"" + key + "\" 2 times (\"" + value + "\", \"9\")" + who},
            };
            for (const auto& [replacement, message] : cases) {
                SCOPED_TRACE(product + " " + key + ": " + replacement);
                // Each case is built from the sound text, so only one fault is present at a time.
                tree.Write(relative, sound.substr(0, at) + replacement + sound.substr(end));
                EXPECT_EQ(deffiles::ProductFilesProblem(product), message);
            }
            // The sound file is restored before the next entry is damaged.
            tree.Write(relative, sound);
        }
    }
    // A product listed twice: the readers by name and by DeviceID would take other entries.
    std::string twice = products;
    // The 14 characters replaced are exactly "ProductCount=8". Product9 repeats Product2's name.
    twice.replace(twice.find("ProductCount=8"), 14, "ProductCount=9\r\nProduct9=QVX-S7\r\nProductNo9=2");
    tree.Write("Products/products.inf", twice);
    EXPECT_EQ(deffiles::ProductFilesProblem("QVX-S7"), "The file \"" + tree.Path() +
                                                           "Products/products.inf\" is damaged: it lists the product "
                                                           "\"QVX-S7\" twice (\"Product2\" and \"Product9\").");
    // A second [ProductList] section repeats ProductCount across sections, and the check reports
    // both values in file order. Only this part of the message is checked.
    tree.Write("Products/products.inf", products + "[ProductList]\r\nProductCount=2\r\n");
    EXPECT_NE(deffiles::ProductFilesProblem("QVX-00").find("gives \"ProductCount\" 2 times (\"8\", \"2\")"), std::string::npos);
    // The program folder is cleared so that later tests do not read the sample tree.
    platform::SetProgramFolder("");
}

}  // namespace
