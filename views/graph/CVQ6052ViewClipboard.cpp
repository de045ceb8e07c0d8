// The graph view's picture out of the program and the locate dialog: the copy
// of the view's picture to the clipboard, the ".bmp" file of all graph
// windows, and the slider that moves the window through the record.
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <mutex>
#include <vector>

#include "command/CCmdUI.h"
#include "command/CommandIds.h"
#include "model/RunState.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "shell/CShellServices.h"
#include "views/core/CGraphDataExport.h"
#include "views/core/CGraphViewHost.h"
#include "views/graph/CDlgLocateData.h"
#include "views/graph/CGraphFrameHost.h"
#include "views/graph/CHvqBitmap.h"
#include "views/graph/CVQ6052View.h"
#include "views/graph/CViewOutputUi.h"
#include "views/graph/ViewRegistry.h"

namespace {
QRect ScreenRectOf(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

bool EndsWithBmp(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return tail == ".BMP";
}
}  // namespace

void CVQ6052View::RegisterClipboardCommands() {
    OnCommand(ID_EDIT_COPY, [this] { OnEditCopy(); });
    OnUpdate(ID_EDIT_COPY, [this](CCmdUI* ui) { OnUpdateEditCopy(ui); });
    OnCommand(ID_SAVE_BITMAP, [this] { OnSaveBitmap(); });
    OnUpdate(ID_SAVE_BITMAP, [this](CCmdUI* ui) { OnUpdateSaveAsText(ui); });
    OnCommand(ID_LOCATE_DATA, [this] { OnLocateData(); });
    OnUpdate(ID_LOCATE_DATA, [this](CCmdUI* ui) { OnUpdateReviewCommand(ui); });
}

void CVQ6052View::OnUpdateEditCopy(CCmdUI* cmdUI) { cmdUI->Enable(m_bDataValid && !g_bSampling); }

void CVQ6052View::OnUpdateReviewCommand(CCmdUI* cmdUI) {
    cmdUI->Enable(m_bDataValid && !g_bSampling && !g_bPlayback && !m_bFullRecord);
}

void CVQ6052View::OnEditCopy() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Without a clipboard to open nothing is copied and nothing is said.
    if (!clipboard) return;
    CHvqBitmap bitmap;
    if (!bitmap.CaptureRect(window(), ScreenRectOf(this)) || bitmap.MakeDIB().isEmpty()) {
        VQMessageBox("复制图形到剪贴板失败", MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    clipboard->setImage(bitmap.Image());
}

void CVQ6052View::OnSaveBitmap() {
    std::string path;
    std::string startDir = QDir::currentPath().toStdString();
    for (;;) {
        // Qt's own question would be about the typed name, which is not the
        // file written when ".bmp" is added; the command asks below.
        path = CShellServices::GetSaveFileName(this, "", "Bitmap Files(*.bmp)", startDir);
        if (path.empty()) return;
        if (!EndsWithBmp(path)) path += ".bmp";
        // Asked about the file really written; No chooses another name.
        if (CGraphDataExport::ConfirmReplace({path})) break;
        startDir = GetDirName(path);
    }

    // The picture as it stands now, before the windows are copied.
    RenderScreen();
    repaint();
    QRect all;
    if (IsOverviewView(this)) {
        // An overview's bitmap is its own client area alone.
        all = ScreenRectOf(this);
    } else {
        CVQ6052View* peers[kMaxGraphViews];
        const int n = GetPeerViews(this, peers);
        for (int i = 0; i < n; ++i)
            if (peers[i]) all |= ScreenRectOf(peers[i]);
        if (all.isNull()) all = ScreenRectOf(this);
        // The frames' borders and captions around the windows belong to the
        // picture.
        all.adjust(-5, -22, 5, 5);
    }
    if (CGraphFrameHost* frame = GetGraphFrameHost()) frame->RepaintFrame();

    CHvqBitmap bitmap;
    if (!bitmap.CaptureRect(window(), all) || !bitmap.SaveFile(path))
        VQMessageBox("另存为位图文件失败\n" + path, MsgButtons::Ok, MsgIcon::Warning);
}

void CVQ6052View::OnLocateData() {
    CDlgLocateData::Hooks hooks;
    hooks.blockCount = GetGraphViewHost().GetDataBlockCount();
    // Moving together moves the open views of this view's kind only.
    hooks.otherViews = [this] {
        CVQ6052View* peers[kMaxGraphViews] = {};
        int n;
        {
            std::lock_guard<std::recursive_mutex> lock(g_csData);
            n = GetPeerViews(this, peers);
        }
        return std::vector<CGraphViewState*>(peers, peers + n);
    };
    hooks.invalidate = [](CGraphViewState* state) {
        if (auto* v = dynamic_cast<CVQ6052View*>(state)) v->RenderScreen();
    };
    hooks.moved = [this] { UpdateStatusPanes(); };
    CDlgLocateData dlg(this, std::move(hooks), this);
    dlg.DoModal();
}
