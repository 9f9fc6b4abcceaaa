#pragma once

#include <QMdiSubWindow>

#include <functional>

class QScrollArea;

namespace Host::Window
{

class CDocumentView;

// The window of one document among the editor's windows. A person's close does not close it: it
// asks for the document's close (the editor's close event), and the window goes when the document
// has gone. Moves, resizes, minimising and restoring are handed on to the window model.
class CDocumentSubWindow : public QMdiSubWindow
{
    Q_OBJECT
public:
    using CloseRequest = std::function<void(int32_t documentID)>;
    using Changed = std::function<void(CDocumentSubWindow& window)>;

    CDocumentSubWindow(int32_t documentID, QWidget* parent = nullptr);

    int32_t DocumentID() const { return m_documentID; }
    CDocumentView* View() const { return m_view; }
    QScrollArea* Scroller() const { return m_scroller; }
    // The document has gone: the window closes for good.
    void CloseForGood();
    // Its owner goes: the window hands on nothing more.
    void Detach();

    void SetCloseRequest(CloseRequest request) { m_closeRequest = std::move(request); }
    void SetGeometryChanged(Changed changed) { m_geometryChanged = std::move(changed); }
    void SetMinimisedChanged(Changed changed) { m_minimisedChanged = std::move(changed); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The content moves inside the frame too (when the frame is laid out).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int32_t m_documentID;
    CDocumentView* m_view;
    QScrollArea* m_scroller;
    bool m_closing = false;
    CloseRequest m_closeRequest;
    Changed m_geometryChanged;
    Changed m_minimisedChanged;
};

} // namespace Host::Window
