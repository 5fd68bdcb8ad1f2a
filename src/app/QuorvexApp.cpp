/*
 * Sets up the application's run and ends it: InitInstance reads the command line, handles the
 * registration flags through InitATL, loads the profile settings, picks the start product, reports
 * unusable definition files and then creates the main window. ParseCommandLine feeds both
 * InitInstance and InitATL. FindStartProduct relies on ProductFromProjectPath to turn the most
 * recent project's path into a product name. ExitInstance saves the profile settings and returns
 * the exit code that the earlier steps left in m_nExitCode.
 */
#include "app/QuorvexApp.h"

#include <cstdio>
#include <filesystem>
#include <strings.h>

#include "app/AboutDlg.h"
#include "app/RecentProjects.h"
#include "model/RunTimeState.h"
#include "app/ShellHelp.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Text.h"
#include "plc/DefinitionFiles.h"
#include "res/ShellResource.h"
#include "ui/Backend.h"

CQuorvexApp theApp;

namespace {

// Paths and product names are read whole (no fixed-size cut).
constexpr size_t kWhole = 4096;

// strcasecmp ignores case, so "-embedding" and "/EMBEDDING" both match "Embedding".
bool EqualNoCase(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// The running program's file, for its registration.
std::string ProgramPath() {
    std::error_code ec;
    // Reading the /proc/self/exe link gives the running program's file. If the link cannot be
    // read, ec is set and the path falls back to the program folder plus "quorvex".
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? platform::GetProgramFolder() + "quorvex" : exe.string();
}

}  // namespace

const ui::HandlerTable* CQuorvexApp::GetHandlerTable() const {
    // The table chains to CmdTarget's table, so any command not listed here goes to the base
    // handlers. Being static, it is built only once.
    static const ui::HandlerTable table(ui::CmdTarget::GetHandlerTable(), {
        ui::On(ui::Notify::Command, ID_APP_ABOUT, &CQuorvexApp::OnAppAbout),
    });
    return &table;
}

CQuorvexApp::CommandLine CQuorvexApp::ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    for (const std::string& arg : args) {
        // Arguments shorter than two characters or not starting with '-' or '/' are skipped, such
        // as a lone "-" or a file name. Flags that are not recognised set nothing.
        if (arg.size() < 2 || (arg[0] != '-' && arg[0] != '/')) continue;
        const std::string flag = arg.substr(1);
        if (EqualNoCase(flag, "Embedding")) cl.embedded = true;
        else if (EqualNoCase(flag, "Automation")) cl.automated = true;
        else if (EqualNoCase(flag, "RegServer")) cl.regServer = true;
        else if (EqualNoCase(flag, "UnregServer")) cl.unregServer = true;
    }
    return cl;
}

// For "C:\Q\P1\Projects\a.prj", parts becomes ["C:", "Q", "P1", "Projects"]. The loop finds
// "Projects" at i=3 and returns "P1". A path with no separator, or with no named folder before
// "Projects", yields an empty string.
std::string ProductFromProjectPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last component is the file name; "Projects" must be a folder in front of it.
    for (size_t i = parts.size(); i-- > 1;)
        if (EqualNoCase(parts[i], "Projects") && !parts[i - 1].empty()) return parts[i - 1];
    return std::string();
}

// The first choice is the product of the most recent project, then the first listed product whose
// folder exists. If neither is found, the result is empty.
std::string FindStartProduct() {
    const std::string catalogue = deffiles::ProductsInf();
    const std::string folder = platform::GetProgramFolder();
    const int recent = platform::Atoi(deffiles::ReadText(catalogue, "ProjectFile", "ProjectCount",
                                                         deffiles::kCorruptProductFile, 260));
    if (recent > 0) {
        const std::string prj1 = deffiles::ReadText(catalogue, "ProjectFile", "Prj1", "1", kWhole);
        const std::string product = ProductFromProjectPath(prj1);
        if (!product.empty() && platform::DirectoryExists(platform::ResolvePath(folder + product)))
            return product;
    }
    const int count = platform::BoundedCount(platform::Atoi(deffiles::ReadText(catalogue, "ProductList", "ProductCount",
                                                                               deffiles::kCorruptProductFile, 260)),
                                             platform::kMaxListCount, catalogue, "ProductCount");
    for (int n = 1; n <= count; ++n) {
        const std::string name = deffiles::ReadText(catalogue, "ProductList",
                                                    deffiles::NumberedKey("Product", n), "1", kWhole);
        if (!name.empty() && platform::DirectoryExists(platform::ResolvePath(folder + name)))
            return name;
    }
    return std::string();
}

bool CQuorvexApp::InitATL(const std::vector<std::string>& args) {
    m_bATLInited = 1;
    const CommandLine cl = ParseCommandLine(args);
    // If both flags are given, unregistering wins. Either way InitATL clears m_bATLInited and
    // returns false so the run ends, with exit code 1 only when the settings file could not be
    // written.
    if (cl.unregServer || cl.regServer) {
        // No COM here: the registration is the program's entry in its settings file.
        bool ok;
        if (cl.unregServer) {
            ok = m_profile.RemoveSection("AppID");
        } else {
            ok = m_profile.WriteProfileString("AppID", "Quorvex", "Quorvex Setup Software") &&
                 m_profile.WriteProfileString("AppID", "LocalServer", ProgramPath());
        }
        if (!ok)
            std::fprintf(stderr, "quorvex: cannot write the settings file %s\n",
                         m_profile.FilePath().c_str());
        m_nExitCode = ok ? 0 : 1;
        m_bATLInited = 0;
        return false;
    }
    return true;
}

bool CQuorvexApp::InitInstance(const std::vector<std::string>& args) {
    m_nExitCode = 0;
    const CommandLine cl = ParseCommandLine(args);
    // This check comes before the profile key is set or InitATL runs, so an embedded or automated
    // start touches no settings.
    if (cl.embedded || cl.automated) return false;  // no server to serve: end at once

    m_profile.SetRegistryKey("Quorvex");
    if (!InitATL(args)) return false;
    m_profile.LoadStdProfileSettings(4);
    // A program killed while it replaced the recent list left its replacement beside it.
    platform::RemoveStaleReplacements(deffiles::ProductsInf());
    // F1 and the Help command open the page of the current topic.
    ui::SetHelpHandler([] { OpenHelpTopic(g_szHelpTopic); });

    // All three product globals get the same name, or the empty string when no product folder was
    // found.
    g_szProductPath.clear();
    g_szProductName.clear();
    const std::string product = FindStartProduct();
    g_szProductName = product;
    g_szProductPath = product;
    g_szProductNameCopy = g_szProductPath;
    // A product list that cannot be used leaves the product tree empty, and a status file
    // that cannot be used leaves each product's editor unknown: say why.
    std::string listProblem = ProductListProblem();
    // A list that ProductListProblem accepts but that is absent from disk is still reported.
    if (listProblem.empty() && !platform::FileExists(deffiles::ProductsInf()))
        listProblem = "The file \"" + platform::ResolvePath(deffiles::ProductsInf()) + "\" is not there.";
    if (!listProblem.empty())
        ui::MessageBox(listProblem + " No product can be chosen and no project opened, saved or sent until it is put right.",
                       "Quorvex", ui::MB_OK | ui::MB_ICONEXCLAMATION);
    if (const std::string problem = deffiles::ProductStatusProblem(); !problem.empty())
        ui::MessageBox(problem + " No project can be configured, opened or uploaded until it is put right.",
                       "Quorvex", ui::MB_OK | ui::MB_ICONEXCLAMATION);
    if (const std::string problem = deffiles::FileProblem(deffiles::ToolTipsInf()); !problem.empty())
        ui::MessageBox(problem + " The product tree shows no tool tips from it.", "Quorvex",
                       ui::MB_OK | ui::MB_ICONEXCLAMATION);

    // With no creator set, no window is made and the run still continues. A creator that fails
    // ends the run with exit code 1.
    if (m_pfnCreateMainWindow && !m_pfnCreateMainWindow()) {
        m_nExitCode = 1;
        return false;
    }
    return true;
}

int CQuorvexApp::ExitInstance() {
    if (m_bATLInited) m_bATLInited = 0;
    // The profile settings are saved whatever ended the run, before the stored exit code is
    // returned.
    m_profile.SaveStdProfileSettings();
    return m_nExitCode;
}

void CQuorvexApp::OnAppAbout() {
    CAboutDlg about;
    about.DoModal();
}
