/*
 * Keeps borrowed view pointers and passes updates to them in the order they were added. Creating
 * and opening both empty the document through DeleteContents, then set the path and title. They
 * clear the modified flag last, so a flag set during DeleteContents does not survive.
 */
#include "framework/document.h"

#include <algorithm>

#include "framework/view.h"

namespace fw {

Document::~Document() {
    // A view that outlives its document must not keep pointing here. Detaching removes the view
    // from the list, so walk a copy.
    const std::vector<View*> views = std::move(m_views);
    m_views.clear();
    for (View* view : views) {
        view->Attach(nullptr, view->GetHost());
    }
}

void Document::AddView(View* view) {
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end()) {
        m_views.push_back(view);
    }
}

void Document::RemoveView(View* view) {
    std::erase(m_views, view);
}

void Document::UpdateAllViews(View* sender, long hint) {
    // Walks the live list, so an OnUpdate must not add or remove views of this document.
    for (View* view : m_views) {
        if (view != sender) {
            view->OnUpdate(sender, hint);
        }
    }
}

void Document::SendInitialUpdate() {
    for (View* view : m_views) {
        view->OnInitialUpdate();
    }
}

bool Document::OnNewDocument() {
    DeleteContents();
    m_strPathName.clear();
    m_strTitle = "Untitled";
    SetModifiedFlag(false);
    return true;
}

bool Document::OnOpenDocument(const std::string& path) {
    DeleteContents();
    SetPathName(path);
    SetModifiedFlag(false);
    return true;
}

bool Document::OnSaveDocument(const std::string& path) {
    (void)path;
    return false;
}

void Document::SetPathName(const std::string& path) {
    m_strPathName = path;
    const std::size_t slash = path.find_last_of('/');
    // "/tmp/a.txt" gives "a.txt"; a path that ends in a slash gives an empty title.
    m_strTitle = slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace fw
