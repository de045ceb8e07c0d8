// The workbook library's entry point and progress window, offscreen: the
// arguments reach the workbook, the window is application-modal while the
// export runs, Esc, a click on "退出" and the end of the event loop stop it
// with the rows so far saved, and failures go to the message sink.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <vector>

#include "ExportTestSupport.h"
#include "export_excel/CDlgProgress.h"
#include "export_excel/VQExportExcel.h"

using namespace exporttest;

namespace {

CDlgProgress* FindProgressWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dlg = qobject_cast<CDlgProgress*>(w); dlg && dlg->isVisible()) return dlg;
    return nullptr;
}

// Calls `act` with the export's progress window when the export reports row
// `row` (the window is found at the first row, when events are first processed).
void AtRow(int row, std::function<void(CDlgProgress*)> act) {
    QTimer::singleShot(0, [row, act] {
        CDlgProgress* dlg = FindProgressWindow();
        ASSERT_NE(dlg, nullptr);
        if (row == 0) {
            act(dlg);
            return;
        }
        QObject::connect(dlg->ProgressBar(), &QProgressBar::valueChanged, dlg, [dlg, row, act](int v) {
            if (v == row) act(dlg);
        });
    });
}

void PostEsc(CDlgProgress* dlg) {
    QCoreApplication::postEvent(dlg, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
}

void PostClickOnExit(CDlgProgress* dlg) {
    QPushButton* b = dlg->ExitButton();
    QPointF local = QRectF(b->rect()).center();
    QPointF global = b->mapToGlobal(local);
    QCoreApplication::postEvent(b, new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton,
                                                   Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(b, new QMouseEvent(QEvent::MouseButtonRelease, local, global,
                                                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

struct Arrays {
    explicit Arrays(int rows, std::vector<short> ids) : ids(std::move(ids)) {
        times.resize(std::max(rows, 1));
        data.resize(std::max<size_t>(size_t(rows) * this->ids.size(), 1));
        for (int i = 0; i < rows; ++i) times[i] = 0.5 * i;
        for (size_t j = 0; j < data.size(); ++j) data[j] = double(j) + 0.25;
    }
    int Export(const std::string& path, int rows, int withTime = 1, int withHeader = 1, int decimals = 0,
               QCoreApplication* app = nullptr) const {
        return VQExportExcelEx(8, "时间(s)", withTime, times.data(), decimals, withHeader, ids.data(),
                               data.data(), rows, static_cast<int>(ids.size()), path.c_str(),
                               app ? app : QCoreApplication::instance());
    }
    std::vector<double> times;
    std::vector<short> ids;
    std::vector<double> data;
};

QJsonObject FirstSheet(const std::string& path) {
    return ReadWorkbook(path)["sheets"].toArray()[0].toObject();
}

class VQExportExcelTest : public ::testing::Test {
protected:
    void SetUp() override { TestApplication(); }
    void TearDown() override {
        // Nothing of the export outlives the call.
        EXPECT_EQ(FindProgressWindow(), nullptr);
        QCoreApplication::processEvents();
    }
};

}  // namespace

TEST_F(VQExportExcelTest, WritesTheWorkbookBehindAnApplicationModalProgressWindow) {
    Arrays a(3, {17, 0});
    ScratchDir dir("vqexport");
    const std::string path = dir.File("book.xls");
    InstalledSink sink;
    QString title, button;
    Qt::WindowModality modality = Qt::NonModal;
    bool activeModal = false;
    int maximum = -1;
    AtRow(0, [&](CDlgProgress* dlg) {
        title = dlg->windowTitle();
        button = dlg->ExitButton()->text();
        modality = dlg->windowModality();
        activeModal = QApplication::activeModalWidget() == dlg;
        maximum = dlg->ProgressBar()->maximum();
    });
    EXPECT_EQ(a.Export(path, 3, 1, 1, 2), 1);
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_EQ(title.toStdString(), "正在进行Excel处理,请稍候......");
    EXPECT_EQ(button.toStdString(), "退出");
    EXPECT_EQ(modality, Qt::ApplicationModal);
    EXPECT_TRUE(activeModal);
    EXPECT_EQ(maximum, 3);

    QJsonObject s = FirstSheet(path);
    EXPECT_EQ(s["nrows"].toInt(), 4);
    EXPECT_EQ(Cell(s, 0, 0), std::make_pair(std::string("t"), std::string("时间(s)")));
    EXPECT_EQ(Cell(s, 0, 1), std::make_pair(std::string("t"), std::string("3_2")));
    EXPECT_EQ(Cell(s, 0, 2), std::make_pair(std::string("t"), std::string("1_1")));
    EXPECT_EQ(CellNumber(s, 3, 0), 1.0);      // times[2], "%.5f"
    EXPECT_EQ(CellNumber(s, 3, 1), 2.25);     // channel 17's row 2
    EXPECT_EQ(CellNumber(s, 1, 2), 3.25);     // channel 0's row 0 at element rows
}

// The user quits at row 4: rows 0..3 and the header are saved, the result is 0.
struct QuitCase {
    const char* how;
    void (*act)(CDlgProgress*);
};

void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.how; }

class VQExportExcelQuit : public VQExportExcelTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(VQExportExcelQuit, SavesTheRowsSoFarAndReturnsZero) {
    Arrays a(10, {0});
    ScratchDir dir("vqexport");
    const std::string path = dir.File("quit.xls");
    bool cancelledSeen = false;
    AtRow(4, [&](CDlgProgress* dlg) { GetParam().act(dlg); });
    AtRow(5, [&](CDlgProgress*) { cancelledSeen = true; });  // never reached
    EXPECT_EQ(a.Export(path, 10), 0);
    EXPECT_FALSE(cancelledSeen);
    QJsonObject s = FirstSheet(path);
    EXPECT_EQ(s["nrows"].toInt(), 1 + 4);
    EXPECT_EQ(CellNumber(s, 4, 1), 3.25);
}

INSTANTIATE_TEST_SUITE_P(Ways, VQExportExcelQuit,
                         ::testing::Values(QuitCase{"Esc", PostEsc}, QuitCase{"click", PostClickOnExit},
                                           QuitCase{"close", [](CDlgProgress* d) { d->close(); }}),
                         [](const auto& info) { return std::string(info.param.how); });

// The application's event loop is told to end while the export runs (quit(),
// or the Quit event the application posts itself when its last window closes):
// the export stops with the rows so far saved and returns 0, and the loop
// still ends.
class VQExportExcelLoopEnd : public VQExportExcelTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(VQExportExcelLoopEnd, StopsTheExport) {
    Arrays a(10, {0});
    ScratchDir dir("vqexport");
    const std::string path = dir.File("loop.xls");
    int result = -1;
    QTimer::singleShot(0, [&] {
        AtRow(2, GetParam().act);
        result = a.Export(path, 10);
        // Should the end have been swallowed, end the loop anyway so the test fails instead of hanging.
        QTimer::singleShot(0, [] { QCoreApplication::exit(7); });
    });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(FirstSheet(path)["nrows"].toInt(), 1 + 2);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, VQExportExcelLoopEnd,
    ::testing::Values(QuitCase{"quit", [](CDlgProgress*) { QCoreApplication::quit(); }},
                      QuitCase{"QuitEvent",
                               [](CDlgProgress*) {
                                   QCoreApplication::postEvent(QCoreApplication::instance(),
                                                               new QEvent(QEvent::Quit));
                               }}),
    [](const auto& info) { return std::string(info.param.how); });

// A file that can't be written: one message through the sink (no window that
// waits for a click), in words with the path, the failure result, no file.
TEST_F(VQExportExcelTest, UnwritableFileIsReportedAndReturnsTheFailure) {
    Arrays a(3, {0});
    ScratchDir dir("vqexport");
    const std::string path = dir.File("missing/folder/book.xls");
    InstalledSink sink;
    EXPECT_EQ(a.Export(path, 3), VQ_EXCEL_FAILED);
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "无法建立Excel文件 " + path + "：文件夹不存在");
    EXPECT_FALSE(Exists(path));
}

TEST_F(VQExportExcelTest, NoRowsSavesAnEmptyWorkbook) {
    Arrays a(0, {0, 1});
    ScratchDir dir("vqexport");
    const std::string path = dir.File("empty.xls");
    EXPECT_EQ(a.Export(path, 0), 1);
    QJsonObject book = ReadWorkbook(path);
    EXPECT_EQ(book["log"].toString().toStdString(), "");
    EXPECT_EQ(book["sheets"].toArray()[0].toObject()["nrows"].toInt(), 0);
}

TEST_F(VQExportExcelTest, ProgressWindowOnItsOwn) {
    CDlgProgress dlg;
    EXPECT_EQ(CDlgProgress::GetChannelStrID(17, 8), "3_2");
    EXPECT_EQ(CDlgProgress::GetChannelStrID(127, 8), "16_8");
    dlg.SetRange(100000);  // beyond 16 bits
    dlg.SetProgress(70000);
    EXPECT_EQ(dlg.ProgressBar()->maximum(), 100000);
    EXPECT_EQ(dlg.ProgressBar()->value(), 70000);
    EXPECT_EQ(dlg.JudgeExit(QCoreApplication::instance()), 1);
    dlg.OnCancel();
    EXPECT_EQ(dlg.JudgeExit(QCoreApplication::instance()), 0);
}
