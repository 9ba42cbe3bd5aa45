#pragma once

#include <string>
#include <vector>

#include "framework/command_target.h"

namespace fw {

class View;

// A document and the views that show it, listed in the order they were added.
class Document : public CommandTarget {
  public:
    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    ~Document() override;

    void AddView(View* view);
    void RemoveView(View* view);
    const std::vector<View*>& Views() const { return m_views; }

    // Calls OnUpdate(sender, hint) on every view except the sender, in view order.
    void UpdateAllViews(View* sender, long hint = 0);
    // Calls OnInitialUpdate on every view, in view order.
    void SendInitialUpdate();

    virtual bool OnNewDocument();
    // Opening through the framework's path: DeleteContents, then the document takes the path
    // and title. The base reads nothing from the file.
    virtual bool OnOpenDocument(const std::string& path);
    virtual bool OnSaveDocument(const std::string& path);
    virtual void DeleteContents() {}

    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }
    bool IsModified() const { return m_bModified; }

    const std::string& GetPathName() const { return m_strPathName; }
    // The title: the file name of the path, or "Untitled" for a new document.
    const std::string& GetTitle() const { return m_strTitle; }
    void SetPathName(const std::string& path);
    void SetTitle(const std::string& title) { m_strTitle = title; }

  private:
    std::vector<View*> m_views;
    bool m_bModified = false;
    std::string m_strPathName;
    std::string m_strTitle = "Untitled";
};

}  // namespace fw
