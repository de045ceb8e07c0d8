#pragma once
// The bar-indicator view "棒图指示窗": up to 32 channels as vertical bars with
// the current value, the maximum and minimum since the start of the live
// display, the alarm limit and the alarm lamps. A QWidget over the
// display-free CBarIndicatorState; everything is drawn into the view's own
// QImage (DrawBars), and paintEvent only copies that image to the window.
//
// Commands: 32773 graph properties (the colour sheet), 32777 signal selection
// (dialog 186); 32972, 32974 and 32975 stay disabled here. The context menu
// offers the first two.
//
// Owns its image and its font. Threads: the widget belongs to the
// user-interface thread. The sampling and playback threads write the value
// arrays and call DrawBars() only while holding g_csData: it paints the image
// and queues a repaint, never touching the widget. DrawBars takes g_csData
// itself, so the user-interface thread may call it too; paintEvent holds it
// while it copies the image, so one picture always shows one frame's values.
#include <QFont>
#include <QImage>
#include <QWidget>
#include <functional>

#include "command/CCommandTarget.h"
#include "panels/core/CBarIndicatorState.h"
#include "views/core/GdiBool.h"

class CCmdUI;
class CVQ6052Doc;
class QDialog;
class QMenu;
class QPainter;

class CBarIndicatorView : public QWidget, public CBarIndicatorState, public CCommandTarget {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "棒图指示窗";

    // The construction's steps (channels, limits, alarm marks, colours) for
    // the bar views registered now.
    explicit CBarIndicatorView(QWidget* parent = nullptr);
    ~CBarIndicatorView() override;

    // Window creation: enters the view in g_pBarViews under g_csData unless 4
    // are registered. 0.
    int OnCreate();
    void SetDocument(CVQ6052Doc* doc) { m_pDocument = doc; }
    CVQ6052Doc* GetDocument() const { return m_pDocument; }

    // Draws the bars into the view's image and queues a repaint; with a
    // painter the image is also copied there. FALSE when no image could be
    // made (the window keeps its old picture).
    BOOL DrawBars(QPainter* dc = nullptr);
    // The channels' limits again, then the picture (after parameter changes).
    void UpdateBars();
    // The document's title, then the bars onto dc.
    void OnDraw(QPainter* dc);
    // A copy of the image, taken under g_csData.
    QImage GetImage() const;

    void OnSignalSelect();
    void OnGraphProperties();
    // The context menu (popup 0 of menu 184); the caller shows and owns it.
    QMenu* BuildContextMenu();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Paint(QPainter& p, int width, int height);

    CVQ6052Doc* m_pDocument = nullptr;
    QImage m_image;
    QFont m_font;
    int m_nClientWidth = 1;   // the size the view last took (any thread reads it under g_csData)
    int m_nClientHeight = 1;
};
