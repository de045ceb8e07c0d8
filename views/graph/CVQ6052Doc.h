#pragma once
// The one document class of all three kinds of document window (graph,
// bar indicator, overview). It holds no data: opening it with a project
// file's path only checks that the file can be opened for reading. It keeps
// the title and the modified flag and shows the title on its frame.
//
// Owned by its child frame. Threads: user-interface thread only.
#include <QObject>
#include <string>

class QWidget;

class CVQ6052Doc : public QObject {
    Q_OBJECT
public:
    explicit CVQ6052Doc(QObject* parent = nullptr);
    ~CVQ6052Doc() override;

    bool OnNewDocument();
    // True when the file can be opened read-only (nothing is read).
    bool OnOpenDocument(const std::string& path);
    void OnCloseDocument();
    // Reads and writes nothing: the views keep their own files.
    void Serialize(bool storing);

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

    void SetTitle(const std::string& title);
    const std::string& GetTitle() const { return m_strTitle; }
    const std::string& GetPathName() const { return m_strPathName; }
    // The window whose title shows the document's (the child frame).
    void SetFrame(QWidget* frame) { m_pFrame = frame; }

private:
    std::string m_strTitle;
    std::string m_strPathName;
    bool m_bModified = false;
    QWidget* m_pFrame = nullptr;
};
