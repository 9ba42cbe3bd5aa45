/*
 * Checks the widget that hosts a view, and the building of Qt menus from the framework's menu
 * data. The fixture shows a real host window with a recording view in it; the tests then send Qt
 * events to the widget and look at what the view recorded. Scrolling is checked through the host's
 * own position and Qt's scroll bar, and the menu test compares the resulting actions one by one.
 */
#include "platform/qt/view_host.h"

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QScrollBar>
#include <QTest>
#include <vector>

#include "framework/device_context.h"
#include "framework/menu.h"
#include "platform/qt/popup_menu.h"
#include "tests/support/qt_test_app.h"

namespace {

// A view that records what its host passes on and fills what it is asked to paint.
class RecordingView final : public fw::View {
  public:
    std::vector<fw::Size> sizes;
    std::vector<fw::Rect> clips;
    std::vector<fw::Point> clicks;
    std::vector<fw::Key> keys;
    std::vector<fw::Point> menus;

    void OnSize(int cx, int cy) override { sizes.push_back({cx, cy}); }
    void OnDraw(fw::DeviceContext* dc) override {
        // The clip box is the area the host wants repainted, so recording it shows how far an
        // invalidation reached.
        clips.push_back(dc->GetClipBox());
        dc->FillSolidRect(dc->GetClipBox(), fw::Rgb(0, 0, 255));
    }
    void OnLButtonDown(fw::Point client) override { clicks.push_back(client); }
    void OnKeyDown(fw::Key key) override { keys.push_back(key); }
    // This point is in screen coordinates, unlike the client coordinates of a click.
    void OnContextMenu(fw::Point screen) override { menus.push_back(screen); }
};

class ViewHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The view is set before the window is resized and shown, so that it receives the first
        // size and paint. It has no document.
        host.SetView(&view);
        view.Attach(nullptr, &host);
        host.resize(200, 150);
        host.show();
        // A failure here ends SetUp and skips the test body, which needs a visible window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    QApplication& app = TestApp();  // before the widget
    qtp::ViewHostWidget host;
    RecordingView view;
};

TEST_F(ViewHostTest, ResizeAndPaintReachTheViewInClientPixels) {
    ASSERT_FALSE(view.sizes.empty());
    // The viewport is measured rather than assumed to be 200 x 150, since a frame or scroll bars
    // may take some of the widget.
    const QSize client = host.viewport()->size();
    EXPECT_EQ(view.sizes.back(), (fw::Size{client.width(), client.height()}));
    EXPECT_EQ(host.GetClientRect(), (fw::Rect{0, 0, client.width(), client.height()}));

    // Drops the clips from showing the window, so that the last one below comes from this
    // invalidation.
    view.clips.clear();
    const fw::Rect part{10, 20, 30, 25};
    host.Invalidate(&part, false);
    // Qt delivers repaints from the event loop, so it has to run before the clip can be there.
    QTest::qWait(50);
    ASSERT_FALSE(view.clips.empty());
    EXPECT_EQ(view.clips.back(), part);
    const QImage image = host.viewport()->grab().toImage();
    EXPECT_EQ(image.pixelColor(15, 22), QColor(0, 0, 255));
}

TEST_F(ViewHostTest, LeftClicksKeysAndContextMenusReachTheView) {
    QTest::mouseClick(host.viewport(), Qt::LeftButton, {}, QPoint(12, 34));
    // The right click must not be reported as a left one: the count below stays at one.
    QTest::mouseClick(host.viewport(), Qt::RightButton, {}, QPoint(40, 40));
    ASSERT_EQ(view.clicks.size(), 1u);
    EXPECT_EQ(view.clicks[0], (fw::Point{12, 34}));

    struct KeyCase {
        Qt::Key qt;
        fw::Key key;
    };
    // A key without a counterpart, such as A, still reaches the view, as Other.
    const KeyCase cases[] = {
        {Qt::Key_PageUp, fw::Key::PageUp}, {Qt::Key_PageDown, fw::Key::PageDown},
        {Qt::Key_Home, fw::Key::Home},     {Qt::Key_End, fw::Key::End},
        {Qt::Key_Left, fw::Key::Left},     {Qt::Key_Up, fw::Key::Up},
        {Qt::Key_Right, fw::Key::Right},   {Qt::Key_Down, fw::Key::Down},
        {Qt::Key_A, fw::Key::Other},
    };
    for (const KeyCase& c : cases) {
        view.keys.clear();
        QTest::keyClick(&host, c.qt);
        ASSERT_EQ(view.keys.size(), 1u) << c.qt;
        EXPECT_EQ(view.keys[0], c.key) << c.qt;
    }

    // The two points differ so that the test can tell them apart: the view must get the global
    // one, (105, 206), not the position in the widget.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 6), QPoint(105, 206));
    QApplication::sendEvent(host.viewport(), &event);
    ASSERT_EQ(view.menus.size(), 1u);
    EXPECT_EQ(view.menus[0], (fw::Point{105, 206}));
}

TEST_F(ViewHostTest, ScrollSizesBecomeScrollBarsInPixels) {
    // Total size, page step and line step, each as width and height.
    host.SetScrollSizes({100, 1000}, {90, 120}, {9, 16});
    QScrollBar* bar = host.verticalScrollBar();
    // At the greatest position the last pixel row of the content is at the bottom of the viewport.
    EXPECT_EQ(bar->maximum(), 1000 - host.viewport()->height());
    EXPECT_EQ(bar->pageStep(), 120);
    EXPECT_EQ(bar->singleStep(), 16);

    host.ScrollTo({0, 300});
    EXPECT_EQ(host.GetScrollPosition(), (fw::Point{0, 300}));
    host.ScrollPage(true);
    // One page of 120 down from 300.
    EXPECT_EQ(host.GetScrollPosition().y, 420);
    // Four pages up would lead from 420 to -60, so this also checks that the position stops at 0.
    for (int i = 0; i < 4; ++i) {
        host.ScrollPage(false);
    }
    EXPECT_EQ(host.GetScrollPosition().y, 0);
    // Beyond the end the position stops at the last page.
    host.ScrollTo({0, 5000});
    EXPECT_EQ(host.GetScrollPosition().y, bar->maximum());
    host.ScrollToTop();
    EXPECT_EQ(host.GetScrollPosition(), (fw::Point{0, 0}));
}

TEST(PopupMenu, KeepsTextsSeparatorsGrayedStatesAndCheckMarks) {
    TestApp();
    fw::Menu menu;
    // The last two values are the grayed and the checked state, in this order.
    menu.items.push_back(fw::MenuItem{1, "Page && P&rinter Setup...", {}, false, true});
    // An item with default values becomes a separator.
    menu.items.push_back(fw::MenuItem{});
    menu.items.push_back(fw::MenuItem{2, "&Copy to Clipboard\tCtrl+C", {}, true, false});
    menu.items.push_back(
        fw::MenuItem{0, "S&ub", {fw::MenuItem{3, "Inner", {}, false, false}}, false, false});
    const std::unique_ptr<QMenu> popup = qtp::BuildPopupMenu(menu, nullptr);
    const QList<QAction*> actions = popup->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Page && P&rinter Setup..."));
    EXPECT_TRUE(actions[0]->isChecked());
    EXPECT_EQ(actions[0]->data().toUInt(), 1u);
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->text(), QStringLiteral("&Copy to Clipboard\tCtrl+C"));
    EXPECT_FALSE(actions[2]->isEnabled());
    // An unchecked item is not even checkable, so it cannot be toggled by choosing it.
    EXPECT_FALSE(actions[2]->isCheckable());
    ASSERT_NE(actions[3]->menu(), nullptr);
    // Command numbers are kept inside submenus too, as the data of each action.
    EXPECT_EQ(actions[3]->menu()->actions().at(0)->data().toUInt(), 3u);
}

}  // namespace
