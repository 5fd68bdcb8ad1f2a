// Both internal-database panes in a real main window: rows, the empty-list text and the
// editors over a cell, with screenshots of each.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QScrollBar>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QTableWidget>
#include <QTest>

#include <algorithm>

#include "model/ExtendedTables.h"
#include "model/RunTimeState.h"
#include "model/BlockTableData.h"
#include "plc/OpenProjectReset.h"
#include "plc/PlcRegisterTables.h"
#include "platform/Paths.h"
#include "qt/QtBackend.h"
#include "tables/DBViewClass1.h"
#include "tables/DBViewClass2.h"
#include "projectfiles/ProjectIdb.h"
#include "model/TableResets.h"
#include "QtTestSupport.h"
#include "TestSupport.h"

namespace {

// The block list's pane, standing in for the editor above the two database panes: a list
// of one row under the text.
class BlockPane : public ui::View {
public:
    // Adds a one-column list holding a single row "1", so the top pane has a cell that later steps
    // click to move focus away from the database panes.
    void OnInitialUpdate() override {
        auto& list = static_cast<ui::ListView&>(AddControl(ui::ControlKind::ListView, 100, "", ui::Rect{0, 30, 400, 120},
                                                           ui::style::kBorder | ui::style::kTabStop));
        list.InsertColumn(0, "Block No.", ui::LVCFMT_LEFT, 80);
        list.InsertItem(0, "1");
    }
    // Paints the pane white and draws its heading text above the list.
    void OnDraw(ui::Painter& p) override {
        const ui::Rect r = GetClientRect();
        p.FillRect(r, ui::RGB(255, 255, 255));
        p.DrawText(10, 10, "Transfer blocks", ui::RGB(0, 0, 0));
    }
};

// Every row shares the first field, both PLC names and the trailing fields. Only the word count
// and the two id/address pairs differ.
BlockRow Block(const std::string& words, const std::string& id1, const std::string& addr1, const std::string& id2,
               const std::string& addr2) {
    return {"1", words, "Modbus RTU Master", id1, addr1, "DF1 Full Duplex", id2, addr2, "10", "0", ""};
}

// Returns the first visible child of type W, or nullptr. It is used both to find the one open cell
// editor and to check that it has closed.
template <class W>
W* Visible(QWidget* top) {
    for (W* w : top->findChildren<W*>())
        if (w->isVisible()) return w;
    return nullptr;
}

// The centre is in viewport coordinates, which is what a mouse click sent to the viewport needs.
QPoint CellCenter(QTableWidget* t, int row, int col) {
    return t->visualRect(t->model()->index(row, col)).center();
}

// Creates the shot folder if needed and returns the file's path inside it; an existing file of
// that name is overwritten by the next grab.
std::string Shot(const std::string& name) {
    QDir().mkpath(QUORVEX_SHOT_DIR);
    return std::string(QUORVEX_SHOT_DIR) + "/" + name;
}

TEST(QtIdbPanes, RowsEmptyTextAndEditorsOnScreen) {
    qtbind::QtBackend backend;
    ui::SetBackend(&backend);
    std::vector<std::string> messages;
    // Collects message box texts; the test expects none by the end.
    backend.SetMessageBoxHook([&](const std::string& text, const std::string&, unsigned) {
        messages.push_back(text);
        return ui::IDOK;
    });
    testsupport::SampleTree tree;
    CPlcRegisterTables& t = g_PlcRegisterTables;
    t.ResetProject();
    t.g_strPlc1Inf = tree.Path() + "QVX-S7/Plc/10100_004.inf";
    t.g_strPlc1Section = "Standard";
    t.g_strPlc2Inf = tree.Path() + "QVX-S7/Plc/10200_004.inf";
    t.g_strPlc2Section = "Series 5";
    t.LoadPlcFileCom1();
    t.LoadPlcFileCom2();
    t.g_strPLC1Name = "Modbus RTU Master";
    t.g_strPLC2Name = "DF1 Full Duplex";
    g_szProductName = "QVX-S7";
    // Starts from a modified project with unfilled database views and no stored rows.
    g_bProjectModified = 1;
    g_bIdbViewsFilled = 0;
    g_BlockTables = CBlockTableData();
    ClearStoredIdbRows();
    LoadIdbSwitches();
    {
        ui::Frame frame;
        frame.SetWindowText("Quorvex Setup Software - Untitled");
        ui::Splitter& s = frame.GetSplitter();
        // A 3×2 splitter. Column 0 holds plain views and is given width 0 below, so the right
        // column shows the block pane on top and the COM1 and COM2 panes beneath it.
        s.CreateStatic(3, 2);
        for (int r = 0; r < 3; ++r) s.CreateView(r, 0, std::make_unique<ui::View>());
        ui::View* block = s.CreateView(0, 1, std::make_unique<BlockPane>());
        // Each pane's OnInitialUpdate is called by hand before the frame is created.
        block->OnInitialUpdate();
        auto* p1 = static_cast<DBViewClass1*>(s.CreateView(1, 1, std::make_unique<DBViewClass1>()));
        auto* p2 = static_cast<DBViewClass2*>(s.CreateView(2, 1, std::make_unique<DBViewClass2>()));
        p1->OnInitialUpdate();
        p2->OnInitialUpdate();
        s.SetColumnInfo(0, 0, 0);
        s.SetColumnInfo(1, 200, 10);
        s.SetRowInfo(0, 180, 10);
        s.SetRowInfo(1, 170, 10);
        frame.SetActiveView(block);
        frame.Create();

        QMainWindow* win = nullptr;
        // Keeps the last visible main window and skips hidden ones, since an earlier window may
        // still exist while closing.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* mw = qobject_cast<QMainWindow*>(w); mw && mw->isVisible()) win = mw;  // not one on its way out
        ASSERT_NE(win, nullptr);
        win->resize(900, 560);
        QApplication::processEvents();
        // The resize and short wait let the layout settle before the grab.
        QTest::qWait(50);

        // Both panes empty: their headers and the green text below.
        ASSERT_TRUE(backend.GrabFrame(frame, Shot("idb_panes_empty.png")));
        const QImage empty(QString::fromStdString(Shot("idb_panes_empty.png")));
        ASSERT_FALSE(empty.isNull());
        bool green = false;
        // Looks for the exact colour (100, 200, 0), the green expected for the empty-list text,
        // and stops at the first match.
        for (int y = 0; y < empty.height() && !green; ++y)
            for (int x = 0; x < empty.width() && !green; ++x)
                green = empty.pixelColor(x, y) == QColor(100, 200, 0);
        EXPECT_TRUE(green) << "the empty-list text is not on screen";
        // The heading row of an empty pane shows whole: no sideways bar takes its room.
        for (QTableWidget* t : win->findChildren<QTableWidget*>())
            if (t->isVisible() && t->rowCount() == 0)
                EXPECT_FALSE(t->horizontalScrollBar()->isVisible());

        // Fills both panes from four block rows. The checks below expect three of them in COM1.
        BuildIdbImage({Block("10", "1", "H0001", "2", "N007:000"), Block("10", "1", "H0011", "2", "N007:010"),
                       Block("16", "3", "C0001", "2", "N007:040"), Block("4", "4", "R0100", "5", "F008:002")});
        QApplication::processEvents();
        QTest::qWait(50);
        ASSERT_TRUE(backend.GrabFrame(frame, Shot("idb_panes_filled.png")));

        // Only visible tables count: the block list and the two panes. Sorting by vertical
        // position maps them to the splitter rows, top to bottom.
        auto tables = win->findChildren<QTableWidget*>();
        tables.erase(std::remove_if(tables.begin(), tables.end(), [](QTableWidget* w) { return !w->isVisible(); }),
                     tables.end());
        ASSERT_EQ(tables.size(), 3);
        std::sort(tables.begin(), tables.end(), [win](QTableWidget* a, QTableWidget* b) {
            return a->mapTo(win, QPoint(0, 0)).y() < b->mapTo(win, QPoint(0, 0)).y();
        });
        QTableWidget* blocks = tables[0];
        QTableWidget* com1 = tables[1];
        QTableWidget* com2 = tables[2];
        testsupport::ExpectHeadingsFit(com1);
        testsupport::ExpectHeadingsFit(com2);
        ASSERT_EQ(com1->rowCount(), 3);
        EXPECT_EQ(com1->horizontalHeaderItem(0)->text(), QString("IDB FOR COM1"));
        EXPECT_EQ(com1->item(0, 2)->text(), QString("H0001"));
        EXPECT_EQ(com2->horizontalHeaderItem(0)->text(), QString("IDB FOR COM2"));

        // A DataType cell: a choice list over the cell; a choice is stored when it is left.
        QTest::mouseClick(com1->viewport(), Qt::LeftButton, {}, CellCenter(com1, 0, 3));
        QApplication::processEvents();
        auto* combo = Visible<QComboBox>(win);
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->count(), 4);
        EXPECT_EQ(combo->currentText(), QString("Word"));
        const QRect cell = com1->visualRect(com1->model()->index(0, 3));
        const QPoint cellInPane = com1->viewport()->mapTo(combo->parentWidget(), cell.topLeft());
        EXPECT_LE(std::abs(combo->geometry().left() - cellInPane.x()), 3);
        EXPECT_LE(std::abs(combo->geometry().top() - cellInPane.y()), 3);
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::keyClick(combo, Qt::Key_Down);
        QApplication::processEvents();
        EXPECT_EQ(combo->currentText(), QString("Float"));
        ASSERT_TRUE(backend.GrabFrame(frame, Shot("idb_panes_combo.png")));
        QTest::mouseClick(com1->viewport(), Qt::LeftButton, {}, CellCenter(com1, 1, 1));
        QApplication::processEvents();
        EXPECT_EQ(p1->List().GetItemText(0, 3), "Float");
        EXPECT_EQ(com1->item(0, 3)->text(), QString("Float"));
        EXPECT_EQ(Visible<QComboBox>(win), nullptr);
        EXPECT_EQ(g_bIdb1Edited, 1);

        // A Fail Value cell: an edit that keeps digits only and stores on Enter.
        QTest::mouseClick(com2->viewport(), Qt::LeftButton, {}, CellCenter(com2, 1, 8));
        QApplication::processEvents();
        auto* edit = Visible<QLineEdit>(win);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), QString("65535"));
        QTest::keyClicks(edit, "1.2-3");
        QApplication::processEvents();
        EXPECT_EQ(edit->text(), QString("123"));
        ASSERT_TRUE(backend.GrabFrame(frame, Shot("idb_panes_edit.png")));
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(p2->List().GetItemText(1, 8), "123");
        EXPECT_EQ(com2->item(1, 8)->text(), QString("123"));
        EXPECT_EQ(g_bIdb2Edited, 1);
        EXPECT_EQ(g_bIdb1Edited, 0);

        // A choice list left open in one pane is stored by a click in the other.
        QTest::mouseClick(com1->viewport(), Qt::LeftButton, {}, CellCenter(com1, 2, 7));
        QApplication::processEvents();
        combo = Visible<QComboBox>(win);
        ASSERT_NE(combo, nullptr);
        QTest::keyClick(combo, Qt::Key_Up);
        QTest::mouseClick(com2->viewport(), Qt::LeftButton, {}, CellCenter(com2, 0, 1));
        QApplication::processEvents();
        EXPECT_EQ(Visible<QComboBox>(win), nullptr);
        EXPECT_EQ(p1->List().GetItemText(2, 7), "Yes");
        EXPECT_EQ(com1->item(2, 7)->text(), QString("Yes"));

        // A fail value typed and not entered is stored in its own row by a click on the block
        // list, also when that list had the focus before the pane's editor opened.
        for (int row : {0, 2}) {
            QTest::mouseClick(blocks->viewport(), Qt::LeftButton, {}, CellCenter(blocks, 0, 0));
            QTest::mouseClick(com1->viewport(), Qt::LeftButton, {}, CellCenter(com1, row, 8));
            QApplication::processEvents();
            edit = Visible<QLineEdit>(win);
            ASSERT_NE(edit, nullptr);
            QTest::keyClicks(edit, "4321");
            QTest::mouseClick(blocks->viewport(), Qt::LeftButton, {}, CellCenter(blocks, 0, 0));
            QApplication::processEvents();
            EXPECT_EQ(Visible<QLineEdit>(win), nullptr);
            EXPECT_EQ(p1->List().GetItemText(row, 8), "4321");
            EXPECT_EQ(p1->List().GetItemText(1, 8), "65535");
        }

        // The image of COM2 has the new fail value.
        std::string bytes;
        ASSERT_TRUE(platform::ReadFileBytes(WorkingIdbPath("QVX-S7", 2), bytes));
        // At least 38 bytes so that index 36 is in range. That byte must hold 123, the fail value
        // entered in COM2.
        ASSERT_GE(bytes.size(), 2 * 19u);
        EXPECT_EQ(static_cast<unsigned char>(bytes[19 + 17]), 123);
        EXPECT_TRUE(messages.empty());

        // The project goes: the panes still standing show none of its rows.
        ResetOpenProject();
        QApplication::processEvents();
        EXPECT_EQ(com1->rowCount(), 0);
        EXPECT_EQ(com2->rowCount(), 0);
        // The window is destroyed before the frame leaves this block.
        frame.DestroyWindow();
    }
    // Pending events from the closed window are handled before the globals are reset.
    QApplication::processEvents();
    ResetDefCommRegisters();
    g_szProductName.clear();
    g_bProjectModified = 0;
    t.ResetProject();
    ui::SetBackend(nullptr);
}

}  // namespace
