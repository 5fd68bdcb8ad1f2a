/*
 * Runs screens with no display by answering each modal dialog, message box and file dialog from a
 * queue of scripted steps, taken strictly from the front in the order they were added. Timers live
 * on a virtual clock: `SetTimer` and `KillTimer` keep one list, and `RunModal` and `AdvanceTime`
 * fire from it in due order. Each dialog, box and file dialog shown is recorded for the test to
 * check. Every mismatch goes through `Fail`, which keeps the text and calls the handler, and the
 * screen gets a cancelling answer so the code under test carries on.
 */
#include "ui/HeadlessBackend.h"

#include <algorithm>

namespace ui {

// Gives text such as `dialog 130 "Settings"`: the template id, then the caption as it stands now.
std::string DescribeDialog(const Dialog& dialog) {
    return "dialog " + std::to_string(dialog.GetTemplateId()) + " \"" + dialog.GetWindowText() +
           "\"";
}

HeadlessBackend::HeadlessBackend() = default;

HeadlessBackend::~HeadlessBackend() {
    // Puts back the backend that was in use at `Install`, passing null rather than a pointer to
    // this one, which is being destroyed.
    if (m_installed) SetBackend(m_previous == this ? nullptr : m_previous);
}

void HeadlessBackend::Install() {
    if (m_installed) return;
    // Remembered before the switch so the destructor can restore it; a second `Install` returns
    // early and keeps the first remembered backend.
    m_previous = &GetBackend();
    m_installed = true;
    SetBackend(this);
}

void HeadlessBackend::Fail(const std::string& what) {
    // The failure stays in the list even when a handler is set, so `Failures()` shows every
    // failure whether or not a handler exists.
    m_failures.push_back(what);
    if (m_onFailure) m_onFailure(what);
}

void HeadlessBackend::ExpectModal(int templateId, std::function<void(Dialog&)> step) {
    Step s;
    s.kind = StepKind::Modal;
    s.templateId = templateId;
    s.modal = std::move(step);
    m_script.push_back(std::move(s));
}

void HeadlessBackend::AnswerMessageBox(int answer, const std::string& expectedText) {
    Step s;
    s.kind = StepKind::MessageBox;
    s.answer = answer;
    s.text = expectedText;
    m_script.push_back(std::move(s));
}

void HeadlessBackend::AnswerMessageBoxAfterHelp(int answer, const std::string& expectedText) {
    AnswerMessageBox(answer, expectedText);
    m_script.back().help = true;
}

void HeadlessBackend::AnswerFileDialog(const std::string& path) {
    Step s;
    s.kind = StepKind::FileDialog;
    s.text = path;
    m_script.push_back(std::move(s));
}

void HeadlessBackend::ClearRecords() {
    m_boxes.clear();
    m_modals.clear();
    m_fileDialogs.clear();
    m_fileDialogFolders.clear();
    m_failures.clear();
}

// When `BeginModal` returns false, no step is taken and no time passes, but the dialog is still
// recorded with its result.
int HeadlessBackend::RunModal(Dialog& dialog) {
    if (dialog.BeginModal()) {
        // A step with template id 0 matches any dialog. For example, a front step `ExpectModal(0,
        // ...)` is taken by dialog 130, while `ExpectModal(131, ...)` leaves dialog 130 without a
        // step.
        const bool stepIsMine =
            !m_script.empty() && m_script.front().kind == StepKind::Modal &&
            (m_script.front().templateId == 0 ||
             m_script.front().templateId == dialog.GetTemplateId());
        if (stepIsMine) {
            // The step is moved out and popped before it runs, so dialogs or boxes opened from
            // inside the step see the next steps of the script.
            Step step = std::move(m_script.front());
            m_script.pop_front();
            if (step.modal) step.modal(dialog);
        }
        // Time passes for a dialog that waits on its own timers (for at most an hour of
        // virtual time: a dialog whose timers never end it is reported below).
        const long long limit = m_now + 3600LL * 1000;
        // Only this dialog's timers fire here. The loop stops when the dialog ends, when it has no
        // timer left, or once the clock has moved past the hour.
        while (!dialog.IsEnded() && m_now <= limit && FireNextTimer(&dialog)) {
        }
        if (!dialog.IsEnded()) {
            std::string what;
            // The reason is picked by the state of the script at this moment: a step already
            // taken, an empty script, a front step of another kind, or a modal step for another
            // template id.
            if (stepIsMine)
                what = DescribeDialog(dialog) + " is still open after its scripted step";
            else if (m_script.empty())
                what = DescribeDialog(dialog) + " waits for the user and the script has no step";
            else if (m_script.front().kind != StepKind::Modal)
                what = DescribeDialog(dialog) + " came where the script expects a " +
                       (m_script.front().kind == StepKind::MessageBox ? "message box"
                                                                      : "file dialog");
            else
                what = DescribeDialog(dialog) + " came where the script expects dialog " +
                       std::to_string(m_script.front().templateId);
            Fail(what);
            // Ending with `IDCANCEL` keeps the caller from waiting forever; the dialog is then
            // recorded below with that result.
            dialog.EndDialog(IDCANCEL);
        }
    }
    m_modals.push_back(ModalRecord{dialog.GetTemplateId(), dialog.GetWindowText(),
                                   dialog.GetResult()});
    return dialog.GetResult();
}

void HeadlessBackend::ShowModeless(Dialog& dialog) { (void)dialog; }

void HeadlessBackend::DestroyModeless(Dialog& dialog) { WindowDestroyed(dialog); }

int HeadlessBackend::MessageBox(const std::string& text, const std::string& caption,
                                unsigned flags) {
    MessageBoxRecord rec{text, caption, flags, IDOK};
    const unsigned type = flags & MB_TYPEMASK;
    // This is the answer a box gets when it needs one and has none. For example, `MB_YESNO` gets
    // `IDNO`, `MB_ABORTRETRYIGNORE` gets `IDABORT`, and `MB_OKCANCEL` or `MB_YESNOCANCEL` falls to
    // `IDCANCEL`.
    auto cancelling = [type]() {
        switch (type) {
            case MB_OK: return IDOK;
            case MB_YESNO: return IDNO;
            case MB_ABORTRETRYIGNORE: return IDABORT;
            default: return IDCANCEL;
        }
    };
    if (!m_script.empty() && m_script.front().kind == StepKind::MessageBox) {
        Step step = std::move(m_script.front());
        m_script.pop_front();
        if (step.help) ShowMessageBoxHelp();
        rec.answer = step.answer;
        // The expected text only has to appear somewhere in the box's text; an empty expectation
        // matches any box. On a mismatch the scripted answer is still returned.
        if (!step.text.empty() && text.find(step.text) == std::string::npos)
            Fail("message box \"" + text + "\" came where the script expects \"" + step.text +
                 "\"");
    } else if (type == MB_OK) {
        rec.answer = IDOK;
    } else {
        Fail("message box \"" + text + "\" asks for an answer and the script has none");
        rec.answer = cancelling();
    }
    m_boxes.push_back(rec);
    return rec.answer;
}

bool HeadlessBackend::RunFileDialog(FileDialog& dialog) {
    // The name and start folder are recorded before the script is checked, so even a failed file
    // dialog shows up in `FileDialogsShown` and `FileDialogFolders`.
    m_fileDialogs.push_back(dialog.FileName());
    m_fileDialogFolders.push_back(dialog.InitialDir());
    if (m_script.empty() || m_script.front().kind != StepKind::FileDialog) {
        Fail(std::string(dialog.IsOpen() ? "open" : "save") +
             " file dialog came and the script has no answer");
        return false;
    }
    Step step = std::move(m_script.front());
    m_script.pop_front();
    // A step with an empty path counts as Cancel: it is used up, and the dialog's chosen path
    // stays unset.
    if (step.text.empty()) return false;
    dialog.SetChosenPath(step.text);
    return true;
}

void HeadlessBackend::SetTimer(Window& window, int id, int ms) {
    // Setting an id that is already running replaces that timer, so one window never has two
    // timers with the same id.
    KillTimer(window, id);
    // A period of 0 or less becomes 1 ms, so each firing moves the clock forward and a timer loop
    // cannot keep firing at the same moment.
    const int period = std::max(ms, 1);
    // `m_order` breaks ties: of two timers due at the same time, the one set earlier fires first.
    m_timers.push_back(Timer{&window, id, period, m_now + period, m_order++});
}

void HeadlessBackend::KillTimer(Window& window, int id) {
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(),
                                  [&](const Timer& t) { return t.window == &window && t.id == id; }),
                   m_timers.end());
}

bool HeadlessBackend::HasTimer(const Window& window, int id) const {
    return std::any_of(m_timers.begin(), m_timers.end(),
                       [&](const Timer& t) { return t.window == &window && t.id == id; });
}

// Picks the earliest due timer, limited to `only` when it is given, with ties going to the smaller
// `order`. The clock moves to that timer's due time, but never backwards.
bool HeadlessBackend::FireNextTimer(Window* only) {
    auto next = m_timers.end();
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        if (only && it->window != only) continue;
        if (next == m_timers.end() || it->due < next->due ||
            (it->due == next->due && it->order < next->order))
            next = it;
    }
    if (next == m_timers.end()) return false;
    // The window and id are copied and the next due time is stored before `FireTimer`, because the
    // handler may set or kill timers. That changes `m_timers` and leaves `next` pointing at
    // nothing.
    Window* window = next->window;
    const int id = next->id;
    m_now = std::max(m_now, next->due);
    next->due = m_now + next->ms;  // a timer fires again until it is killed
    window->FireTimer(id);
    return true;
}

// Fires every timer, of any window, that falls due up to `m_now + ms`, in due order, including
// repeats. For example, a 300 ms timer set at time 0 with `AdvanceTime(1000)` fires at 300, 600
// and 900, and the clock ends at 1000.
void HeadlessBackend::AdvanceTime(int ms) {
    const long long until = m_now + ms;
    for (;;) {
        auto next = std::min_element(m_timers.begin(), m_timers.end(),
                                     [](const Timer& a, const Timer& b) {
                                         return a.due < b.due || (a.due == b.due && a.order < b.order);
                                     });
        if (next == m_timers.end() || next->due > until) break;
        Window* window = next->window;
        const int id = next->id;
        m_now = next->due;
        next->due = m_now + next->ms;
        window->FireTimer(id);
    }
    // The clock ends exactly at the target even when no timer fired.
    m_now = until;
}

void HeadlessBackend::SetWaitCursor(bool on) {
    m_waitCursor = on;
    // Every call counts, including one that sets the state it already had.
    ++m_waitCursorChanges;
}

// Drops every timer of the window, so a destroyed window is never fired through a dangling
// pointer.
void HeadlessBackend::WindowDestroyed(Window& window) {
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(),
                                  [&](const Timer& t) { return t.window == &window; }),
                   m_timers.end());
}

}  // namespace ui
