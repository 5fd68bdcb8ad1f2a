// The main window on the sample tree, walked from the product level to the project
// level as a person would, with a screenshot of each level; and its keys pressed on the
// real widgets: every key a menu shows fires its command where the command is enabled
// and nothing where it is not; Alt+T reaches the hardware test before "&Tools"; F1
// wherever the focus is opens the help window at that screen's topic.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QMainWindow>
#include <QScreen>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTest>

#include <QAbstractItemView>
#include <QComboBox>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <map>
#include <QTableWidget>
#include <QTextBrowser>
#include <QWindow>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "TcpUnit.h"
#include "app/EthernetDownloadDlg.h"
#include "app/InputViews.h"
#include "plc/DefinitionFiles.h"
#include "res/ToolsResource.h"
#include "editor/BlockExView.h"
#include "tables/DBViewClass1.h"
#include "tables/DBViewClass2.h"
#include "tables/IdbPane.h"
#include "qt/QtWindows.h"
#include "app/MainFrame.h"
#include "model/RunTimeState.h"
#include "model/BlockRows.h"
#include "projectfiles/ProjectIdb.h"
#include "res/EditorResource.h"
#include "editor/NewBlockExView.h"
#include "plc/PlcRegisterTables.h"
#include "qt/QtBackend.h"
#include "res/FrameResource.h"
#include "res/ShellResource.h"
#include "res/TablesResource.h"
#include "res/PortSettingsResource.h"
#include "TestSupport.h"
#include "ui/Dialog.h"

namespace {

ui::HTREEITEM Find(ui::TreeView& t, const std::string& text, ui::HTREEITEM parent = ui::TVI_ROOT) {
    for (ui::HTREEITEM item : t.GetChildren(parent)) {
        if (t.GetItemText(item) == text) return item;
        if (ui::HTREEITEM inner = Find(t, text, item)) return inner;
    }
    return 0;
}

// Counts the pixels of a screenshot that are neither white nor the background grey.
int InkPixels(const std::string& path) {
    QImage image(QString::fromStdString(path));
    int ink = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (qGray(image.pixel(x, y)) < 100) ++ink;
    return ink;
}

// Lets the window system act (activation, focus) and the program answer.
void Settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QTest::qWait(40);
    }
}

// Whether `w` becomes the active window with the keys; a window manager hands the focus on
// in its own time.
bool KeysAt(QWidget* w) {
    return QTest::qWaitFor(
        [w] { return QApplication::activeWindow() == w && QGuiApplication::focusWindow() == w->windowHandle(); },
        3000);
}

QMainWindow* MainWidget() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMainWindow*>(w); m && m->isVisible()) return m;
    return nullptr;
}

// Loads the frame, waits until the splash has gone and the product level stands, and gives
// the main window the keys.
void OpenAtProductLevel(CMainFrame& frame, QMainWindow*& window) {
    ASSERT_TRUE(frame.LoadFrame());
    for (int i = 0; i < 100 && g_nStartScreen != 1; ++i) QTest::qWait(50);
    ASSERT_EQ(g_nStartScreen, 1);
    window = MainWidget();
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    QApplication::processEvents();
}

// At the protocol level: Modbus RTU Master on COM1, `com2` (Compact Series) on COM2.
void PickProtocols(CMainFrame& frame, const char* com2Protocol = "Compact Series") {
    auto* com1 = dynamic_cast<CProtocolView*>(frame.GetSplitter().GetPane(0, 0));
    auto* com2 = dynamic_cast<CProtocolView*>(frame.GetSplitter().GetPane(0, 1));
    ASSERT_NE(com1, nullptr);
    ASSERT_NE(com2, nullptr);
    ASSERT_TRUE(com1->Tree()->UserSelect(Find(*com1->Tree(), "Modbus RTU Master")));
    ASSERT_TRUE(com2->Tree()->UserSelect(Find(*com2->Tree(), com2Protocol)));
    QApplication::processEvents();
}

TEST(MainWindow, ProductProtocolAndProjectLevels) {
    testsupport::SampleTree tree;
    qtbind::QtBackend backend;
    backend.SetAutoClose(true);  // the splash closes by itself
    ui::SetBackend(&backend);
    const std::string dir = std::string(QUORVEX_SHOT_DIR);
    QDir().mkpath(QString::fromStdString(dir));
    {
        CMainFrame frame;
        ASSERT_TRUE(frame.LoadFrame());
        for (int i = 0; i < 100 && g_nStartScreen != 1; ++i) QTest::qWait(50);
        ASSERT_EQ(g_nStartScreen, 1);
        QApplication::processEvents();
        ASSERT_TRUE(backend.GrabFrame(frame, dir + "/1-product-level.png"));
        EXPECT_GT(InkPixels(dir + "/1-product-level.png"), 200);
        // Maximised also where no window manager acts on the request (offscreen has
        // none); the title is the first product's name and nothing more.
        QMainWindow* window = MainWidget();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->frameGeometry(), window->screen()->availableGeometry());
        EXPECT_EQ(frame.GetWindowText(), "QVX-00");
        EXPECT_EQ(window->windowTitle(), QString("QVX-00"));

        auto* products = dynamic_cast<CInputView2*>(frame.GetSplitter().GetPane(0, 0));
        ASSERT_NE(products, nullptr);
        ASSERT_TRUE(products->Tree()->UserSelect(Find(*products->Tree(), "QVX-S7")));
        QApplication::processEvents();
        ASSERT_NO_FATAL_FAILURE(PickProtocols(frame));
        ASSERT_TRUE(backend.GrabFrame(frame, dir + "/2-protocol-level.png"));
        EXPECT_GT(InkPixels(dir + "/2-protocol-level.png"), 200);

        ASSERT_TRUE(frame.UserCommand(ID_CONFIGURE_PROJECT));
        QApplication::processEvents();
        EXPECT_NE(g_pNewBlockExView, nullptr);
        ASSERT_TRUE(backend.GrabFrame(frame, dir + "/3-project-level.png"));
        frame.DestroyWindow();
    }
    g_PlcRegisterTables.ResetProject();
    ui::SetBackend(nullptr);
}

// Records the commands that reach the frame; passes them on only when told to.
class RecordingFrame : public CMainFrame {
public:
    std::vector<int> fired;
    bool forward = true;
    bool OnCommand(int id) override {
        fired.push_back(id);
        return forward ? CMainFrame::OnCommand(id) : true;
    }
};

// The keys the menu shows beside its items ("...\tCtrl+P" or "...   Ctrl+S").
void ShownKeys(const ui::Menu& menu, std::vector<std::pair<int, QKeySequence>>& out) {
    for (const ui::Menu::Item& item : menu.Items()) {
        if (item.popup) ShownKeys(*item.popup, out);
        const size_t at = item.text.find("Ctrl+");
        if (item.id > 0 && at != std::string::npos)
            out.emplace_back(item.id, QKeySequence(QString::fromStdString(item.text.substr(at))));
    }
}

void Press(QMainWindow* window, const QKeyCombination& key) {
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, key.key(), key.keyboardModifiers());
    QApplication::processEvents();
}

// Presses every key the frame's menu shows and checks what reached the frame.
void CheckShownKeys(RecordingFrame& frame, QMainWindow* window, const char* level) {
    std::vector<std::pair<int, QKeySequence>> keys;
    ShownKeys(*frame.GetMenu(), keys);
    ASSERT_FALSE(keys.empty()) << level;
    frame.forward = false;
    for (const auto& [id, sequence] : keys) {
        const ui::Menu::Item* item = frame.GetMenu()->FindCommand(id);
        const bool enabled = frame.QueryCommand(id).IsEnabled() && !(item->flags & ui::MF_GRAYED);
        frame.fired.clear();
        Press(window, sequence[0]);
        EXPECT_EQ(frame.fired, enabled ? std::vector<int>{id} : std::vector<int>{})
            << level << ": " << sequence.toString().toStdString() << " for " << item->text;
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
    frame.forward = true;
}

TEST(MainWindowKeys, MenuKeysFireTheirCommandsAtEachLevelAndAltTOpensTheHardwareTest) {
    testsupport::SampleTree tree;
    qtbind::QtBackend backend;
    backend.SetAutoClose(true);
    std::vector<int> dialogs;
    backend.SetShownHook([&](ui::Dialog& d) { dialogs.push_back(d.GetTemplateId()); });
    ui::SetBackend(&backend);
    {
        RecordingFrame frame;
        QMainWindow* window = nullptr;
        ASSERT_NO_FATAL_FAILURE(OpenAtProductLevel(frame, window));
        CheckShownKeys(frame, window, "product level");

        auto* products = dynamic_cast<CInputView2*>(frame.GetSplitter().GetPane(0, 0));
        ASSERT_NE(products, nullptr);
        ASSERT_TRUE(products->Tree()->UserSelect(Find(*products->Tree(), "QVX-S7")));
        QApplication::processEvents();

        // Alt+T: the hardware test, not the Tools menu.
        frame.fired.clear();
        dialogs.clear();
        Press(window, QKeyCombination(Qt::AltModifier, Qt::Key_T));
        EXPECT_EQ(frame.fired, std::vector<int>{ID_GUARDED_FEATURE});
        EXPECT_EQ(dialogs, std::vector<int>{218});
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

        ASSERT_NO_FATAL_FAILURE(PickProtocols(frame));
        frame.fired.clear();
        Press(window, QKeyCombination(Qt::ControlModifier, Qt::Key_R));  // Configure Project
        EXPECT_EQ(frame.fired, std::vector<int>{ID_CONFIGURE_PROJECT});
        ASSERT_EQ(frame.GetMenu(), frame.ProjectMenu().get());
        CheckShownKeys(frame, window, "project level");
        // A command's prompt shows in the status bar while its menu item is highlighted.
        for (QAction* a : window->findChildren<QAction*>())
            if (a->data().toInt() == ID_FILE_SAVE_PROJECT && qobject_cast<QMenu*>(a->parent())) {
                a->showStatusText(window);
                EXPECT_EQ(window->statusBar()->currentMessage(), QString("To Save a Project"));
            }
        frame.DestroyWindow();
    }
    g_PlcRegisterTables.ResetProject();
    ui::SetBackend(nullptr);
}

// The widget showing a control of the main window.
QWidget* WidgetOf(QWidget* window, const ui::Control* control) {
    for (QWidget* w : window->findChildren<QWidget*>())
        if (qtbind::ControlOfWidget(w) == control) return w;
    return nullptr;
}

QTextBrowser* HelpPane(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = w->findChild<QTextBrowser*>(name); b && b->isVisible()) return b;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* b = qobject_cast<QTextBrowser*>(w); b && b->objectName() == name && b->isVisible()) return b;
    return nullptr;
}

// The page the help window shows, "" when it is not open.
std::string ShownHelp() {
    QTextBrowser* topic = HelpPane("helpBrowser");
    return topic ? topic->source().fileName().toStdString() : std::string();
}

// F1 with the focus on a widget, as X delivers it: to the top-level window, which
// hands it to the widget that has the focus. The help window's page then.
std::string F1Into(QWidget* focus) {
    if (QTextBrowser* topic = HelpPane("helpBrowser")) topic->window()->close();
    if (!focus || !focus->window()->windowHandle()) return "no widget";
    focus->window()->activateWindow();
    focus->setFocus();
    QApplication::processEvents();
    QTest::keyClick(focus->window()->windowHandle(), Qt::Key_F1);
    QApplication::processEvents();
    return ShownHelp();
}

// F1 with the focus on the control's widget.
std::string F1On(QMainWindow* window, const ui::Control& control) { return F1Into(WidgetOf(window, &control)); }

TEST(MainWindowHelp, F1EverywhereHelpFromADialogInFrontAndTheCallersTopicBack) {
    testsupport::SampleTree tree;
    qtbind::QtBackend backend;
    backend.SetAutoClose(true);
    std::vector<int> dialogs;
    std::function<void(ui::Dialog&)> inDialog;
    backend.SetShownHook([&](ui::Dialog& d) {
        dialogs.push_back(d.GetTemplateId());
        if (inDialog) inDialog(d);
    });
    ui::SetBackend(&backend);
    {
        RecordingFrame frame;
        QMainWindow* window = nullptr;
        ASSERT_NO_FATAL_FAILURE(OpenAtProductLevel(frame, window));
        backend.SetAutoClose(false);

        auto* products = dynamic_cast<CInputView2*>(frame.GetSplitter().GetPane(0, 0));
        ASSERT_NE(products, nullptr);
        EXPECT_EQ(F1On(window, *products->Tree()), "products.htm");
        // The contents stand beside the topic.
        EXPECT_EQ(HelpPane("helpBrowser")->window()->windowTitle(), QString("Product Selection - Quorvex Help"));
        QTextBrowser* contents = HelpPane("helpContents");
        ASSERT_NE(contents, nullptr);
        EXPECT_EQ(contents->source().fileName(), QString("index.htm"));

        // Ethernet Download works at the product level (asked in the main window, which a
        // window manager may not hand the keys back to at once from the help just shown).
        window->activateWindow();
        ASSERT_TRUE(KeysAt(window));
        frame.fired.clear();
        dialogs.clear();
        inDialog = [](ui::Dialog& d) { d.UserClose(); };
        Press(window, QKeyCombination(Qt::ControlModifier, Qt::Key_H));
        EXPECT_EQ(frame.fired, std::vector<int>{ID_ETHERNET_DOWNLOAD});
        EXPECT_EQ(dialogs, std::vector<int>{403});
        // The dialog closed: the keys are the main window's again (also where no window
        // manager hands the focus on).
        EXPECT_TRUE(KeysAt(window));

        // F1 in a dialog: the help stands in front of the dialog, wholly on the screen, and
        // stays when the dialog closes; the product level's topic is then back.
        std::string inside;
        bool inFront = false, onScreen = false, escapeClosed = false, backToDialog = false;
        inDialog = [&](ui::Dialog& d) {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog) QTest::keyClick(dialog->windowHandle(), Qt::Key_F1);
            QApplication::processEvents();
            inside = ShownHelp();
            if (QTextBrowser* topic = HelpPane("helpBrowser"); topic && dialog) {
                QWidget* help = topic->window();
                inFront = help->windowHandle() && help->windowHandle()->transientParent() == dialog->windowHandle();
                onScreen = help->screen()->availableGeometry().contains(help->frameGeometry());
                // Escape closes the help (a screen without a window manager gives it no close
                // box); the keys are the dialog's again. F1 brings it back.
                help->activateWindow();
                Settle();
                QTest::keyClick(help->windowHandle(), Qt::Key_Escape);
                Settle();
                escapeClosed = ShownHelp().empty() && d.IsLive();
                backToDialog = KeysAt(dialog);
                QTest::keyClick(dialog->windowHandle(), Qt::Key_F1);
                QApplication::processEvents();
            }
            d.UserClose();
        };
        Press(window, QKeyCombination(Qt::ControlModifier, Qt::Key_P));
        inDialog = nullptr;
        EXPECT_EQ(inside, "comport.htm");
        EXPECT_TRUE(inFront);
        EXPECT_TRUE(onScreen);
        EXPECT_TRUE(escapeClosed);
        EXPECT_TRUE(backToDialog);
        // The dialog closed: the help stays, the keys go back to the main window.
        EXPECT_TRUE(KeysAt(window));
        QApplication::processEvents();
        EXPECT_EQ(ShownHelp(), "comport.htm");
        EXPECT_EQ(g_szHelpTopic, "products.htm");
        ASSERT_TRUE(frame.UserCommand(ID_HELP));
        EXPECT_EQ(ShownHelp(), "products.htm");
        // The help window's own Close button; the keys are the main window's again.
        QPushButton* close = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = w->findChild<QPushButton*>("helpClose"); b && b->isVisible()) close = b;
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->text(), QString("Close"));
        close->click();
        Settle();
        EXPECT_EQ(ShownHelp(), "");
        EXPECT_TRUE(KeysAt(window));

        ASSERT_TRUE(products->Tree()->UserSelect(Find(*products->Tree(), "QVX-S7")));
        QApplication::processEvents();
        auto* com1 = dynamic_cast<CProtocolView*>(frame.GetSplitter().GetPane(0, 0));
        ASSERT_NE(com1, nullptr);
        EXPECT_EQ(F1On(window, *com1->Tree()), "protocols.htm");
        ASSERT_NO_FATAL_FAILURE(PickProtocols(frame));
        ASSERT_TRUE(frame.UserCommand(ID_CONFIGURE_PROJECT));
        QApplication::processEvents();
        ASSERT_NE(g_pNewBlockExView, nullptr);
        EXPECT_EQ(F1On(window, g_pNewBlockExView->GetListCtrl()), "blockoverview.htm");
        // The internal-database panes: a click in one makes its topic current.
        for (IdbPane* pane : {static_cast<IdbPane*>(g_pDBView1), static_cast<IdbPane*>(g_pDBView2)}) {
            ASSERT_NE(pane, nullptr);
            auto* table = qobject_cast<QAbstractItemView*>(WidgetOf(window, &pane->List()));
            ASSERT_NE(table, nullptr);
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(5, 5));  // no row there
            QApplication::processEvents();
            EXPECT_EQ(F1On(window, pane->List()), "Internal Database Setup.htm");
            // A click below the list that shows no rows (on the pane itself), the focus
            // where the click left it.
            ASSERT_EQ(pane->List().GetItemCount(), 0);
            WidgetOf(window, &g_pNewBlockExView->GetListCtrl())->setFocus();
            g_szHelpTopic = "blockoverview.htm";
            QWidget* body = table->parentWidget();
            QTest::mouseClick(body, Qt::LeftButton, {}, QPoint(body->width() / 2, body->height() - 4));
            QApplication::processEvents();
            if (QTextBrowser* topic = HelpPane("helpBrowser")) topic->window()->close();
            QTest::keyClick(window->windowHandle(), Qt::Key_F1);
            QApplication::processEvents();
            EXPECT_EQ(ShownHelp(), "Internal Database Setup.htm") << "port " << pane->Port();
            // A row clicked, and the data-type list open over its cell with the focus.
            if (pane->List().GetItemCount() == 0) pane->AddRow("1", pane->Port() == 1 ? "H1" : "N7:0", 2);
            QApplication::processEvents();
            const QRect cell = table->visualRect(table->model()->index(0, IdbPane::kColNode));
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
            QApplication::processEvents();
            EXPECT_EQ(F1On(window, pane->List()), "Internal Database Setup.htm") << "port " << pane->Port();
            g_szHelpTopic = "blockoverview.htm";
            const QRect type = table->visualRect(table->model()->index(0, IdbPane::kColDataType));
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, type.center());
            QApplication::processEvents();
            ui::Control* combo = pane->GetDlgItem(IDC_IDB_CELL_COMBO);
            ASSERT_NE(combo, nullptr);
            EXPECT_EQ(F1On(window, *combo), "Internal Database Setup.htm") << "port " << pane->Port();
            // The list dropped down: the key goes to the list's own window.
            auto* box = qobject_cast<QComboBox*>(WidgetOf(window, combo));
            ASSERT_NE(box, nullptr);
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, type.center());
            box = qobject_cast<QComboBox*>(WidgetOf(window, pane->GetDlgItem(IDC_IDB_CELL_COMBO)));
            ASSERT_NE(box, nullptr);
            // Alt+Down opens the list and changes nothing (it is no key-down of the control).
            const QString before = box->currentText();
            box->setFocus();
            QTest::keyClick(window->windowHandle(), Qt::Key_Down, Qt::AltModifier);
            QApplication::processEvents();
            EXPECT_TRUE(box->view()->isVisible());
            EXPECT_EQ(box->currentText(), before);
            if (!box->view()->isVisible()) box->showPopup();
            QApplication::processEvents();
            g_szHelpTopic = "blockoverview.htm";
            EXPECT_EQ(F1Into(box->view()), "Internal Database Setup.htm") << "port " << pane->Port();
            box->hidePopup();
            QApplication::processEvents();
        }
        // New Project has no screen that does it: greyed, and its key does nothing.
        EXPECT_FALSE(frame.QueryCommand(ID_FILE_NEW_PROJECT).IsEnabled());
        frame.fired.clear();
        Press(window, QKeyCombination(Qt::ControlModifier, Qt::Key_N));
        EXPECT_TRUE(frame.fired.empty());
        // The newer block list of a product without Ethernet gates Ethernet Download.
        EXPECT_FALSE(frame.QueryCommand(ID_ETHERNET_DOWNLOAD).IsEnabled());
        Press(window, QKeyCombination(Qt::ControlModifier, Qt::Key_H));
        EXPECT_TRUE(frame.fired.empty());

        // The older block list of QVX-00.
        frame.CloseToProductLevel();
        QApplication::processEvents();
        products = dynamic_cast<CInputView2*>(frame.GetSplitter().GetPane(0, 0));
        ASSERT_NE(products, nullptr);
        ASSERT_TRUE(products->Tree()->UserSelect(Find(*products->Tree(), "QVX-00")));
        QApplication::processEvents();
        ASSERT_NO_FATAL_FAILURE(PickProtocols(frame, "Series 5"));
        ASSERT_TRUE(frame.UserCommand(ID_CONFIGURE_PROJECT));
        QApplication::processEvents();
        auto* older = dynamic_cast<CBlockExView*>(frame.GetSplitter().GetPane(0, 1));
        ASSERT_NE(older, nullptr);
        g_szHelpTopic = "protocols.htm";
        EXPECT_EQ(F1On(window, older->GetListCtrl()), "blockoverview.htm");
        EXPECT_TRUE(frame.QueryCommand(ID_ETHERNET_DOWNLOAD).IsEnabled());  // the older list leaves it to the frame
        backend.SetAutoClose(true);
        frame.DestroyWindow();
    }
    g_PlcRegisterTables.ResetProject();
    ui::SetBackend(nullptr);
}

// F1 in the file chooser a command opens (to the chooser's window, as X delivers it): the
// page the help window then shows; the chooser is then cancelled.
std::string F1InChooser(ui::Frame& frame, int command) {
    std::string help = "no chooser";
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!fd || !fd->windowHandle() || !fd->isVisible()) return;
        poll.stop();
        if (HelpPane("helpBrowser")) HelpPane("helpBrowser")->window()->close();
        QTest::keyClick(fd->windowHandle(), Qt::Key_F1);
        QApplication::processEvents();
        help = ShownHelp();
        fd->reject();
    });
    poll.start(20);
    frame.UserCommand(command);
    return help;
}

// F1 (to the top-level window, as X delivers it) and Help Topics over an editor left open in
// a block cell or an internal-database pane's Fail Value: the help opens, no message, the
// editor stays open with what was typed; nothing is stored and the project not marked.
TEST(MainWindowHelp, F1AndHelpTopicsOverAnOpenEditorLeaveWhatIsTyped) {
    testsupport::SampleTree tree;
    qtbind::QtBackend backend;
    backend.SetAutoClose(true);
    std::vector<std::string> boxes;
    backend.SetMessageBoxHook([&](const std::string& text, const std::string&, unsigned) {
        boxes.push_back(text);
        return ui::IDOK;
    });
    ui::SetBackend(&backend);
    {
        CMainFrame frame;
        QMainWindow* window = nullptr;
        ASSERT_NO_FATAL_FAILURE(OpenAtProductLevel(frame, window));
        backend.SetAutoClose(false);
        auto* products = dynamic_cast<CInputView2*>(frame.GetSplitter().GetPane(0, 0));
        ASSERT_NE(products, nullptr);
        ASSERT_TRUE(products->Tree()->UserSelect(Find(*products->Tree(), "QVX-S7")));
        QApplication::processEvents();
        ASSERT_NO_FATAL_FAILURE(PickProtocols(frame, "DF1 Full Duplex"));
        ASSERT_TRUE(frame.UserCommand(ID_CONFIGURE_PROJECT));
        QApplication::processEvents();
        ASSERT_NE(g_pNewBlockExView, nullptr);
        // A whole block: Save As asks for a file.
        const char* block[] = {"", "1", "Modbus RTU Master", "1", "H0001", "DF1 Full Duplex", "2", "N7:0", "5", "", ""};
        for (int col = 1; col < 11; ++col)
            if (col != kColControlBit) g_pNewBlockExView->SetCellText(0, col, block[col]);
        if (g_pDBView1->List().GetItemCount() == 0) g_pDBView1->AddRow("1", "H1", 2);
        QApplication::processEvents();
        QAction* helpTopics = nullptr;
        for (QAction* a : window->findChildren<QAction*>())
            if (a->data().toInt() == ID_HELP && qobject_cast<QMenu*>(a->parent())) helpTopics = a;
        ASSERT_NE(helpTopics, nullptr);
        const struct {
            bool blockCell;  // else the COM1 pane's Fail Value
            const char* typed;
        } cases[] = {{true, "H99999"}, {false, "99999"}, {false, "4321"}};
        for (const bool f1 : {true, false})
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(c.typed) + (f1 ? ", F1" : ", Help Topics"));
                ui::ListView& list = c.blockCell ? g_pNewBlockExView->GetListCtrl() : g_pDBView1->List();
                ui::Window& owner = c.blockCell ? static_cast<ui::Window&>(*g_pNewBlockExView)
                                                : static_cast<ui::Window&>(*g_pDBView1);
                const int col = c.blockCell ? int(kColSourceAddr) : int(kIdbColFailValue);
                auto stored = [&] {
                    return c.blockCell ? g_pNewBlockExView->GetCellText(0, col) : g_pDBView1->GetRows()[0][size_t(col)];
                };
                const std::string before = stored();
                auto* table = qobject_cast<QAbstractItemView*>(WidgetOf(window, &list));
                ASSERT_NE(table, nullptr);
                table->scrollTo(table->model()->index(0, col));  // the Fail Value is the last column
                QApplication::processEvents();
                const QPoint cell = table->viewport()->mapTo(window, table->visualRect(table->model()->index(0, col)).center());
                QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, cell);
                QApplication::processEvents();
                ui::Control* edit = owner.GetDlgItem(c.blockCell ? IDC_NEW_CELL_EDIT : IDC_IDB_CELL_EDIT);
                ASSERT_NE(edit, nullptr);
                auto* line = qobject_cast<QLineEdit*>(WidgetOf(window, edit));
                ASSERT_NE(line, nullptr);
                line->setFocus();
                line->selectAll();
                QTest::keyClicks(line, c.typed);
                QApplication::processEvents();
                g_bProjectModified = 0;  // a block cell's editor marks it when it opens
                boxes.clear();
                if (QTextBrowser* topic = HelpPane("helpBrowser")) topic->window()->close();
                if (f1) QTest::keyClick(window->windowHandle(), Qt::Key_F1);
                else helpTopics->trigger();
                QApplication::processEvents();
                EXPECT_FALSE(ShownHelp().empty());
                EXPECT_EQ(boxes, std::vector<std::string>{});
                EXPECT_EQ(g_bProjectModified, 0);
                EXPECT_EQ(stored(), before);
                ASSERT_EQ(owner.GetDlgItem(c.blockCell ? IDC_NEW_CELL_EDIT : IDC_IDB_CELL_EDIT), edit);
                EXPECT_TRUE(line->isVisible());
                EXPECT_EQ(line->text().toStdString(), c.typed);
                // What was there, entered, for the next case.
                if (QTextBrowser* topic = HelpPane("helpBrowser")) topic->window()->close();
                window->activateWindow();
                KeysAt(window);
                line->setFocus();
                line->setText(QString::fromStdString(before));
                edit->SetWindowText(before);
                edit->UserKey(ui::VK_RETURN);
                QApplication::processEvents();
            }
        // F1 in the Save As chooser: the block list's help.
        EXPECT_EQ(F1InChooser(frame, ID_FILE_SAVE_PROJECT_AS), "blockoverview.htm");
        backend.SetAutoClose(true);
        frame.DestroyWindow();
    }
    g_PlcRegisterTables.ResetProject();
    ui::SetBackend(nullptr);
}

// F1 in each dialog that has no help handler of its own, as X delivers it (to the
// dialog's window): the help at the topic the dialog set, else its caller's. In the
// three-port product's Download dialog, the download's topic.
TEST(MainWindowHelp, F1InDialogsWithoutAHandlerOfTheirOwnShowsTheCurrentTopic) {
    testsupport::SampleTree tree;
    qtbind::QtBackend backend;
    backend.SetAutoClose(true);
    std::map<std::string, std::string> shown, expected;  // by caption
    std::function<void(ui::Dialog&)> nested;
    backend.SetShownHook([&](ui::Dialog& d) {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->windowHandle()) return;
        if (HelpPane("helpBrowser")) HelpPane("helpBrowser")->window()->close();
        const std::string caption = d.GetWindowText();
        expected[caption] = g_szHelpTopic;
        QTest::keyClick(dialog->windowHandle(), Qt::Key_F1);
        QApplication::processEvents();
        shown[caption] = ShownHelp();
        if (nested) {
            auto step = std::move(nested);
            step(d);
        }
        if (d.IsLive()) d.UserClose();
    });
    ui::SetBackend(&backend);
    {
        RecordingFrame frame;
        QMainWindow* window = nullptr;
        ASSERT_NO_FATAL_FAILURE(OpenAtProductLevel(frame, window));
        backend.SetAutoClose(false);
        auto pick = [&](const char* product) {
            auto* products = dynamic_cast<CInputView2*>(frame.GetSplitter().GetPane(0, 0));
            ASSERT_NE(products, nullptr);
            ASSERT_TRUE(products->Tree()->UserSelect(Find(*products->Tree(), product)));
            QApplication::processEvents();
        };

        // F1 in a file chooser: the help of the screen that asked for the file.
        EXPECT_EQ(F1InChooser(frame, ID_OPEN_PROJECT), "products.htm");
        // Ethernet Download, at the product level.
        ASSERT_TRUE(frame.UserCommand(ID_ETHERNET_DOWNLOAD));
        // Recipes, Default Communication Registers, PLC Advance Setting and Extended Setup
        // (from the PLC2 setting) of a QVX-S7 project.
        ASSERT_NO_FATAL_FAILURE(pick("QVX-S7"));
        ASSERT_NO_FATAL_FAILURE(PickProtocols(frame, "Series 5"));
        ASSERT_TRUE(frame.UserCommand(ID_CONFIGURE_PROJECT));
        QApplication::processEvents();
        // A message box over the block list: F1 in it is the block list's, whatever topic the
        // panes beside it left current.
        g_szHelpTopic = "index.htm";
        std::string listBoxHelp = "no box";
        QTimer::singleShot(100, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            if (HelpPane("helpBrowser")) HelpPane("helpBrowser")->window()->close();
            QTest::keyClick(box->windowHandle(), Qt::Key_F1);
            QApplication::processEvents();
            listBoxHelp = ShownHelp();
            box->activateWindow();
            QApplication::processEvents();
            QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
        });
        ui::MessageBox("A message over the block list.");
        EXPECT_EQ(listBoxHelp, "blockoverview.htm");
        for (int id : {ID_RECIPES, ID_ATTACH_REGISTERS}) EXPECT_TRUE(frame.UserCommand(id)) << id;
        nested = [](ui::Dialog& d) {
            if (ui::Control* button = d.GetDlgItem(IDC_EXTENDED_SETUP); button && button->IsWindowVisible())
                button->UserClick();
        };
        EXPECT_TRUE(frame.UserCommand(ID_PLC_ADVANCE_SETTING));
        nested = nullptr;
        // The Ethernet IP tag table of a QVX-ENET project (Configure Project opens it).
        frame.CloseToProductLevel();
        QApplication::processEvents();
        ASSERT_NO_FATAL_FAILURE(pick("QVX-ENET"));
        ASSERT_NO_FATAL_FAILURE(PickProtocols(frame, "Ethernet IP"));
        // Its Exit shows one underlined letter, x, and Alt+X (to its window) closes it.
        QString exitText;
        bool altXCloses = false;
        nested = [&](ui::Dialog& d) {
            QWidget* dialog = QApplication::activeModalWidget();
            for (QPushButton* b : dialog->findChildren<QPushButton*>())
                if (b->text().remove(QLatin1Char('&')) == QStringLiteral("Exit")) exitText = b->text();
            if (HelpPane("helpBrowser")) HelpPane("helpBrowser")->window()->close();  // the F1 just asked
            dialog->activateWindow();
            EXPECT_TRUE(KeysAt(dialog));
            QTest::keyClick(dialog->windowHandle(), Qt::Key_X, Qt::AltModifier);
            altXCloses = QTest::qWaitFor([&d] { return !d.IsLive(); }, 2000);  // the button's click is animated
        };
        ASSERT_TRUE(frame.UserCommand(ID_CONFIGURE_PROJECT));
        nested = nullptr;
        EXPECT_EQ(exitText, QStringLiteral("E&xit"));
        EXPECT_TRUE(altXCloses);
        QApplication::processEvents();
        // The three-port product's Communication Setting sheet and its Download dialog.
        frame.CloseToProductLevel();
        QApplication::processEvents();
        ASSERT_NO_FATAL_FAILURE(pick("Zava Dorazuduvoz"));
        auto* com1 = dynamic_cast<CProtocolView*>(frame.GetSplitter().GetPane(0, 0));
        ASSERT_NE(com1, nullptr);
        ASSERT_TRUE(com1->Tree()->UserSelect(com1->Tree()->GetChildren(com1->Tree()->GetChildren(ui::TVI_ROOT).front()).front()));
        nested = [](ui::Dialog& sheet) {
            for (QPushButton* b : QApplication::activeModalWidget()->findChildren<QPushButton*>())
                if (b->text() == "Communication" && b->isVisible()) {
                    (void)sheet;
                    b->click();
                    break;
                }
        };
        ASSERT_TRUE(frame.UserCommand(ID_CONFIGURE_PROJECT));
        nested = nullptr;
        QApplication::processEvents();
        frame.CloseToProductLevel();
        QApplication::processEvents();

        // The Select Product box (no product chosen after a Close): F1 in it, then Escape.
        ASSERT_EQ(g_szProductName, "");
        std::string boxHelp = "no box", boxTopic;
        QTimer::singleShot(100, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            boxTopic = g_szHelpTopic;
            QTest::keyClick(box->windowHandle(), Qt::Key_F1);
            QApplication::processEvents();
            boxHelp = ShownHelp();
            box->activateWindow();
            QApplication::processEvents();
            QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
        });
        if (HelpPane("helpBrowser")) HelpPane("helpBrowser")->window()->close();
        ASSERT_TRUE(frame.UserCommand(ID_GUARDED_FEATURE));
        EXPECT_EQ(boxTopic, "products.htm");
        EXPECT_EQ(boxHelp, "products.htm");

        for (const char* caption : {"Ethernet Download", "Recipes", "Default Communication Registers",
                                    "PLC Advance Setting", "Extended Setup", "Ethernet IP Tag Table",
                                    "Communication Setting"}) {
            ASSERT_TRUE(shown.count(caption)) << caption << " not shown";
            EXPECT_FALSE(expected[caption].empty()) << caption;
            EXPECT_EQ(shown[caption], expected[caption]) << caption;
        }
        EXPECT_EQ(expected["Communication Setting"], "portmultiplexer.htm");
        // Configure Project opens the tag table: the help of the screen it was chosen on,
        // not the contents alone.
        EXPECT_EQ(expected["Ethernet IP Tag Table"], "protocols.htm");
        ASSERT_TRUE(shown.count("Download"));
        EXPECT_EQ(shown["Download"], "download.htm");
        backend.SetAutoClose(true);
        frame.DestroyWindow();
    }
    g_PlcRegisterTables.ResetProject();
    ui::SetBackend(nullptr);
}

// The pane a control of a view is drawn in, in the main window's coordinates; empty when
// it does not show.
QRect PaneShown(QMainWindow* window, const ui::Control& control) {
    QWidget* w = WidgetOf(window, &control);
    if (!w || !w->parentWidget()) return QRect();
    QWidget* pane = w->parentWidget();
    if (!pane->isVisible() || pane->visibleRegion().isEmpty()) return QRect();
    return QRect(pane->mapTo(window, QPoint(0, 0)), pane->size());
}

// Drags with the left button from one point of the main window to another, as X delivers it.
void Drag(QMainWindow* window, QPoint from, QPoint to) {
    QWindow* handle = window->windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) QTest::mouseMove(handle, from + (to - from) * step / 4);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
    QApplication::processEvents();
}

// The block list and both internal-database panes show at every size the window takes,
// the bars between them drag, and the sizes dragged to are kept in proportion.
TEST(MainWindow, EveryPaneOfTheProjectLevelShowsAtEverySizeAndTheBarsBetweenThemDrag) {
    testsupport::SampleTree tree;
    qtbind::QtBackend backend;
    backend.SetAutoClose(true);
    ui::SetBackend(&backend);
    const std::string dir = std::string(QUORVEX_SHOT_DIR);
    QDir().mkpath(QString::fromStdString(dir));
    {
        CMainFrame frame;
        QMainWindow* window = nullptr;
        ASSERT_NO_FATAL_FAILURE(OpenAtProductLevel(frame, window));
        auto* products = dynamic_cast<CInputView2*>(frame.GetSplitter().GetPane(0, 0));
        ASSERT_NE(products, nullptr);
        ASSERT_TRUE(products->Tree()->UserSelect(Find(*products->Tree(), "QVX-S7")));
        QApplication::processEvents();
        ASSERT_NO_FATAL_FAILURE(PickProtocols(frame));
        ASSERT_TRUE(KeysAt(window));
        Press(window, QKeyCombination(Qt::ControlModifier, Qt::Key_R));  // Configure Project
        ASSERT_NE(g_pNewBlockExView, nullptr);
        ASSERT_NE(g_pDBView1, nullptr);
        ASSERT_NE(g_pDBView2, nullptr);
        const ui::Control* lists[3] = {&g_pNewBlockExView->GetListCtrl(), &g_pDBView1->List(), &g_pDBView2->List()};
        const char* names[3] = {"block list", "COM1 pane", "COM2 pane"};
        auto shown = [&](int i) { return PaneShown(window, *lists[i]); };
        auto resize = [&](int w, int h) {
            window->showNormal();
            window->resize(w, h);
            QTest::qWaitFor([&] { return window->size() == QSize(w, h); }, 3000);
            Settle();
        };
        const QSize sizes[] = {{1024, 700}, {700, 450}, {560, 360}};
        for (const QSize& size : sizes) {
            SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
            resize(size.width(), size.height());
            EXPECT_EQ(window->size(), size);
            const std::string shot =
                dir + "/4-project-level-" + std::to_string(size.width()) + "x" + std::to_string(size.height()) + ".png";
            ASSERT_TRUE(backend.GrabFrame(frame, shot));
            const QRect area(window->centralWidget()->mapTo(window, QPoint(0, 0)), window->centralWidget()->size());
            for (int i = 0; i < 3; ++i) {
                const QRect pane = shown(i);
                EXPECT_FALSE(pane.isEmpty()) << names[i];
                EXPECT_TRUE(area.contains(pane)) << names[i];
                EXPECT_GE(pane.height(), 40) << names[i];  // a header and a line of its list
            }
            // One above the other, nothing covering another.
            EXPECT_LT(shown(0).bottom(), shown(1).top());
            EXPECT_LT(shown(1).bottom(), shown(2).top());
        }
        // The bars between the rows drag: 20 pixels up from the middle of each bar.
        resize(700, 450);
        for (int above : {1, 0}) {
            SCOPED_TRACE(std::string("the bar below the ") + names[above]);
            const QRect upper = shown(above), lower = shown(above + 1);
            ASSERT_FALSE(upper.isEmpty() || lower.isEmpty());
            const QPoint grip((upper.left() + upper.right()) / 2, (upper.bottom() + lower.top()) / 2);
            Drag(window, grip, grip - QPoint(0, 20));
            EXPECT_EQ(shown(above).height(), upper.height() - 20);
            EXPECT_EQ(shown(above + 1).height(), lower.height() + 20);
            EXPECT_EQ(shown(above + 1).bottom(), lower.bottom());
        }
        // The sizes dragged to hold their proportions in a larger window.
        const double com2Share = double(shown(2).height()) / shown(0).height();
        resize(1024, 700);
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(shown(i).isEmpty()) << names[i];
        EXPECT_NEAR(double(shown(2).height()) / shown(0).height(), com2Share, 0.05);
        ASSERT_TRUE(backend.GrabFrame(frame, dir + "/5-project-level-dragged.png"));
        // Closed in a small window: at the product level and the protocol level no pane of
        // the project level shows when the window grows.
        resize(700, 450);
        frame.CloseToProductLevel();
        QApplication::processEvents();
        resize(1024, 700);
        EXPECT_TRUE(shown(1).isEmpty() && shown(2).isEmpty()) << "product level";
        resize(700, 450);
        ASSERT_TRUE(products = dynamic_cast<CInputView2*>(frame.GetSplitter().GetPane(0, 0)));
        ASSERT_TRUE(products->Tree()->UserSelect(Find(*products->Tree(), "QVX-S7")));
        QApplication::processEvents();
        resize(1024, 700);
        EXPECT_TRUE(shown(1).isEmpty() && shown(2).isEmpty()) << "protocol level";
        // Both protocol lists share the width of a narrow window too.
        resize(420, 360);
        for (int col : {0, 1}) {
            auto* protocols = dynamic_cast<CProtocolView*>(frame.GetSplitter().GetPane(0, col));
            ASSERT_NE(protocols, nullptr);
            EXPECT_GE(PaneShown(window, *protocols->Tree()).width(), 180) << "protocol list " << col;
        }
        ASSERT_TRUE(backend.GrabFrame(frame, dir + "/2-protocol-level-420x360.png"));
        frame.DestroyWindow();
    }
    g_PlcRegisterTables.ResetProject();
    ui::SetBackend(nullptr);
}

// While the splash stands, the main window behind it shows nothing of a later screen: no
// internal-database pane (their header rows and "No Internal Database ..." texts) before
// the project level.
TEST(MainWindow, BehindTheSplashNothingOfALaterScreenShows) {
    testsupport::SampleTree tree;
    qtbind::QtBackend backend;
    backend.SetAutoClose(true);
    ui::SetBackend(&backend);
    const std::string shot = std::string(QUORVEX_SHOT_DIR) + "/0-behind-the-splash.png";
    QDir().mkpath(QString::fromStdString(QUORVEX_SHOT_DIR));
    {
        CMainFrame frame;
        std::vector<std::string> showing;
        bool splash = false;
        backend.SetShownHook([&](ui::Dialog& d) {
            if (d.GetTemplateId() != IDD_SPLASH) return;
            splash = true;
            QMainWindow* window = MainWidget();
            ASSERT_NE(window, nullptr);
            ASSERT_TRUE(backend.GrabFrame(frame, shot));
            for (int col = 0; col < 2; ++col)
                for (int row = 0; row < 3; ++row)
                    if (auto* pane = dynamic_cast<IdbPane*>(frame.GetSplitter().GetPane(row, col))) {
                        QWidget* list = WidgetOf(window, &pane->List());
                        if (list && list->isVisible() && !list->visibleRegion().isEmpty())
                            showing.push_back("IDB pane " + std::to_string(pane->Port()));
                    }
        });
        ASSERT_TRUE(frame.LoadFrame());
        for (int i = 0; i < 100 && g_nStartScreen != 1; ++i) QTest::qWait(50);
        ASSERT_TRUE(splash);
        EXPECT_EQ(showing, std::vector<std::string>{});
        backend.SetShownHook(nullptr);
        frame.DestroyWindow();
    }
    g_nStartScreen = g_nMainScreen = 0;  // the next frame's tests wait for their own splash
    ui::SetBackend(nullptr);
}

// A Return or a click on Cancel given through the X server while the Ethernet files go
// (the window hears nothing then, and X keeps the input for it) acts on nothing once the
// download has ended: the dialog stays with its outcome, and nothing is sent again.
TEST(MainWindowKeys, AReturnOrAClickGivenWhileEthernetFilesGoHidesNoOutcome) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb") ||
        std::system("command -v xdotool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs a real X server and xdotool";
    testsupport::SampleTree tree;
    qtbind::QtBackend backend;
    ui::SetBackend(&backend);
    g_szProductName = g_szProductPath = g_szProductNameCopy = "QVX-ENET";
    g_PlcRegisterTables.g_strPlc1Inf = deffiles::PlcDefinitionFile("QVX-ENET", "101");
    g_PlcRegisterTables.g_strPlc2Inf = deffiles::PlcDefinitionFile("QVX-ENET", "102");
    tree.Write("DefaultPrj.hex", std::string(1025, 'P'));
    struct Row {
        const char* name;
        const char* input;  // xdotool's words; %X %Y: the middle of Cancel on the screen
        bool com1Refused;
    };
    const Row rows[] = {
        {"Return, every file sent", "key Return", false},
        {"a click on Cancel, every file sent", "mousemove %X %Y click 1", false},
        {"Return, the COM1 driver refused", "key Return", true},
        {"a click on Cancel, the COM1 driver refused", "mousemove %X %Y click 1", true},
    };
    using Steady = std::chrono::steady_clock;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        unitsim::TcpBehaviour b;
        b.finalDelayMs = 1000;  // each file a second at least: time for the person
        if (row.com1Refused) b.closeAfterFiles = 1;
        unitsim::TcpUnit unit(b);
        std::string error;
        ASSERT_TRUE(unit.Start(&error)) << error;
        CEthernetDownloadDlg dlg;
        dlg.Download().SetTimeout(10000);
        bool stayed = false, given = false;
        std::string status;
        Steady::time_point givenAt, endedAt;
        backend.SetShownHook([&](ui::Dialog& d) {
            QWidget* window = QApplication::activeModalWidget();
            ASSERT_NE(window, nullptr);
            window->activateWindow();
            ASSERT_TRUE(KeysAt(window));
            d.Item(IDC_ETH_IP_ADDRESS).UserType("127.0.0.1");
            d.Item(IDC_ETH_PORT).UserType(std::to_string(unit.Port()));
            QWidget* cancel = WidgetOf(window, &d.Item(IDC_ETH_CANCEL));
            ASSERT_NE(cancel, nullptr);
            const QPoint at = cancel->mapToGlobal(cancel->rect().center());
            std::string input = row.input;
            if (const size_t x = input.find("%X"); x != std::string::npos) input.replace(x, 2, std::to_string(at.x()));
            if (const size_t y = input.find("%Y"); y != std::string::npos) input.replace(y, 2, std::to_string(at.y()));
            // The person: as soon as the firmware goes.
            std::thread person([&] {
                for (int i = 0; i < 400 && unit.Files().empty(); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(25));
                given = std::system(("xdotool " + input + " >/dev/null 2>&1").c_str()) == 0;
                givenAt = Steady::now();
            });
            d.UserClickButton(IDC_ETH_DOWNLOAD);
            endedAt = Steady::now();
            person.join();
            Settle();  // whatever X held is delivered now
            stayed = !d.IsEnded();
            status = d.GetDlgItemText(IDC_ETH_STATUS);
            if (stayed) d.EndDialog(77);
        });
        const int result = dlg.DoModal();
        backend.SetShownHook(nullptr);
        ASSERT_TRUE(given);
        // The trial holds only when the input came while the files went.
        EXPECT_LT(givenAt, endedAt);
        EXPECT_TRUE(stayed);
        EXPECT_EQ(result, 77);
        EXPECT_EQ(status, row.com1Refused ? kEthCom1Failed : kEthCompleted);
        EXPECT_EQ(unit.Files().size(), row.com1Refused ? 1u : 4u);  // nothing sent again
        unit.Stop();
    }
    g_PlcRegisterTables.g_strPlc1Inf.clear();
    g_PlcRegisterTables.g_strPlc2Inf.clear();
    g_szProductName = g_szProductPath = g_szProductNameCopy = "";
    ui::SetBackend(nullptr);
}

}  // namespace
