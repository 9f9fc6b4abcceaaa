#include "Host/Window/CDocumentSubWindow.h"

#include "Host/Window/CDocumentView.h"

#include <QCloseEvent>
#include <QScrollArea>

namespace Host::Window
{

CDocumentSubWindow::CDocumentSubWindow(int32_t documentID, QWidget* parent)
    : QMdiSubWindow(parent), m_documentID(documentID), m_view(new CDocumentView), m_scroller(new QScrollArea)
{
    setObjectName(QStringLiteral("document%1").arg(documentID));
    m_scroller->setObjectName("documentScroller");
    m_scroller->setWidget(m_view);
    m_scroller->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scroller->setFrameShape(QFrame::NoFrame);
    setWidget(m_scroller);
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_scroller->installEventFilter(this);
}

void CDocumentSubWindow::CloseForGood()
{
    m_closing = true;
    close();
    deleteLater();
}

void CDocumentSubWindow::Detach()
{
    m_closeRequest = nullptr;
    m_geometryChanged = nullptr;
    m_minimisedChanged = nullptr;
    m_view->SetSelectHandler(nullptr);
    m_view->SetKeyHandler(nullptr);
}

void CDocumentSubWindow::closeEvent(QCloseEvent* event)
{
    if (m_closing)
    {
        QMdiSubWindow::closeEvent(event);
        return;
    }
    // The document's close decides; its window goes with it.
    event->ignore();
    if (m_closeRequest)
        m_closeRequest(m_documentID);
}

void CDocumentSubWindow::moveEvent(QMoveEvent* event)
{
    QMdiSubWindow::moveEvent(event);
    if (m_geometryChanged && !m_closing)
        m_geometryChanged(*this);
}

void CDocumentSubWindow::resizeEvent(QResizeEvent* event)
{
    QMdiSubWindow::resizeEvent(event);
    if (m_geometryChanged && !m_closing)
        m_geometryChanged(*this);
}

bool CDocumentSubWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroller && (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show) &&
        m_geometryChanged && !m_closing)
        m_geometryChanged(*this);
    return QMdiSubWindow::eventFilter(watched, event);
}

void CDocumentSubWindow::changeEvent(QEvent* event)
{
    QMdiSubWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && m_minimisedChanged && !m_closing)
        m_minimisedChanged(*this);
}

} // namespace Host::Window
