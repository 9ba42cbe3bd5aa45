/*
 * Ties a view to its document and its host window. Attaching keeps the document's view list in
 * step with the view's own pointer, and destruction leaves that list. Repaint requests go to the
 * host and are dropped when there is none.
 */
#include "framework/view.h"

#include "framework/document.h"

namespace fw {

View::~View() {
    if (m_pDocument != nullptr) {
        m_pDocument->RemoveView(this);
    }
}

void View::Attach(Document* document, ViewHost* host) {
    if (m_pDocument != nullptr && m_pDocument != document) {
        m_pDocument->RemoveView(this);
    }
    m_pDocument = document;
    m_pHost = host;
    if (document != nullptr) {
        document->AddView(this);
    }
}

void View::OnUpdate(View* sender, long hint) {
    (void)sender;
    (void)hint;
    Invalidate(true);
}

void View::Invalidate(bool erase) {
    if (m_pHost != nullptr) {
        m_pHost->Invalidate(nullptr, erase);
    }
}

void View::InvalidateRect(const Rect& rect, bool erase) {
    if (m_pHost != nullptr) {
        m_pHost->Invalidate(&rect, erase);
    }
}

bool View::RouteCommand(unsigned id) {
    // The document is asked only if the view declines, so a command is not carried out twice.
    if (OnCmdMsg(id, CommandCode::Execute, nullptr)) {
        return true;
    }
    return m_pDocument != nullptr && m_pDocument->OnCmdMsg(id, CommandCode::Execute, nullptr);
}

Rect View::GetClientRect() const {
    // Without a host the rectangle is empty.
    return m_pHost != nullptr ? m_pHost->GetClientRect() : Rect{};
}

}  // namespace fw
