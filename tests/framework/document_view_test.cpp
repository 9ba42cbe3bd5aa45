/*
 * Exercises how documents, views and command targets work together, using a view that writes the
 * calls it receives into a shared log. The fixture attaches three such views to one document, so a
 * test triggers the document and compares the whole log, which checks order, sender and hint at
 * once. The later tests build their own objects to cover the end of a document's life, its path
 * and title, and the query and execute phases of a command.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/command_target.h"
#include "framework/document.h"
#include "framework/view.h"

namespace {

struct Event {
    std::string view;
    std::string what;
    // Compared by address, so an expected event must name the very view that was passed; null
    // means no sender.
    const fw::View* sender;
    long hint;
    bool operator==(const Event&) const = default;
};

class LoggingView final : public fw::View {
  public:
    LoggingView(std::string name, std::vector<Event>& log) : m_name(std::move(name)), m_log(log) {}
    void OnInitialUpdate() override {
        // Logged before the base call, so that this entry comes ahead of any update the base
        // version triggers. The -1 marks an entry that has no hint.
        m_log.push_back({m_name, "initial", nullptr, -1});
        fw::View::OnInitialUpdate();
    }
    void OnUpdate(fw::View* sender, long hint) override {
        m_log.push_back({m_name, "update", sender, hint});
    }

  private:
    std::string m_name;
    std::vector<Event>& m_log;
};

class DocumentViews : public ::testing::Test {
  protected:
    DocumentViews() {
        for (const char* name : {"tree", "chart", "table"}) {
            views.push_back(std::make_unique<LoggingView>(name, log));
            views.back()->Attach(&doc, nullptr);
        }
    }
    // Members are destroyed in reverse order: the views go first, while the document they leave
    // and the log they refer to still exist.
    std::vector<Event> log;
    fw::Document doc;
    std::vector<std::unique_ptr<LoggingView>> views;
};

TEST_F(DocumentViews, UpdateAllViewsSkipsTheSenderAndKeepsTheOrder) {
    // views[1] is "chart", so this call logs only tree and table; the next one has no sender and
    // logs all three.
    doc.UpdateAllViews(views[1].get(), 2);
    doc.UpdateAllViews(nullptr, 1);
    const std::vector<Event> expected = {
        {"tree", "update", views[1].get(), 2}, {"table", "update", views[1].get(), 2},
        {"tree", "update", nullptr, 1},        {"chart", "update", nullptr, 1},
        {"table", "update", nullptr, 1},
    };
    EXPECT_EQ(log, expected);
}

TEST_F(DocumentViews, InitialUpdateReachesEveryViewAsHintZeroWithoutSender) {
    doc.SendInitialUpdate();
    const std::vector<Event> expected = {
        {"tree", "initial", nullptr, -1},  {"tree", "update", nullptr, 0},
        {"chart", "initial", nullptr, -1}, {"chart", "update", nullptr, 0},
        {"table", "initial", nullptr, -1}, {"table", "update", nullptr, 0},
    };
    EXPECT_EQ(log, expected);
}

TEST_F(DocumentViews, AViewJoinsOnceAndLeavesWhenDestroyed) {
    // The fixture has already attached this view, so the count must stay at three.
    views[0]->Attach(&doc, nullptr);
    ASSERT_EQ(doc.Views().size(), 3u);
    // Removing the middle view moves "table" from index 2 to 1.
    views[1].reset();
    ASSERT_EQ(doc.Views().size(), 2u);
    EXPECT_EQ(doc.Views()[0], views[0].get());
    EXPECT_EQ(doc.Views()[1], views[2].get());
}

TEST(Document, DestroyingTheDocumentDetachesItsViews) {
    // Every view is detached, not only every other one: detaching shortens the document's list.
    std::vector<Event> log;
    LoggingView tree("tree", log);
    LoggingView chart("chart", log);
    LoggingView table("table", log);
    {
        // Here the document dies before its views, the reverse of the fixture's order, so their
        // pointers must be cleared.
        fw::Document doc;
        for (LoggingView* view : {&tree, &chart, &table}) {
            view->Attach(&doc, nullptr);
        }
        EXPECT_EQ(chart.GetDocument(), &doc);
    }
    EXPECT_EQ(tree.GetDocument(), nullptr);
    EXPECT_EQ(chart.GetDocument(), nullptr);
    EXPECT_EQ(table.GetDocument(), nullptr);
}

TEST(Document, PathAndTitle) {
    fw::Document doc;
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    EXPECT_TRUE(doc.OnOpenDocument("/tmp/some/valves.qxc"));
    EXPECT_EQ(doc.GetPathName(), "/tmp/some/valves.qxc");
    EXPECT_EQ(doc.GetTitle(), "valves.qxc");
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_EQ(doc.GetTitle(), "Untitled");
}

TEST(CmdUI, AnUnansweredQueryLeavesTheCommandDisabled) {
    fw::CmdUI ui(57634);
    fw::CommandTarget target;
    EXPECT_FALSE(target.OnCmdMsg(ui.m_nID, fw::CommandCode::Update, &ui));
    EXPECT_FALSE(ui.m_bEnabled);
    EXPECT_FALSE(ui.m_bHandled);
}

TEST(CmdUI, ACommandHandlerWithoutUpdateHandlerEnablesTheCommand) {
    int executed = 0;
    fw::CmdUI ui(57634);
    // An update query only enables the command: the lambda must not run until the Execute call
    // below, which needs no CmdUI.
    EXPECT_TRUE(fw::HandleCommand(fw::CommandCode::Update, &ui, [&] { ++executed; }));
    EXPECT_TRUE(ui.m_bEnabled);
    EXPECT_TRUE(ui.m_bHandled);
    EXPECT_EQ(executed, 0);
    EXPECT_TRUE(fw::HandleCommand(fw::CommandCode::Execute, nullptr, [&] { ++executed; }));
    EXPECT_EQ(executed, 1);
}

}  // namespace
