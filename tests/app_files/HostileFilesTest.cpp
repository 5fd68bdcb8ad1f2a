// Hostile and damaged outside files on the real start-up and open paths: each case runs
// in a child process of its own, which must end by itself (a message or a refusal)
// within two seconds and without growing by 100 MB; an abort, a hang or a crash fails.
#include "model/BlockRows.h"
#include "model/ExtendedTables.h"
#include "app/AboutDlg.h"
#include "app/InputViews.h"
#include "app/MainFrame.h"
#include "model/ProjectSettings.h"
#include "app/QuorvexApp.h"
#include "model/RunTimeState.h"
#include "app/SplashDlg.h"
#include "editor/BlockListView.h"
#include "editor/NewBlockExView.h"
#include "plc/PlcRegisterTables.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "ui/AppProfile.h"
#include "res/FrameResource.h"
#include "settings/PlcPortSettingDlg.h"
#include "TestSupport.h"
#include "ui/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void WriteRaw(const std::string& path, const std::string& bytes) {
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

ui::HTREEITEM Find(ui::TreeView& t, const std::string& text, ui::HTREEITEM parent = ui::TVI_ROOT) {
    for (ui::HTREEITEM item : t.GetChildren(parent)) {
        if (t.GetItemText(item) == text) return item;
        if (ui::HTREEITEM inner = Find(t, text, item)) return inner;
    }
    return 0;
}

class Hostile : public ::testing::Test {
protected:
    testsupport::SampleTree tree;
    testsupport::TempDir config;
    const std::string prj = "QVX-S7/Projects/line.prj";

    void SetUp() override {
        platform::SetProgramFolder(tree.Path());
        ui::AppProfile::SetConfigFolderForTests(config.Path() + "quorvex");
        // A sound project with feature sections and both internal-database files, and the
        // recent list naming it: the last project of the next start.
        Child([&] {
            CMainFrame& frame = ProjectLevel();
            if (!frame.Services().saveProject(true, tree.Path() + prj)) _exit(5);
        });
        const std::string inf = tree.Path() + "Products/products.inf";
        platform::WritePrivateProfileStrings("ProjectFile", {{"ProjectCount", "1"}, {"Prj1", tree.Path() + prj}}, inf);
    }
    void TearDown() override { ui::AppProfile::SetConfigFolderForTests(""); }

    // The start: settings, the product from the last project, the main window, the
    // product level.
    static CMainFrame& Start() {
        static CQuorvexApp app;
        app.InitInstance({});
        static CMainFrame frame;
        frame.LoadFrame();
        frame.GoToProductLevel();
        return frame;
    }
    static CMainFrame& ProjectLevel() {
        CMainFrame& frame = Start();
        g_szProductName = g_szProductNameCopy = g_szProductPath = "QVX-S7";
        g_nDeviceId = g_nDeviceIdAlt = 82;
        frame.GoToProtocolLevel();
        auto* com1 = dynamic_cast<CProtocolView*>(frame.GetSplitter().GetPane(0, 0));
        auto* com2 = dynamic_cast<CProtocolView*>(frame.GetSplitter().GetPane(0, 1));
        if (com1 && com2 && com1->Tree()->UserSelect(Find(*com1->Tree(), "Modbus RTU Master")) &&
            com2->Tree()->UserSelect(Find(*com2->Tree(), "Compact Series")))
            frame.UserCommand(ID_CONFIGURE_PROJECT);
        return frame;
    }
    void OpenLast() {
        CMainFrame& frame = ProjectLevel();
        frame.UserCommand(ID_RECENT_PROJECT1);
    }

#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps freed memory aside (a 256 MB quarantine) instead of reusing it,
    // so a reader that parses a file many times grows in that build without holding more.
    static constexpr long kGrowthLimitKb = (100 + 256) * 1024;
#else
    static constexpr long kGrowthLimitKb = 100 * 1024;
#endif
    // Runs the step in a child process with every window answered headless; the child
    // must end by itself within 2 s, without growing by 100 MB.
    void Child(const std::function<void()>& step) {
        fflush(nullptr);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            alarm(2);
            struct rusage before;
            getrusage(RUSAGE_SELF, &before);
            ui::HeadlessBackend backend;
            backend.SetFailureHandler([](const std::string&) {});
            backend.Install();
            step();
            struct rusage after;
            getrusage(RUSAGE_SELF, &after);
            _exit(after.ru_maxrss - before.ru_maxrss > kGrowthLimitKb ? 3 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        if (WIFSIGNALED(status)) {
            ADD_FAILURE() << (WTERMSIG(status) == SIGALRM ? "still running after 2 s" : "ended by signal ")
                          << WTERMSIG(status);
        } else {
            EXPECT_EQ(WEXITSTATUS(status), 0) << (WEXITSTATUS(status) == 3 ? "grew by more than 100 MB" : "failed");
        }
    }
    void Replace(const std::string& relative, const std::function<void(const std::string&)>& make) {
        const std::string path = tree.Path() + relative;
        std::remove(path.c_str());
        make(path);
    }
    static void Directory(const std::string& path) { mkdir(path.c_str(), 0755); }
    static void Fifo(const std::string& path) { mkfifo(path.c_str(), 0644); }
    static void DevZero(const std::string& path) { symlink("/dev/zero", path.c_str()); }
    static void Huge(const std::string& path) {
        WriteRaw(path, "[ProductList]\r\n");
        truncate(path.c_str(), 64 << 20);  // sparse: 64 MB of nothing
    }
};

TEST_F(Hostile, NoOutsideFileInPlaceOfADefinitionFileStopsTheStart) {
    // The sound tree opens the last project with nothing to say.
    Child([&] {
        OpenLast();
        if (g_ProjectSettings.g_strProjPath != tree.Path() + prj ||
            !static_cast<ui::HeadlessBackend&>(ui::GetBackend()).MessageBoxes().empty())
            _exit(8);
    });
    for (const char* file : {"Products/products.inf", "Products/ToolTips.inf", "QVX-S7/Data/data.inf",
                             "QVX-S7/Plc/10100_004.inf", "QVX-S7/Projects/line_IDB1.hex"}) {
        for (auto make : {Directory, Fifo, DevZero, Huge}) {
            SCOPED_TRACE(file);
            const std::string keep = tree.Read(file);
            Replace(file, make);
            Child([&] { OpenLast(); });
            Replace(file, [&](const std::string& path) { WriteRaw(path, keep); });
        }
    }
}

TEST_F(Hostile, NoOutsideFileInPlaceOfTheLastProjectOrTheSplashStopsTheStart) {
    for (auto make : {Directory, Fifo, DevZero, Huge}) {
        Replace(prj, make);
        Child([&] { OpenLast(); });
        Replace("Images/SplashScreen.bmp", make);
        Child([&] {
            CSplashDlg splash;
            splash.DoModal();
        });
    }
    // A bitmap of 32 MB: refused before its pixels are allocated.
    std::string bmp = "BM" + std::string(52, '\0');
    bmp[10] = 54;
    bmp[14] = 40;
    bmp[18] = char(0xA0), bmp[19] = 0x0F;  // 4000 wide
    bmp[22] = char(0xD0), bmp[23] = 0x07;  // 2000 high
    bmp[26] = 1, bmp[28] = 32;
    bmp.resize(54 + 4000 * 2000 * 4, '\x7f');
    Replace("Images/SplashScreen.bmp", [&](const std::string& path) { WriteRaw(path, bmp); });
    Child([&] {
        CSplashDlg splash;
        splash.DoModal();
        if (splash.GetBitmap()) _exit(6);
    });
}

// A product list that is there but cannot be read is named with the system's reason: at
// the start, when a project is opened, and when a save cannot update the recent list.
TEST_F(Hostile, AnUnreadableProductListIsNamedWithItsReason) {
    const std::string inf = "Products/products.inf";
    const std::string keep = tree.Read(inf);
    auto said = [](const std::string& what, const std::string& reason) {
        for (const auto& box : static_cast<ui::HeadlessBackend&>(ui::GetBackend()).MessageBoxes())
            if (box.text.find(what) != std::string::npos && box.text.find(reason) != std::string::npos) return true;
        return false;
    };
    const auto unreadable = [](const std::string& path) {
        WriteRaw(path, "[ProductList]\r\n");
        chmod(path.c_str(), 0200);
    };
    const std::pair<void (*)(const std::string&), const char*> cases[] = {
        {Directory, "Is a directory"}, {Fifo, "Not a regular file"}, {DevZero, "Not a regular file"},
        {Huge, "File too large"}, {unreadable, "Permission denied"}};
    for (const auto& [make, reason] : cases) {
        SCOPED_TRACE(reason);
        Replace(inf, make);
        // Root reads a file without read bits all the same: that case runs as an ordinary user.
        if (::access((tree.Path() + inf).c_str(), R_OK) != 0 || std::string(reason) != "Permission denied") {
            Child([&] {
                Start();
                if (!said(tree.Path() + inf, reason)) _exit(9);
                static_cast<ui::HeadlessBackend&>(ui::GetBackend()).AnswerFileDialog(tree.Path() + prj);
                CMainFrame::Get()->OnOpenProject();
                if (!said(tree.Path() + inf, reason) || said("PLC file is corrupt", "")) _exit(10);
            });
            // Made unreadable while a project is open: the save on closing says the recent
            // list was not updated, and why.
            Replace(inf, [&](const std::string& path) { WriteRaw(path, keep); });
            Child([&] {
                OpenLast();
                if (g_ProjectSettings.g_strProjPath != tree.Path() + prj) _exit(11);
                Replace(inf, make);
                g_bProjectModified = 1;
                static_cast<ui::HeadlessBackend&>(ui::GetBackend())
                    .AnswerMessageBox(ui::IDYES, "Do you want to save project?");
                CMainFrame::Get()->UserCommand(ID_FILE_CLOSE_PROJECT);
                if (!said("products.inf", reason)) _exit(12);
            });
        }
        chmod((tree.Path() + inf).c_str(), 0644);
        Replace(inf, [&](const std::string& path) { WriteRaw(path, keep); });
    }
}

// Each product file in turn unreadable, empty or junk: the person is told, with the file
// and why, at the start (the files of the Products folder), at Open, at Configure Project
// and at Save As, each by a message of its own; no project is configured, opened, saved or
// compiled on the defaults that stand in for the file.
TEST_F(Hostile, EachUnreadableOrDamagedProductFileIsNamedAndNothingRunsOnItsDefaults) {
    const std::string other = tree.Path() + "QVX-S7/Projects/other.prj";
    const std::string image = tree.Path() + "QVX-S7/Projects/WritePrj.hex";
    static size_t from = 0;  // the first message box of the step checked
    static auto said = [](std::initializer_list<std::string> parts) {
        const auto& boxes = static_cast<ui::HeadlessBackend&>(ui::GetBackend()).MessageBoxes();
        for (size_t i = from; i < boxes.size(); ++i) {
            bool all = true;
            for (const std::string& part : parts) all = all && boxes[i].text.find(part) != std::string::npos;
            if (all) return true;
        }
        return false;
    };
    static auto mark = [] { from = static_cast<ui::HeadlessBackend&>(ui::GetBackend()).MessageBoxes().size(); };
    static auto utf16 = [](const std::string& text) {
        std::string out = "\xff\xfe";
        for (char c : text) out += std::string(1, c) + '\0';
        return out;
    };
    struct Variant {
        const char* name;
        std::function<void(const std::string& path, const std::string& sound)> make;
        std::string reason;
    };
    const std::vector<Variant> variants = {
        {"directory", [](const std::string& path, const std::string&) { Directory(path); }, "cannot be read: Is a directory"},
        {"no read bits",
         [](const std::string& path, const std::string& sound) {
             WriteRaw(path, sound);
             chmod(path.c_str(), 0200);
         },
         "cannot be read: Permission denied"},
        {"empty", [](const std::string& path, const std::string&) { WriteRaw(path, ""); }, "is empty"},
        {"junk", [](const std::string& path, const std::string&) { WriteRaw(path, "garbage\r\nnot=a section\r\n"); },
         "is damaged: it holds no settings"},
        {"NULs", [](const std::string& path, const std::string& sound) { WriteRaw(path, std::string(sound.size(), '\0')); },
         "is damaged: it is not a text file"},
        {"UTF-16", [](const std::string& path, const std::string& sound) { WriteRaw(path, utf16(sound)); },
         "is damaged: it is not a text file"},
    };
    struct File {
        std::string relative;
        bool atStart, atOpen, opens, atConfigure, atSave;
        std::string atProtocols;    // what the protocol level says beside the file
        std::function<void()> use;  // where else the file is needed, and said
    };
    const File files[] = {
        {"Products/products.inf", true, true, false, true, true, "", {}},
        {"Products/ProductStatus.inf", true, true, false, true, false, "", {}},
        {"Products/ToolTips.inf", true, false, true, false, false, "", {}},
        {"Products/CustomizeInfo.inf", false, false, true, false, false, "", [] { CAboutDlg().DoModal(); }},
        {"Products/plclist.inf", false, false, true, false, false, "", [] { CPlcPortSettingDlg().ShowPlcHelp(101); }},
        {"QVX-S7/Data/data.inf", false, true, false, true, true, "protocols cannot be listed", {}},
        {"QVX-S7/Plc/10100_004.inf", false, false, false, true, false, "\"Modbus RTU Master\" cannot be chosen", {}}};
    const std::string prjBytes = tree.Read(prj);
    using Make = std::function<void(const std::string& path, const std::string& sound)>;
    auto check = [&](const File& file, const Make& make, const std::string& reason) {
        const std::string named = tree.Path() + file.relative;
        const std::string sound = tree.Read(file.relative);
        // The start names the files of the Products folder.
        Replace(file.relative, [&](const std::string& path) { make(path, sound); });
        Child([&] {
            Start();
            if (file.atStart && !said({"The file \"" + named + "\" " + reason})) _exit(20);
            // The open says so itself, and takes the sound project for no damaged one.
            mark();
            static_cast<ui::HeadlessBackend&>(ui::GetBackend()).AnswerFileDialog(tree.Path() + prj);
            CMainFrame::Get()->OnOpenProject();
            const bool opened = g_ProjectSettings.g_strProjPath == tree.Path() + prj;
            if (file.atOpen && (opened || !said({"The file \"" + named + "\" " + reason, "is not opened"}))) _exit(21);
            if (file.opens && !opened) _exit(22);
            if (file.use) {
                mark();
                file.use();
                if (!said({"The file \"" + named + "\" " + reason})) _exit(35);
            }
            if (said({"Project version mismatch"}) || said({"previous version"})) _exit(23);
        });
        // The product's status file spoiled under an open project of the newer editor: every
        // command keeps the project's generation, none takes the file's default for it.
        if (file.relative == "Products/ProductStatus.inf")
            Child([&] {
                Replace(file.relative, [&](const std::string& path) { WriteRaw(path, sound); });
                OpenLast();
                CMainFrame& frame = *CMainFrame::Get();
                if (!g_pNewBlockExView || frame.TestGeneration() != 1) _exit(40);
                Replace(file.relative, [&](const std::string& path) { make(path, sound); });
                if (frame.TestGeneration() != 1 || frame.m_bNewProduct != 1) _exit(41);
            });
        // Configure Project: no editor of either generation on a default.
        if (file.atConfigure)
            Child([&] {
                CMainFrame& frame = Start();
                g_szProductName = g_szProductNameCopy = g_szProductPath = "QVX-S7";
                g_nDeviceId = g_nDeviceIdAlt = 82;
                frame.GoToProtocolLevel();
                if (!file.atProtocols.empty() && !said({"The file \"" + named + "\" " + reason, file.atProtocols}))
                    _exit(36);
                mark();
                auto* com1 = dynamic_cast<CProtocolView*>(frame.GetSplitter().GetPane(0, 0));
                auto* com2 = dynamic_cast<CProtocolView*>(frame.GetSplitter().GetPane(0, 1));
                if (com1 && com2) {
                    com1->Tree()->UserSelect(Find(*com1->Tree(), "Modbus RTU Master"));
                    com2->Tree()->UserSelect(Find(*com2->Tree(), "Compact Series"));
                }
                frame.UserCommand(ID_CONFIGURE_PROJECT);
                // A protocol whose file cannot be read offers nothing to choose: the pick is asked for.
                if (!said({"The file \"" + named + "\" " + reason, "is not configured"}) &&
                    !(file.atProtocols.find("chosen") != std::string::npos && said({"Please select PLC"})))
                    _exit(24);
                if (dynamic_cast<CBlockListView*>(frame.GetSplitter().GetPane(0, 1))) _exit(25);
            });
        // Save As and the compile of a project already open: refused, nothing written.
        if (file.atSave)
            Child([&] {
                chmod(named.c_str(), 0644);
                rmdir(named.c_str());
                Replace(file.relative, [&](const std::string& path) { WriteRaw(path, sound); });
                OpenLast();
                if (g_ProjectSettings.g_strProjPath != tree.Path() + prj || !g_pNewBlockExView) _exit(26);
                g_BlockListRows.clear();  // its one empty block would stop Save As before the file is written
                if (g_pNewBlockExView->FindFailingBlock() >= 0) _exit(34);
                std::remove(image.c_str());
                Replace(file.relative, [&](const std::string& path) { make(path, sound); });
                mark();
                static_cast<ui::HeadlessBackend&>(ui::GetBackend()).AnswerFileDialog(other);
                g_pNewBlockExView->OnFileSaveAs();
                if (!said({"The file \"" + named + "\" " + reason, "is not saved"})) _exit(27);
                if (::access(other.c_str(), F_OK) == 0 || tree.Read(prj) != prjBytes) _exit(28);
                if (g_ProjectSettings.g_strProjPath != tree.Path() + prj) _exit(29);
                mark();
                if (g_pNewBlockExView->WriteProjectImage() != -1 || ::access(image.c_str(), F_OK) == 0) _exit(30);
                if (!said({"The file \"" + named + "\" " + reason, "is not compiled"})) _exit(31);
            });
    };
    for (const File& file : files) {
        const std::string keep = tree.Read(file.relative);
        for (const Variant& v : variants) {
            SCOPED_TRACE(file.relative + ": " + v.name);
            // Root reads a file without read bits all the same: that case runs as an ordinary user.
            if (std::string(v.name) != "no read bits" || ::geteuid() != 0) check(file, v.make, v.reason);
            chmod((tree.Path() + file.relative).c_str(), 0644);
            rmdir((tree.Path() + file.relative).c_str());
            Replace(file.relative, [&](const std::string& path) { WriteRaw(path, keep); });
        }
    }
    // A product list whose count names no product.
    const std::string products = tree.Read("Products/products.inf");
    check(files[0],
          [](const std::string& path, const std::string& sound) {
              std::string negative = sound;
              negative.replace(negative.find("ProductCount=8"), 14, "ProductCount=-5");
              WriteRaw(path, negative);
          },
          "is damaged: it holds no list of products ([ProductList] \"ProductCount\" is \"-5\")");
    tree.Write("Products/products.inf", products);
    // Single entries of the product's files missing or junk: named with the entry, the same
    // at Open, Configure Project, Save As and the compile (the start reads no product's entry).
    const File entries = {"Products/products.inf", false, true, false, true, true, "", {}};
    const File formats = {"QVX-S7/Data/data.inf", false, true, false, true, true, "", {}};
    auto edited = [](const std::string& from, const std::string& to) {
        return [from, to](const std::string& path, const std::string& sound) {
            std::string text = sound;
            text.replace(text.find(from), from.size(), to);
            WriteRaw(path, text);
        };
    };
    const File statuses = {"Products/ProductStatus.inf", false, true, false, true, true, "", {}};
    const std::string data = tree.Read("QVX-S7/Data/data.inf");
    const std::string status = tree.Read("Products/ProductStatus.inf");
    const struct {
        const File& file;
        std::string from, to, reason;
    } singles[] = {
        {entries, "ProjectVersion2=4\r\n", "", "is damaged: [ProductList] has no \"ProjectVersion2\" (product \"QVX-S7\")."},
        {entries, "ProductNo2=2\r\n", "", "is damaged: [ProductList] has no \"ProductNo2\" (product \"QVX-S7\")."},
        {entries, "DeviceID2=82\r\n", "", "is damaged: [ProductList] has no \"DeviceID2\" (product \"QVX-S7\")."},
        {entries, "ProductNo2=2", "ProductNo2=two",
         "is damaged: [ProductList] \"ProductNo2\" is \"two\", not a number from 0 to 127 (product \"QVX-S7\")."},
        {entries, "ProjectVersion2=4", "ProjectVersion2=4x",
         "is damaged: [ProductList] \"ProjectVersion2\" is \"4x\", not a number from 0 to 127 (product \"QVX-S7\")."},
        {entries, "DeviceID2=82", "DeviceID2=-82",
         "is damaged: [ProductList] \"DeviceID2\" is \"-82\", not a number from 0 to 255 (product \"QVX-S7\")."},
        {formats, "ProjectVersion=4", "ProjectVersion=four",
         "is damaged: [ProjectFile] \"ProjectVersion\" is \"four\", not a format number (1 to 127)."},
        {formats, "ProjectVersion=4", "ProjectVersion=0",
         "is damaged: [ProjectFile] \"ProjectVersion\" is \"0\", not a format number (1 to 127)."},
        {formats, "ProjectVersion=4", "", "is damaged: [ProjectFile] has no \"ProjectVersion\"."},
        {entries, "Product2DSize=512\r\n", "", "is damaged: [ProductList] has no \"Product2DSize\" (product \"QVX-S7\")."},
        {entries, "ProductBlockSize2=32\r\n", "",
         "is damaged: [ProductList] has no \"ProductBlockSize2\" (product \"QVX-S7\")."},
        {entries, "ProductFirmwareVersion2=V03.40\r\n", "",
         "is damaged: [ProductList] has no \"ProductFirmwareVersion2\" (product \"QVX-S7\")."},
        {entries, "ProductCount=8", "ProductCount=9\r\nProduct9=QVX-S7\r\nProductNo9=2\r\nDeviceID9=82",
         "is damaged: it lists the product \"QVX-S7\" twice (\"Product2\" and \"Product9\")."},
        // The product's editor generation: no default stands in for it while the file is there.
        {statuses, "[QVX-S7]\r\nStatus=New\r\n", "",
         "is damaged: [QVX-S7] has no \"Status\" (product \"QVX-S7\")."},
        {statuses, "Status=New", "Status=Nwe",
         "is damaged: [QVX-S7] \"Status\" is \"Nwe\", not \"New\" or \"Old\" (product \"QVX-S7\")."},
    };
    for (const auto& c : singles) {
        SCOPED_TRACE(c.to.empty() ? "no " + c.from : c.to);
        check(c.file, edited(c.from, c.to), c.reason);
        tree.Write("Products/products.inf", products);
        tree.Write("QVX-S7/Data/data.inf", data);
        tree.Write("Products/ProductStatus.inf", status);
    }
    // A project of QVX-S7 opened from QVX-00 while no entry gives its product number: the
    // product list is named, not the project.
    tree.Write("Products/products.inf", products.substr(0, products.find("ProductNo2=2\r\n")) +
                                            products.substr(products.find("ProductNo2=2\r\n") + 14));
    Child([&] {
        Start();
        g_szProductName = g_szProductNameCopy = g_szProductPath = "QVX-00";
        g_nDeviceId = g_nDeviceIdAlt = 81;
        mark();
        static_cast<ui::HeadlessBackend&>(ui::GetBackend()).AnswerFileDialog(tree.Path() + prj);
        CMainFrame::Get()->OnOpenProject();
        if (said({"Project version mismatch"}) ||
            !said({"The file \"" + tree.Path() + "Products/products.inf\" is damaged: [ProductList] has no \"ProductNo2\"",
                   "is not opened"}))
            _exit(42);
    });
    tree.Write("Products/products.inf", products);
    // The product list not there at all: the product's entries are named, not taken as the
    // defaults that stand in for them.
    check(entries, [](const std::string&, const std::string&) {},
          "is not there: the products' entries cannot be read.");
    Child([&] {
        Start();
        if (!said({"The file \"" + tree.Path() + "Products/products.inf\" is not there.", "No product can be chosen"}))
            _exit(43);
    });
    tree.Write("Products/products.inf", products);
    // ProductStatus.inf not there: the generation is the one data.inf's format number gives
    // the product's projects, so that what is saved opens again where it was saved.
    std::remove((tree.Path() + "Products/ProductStatus.inf").c_str());
    Child([&] {
        CMainFrame& frame = ProjectLevel();
        if (!g_pNewBlockExView) _exit(37);
        g_BlockListRows.clear();
        if (!frame.Services().saveProject(true, other)) _exit(38);
        g_ProjectSettings.g_strProjPath.clear();
        mark();
        frame.OnOpenRecentProject(other);  // the generation decided as an Open decides it
        if (g_ProjectSettings.g_strProjPath != other || !g_pNewBlockExView || said({""})) _exit(39);
    });
    std::remove(other.c_str());
    tree.Write("Products/ProductStatus.inf", status);
    // The Products folder not enterable: each of its files is named with the system's reason.
    const std::string folder = tree.Path() + "Products";
    chmod(folder.c_str(), 0);
    if (::access((folder + "/products.inf").c_str(), R_OK) != 0) {
        Child([&] {
            Start();
            for (const char* name : {"products.inf", "ProductStatus.inf", "ToolTips.inf"})
                if (!said({"The file \"" + folder + "/" + name + "\" cannot be read: Permission denied"})) _exit(32);
            mark();
            static_cast<ui::HeadlessBackend&>(ui::GetBackend()).AnswerFileDialog(tree.Path() + prj);
            CMainFrame::Get()->OnOpenProject();
            if (!said({"The file \"" + folder + "/products.inf\" cannot be read: Permission denied", "is not opened"}) ||
                said({"Project version mismatch"}))
                _exit(33);
        });
    }
    chmod(folder.c_str(), 0755);
}

TEST_F(Hostile, HugeCountsAreBoundedAndSaid) {
    const std::string products = tree.Read("Products/products.inf");
    tree.Write("Products/products.inf", "[ProductList]\r\nProductCount=2147483647\r\n" + products.substr(products.find("Product1")));
    Child([&] {
        Start();
        bool said = false;
        for (const auto& box : static_cast<ui::HeadlessBackend&>(ui::GetBackend()).MessageBoxes())
            said = said || box.text.find("\"ProductCount\"") != std::string::npos;
        if (!said) _exit(7);
    });
    tree.Write("Products/products.inf", products);
    const std::string plc = tree.Read("QVX-S7/Plc/10100_004.inf");
    std::string damaged = plc;
    damaged.replace(damaged.find("RegisterCount="), 14, "RegisterCount=2147483647\r\nX=");
    damaged.replace(damaged.find("Plc Model count=1"), 17, "Plc Model count=2147483647");
    tree.Write("QVX-S7/Plc/10100_004.inf", damaged);
    Child([&] { OpenLast(); });
}

}  // namespace
