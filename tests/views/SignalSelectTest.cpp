// Signal selection of a graph view: the dialog's lists, kinds and modes as
// the user works them, its checks and the result it builds, and the view
// taking the result over a recorded project (files checked, buffers loaded)
// and while a recording runs.
#include "views/GraphUiTestSupport.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "panels/CDialogTemplate.h"
#include "views/graph/CDlgSignalSelect.h"

namespace {

using vqui::GraphUiTest;

class SignalSelectTest : public GraphUiTest {
protected:
    void SetUp() override {
        GraphUiTest::SetUp();
        SetActiveChannels({0, 2, 4, 6, 8, 10, 12, 14, 16, 18});
        host.m_virtualNames = {"a", "b", "c"};
        host.m_nRosetteGroupCount = 12;
        host.m_undefinedRosetteGroups = {2};
        m_view.reset(MakeView(600, 400));
        ASSERT_TRUE(m_view);
    }
    void TearDown() override {
        SetModalDialogHook(nullptr);
        m_view.reset();
        GraphUiTest::TearDown();
    }
    // The dialog over the view, with its lists as the view's lines make them.
    std::unique_ptr<CDlgSignalSelect> Dialog(bool rosettes = false) {
        auto dlg = std::make_unique<CDlgSignalSelect>(nullptr, m_view.get());
        dlg->m_bShowRosettes = rosettes;
        dlg->OnInitDialog();
        return dlg;
    }
    static QListWidgetItem* Find(QListWidget* list, const char* text) {
        const auto items = list->findItems(QString::fromUtf8(text), Qt::MatchExactly);
        return items.isEmpty() ? nullptr : items.front();
    }
    static void Add(CDlgSignalSelect& d, const char* text) {
        QListWidgetItem* item = Find(d.m_listAvailable, text);
        ASSERT_NE(item, nullptr) << text;
        d.OnDblClkAvailable(item);
    }
    static std::vector<std::string> Texts(QListWidget* list) {
        std::vector<std::string> t;
        for (int i = 0; i < list->count(); ++i) t.push_back(list->item(i)->text().toStdString());
        return t;
    }
    std::unique_ptr<CVQ6052View> m_view;
};

TEST_F(SignalSelectTest, ListsStartFromTheViewsLinesAndOfferEverySignal) {
    m_view->LineType = 1;
    m_view->LineCount = 2;
    m_view->LineData[0] = 4;
    m_view->LineData[1] = 8;
    auto d = Dialog(true);
    EXPECT_EQ(Texts(d->m_listX), (std::vector<std::string>{"CH005", "CH009"}));
    EXPECT_EQ(d->m_nSelected[4], 1);
    EXPECT_EQ(d->m_nSelected[8], 1);
    // Every active channel (the chosen too), the virtual channels, the
    // defined rosette groups.
    const auto offered = Texts(d->m_listAvailable);
    ASSERT_EQ(offered.size(), 10u + 3u + 11u);
    EXPECT_EQ(offered[0], "CH001");
    EXPECT_EQ(offered[2], "CH005");
    EXPECT_EQ(offered[10], "虚拟CH001");
    EXPECT_EQ(offered[12], "虚拟CH003");
    EXPECT_EQ(offered[13], "应变花1");
    EXPECT_EQ(offered[14], "应变花3");  // group 2 is not defined
    EXPECT_TRUE(d->m_radioNormal->isChecked());
    EXPECT_FALSE(d->m_listY->isEnabled());
    EXPECT_FALSE(d->m_btnAddY->isEnabled());
    // Without the rosette display no group is offered.
    EXPECT_EQ(Dialog(false)->m_listAvailable->count(), 13);
}

TEST_F(SignalSelectTest, XYLinesSplitIntoXAndYAndSameXIsKeptHidden) {
    m_view->DrawMode = 1;
    m_view->XYIsSameX = 1;
    m_view->LineCount = 4;
    const int lines[4] = {0, 2, 0, 6};
    std::copy(lines, lines + 4, m_view->LineData);
    auto d = Dialog();
    EXPECT_EQ(Texts(d->m_listX), (std::vector<std::string>{"CH001", "CH001"}));
    EXPECT_EQ(Texts(d->m_listY), (std::vector<std::string>{"CH003", "CH007"}));
    EXPECT_TRUE(d->m_radioSameX->isChecked());
    EXPECT_TRUE(d->m_radioSameX->isHidden());
    EXPECT_FALSE(d->m_radioXY->isChecked());
    EXPECT_FALSE(d->m_radioNormal->isChecked());
    EXPECT_TRUE(d->m_listY->isEnabled());
    // Another Y channel repeats the X channel once per Y channel.
    Add(*d, "CH009");
    EXPECT_EQ(Texts(d->m_listX), (std::vector<std::string>{"CH001", "CH001", "CH001"}));
    EXPECT_EQ(Texts(d->m_listY), (std::vector<std::string>{"CH003", "CH007", "CH009"}));
    // Switching to X-Y reduces the same-X list to its one X channel.
    d->m_radioXY->click();
    EXPECT_EQ(d->m_nSameX, 0);
    EXPECT_EQ(Texts(d->m_listX), (std::vector<std::string>{"CH001"}));
}

TEST_F(SignalSelectTest, KindsDoNotMixAndDerivedSignalsForceTheNormalDisplay) {
    m_view->LineType = 1;
    m_view->LineCount = 1;
    m_view->LineData[0] = 0;
    auto d = Dialog(true);
    Add(*d, "虚拟CH002");
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{"同一窗口内必须显示相同类型的信号"});
    EXPECT_EQ(d->m_listX->count(), 1);
    // Emptied, the list takes a virtual channel, which switches the X-Y choice off.
    d->m_radioXY->click();
    EXPECT_EQ(d->m_nXYMode, 1);
    d->OnDblClkChosen(d->m_listX->item(0));
    EXPECT_EQ(d->m_nKind, 0);
    Add(*d, "虚拟CH002");
    EXPECT_EQ(d->m_nKind, 2);
    EXPECT_EQ(d->m_nXYMode, 0);
    EXPECT_TRUE(d->m_radioNormal->isChecked());
    EXPECT_FALSE(d->m_radioXY->isEnabled());
    EXPECT_FALSE(d->m_labelY->isEnabled());
    EXPECT_EQ(Texts(d->m_listX), std::vector<std::string>{"虚拟CH002"});
    d->OnDblClkChosen(d->m_listX->item(0));
    EXPECT_TRUE(d->m_radioXY->isEnabled());
    Add(*d, "应变花12");
    EXPECT_EQ(d->m_nKind, 3);
}

TEST_F(SignalSelectTest, XYChoiceAlternatesAndTheChecksKeepTheDialogOpen) {
    struct Case {
        std::vector<const char*> x, y;
        const char* message;
    } cases[] = {
        {{}, {}, "X轴未选择通道!"},
        {{"CH001"}, {}, "Y轴未选择通道!"},
        {{"CH001", "CH003", "CH005", "CH007", "CH009"}, {"CH011", "CH013", "CH015", "CH017"}, "最多允许选择八个通道的信号"},
        {{"CH001", "CH003"}, {"CH005"}, "X-Y记录方式下必须要选择偶数个通道"},
    };
    for (const Case& c : cases) {
        auto d = Dialog();
        d->m_radioXY->click();
        d->m_listX->clear();
        d->m_listY->clear();
        for (const char* t : c.x) d->m_listX->addItem(QString::fromUtf8(t));
        for (const char* t : c.y) d->m_listY->addItem(QString::fromUtf8(t));
        sink.boxes.clear();
        d->OnOK();
        EXPECT_EQ(sink.Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(d->result(), QDialog::Rejected) << c.message;
    }
    // Double clicks alternate X and Y.
    auto d = Dialog();
    d->m_listX->clear();
    d->m_radioXY->click();
    for (const char* t : {"CH001", "CH003", "CH005", "CH007"}) Add(*d, t);
    EXPECT_EQ(Texts(d->m_listX), (std::vector<std::string>{"CH001", "CH005"}));
    EXPECT_EQ(Texts(d->m_listY), (std::vector<std::string>{"CH003", "CH007"}));
    sink.boxes.clear();
    d->OnOK();
    EXPECT_TRUE(sink.boxes.empty());
    ASSERT_EQ(d->m_nLineCount, 4);
    EXPECT_EQ(std::vector<int>(d->m_nChannels, d->m_nChannels + 4), (std::vector<int>{0, 2, 4, 6}));
}

// ">>" checks each signal as the double click does: a signal of another
// kind is refused with the same message, a derived one switches to the
// normal display, and no chosen signal is ever left out silently by OK.
TEST_F(SignalSelectTest, AddButtonChecksTheKindAsTheDoubleClickDoes) {
    struct Case {
        const char* name;
        std::vector<const char*> selected;  // in list 1151, in this order
        std::vector<std::string> chosen;    // list 1152 afterwards
        bool refused;                       // the kind message came
        int kind;                           // the result's kind on OK
        std::vector<int> lines;
    } cases[] = {
        // The view's own CH001 is there already: a virtual channel is refused.
        {"virtual into measured", {"虚拟CH002"}, {"CH001"}, true, 1, {0}},
        // In the list's order: the measured ones go in, the adding stops at
        // the virtual one.
        {"measured and virtual", {"虚拟CH001", "CH003", "CH005"}, {"CH001", "CH003", "CH005"}, true, 1,
         {0, 2, 4}},
        {"measured", {"CH003", "CH005"}, {"CH001", "CH003", "CH005"}, false, 1, {0, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_view->LineType = 1;
        m_view->LineCount = 1;
        m_view->LineData[0] = 0;
        auto d = Dialog();
        for (const char* t : c.selected) Find(d->m_listAvailable, t)->setSelected(true);
        sink.boxes.clear();
        d->m_btnAddX->click();
        EXPECT_EQ(Texts(d->m_listX), c.chosen);
        EXPECT_EQ(sink.Texts(), c.refused ? std::vector<std::string>{"同一窗口内必须显示相同类型的信号"}
                                           : std::vector<std::string>{});
        sink.boxes.clear();
        d->OnOK();
        EXPECT_TRUE(sink.boxes.empty());
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(d->m_nKind, c.kind);
        EXPECT_EQ(std::vector<int>(d->m_nChannels, d->m_nChannels + d->m_nLineCount), c.lines);
    }

    // An emptied list takes virtual channels by ">>": the display becomes
    // the normal one and the X-Y choice goes off, as for a double click.
    auto d = Dialog();
    d->m_radioXY->click();
    d->OnDblClkChosen(d->m_listX->item(0));
    ASSERT_EQ(d->m_nKind, 0);
    Find(d->m_listAvailable, "虚拟CH003")->setSelected(true);
    Find(d->m_listAvailable, "虚拟CH001")->setSelected(true);
    d->m_btnAddX->click();
    EXPECT_EQ(d->m_nXYMode, 0);
    EXPECT_TRUE(d->m_radioNormal->isChecked());
    EXPECT_FALSE(d->m_radioXY->isEnabled());
    d->OnOK();
    EXPECT_EQ(d->m_nKind, 2);
    EXPECT_EQ(std::vector<int>(d->m_nChannels, d->m_nChannels + d->m_nLineCount),
              (std::vector<int>{128, 130}));

    // Lists that hold two kinds anyway (a virtual text among measured ones)
    // keep the dialog open instead of dropping the odd one.
    auto e = Dialog();
    e->m_listX->addItem(QString::fromUtf8("虚拟CH001"));
    sink.boxes.clear();
    e->OnOK();
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{"同一窗口内必须显示相同类型的信号"});
    EXPECT_NE(e->result(), QDialog::Accepted);
}

// A window of virtual channels opens its dialog with the X-Y choice off.
TEST_F(SignalSelectTest, DerivedWindowOpensWithoutTheXYChoice) {
    m_view->LineType = 2;
    m_view->LineCount = 1;
    m_view->LineData[0] = 129;
    auto d = Dialog();
    EXPECT_EQ(Texts(d->m_listX), std::vector<std::string>{"虚拟CH002"});
    EXPECT_FALSE(d->m_radioXY->isEnabled());
    d->OnDblClkChosen(d->m_listX->item(0));
    EXPECT_TRUE(d->m_radioXY->isEnabled());
}

// An X-Y result is a window of measured pairs whatever the lists went
// through: emptied (no kind) and refilled with ">>" it still has line type 1,
// and the view draws X against Y under an "X-Y" title.
TEST_F(SignalSelectTest, XYResultIsAlwaysAMeasuredWindow) {
    auto d = Dialog();
    d->m_radioXY->click();
    d->OnDblClkChosen(d->m_listX->item(0));
    ASSERT_EQ(d->m_nKind, 0);
    Find(d->m_listAvailable, "CH003")->setSelected(true);
    Find(d->m_listAvailable, "CH007")->setSelected(true);
    d->m_btnAddX->click();
    d->m_listX->item(1)->setSelected(true);
    d->m_btnAddY->click();
    // The X list repeats the Y channel: remove it from X by hand, leaving
    // X = CH003, Y = CH007.
    delete d->m_listX->takeItem(1);
    d->OnOK();
    for (const std::string& m : sink.Texts()) ADD_FAILURE() << m;
    EXPECT_EQ(d->m_nKind, 1);
    EXPECT_EQ(d->m_nXYMode, 1);
    EXPECT_EQ(std::vector<int>(d->m_nChannels, d->m_nChannels + d->m_nLineCount),
              (std::vector<int>{2, 6}));

    // Through the view: the window is an X-Y window of measured lines.
    m_view->LineType = 1;
    SetModalDialogHook([&](QDialog& dialog) {
        auto& dlg = dynamic_cast<CDlgSignalSelect&>(dialog);
        dlg.m_radioXY->click();
        while (dlg.m_listX->count() > 0) dlg.OnDblClkChosen(dlg.m_listX->item(0));
        Find(dlg.m_listAvailable, "CH003")->setSelected(true);
        dlg.m_btnAddX->click();
        dlg.m_listY->addItem("CH007");
        dlg.m_btnOk->click();
        return dlg.result();
    });
    m_view->OnSignalSelect();
    for (const std::string& m : sink.Texts()) ADD_FAILURE() << m;
    EXPECT_EQ(m_view->LineType, 1);
    EXPECT_EQ(m_view->DrawMode, 1);
    ASSERT_EQ(m_view->LineCount, 2);
    EXPECT_EQ(m_view->LineData[0], 2);
    EXPECT_EQ(m_view->LineData[1], 6);
    EXPECT_NE(m_view->windowTitle().toStdString().find(" X-Y CH003 CH007"), std::string::npos)
        << m_view->windowTitle().toStdString();
}

TEST_F(SignalSelectTest, ThreeXChannelsAndOneYGiveOnePair) {
    auto d = Dialog();
    d->m_listX->clear();
    d->m_radioXY->click();
    for (const char* t : {"CH003", "CH005", "CH007"}) d->m_listX->addItem(QString::fromUtf8(t));
    d->m_listY->addItem("CH009");
    d->OnOK();
    EXPECT_TRUE(sink.boxes.empty());
    ASSERT_EQ(d->m_nLineCount, 2);
    EXPECT_EQ(d->m_nChannels[0], 2);
    EXPECT_EQ(d->m_nChannels[1], 8);
    EXPECT_EQ(d->m_nXYMode, 1);
}

TEST_F(SignalSelectTest, NormalResultsByKind) {
    struct Case {
        std::vector<const char*> items;
        int kind;
        std::vector<int> lines;
        const char* message;
    } cases[] = {
        {{"虚拟CH003", "虚拟CH001"}, 2, {130, 128}, nullptr},
        {{"应变花12", "应变花3"}, 3, {12, 3}, nullptr},
        {{"CH009", "CH001"}, 1, {8, 0}, nullptr},
        {{"CH001", "CH003", "CH005", "CH007", "CH009", "CH011", "CH013", "CH015", "CH017"}, 1, {}, "最多允许选择八个通道的信号"},
        {{}, 1, {}, "至少要选择一个通道的信号"},
    };
    for (const Case& c : cases) {
        auto d = Dialog(true);
        d->m_listX->clear();
        d->m_nKind = 0;
        // The double clicks take the order clicked.
        for (const char* t : c.items) Add(*d, t);
        sink.boxes.clear();
        d->OnOK();
        if (c.message) {
            EXPECT_EQ(sink.Texts(), std::vector<std::string>{c.message});
            continue;
        }
        EXPECT_TRUE(sink.boxes.empty()) << c.items[0];
        EXPECT_EQ(d->m_nKind, c.kind);
        EXPECT_EQ(std::vector<int>(d->m_nChannels, d->m_nChannels + d->m_nLineCount), c.lines);
    }
}

TEST_F(SignalSelectTest, AddButtonWithoutAKindStillGivesUsableLines) {
    auto d = Dialog();
    d->m_listX->clear();
    d->m_nKind = 0;
    Find(d->m_listAvailable, "CH003")->setSelected(true);
    Find(d->m_listAvailable, "CH007")->setSelected(true);
    d->m_btnAddX->click();
    EXPECT_EQ(Texts(d->m_listX), (std::vector<std::string>{"CH003", "CH007"}));
    d->OnOK();
    EXPECT_EQ(d->m_nKind, 1);
    ASSERT_EQ(d->m_nLineCount, 2);
    EXPECT_EQ(d->m_nChannels[1], 6);
    // "<<" takes the selected X items out with their Y items.
    auto e = Dialog();
    e->m_radioXY->click();
    e->m_listX->clear();
    e->m_listX->addItem("CH003");
    e->m_listX->addItem("CH005");
    e->m_listY->addItem("CH003");
    e->m_listX->item(0)->setSelected(true);
    e->m_btnRemoveX->click();
    EXPECT_EQ(Texts(e->m_listX), std::vector<std::string>{"CH005"});
    EXPECT_EQ(e->m_listY->count(), 0);
}

// The view over a recorded project: the chosen lines' files are read, the
// buffers hold their samples, the title names them; a missing file ends the
// command with its message and the view without data.
TEST_F(SignalSelectTest, ViewTakesTheChosenLinesWithTheirFiles) {
    OpenRecordedProject(2048);
    std::vector<int16_t> a(2048), b(2048);
    for (int j = 0; j < 2048; ++j) {
        a[j] = static_cast<int16_t>(j);
        b[j] = static_cast<int16_t>(-j);
    }
    WriteChannelFile(4, a);
    WriteChannelFile(8, b);
    const float zoom = m_view->ZoomX;
    SetModalDialogHook([&](QDialog& dialog) {
        auto& d = dynamic_cast<CDlgSignalSelect&>(dialog);
        d.m_listX->clear();
        d.m_nKind = 0;
        Add(d, "CH009");
        Add(d, "CH005");
        d.m_btnOk->click();
        return d.result();
    });
    m_view->OnSignalSelect();
    for (const std::string& m : sink.Texts()) ADD_FAILURE() << m;
    ASSERT_EQ(m_view->LineCount, 2);
    EXPECT_EQ(m_view->LineData[0], 8);
    EXPECT_EQ(m_view->LineData[1], 4);
    EXPECT_EQ(m_view->LineType, 1);
    EXPECT_EQ(m_view->DrawMode, 0);
    EXPECT_FLOAT_EQ(m_view->ZoomX, zoom);  // the display mode stayed
    ASSERT_TRUE(m_view->m_bDataValid);
    ASSERT_NE(m_view->m_pRawData[0], nullptr);
    EXPECT_EQ(m_view->m_pRawData[0][10], -10);
    EXPECT_EQ(m_view->m_pRawData[1][10], 10);
    EXPECT_NE(m_view->windowTitle().toStdString().find("CH009 CH005"), std::string::npos);

    // A channel without its file: the file is named, the view keeps the new
    // line without data, and its title names that line.
    auto choose = [&](const char* text) {
        SetModalDialogHook([text](QDialog& dialog) {
            auto& d = dynamic_cast<CDlgSignalSelect&>(dialog);
            d.m_listX->clear();
            d.m_nKind = 0;
            Add(d, text);
            d.m_btnOk->click();
            return d.result();
        });
        m_view->OnSignalSelect();
    };
    choose("CH013");
    const std::string missing = GetChannelDataFilePath(m_dir.Path(), "test", 12);
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{"数据文件" + missing + "不存在，无法打开"});
    EXPECT_EQ(m_view->LineData[0], 12);
    EXPECT_FALSE(m_view->m_bDataValid);
    EXPECT_NE(m_view->windowTitle().toStdString().find("T CH013 "), std::string::npos)
        << m_view->windowTitle().toStdString();
    sink.boxes.clear();

    // A file too short for its header is named.
    const std::string damaged = GetChannelDataFilePath(m_dir.Path(), "test", 14);
    ASSERT_TRUE(WriteFileReplacing(damaged, std::string(100, '\0')));
    choose("CH015");
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "数据文件" + damaged + "不正确，无法打开");
    EXPECT_EQ(m_view->LineData[0], 14);
    EXPECT_FALSE(m_view->m_bDataValid);

    // A file that carries another channel's header is named with the channel
    // it names, and that channel's record keeps its own values.
    sink.boxes.clear();
    const std::string foreign = WriteChannelFile(16, a);
    g_ChannelTable[4].quadB = 9.0f;
    {
        DataFileHeader h;
        CoefficientBlock blk;
        ASSERT_EQ(BuildDataFileHeader(&h, &blk, 4, DataFileSampling{}), 1);
        ASSERT_EQ(WriteDataFileHeader(foreign, h, blk), 1);
    }
    g_ChannelTable[4].quadB = 1.0f;
    choose("CH017");
    EXPECT_EQ(sink.Texts(),
              std::vector<std::string>{"数据文件" + foreign + "不正确，无法打开\n数据文件" + foreign +
                                       "记录的是通道CH005的数据，不是通道CH017的数据文件"});
    EXPECT_EQ(m_view->LineData[0], 16);
    EXPECT_FALSE(m_view->m_bDataValid);
    EXPECT_FLOAT_EQ(g_ChannelTable[4].quadB, 1.0f);

    // Back to a good file: the data comes again.
    sink.boxes.clear();
    choose("CH005");
    EXPECT_TRUE(sink.boxes.empty());
    ASSERT_TRUE(m_view->m_bDataValid);
    EXPECT_EQ(m_view->m_pRawData[0][7], 7);
}

TEST_F(SignalSelectTest, DisplayModeChangeSetsTheXZoomAndCancelChangesNothing) {
    m_view->m_nWindowWidth = 513;
    m_view->m_bFullRecord = 1;
    SetModalDialogHook([&](QDialog& dialog) {
        auto& d = dynamic_cast<CDlgSignalSelect&>(dialog);
        d.m_radioXY->click();
        d.m_listX->clear();
        d.m_listX->addItem("CH001");
        d.m_listY->addItem("CH003");
        d.m_btnOk->click();
        return d.result();
    });
    m_view->OnSignalSelect();
    EXPECT_EQ(m_view->DrawMode, 1);
    EXPECT_FLOAT_EQ(m_view->ZoomX, 1.0f);
    EXPECT_EQ(m_view->m_bFullRecord, 0);
    EXPECT_EQ(m_view->LineCount, 2);

    SetModalDialogHook([&](QDialog& dialog) {
        auto& d = dynamic_cast<CDlgSignalSelect&>(dialog);
        d.m_radioNormal->click();
        d.m_btnOk->click();
        return d.result();
    });
    m_view->OnSignalSelect();
    EXPECT_EQ(m_view->DrawMode, 0);
    EXPECT_FLOAT_EQ(m_view->ZoomX, 1024.0f / 512.0f);

    SetModalDialogHook([&](QDialog& dialog) {
        auto& d = dynamic_cast<CDlgSignalSelect&>(dialog);
        d.m_listX->clear();
        d.m_btnCancel->click();
        return d.result();
    });
    m_view->OnSignalSelect();
    EXPECT_EQ(m_view->DrawMode, 0);
    EXPECT_GE(m_view->LineCount, 1);
}

// While a recording runs the view gets fresh live buffers for its new lines
// (nothing is read from files).
TEST_F(SignalSelectTest, RecordingViewGetsLiveBuffersForTheNewLines) {
    g_bSampling = true;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        ASSERT_TRUE(m_view->AllocLineBuffers());
    }
    SetModalDialogHook([&](QDialog& dialog) {
        auto& d = dynamic_cast<CDlgSignalSelect&>(dialog);
        d.m_listX->clear();
        d.m_nKind = 0;
        Add(d, "CH003");
        Add(d, "CH007");
        Add(d, "CH011");
        d.m_btnOk->click();
        return d.result();
    });
    m_view->OnSignalSelect();
    g_bSampling = false;
    for (const std::string& m : sink.Texts()) ADD_FAILURE() << m;
    ASSERT_EQ(m_view->LineCount, 3);
    EXPECT_EQ(m_view->LineData[2], 10);
    for (int i = 0; i < 3; ++i) EXPECT_NE(m_view->m_pRawData[i], nullptr) << i;
}

TEST_F(SignalSelectTest, CommandIsTheViews) {
    EXPECT_TRUE(m_view->HasCommand(32777));
}

}  // namespace
