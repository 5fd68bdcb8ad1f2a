// The firmware and driver images of the sample tree: every product has firmware to send,
// every driver a PLC file names is there with room for both setup records, and a firmware
// image crosses the link to the simulated unit intact in the product's block size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "LinkTestSupport.h"
#include "link/UnitLink.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

namespace {

// The folder name from QUORVEX_DIST_DIR is joined to the literal at compile time. The trailing
// slash lets every path below be built by plain concatenation.
const std::string kDist = QUORVEX_DIST_DIR "/";

struct Product {
    std::string name;
    int blockSize;
};

// Reads ProductCount from products.inf, then each ProductN name and its ProductNDSize block size,
// where a missing size counts as 1. A product whose folder is absent is skipped, so a missing file
// or a count of 0 gives an empty list.
std::vector<Product> Products() {
    std::string file = kDist + "Products/products.inf";
    std::vector<Product> out;
    int count = platform::GetPrivateProfileInt("ProductList", "ProductCount", 0, file);
    for (int n = 1; n <= count; ++n) {
        std::string key = "Product" + std::to_string(n);
        std::string name = platform::GetPrivateProfileString("ProductList", key, "", 260, file);
        int dsize = platform::GetPrivateProfileInt("ProductList", key + "DSize", 1, file);
        if (platform::DirectoryExists(kDist + name)) out.push_back({name, dsize});
    }
    return out;
}

long FileSize(const std::string& path) {
    // Opening at the end makes tellg the size. A file that cannot be opened gives -1, which fails
    // every size check below.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return in ? static_cast<long>(in.tellg()) : -1;
}

}  // namespace

TEST(SampleBinaries, EveryProductHasFirmwareAndEveryNamedDriver) {
    auto products = Products();
    ASSERT_FALSE(products.empty());
    for (const Product& p : products) {
        std::string folder = kDist + p.name + "/";
        int firmware = 0;
        for (const std::string& f : platform::ListDirectory(folder + "Firmware")) {
            // Only .abs files count. Names shorter than four characters are passed over before
            // substr could go out of range.
            if (f.size() < 4 || f.substr(f.size() - 4) != ".abs") continue;
            ++firmware;
            EXPECT_GT(FileSize(folder + "Firmware/" + f), 64 * 1024) << p.name << " " << f;
        }
        EXPECT_GE(firmware, 1) << p.name;

        for (const std::string& plc : platform::ListDirectory(folder + "Plc")) {
            // Only PLC files whose name contains 00_004.inf are checked.
            if (plc.find("00_004.inf") == std::string::npos) continue;
            for (const char* key : {"Com1PlcFilename", "Com2PlcFilename"}) {
                // When the key is missing, the default text becomes the driver name, so the
                // resolved path names no file, FileSize gives -1 and the check fails.
                std::string driver = platform::GetPrivateProfileString(
                    "Plc Info", key, "Corrupt PLC file ", 80, folder + "Plc/" + plc);
                std::string path = platform::ResolvePath(folder + "Drivers\\" + driver);
                // The driver image must be at least 32800 bytes.
                EXPECT_GE(FileSize(path), 32768 + 32) << p.name << " " << plc << " " << driver;
            }
        }
    }
}

using SampleFirmwareOnPty = UnitFixture;

TEST_F(SampleFirmwareOnPty, FirmwareArrivesWholeInTheProductsBlockSize) {
    // If QVX-S7 is not listed, product keeps an empty name and the next assertion stops the test.
    Product product{};
    for (const Product& p : Products())
        if (p.name == "QVX-S7") product = p;
    ASSERT_EQ(product.name, "QVX-S7");
    ASSERT_GT(product.blockSize, 0);
    std::string path = kDist + "QVX-S7/Firmware/FW0340.abs";
    std::string image;
    ASSERT_TRUE(platform::ReadFileBytes(path, image));

    CUnitLink link(port);
    // The stream follows an echoed 0x12 command, as in the stream tests.
    ASSERT_EQ(link.SendCommandWaitEcho(0x12), AnswerResult::Expected);
    std::ifstream in(path, std::ios::binary);
    // Start 0 and kind 1 send the whole image.
    EXPECT_EQ(link.SendFileBlocks(in, 0, product.blockSize, 1), 0);
    Settle();

    auto streams = sim.Streams();
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_TRUE(streams[0].checksOk);
    EXPECT_TRUE(streams[0].completed);
    // Rounds up, so a last partial block counts: 70000 bytes in blocks of 600 make 117 blocks.
    size_t blocks = (image.size() + product.blockSize - 1) / product.blockSize;
    EXPECT_EQ(streams[0].blockLengths.size(), blocks);
    std::string received(streams[0].data.begin(), streams[0].data.end());
    ASSERT_GE(received.size(), image.size());
    EXPECT_EQ(received.substr(0, image.size()), image);
    // Past the image, the last block must hold only 0xFF padding.
    EXPECT_EQ(received.substr(image.size()), std::string(received.size() - image.size(), '\xFF'));
    EXPECT_TRUE(reporter.messages.empty());
}
