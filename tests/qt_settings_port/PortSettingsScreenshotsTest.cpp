// The port-settings screens shown by the Qt binding offscreen and saved as PNG images
// (build folder: tests/qt_settings_port/screenshots) for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTabBar>
#include <QTest>
#include <QImage>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <string>

#include "TestSupport.h"
#include "model/ExtendedTables.h"
#include "model/ProjectSettings.h"
#include "model/RunTimeState.h"
#include "plc/PlcRegisterTables.h"
#include "qt/QtBackend.h"
#include "res/PortSettingsResource.h"
#include "settings/ExtendedSetupDlg.h"
#include "settings/PLCSheet.h"
#include "settings/PlcAdvanceSettingDlg.h"
#include "settings/PlcPortSettingDlg.h"
#include "model/TableResets.h"

namespace {

const char* kPlcFile =
    "[Plc Info]\r\n"
    "BaudRate=1200,2400,4800,9600,19200,38400\r\n"
    "DataBit=7,8\r\n"
    "StopBit=1,2\r\n"
    "Parity=N,E,O\r\n"
    "Parameter=9600,8,N,1\r\n"
    "SpecialData=3\r\n"
    "SpecialInfo=1\r\n";

// Empties and re-creates the port subfolder of the screenshot folder on each call, so images left
// by an earlier run are neither counted nor mistaken for this run's; returns the folder's path.
std::string ShotDir() {
    const std::string dir = std::string(QUORVEX_SHOT_DIR) + "/port";
    QDir(QString::fromStdString(dir)).removeRecursively();
    QDir().mkpath(QString::fromStdString(dir));
    return dir;
}

// Counts pixels whose grey level is below 90, as a rough sign that text was drawn. An image that
// does not load is null with zero size, so the count is 0 and the caller's check of more than 100
// fails.
int DarkPixels(const std::string& path) {
    QImage img(QString::fromStdString(path));
    int dark = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 90) ++dark;
    return dark;
}

// Appends one item to the COM1 general-entity table. Each of the kGeneralEntityFields columns gets
// the matching entry of fields, or "" past its end, so all columns stay the same length. Example:
// a six-entry list fills columns 0 to 5 and leaves the rest empty. The item count then goes up by
// one.
void AddItem(const std::vector<std::string>& fields) {
    for (int f = 0; f < kGeneralEntityFields; ++f)
        g_GeneralEntity.g_arrGeneralEntityCom1[f].push_back(size_t(f) < fields.size() ? fields[size_t(f)] : "");
    ++g_GeneralEntity.g_nGeneralEntityCount1;
}

// Installs the Qt backend for each test. The destructor detaches it and resets the register
// tables, the general-entity table and its COM1 flag, so globals set by one test do not reach the
// next.
class PortSettingsScreens : public testing::Test {
protected:
    // backend is a member and is built before this body runs, so its address is valid here; the
    // destructor body runs before members are destroyed, so the backend is detached while it still
    // exists.
    PortSettingsScreens() { ui::SetBackend(&backend); }
    ~PortSettingsScreens() override {
        ui::SetBackend(nullptr);
        g_PlcRegisterTables.ResetProject();
        ResetGeneralEntity();
        g_bGeneralEntityCom1 = 0;
    }
    // Holds the PLC info file that each test writes with dir.Write and points g_strPlc1Inf at.
    testsupport::TempDir dir;
    qtbind::QtBackend backend;
};

TEST_F(PortSettingsScreens, EveryPortSettingsScreen) {
    const std::string shots = ShotDir();
    backend.SetScreenshotFolder(shots);
    // Every message box is answered OK at once, so no box waits for a click.
    backend.SetMessageBoxHook([](const std::string&, const std::string&, unsigned) { return ui::IDOK; });
    CPlcRegisterTables& t = g_PlcRegisterTables;
    t.g_strPlc1Inf = dir.Write("Plc/alpha.inf", kPlcFile);
    t.g_strPLC1Name = "Modbus RTU Master";
    t.g_strPLC1Id = "101";
    // Starts from default settings. Port 0 gets 19200 baud, 8 data bits, parity 2 and 1 stop bit,
    // ports 1 and 2 copy its first four fields, and the three time-outs are 5, 10 and 15.
    g_ProjectSettings = CProjectSettings();
    int* port0 = g_ProjectSettings.g_anPortSettings[0];
    port0[kPortBaud] = 19200;
    port0[kPortDataBits] = 8;
    port0[kPortParity] = 2;
    port0[kPortStopBits] = 1;
    for (int p = 0; p < 3; ++p) g_ProjectSettings.g_anPortTimeout[p] = 5 * (p + 1);
    for (int p = 1; p < 3; ++p)
        for (int f = 0; f < 4; ++f) g_ProjectSettings.g_anPortSettings[p][f] = port0[f];

    // Each dialog below is cancelled as soon as it is shown. With the screenshot folder set, each
    // leaves one image, which is what the count of four at the end expects.
    backend.SetShownHook([](ui::Dialog& d) { d.UserClickButton(ui::IDCANCEL); });
    CPlcPortSettingDlg port;
    port.m_nSide = 1;
    port.DoModal();

    // Three advance values, with ranges 0–9, 1–100 and 1–247 and stored values 10, 1 and 3 in
    // settings 0, 1 and 2, give the advance dialog rows to draw.
    t.g_arrPlc1SpName = {"Response retries", "Inter-frame delay", "Slave address"};
    const int mins[] = {0, 1, 1}, maxs[] = {9, 100, 247};
    for (int i = 0; i < 3; ++i) {
        t.g_anSpecialDataMin1[i] = mins[i];
        t.g_anSpecialDataMax1[i] = maxs[i];
    }
    g_ProjectSettings.g_anAdvSetting1[2] = 3;
    g_ProjectSettings.g_anAdvSetting1[0] = 10;
    g_ProjectSettings.g_anAdvSetting1[1] = 1;
    g_bGeneralEntityCom1 = 1;
    CPlcAdvanceSettingDlg advance;
    advance.m_nPort = 1;
    advance.DoModal();

    // Five items with different field counts, their third fields running from 1 to 5, so the
    // Extended Setup window has rows of several shapes to draw.
    AddItem({"Scan time (ms)", "2", "1", "100", "", "500", "0", "3", "10"});
    AddItem({"Parity check", "", "2", "Enabled", "Disabled", "1"});
    AddItem({"Gateway address", "", "3", "192", "168", "0", "10"});
    AddItem({"Link speed", "", "4", "Off", "Auto", "1"});
    AddItem({"Keep alive", "", "5", "Send keep-alive frames", "1"});
    g_bExtSetupError1 = 1;
    RunExtendedSetup(nullptr, 1);

    // The sheet as a person uses it: a click where each tab is drawn, the page keys to the
    // window, over and over; after each change the window, as grabbed, still shows its tab
    // row as it first stood and the page of the tab chosen below it.
    backend.SetShownHook([&](ui::Dialog& d) {
        // A dynamic_cast to a reference throws std::bad_cast if the dialog shown is not the sheet.
        auto& sheet = dynamic_cast<CPLCSheet&>(d);
        QWidget* top = QApplication::activeModalWidget();
        ASSERT_NE(top, nullptr);
        // Events are processed so the layout is finished before tab positions are read.
        backend.ProcessPendingEvents();
        auto* bar = top->findChild<QTabBar*>();
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(bar->count(), 4);
        std::vector<QPoint> tabAt;  // where the tabs were drawn when the sheet opened
        // Tab centres are recorded once, in window coordinates. Every later click aims at these
        // points, so a tab row that moved or reflowed would make a click land somewhere else and
        // the page check would fail.
        for (int i = 0; i < 4; ++i) tabAt.push_back(bar->mapTo(top, bar->tabRect(i).center()));
        // The tab row runs from the bar's origin to the last tab's right edge and is as tall as
        // the bar. Everything below row.bottom() is treated as the page.
        const QRect row(bar->mapTo(top, QPoint(0, 0)), QSize(bar->tabRect(3).right() + 1, bar->height()));
        const QImage first = top->grab().toImage();
        std::vector<QImage> pageShown(4);
        // Page 0 is shown when the sheet opens, so the slice under the row becomes its first
        // reference image.
        pageShown[0] = first.copy(0, row.bottom() + 1, first.width(), first.height() - row.bottom() - 1);
        // Each step names the input and the page expected after it. Traced from page 1: Ctrl+Tab
        // goes to 2, Ctrl+PgUp back to 1, Ctrl+Shift+Tab to 0 and Ctrl+PgDown to 1.
        const struct { const char* how; int page; } steps[] = {
            {"click", 1}, {"click", 2}, {"click", 3}, {"click", 0}, {"click", 1}, {"ctrl+tab", 2},
            {"ctrl+pgup", 1}, {"ctrl+shift+tab", 0}, {"ctrl+pgdown", 1}, {"click", 0}, {"click", 3}};
        int n = 0;
        for (const auto& step : steps) {
            SCOPED_TRACE(std::string(step.how) + " to page " + std::to_string(step.page));
            const std::string how = step.how;
            if (how == "click") {
                // childAt gives the deepest widget at the recorded point. The click goes to that
                // widget in its own coordinates, as a real click would reach whatever is drawn
                // there.
                QWidget* under = top->childAt(tabAt[size_t(step.page)]);
                ASSERT_NE(under, nullptr);
                QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(top, tabAt[size_t(step.page)]));
            } else if (how == "ctrl+tab") {
                // Keys go to the window handle, so they travel through Qt's normal focus path as
                // platform input would.
                QTest::keyClick(top->windowHandle(), Qt::Key_Tab, Qt::ControlModifier);
            } else if (how == "ctrl+shift+tab") {
                // Qt reports Shift+Tab as Key_Backtab, so it is sent with both modifiers held.
                QTest::keyClick(top->windowHandle(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
            } else {
                QTest::keyClick(top->windowHandle(), how == "ctrl+pgup" ? Qt::Key_PageUp : Qt::Key_PageDown,
                                Qt::ControlModifier);
            }
            backend.ProcessPendingEvents();
            const QImage seen = top->grab().toImage();
            // Images are numbered sheet-step1 to sheet-step11, one for each step.
            seen.save(QString::fromStdString(shots + "/sheet-step" + std::to_string(++n) + ".png"));
            // The row: every tab's label is drawn where it was (a tab's own look may change).
            for (int i = 0; i < 4; ++i) {
                // The label box is the tab's current rectangle moved by the row's origin from the
                // start, then inset 6 px at the sides, 4 at the top and 2 at the bottom to leave
                // out the tab frame, whose look may change when selected. More than 10 pixels that
                // are dark in both the first and the current image count as the label still drawn.
                const QRect label = bar->tabRect(i).translated(row.topLeft()).adjusted(6, 4, -6, -2);
                int same = 0;
                for (int y = label.top(); y <= label.bottom(); ++y)
                    for (int x = label.left(); x <= label.right(); ++x)
                        same += qGray(first.pixel(x, y)) < 90 && qGray(seen.pixel(x, y)) < 90;
                EXPECT_GT(same, 10) << "tab " << i << " is not drawn";
            }
            // Below it, the page of the tab: the same as it was the last time it was shown.
            const QImage page = seen.copy(0, row.bottom() + 1, seen.width(), seen.height() - row.bottom() - 1);
            // A null image means that page has not been shown yet, so its check is skipped.
            // Example: step 1, to page 1, is only checked against page 0's image, not against an
            // earlier page 1.
            if (!pageShown[size_t(step.page)].isNull()) EXPECT_TRUE(page == pageShown[size_t(step.page)]);
            for (int other = 0; other < 4; ++other)
                if (other != step.page && !pageShown[size_t(other)].isNull())
                    EXPECT_FALSE(page == pageShown[size_t(other)]) << "the page of tab " << other << " is shown";
            // The latest image of the page replaces the stored one, so later visits are compared
            // with the most recent look of the page.
            pageShown[size_t(step.page)] = page;
        }
        // The last step leaves page 3 showing, hence the file name. UserClose ends the sheet, so
        // RunCommunicationSettingSheet returns.
        EXPECT_TRUE(backend.GrabDialog(d, shots + "/sheet-page3.png"));
        sheet.UserClose();
    });
    RunCommunicationSettingSheet();

    std::vector<std::string> saved = backend.Screenshots();
    EXPECT_EQ(saved.size(), 4u);  // port settings, advance settings, Extended Setup, sheet
    // The sheet-page3 grab is added by hand so it too gets the dark-pixel check.
    saved.push_back(shots + "/sheet-page3.png");
    for (const std::string& shot : saved) EXPECT_GT(DarkPixels(shot), 100) << shot << ": no text drawn";
}

// Escape to the window closes the sheet at the first press, wherever the focus is: the tab
// row, a button of the General page, a port page's list or its time-out field.
TEST_F(PortSettingsScreens, EscapeClosesTheSheetWhereverTheFocusIs) {
    g_PlcRegisterTables.g_strPlc1Inf = dir.Write("Plc/alpha.inf", kPlcFile);
    g_ProjectSettings = CProjectSettings();
    // The sheet's communication service is set to do nothing here and is reset to a default
    // PlcSheetServices at the end of the test.
    g_PlcSheetServices.communication = [] {};
    const struct { int page; const char* what; } places[] = {
        {0, "tabs"}, {0, "Save"}, {0, "Communication"}, {1, "list"}, {2, "timeout"}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.what);
        bool closed = false;
        // The hook is replaced for each place, and each pass opens a new sheet.
        backend.SetShownHook([&](ui::Dialog& d) {
            auto& sheet = dynamic_cast<CPLCSheet&>(d);
            QWidget* top = QApplication::activeModalWidget();
            ASSERT_NE(top, nullptr);
            sheet.UserSelectPage(place.page);
            backend.ProcessPendingEvents();
            const std::string what = place.what;
            QWidget* target = nullptr;
            // Scans every visible child. The last match wins, and buttons match only by exact
            // text.
            for (QWidget* w : top->findChildren<QWidget*>()) {
                if (!w->isVisible()) continue;
                auto* button = qobject_cast<QPushButton*>(w);
                if ((what == "tabs" && qobject_cast<QTabBar*>(w)) || (what == "list" && qobject_cast<QComboBox*>(w)) ||
                    (what == "timeout" && qobject_cast<QLineEdit*>(w)) ||
                    (button && button->text().toStdString() == what))
                    target = w;
            }
            ASSERT_NE(target, nullptr);
            // Focus is given as if reached by Tab, and the next check makes sure it really landed
            // on the target.
            target->setFocus(Qt::TabFocusReason);
            backend.ProcessPendingEvents();
            ASSERT_EQ(QApplication::focusWidget(), target);
            QTest::keyClick(top->windowHandle(), Qt::Key_Escape);
            backend.ProcessPendingEvents();
            // closed is read only after the Escape events are handled. A sheet still open is
            // closed by hand, so RunCommunicationSettingSheet returns and the loop goes on to the
            // next place.
            closed = !d.IsLive();
            if (d.IsLive()) sheet.UserClose();
        });
        RunCommunicationSettingSheet();
        EXPECT_TRUE(closed);
    }
    g_PlcSheetServices = PlcSheetServices();
}

// The advance values typed through the window as X delivers keys, then Enter: a value that is
// not a whole number ("5x", nothing at all) is refused with the range message, never stored as
// the number atoi makes of it; the value typed again as a number is stored.
TEST_F(PortSettingsScreens, AdvanceValuesTypedAsTextAreRefused) {
    std::vector<std::string> boxes;
    // Records each message box text, in order, for the comparison after the dialog ends.
    backend.SetMessageBoxHook([&](const std::string& text, const std::string&, unsigned) {
        boxes.push_back(text);
        return ui::IDOK;
    });
    CPlcRegisterTables& t = g_PlcRegisterTables;
    t.g_strPlc1Inf = dir.Write("Plc/alpha.inf", kPlcFile);
    t.g_arrPlc1SpName = {"Response retries", "Inter-frame delay", "Slave address"};
    const int mins[] = {0, 0, 1}, maxs[] = {9, 100, 247};
    for (int i = 0; i < 3; ++i) {
        t.g_anSpecialDataMin1[i] = mins[i];
        t.g_anSpecialDataMax1[i] = maxs[i];
    }
    g_ProjectSettings = CProjectSettings();
    g_ProjectSettings.g_anAdvSetting1[2] = 3;
    g_ProjectSettings.g_anAdvSetting1[0] = 10;
    g_ProjectSettings.g_anAdvSetting1[1] = 1;
    backend.SetShownHook([&](ui::Dialog& d) {
        QWidget* win = QApplication::activeModalWidget();
        ASSERT_NE(win, nullptr);
        // Finds the visible line edits and sorts them by y. Value 1 is the top one and value 2 the
        // next. It clicks the edit, checks that focus arrived, clears it with select-all and
        // Delete, types the characters one key at a time, and presses Return unless enter is
        // false.
        auto typeInto = [&](int id, const char* text, bool enter = true) {
            QLineEdit* edit = nullptr;  // the edits of values 1 and 2, top down
            std::vector<QLineEdit*> edits;
            for (QLineEdit* e : win->findChildren<QLineEdit*>())
                if (e->isVisible()) edits.push_back(e);
            std::sort(edits.begin(), edits.end(), [](QLineEdit* a, QLineEdit* b) { return a->y() < b->y(); });
            const size_t at = id == IDC_ADV_VALUE1 ? 0 : 1;
            if (at < edits.size()) edit = edits[at];
            ASSERT_NE(edit, nullptr);
            QTest::mouseClick(edit, Qt::LeftButton);
            backend.ProcessPendingEvents();
            ASSERT_EQ(QApplication::focusWidget(), edit);
            edit->selectAll();
            QTest::keyClick(win->windowHandle(), Qt::Key_Delete);
            for (const char* c = text; *c; ++c) QTest::keyClick(win->windowHandle(), *c);
            if (enter) QTest::keyClick(win->windowHandle(), Qt::Key_Return);
            backend.ProcessPendingEvents();
        };
        // Empties value 2 without pressing Enter, so it stays empty until typed again last.
        typeInto(IDC_ADV_VALUE2, "", false);
        typeInto(IDC_ADV_VALUE1, "5x");
        ASSERT_TRUE(d.IsLive());
        typeInto(IDC_ADV_VALUE1, "5");
        ASSERT_TRUE(d.IsLive());
        typeInto(IDC_ADV_VALUE2, "0");
        // If the dialog is still open it is cancelled, so DoModal returns something other than
        // IDOK and the check below fails.
        if (d.IsLive()) d.UserClickButton(ui::IDCANCEL);
    });
    CPlcAdvanceSettingDlg advance;
    advance.m_nPort = 1;
    EXPECT_EQ(advance.DoModal(), ui::IDOK);
    // One message for each refused entry, in order. Once "0" is typed into value 2 no further
    // message comes, and the dialog closes with OK.
    EXPECT_EQ(boxes, (std::vector<std::string>{"Please enter the valid value betwwen this range (0 - 9)",
                                               "Please enter the valid value betwwen this range (0 - 100)"}));
    // The stored values show value 1 written to setting 2 and value 2 to setting 0, while setting
    // 1 keeps its 1.
    EXPECT_EQ(g_ProjectSettings.g_anAdvSetting1[2], 5);
    EXPECT_EQ(g_ProjectSettings.g_anAdvSetting1[0], 0);
    EXPECT_EQ(g_ProjectSettings.g_anAdvSetting1[1], 1);
}

}  // namespace
