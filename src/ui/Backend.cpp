/*
 * Process-wide state of the window layer. GetBackend returns the backend that was set, or else a
 * headless one created once that prints its failures to stderr. Message boxes, the clipboard and
 * file dialogs go through that backend. The module also keeps a nesting count for the wait cursor,
 * a message box counter and the help handlers. MessageBoxHelp objects form a stack, each one
 * restoring the handler it replaced when destroyed, so they must end in reverse order of creation.
 */
#include "ui/Backend.h"
#include "ui/FrameHost.h"
#include "ui/Dialog.h"

#include <cstdio>

#include "ui/HeadlessBackend.h"

namespace ui {

namespace {

Backend* g_backend = nullptr;
int g_waitDepth = 0;
std::function<void()> g_helpHandler;

// A function-local static: the failure handler is installed only on the first call.
HeadlessBackend& DefaultBackend() {
    static HeadlessBackend backend;
    static bool ready = false;
    if (!ready) {
        ready = true;
        backend.SetFailureHandler([](const std::string& what) {
            std::fprintf(stderr, "ui: %s\n", what.c_str());
        });
    }
    return backend;
}

}  // namespace

Backend& GetBackend() { return g_backend ? *g_backend : DefaultBackend(); }

namespace {
bool g_inputDuringWaits = false;
}  // namespace

void SetInputDuringWaits(bool on) { g_inputDuringWaits = on; }
bool InputDuringWaits() { return g_inputDuringWaits; }

void SetBackend(Backend* backend) { g_backend = backend; }

namespace {
int g_messageBoxesShown = 0;
}  // namespace

int MessageBoxesShown() { return g_messageBoxesShown; }

int MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    // Counted before the box is shown, so the count already includes a box that is still open.
    ++g_messageBoxesShown;
    // A box without a caption of its own carries the program's name, as the main window does.
    return GetBackend().MessageBox(text, caption.empty() ? std::string(kProgramName) : caption, flags);
}

void SetClipboardText(const std::string& text) { GetBackend().SetClipboardText(text); }

std::string GetClipboardText() { return GetBackend().GetClipboardText(); }

WaitCursor::WaitCursor() {
    // Only the outermost WaitCursor turns the cursor on, and only the last one destroyed turns it
    // off. With two nested, the cursor goes on at the first and off when the count returns to 0.
    if (g_waitDepth++ == 0) GetBackend().SetWaitCursor(true);
}

WaitCursor::~WaitCursor() {
    if (--g_waitDepth == 0) GetBackend().SetWaitCursor(false);
}

int WaitCursorDepth() { return g_waitDepth; }

void SetHelpHandler(std::function<void()> handler) { g_helpHandler = std::move(handler); }

// The main window's help takes precedence. The installed handler is used only when there is no
// frame.
void ShowHelp() {
    if (FrameHost* frame = GetFrameHost()) frame->ShowHelp();
    else if (g_helpHandler) g_helpHandler();
}

namespace {
std::function<void()> g_boxHelp;
}  // namespace

// The handler it replaces is saved here and restored by the destructor, so an inner MessageBoxHelp
// only covers its own lifetime.
MessageBoxHelp::MessageBoxHelp(std::function<void()> help) : m_before(std::move(g_boxHelp)) {
    g_boxHelp = std::move(help);
}

MessageBoxHelp::~MessageBoxHelp() { g_boxHelp = std::move(m_before); }

// The first available source wins: the installed box help, then the front modal dialog's help,
// then the frame's help for its screen, then the application's handler.
void ShowMessageBoxHelp() {
    if (g_boxHelp) g_boxHelp();
    else if (Dialog* dialog = FrontModalDialog()) dialog->OnHelpInfo();
    else if (FrameHost* frame = GetFrameHost()) frame->ShowScreenHelp();
    else if (g_helpHandler) g_helpHandler();
}

FileDialog::FileDialog(bool open, std::string defaultExt, std::string fileName, unsigned flags,
                       std::string filter)
    : m_open(open), m_defaultExt(std::move(defaultExt)), m_fileName(std::move(fileName)),
      m_filter(std::move(filter)), m_flags(flags) {}

int FileDialog::DoModal() { return GetBackend().RunFileDialog(*this) ? IDOK : IDCANCEL; }

// Splits on '|' and pairs each description with the pattern after it. An empty trailing piece is
// dropped, and pairs with an empty description are skipped. For example, "A|*.a|B|*.b||" gives (A,
// *.a) and (B, *.b), and an odd last description with no pattern is dropped.
std::vector<std::pair<std::string, std::string>> FileDialog::FilterPairs() const {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::vector<std::string> parts;
    std::string cur;
    for (char c : m_filter) {
        if (c == '|') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    for (size_t i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i].empty()) pairs.emplace_back(parts[i], parts[i + 1]);
    return pairs;
}

std::string FileDialog::GetFileName() const {
    // The name is whatever follows the last '/' or '\'.
    const size_t slash = m_path.find_last_of("/\\");
    return slash == std::string::npos ? m_path : m_path.substr(slash + 1);
}

void FileDialog::SetChosenPath(const std::string& path) {
    m_path = path;
    const size_t slash = m_path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? m_path : m_path.substr(slash + 1);
    // The extension is added only when the name part has no dot. For example, ".../proj" with
    // "prj" becomes ".../proj.prj", while "proj.v2" is kept as it is; a dot in a folder name does
    // not count.
    if (!m_defaultExt.empty() && !name.empty() && name.find('.') == std::string::npos)
        m_path += "." + m_defaultExt;
}

}  // namespace ui
