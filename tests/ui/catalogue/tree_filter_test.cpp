#include "ui/catalogue/tree_filter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <map>
#include <memory>

#include "core/catalogue.h"
#include "document/quentorix_doc.h"
#include "platform/qt/cp1252.h"
#include "tests/support/qt_test_app.h"
#include "ui/catalogue/valve_tree.h"

namespace {

// Case does not matter, "DN" may be left out or spaced, the arrow is typed as "->", and a
// number typed after "dn" must follow the prefix, not occur anywhere.
TEST(MatchFilter, FindsThePartOfTheNameTheTextStandsFor) {
    struct Case {
        const char* name;
        const char* text;
        qsizetype start;
        qsizetype length;
    };
    const Case cases[] = {
        {"DN15", "15", 2, 2},       {"DN15", "dn15", 0, 4},    {"DN15", "dn 15", 0, 4},
        {"DN15", "  Dn15 ", 0, 4},  {"DN10/09", "10/0", 2, 4}, {"STAD", "tad", 1, 3},
        {"MDF A->B", "a->b", 4, 4}, {"MDF A->B", "->", 5, 2},  {"DN115", "dn 15", -1, 0},
        {"DN15", "dn 16", -1, 0},   {"STAD", "", -1, 0},       {"STAD", "   ", -1, 0},
    };
    for (const Case& c : cases) {
        const FilterMatch m = MatchFilter(QString::fromLatin1(c.name), QString::fromLatin1(c.text));
        EXPECT_EQ(m.start, c.start) << c.name << " / " << c.text;
        if (c.start >= 0) {
            EXPECT_EQ(m.length, c.length) << c.name << " / " << c.text;
        }
    }
}

// The tree pane on the built-in catalogue, with the document behind it.
class TreeFilterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TestApp();
        ASSERT_TRUE(doc.OnNewDocument());
        pane = std::make_unique<CTreePane>();
        tree = pane->Tree();
        tree->Attach(&doc, &tree->Host());
        ASSERT_EQ(tree->OnCreate(), 0);
        tree->OnInitialUpdate();
        pane->resize(300, 500);
        pane->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    }
    void TearDown() override { pane.reset(); }

    QTreeWidgetItem* SizeItem(int m, int t, int s) const {
        return tree->topLevelItem(m)->child(t)->child(s);
    }
    // An item is in sight when neither it nor anything above it is hidden, and every item
    // above it is open.
    static bool InSight(const QTreeWidgetItem* item) {
        if (item->isHidden()) {
            return false;
        }
        for (const QTreeWidgetItem* up = item->parent(); up != nullptr; up = up->parent()) {
            if (up->isHidden() || !up->isExpanded()) {
                return false;
            }
        }
        return true;
    }
    struct State {
        bool hidden;
        bool expanded;
        bool operator==(const State&) const = default;
    };
    std::map<const QTreeWidgetItem*, State> Snapshot() const {
        std::map<const QTreeWidgetItem*, State> states;
        const auto walk = [&](const auto& self, const QTreeWidgetItem* item) -> void {
            states[item] = {item->isHidden(), item->isExpanded()};
            for (int i = 0; i < item->childCount(); ++i) {
                self(self, item->child(i));
            }
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            walk(walk, tree->topLevelItem(i));
        }
        return states;
    }
    void Type(const QString& text) {
        pane->FilterField()->clear();
        QTest::keyClicks(pane->FilterField(), text);
    }

    doc::CQuentorixDoc doc;
    std::unique_ptr<CTreePane> pane;
    CValveTree* tree = nullptr;
};

// Typing keeps exactly the sizes whose titles contain the text, in sight, and nothing of the
// manufacturers and types without them, but the selected size; a type that matches shows all
// its sizes.
TEST_F(TreeFilterTest, TypingKeepsTheMatchesInSight) {
    EXPECT_EQ(pane->FilterField()->placeholderText(), QStringLiteral("Filter valves"));
    const core::Catalogue& cat = core::BuiltInCatalogue;
    for (const char* text : {"dn10/0", "Dn 65", "20/"}) {
        SCOPED_TRACE(text);
        Type(QString::fromLatin1(text));
        int expected = 0;
        int shown = 0;
        for (int m = 0; m < cat.count; ++m) {
            const core::Manufacturer& maker = cat.manufacturers[m];
            bool makerShown = false;
            for (int t = 0; t < *maker.typeCount; ++t) {
                bool typeShown = false;
                for (int s = 0; s < maker.types[t].sizeCount; ++s) {
                    const QString title =
                        QStringLiteral("DN") + qtp::FromCp1252(maker.types[t].sizes[s].name);
                    const bool match = MatchFilter(title, QString::fromLatin1(text)).Found();
                    expected += match ? 1 : 0;
                    QTreeWidgetItem* item = SizeItem(m, t, s);
                    const bool selected = item == tree->currentItem();
                    EXPECT_EQ(InSight(item), match || selected) << title.toStdString();
                    shown += InSight(item) && !(selected && !match) ? 1 : 0;
                    typeShown = typeShown || match || selected;
                }
                EXPECT_EQ(tree->topLevelItem(m)->child(t)->isHidden(), !typeShown);
                makerShown = makerShown || typeShown;
            }
            EXPECT_EQ(tree->topLevelItem(m)->isHidden(), !makerShown);
        }
        EXPECT_GT(expected, 0);
        EXPECT_EQ(shown, expected);
    }

    // Types by their arrow: every type shown has one, and shows all its sizes.
    Type(QStringLiteral("->"));
    int arrows = 0;
    for (int m = 0; m < cat.count; ++m) {
        const core::Manufacturer& maker = cat.manufacturers[m];
        for (int t = 0; t < *maker.typeCount; ++t) {
            const bool arrow = qtp::FromCp1252(maker.types[t].name).contains(QChar(0xAD));
            QTreeWidgetItem* type = tree->topLevelItem(m)->child(t);
            const bool selected =
                tree->currentItem() != nullptr && tree->currentItem()->parent() == type;
            EXPECT_EQ(InSight(type), arrow || selected) << type->text(0).toStdString();
            if (arrow) {
                ++arrows;
                EXPECT_TRUE(type->text(0).contains(QStringLiteral("->")));
                EXPECT_TRUE(InSight(type->child(type->childCount() - 1)));
            }
        }
    }
    EXPECT_GT(arrows, 0);
}

// Nothing matches: the pane says so, the tree keeps only the selected size and the document
// keeps its size.
TEST_F(TreeFilterTest, NoMatchSaysSoAndKeepsOnlyTheSelectedSize) {
    tree->setCurrentItem(SizeItem(2, 0, 1));
    ASSERT_EQ(doc.m_nManufacturer, 2);
    EXPECT_TRUE(pane->NoMatchLine()->isHidden());
    Type(QStringLiteral("no such valve"));
    for (int m = 0; m < tree->topLevelItemCount(); ++m) {
        EXPECT_EQ(tree->topLevelItem(m)->isHidden(), m != 2) << m;
    }
    EXPECT_TRUE(InSight(SizeItem(2, 0, 1)));
    EXPECT_TRUE(SizeItem(2, 0, 0)->isHidden());
    EXPECT_FALSE(pane->NoMatchLine()->isHidden());
    EXPECT_EQ(pane->NoMatchLine()->text(),
              QStringLiteral("No valve matches \u201Cno such valve\u201D."));
    EXPECT_EQ(pane->Filter().FirstMatch(), nullptr);
    EXPECT_EQ(doc.m_nManufacturer, 2);
    EXPECT_EQ(doc.m_nType, 0);
    EXPECT_EQ(doc.m_nSize, 1);
}

// Esc clears the field and brings the tree back as it was, with the same item chosen; a size
// chosen while filtering stays chosen and is brought into sight.
TEST_F(TreeFilterTest, ClearingRestoresTheTreeAndTheSelection) {
    tree->topLevelItem(4)->setExpanded(true);
    tree->topLevelItem(4)->child(0)->setExpanded(true);
    tree->setCurrentItem(SizeItem(4, 0, 0));
    const auto before = Snapshot();

    pane->FilterField()->setFocus();
    Type(QStringLiteral("dn15"));
    ASSERT_NE(Snapshot(), before);
    EXPECT_EQ(tree->currentItem(), SizeItem(4, 0, 0));
    QTest::keyClick(pane->FilterField(), Qt::Key_Escape);
    EXPECT_TRUE(pane->FilterField()->text().isEmpty());
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(tree->currentItem(), SizeItem(4, 0, 0));
    EXPECT_TRUE(tree->currentItem()->isSelected());
    EXPECT_EQ(doc.m_nManufacturer, 4);

    // Choose another size among the matches: it stays chosen and in sight once cleared.
    Type(QStringLiteral("dn15"));
    QTreeWidgetItem* chosen = nullptr;
    for (int m = 7; m < tree->topLevelItemCount() && chosen == nullptr; ++m) {
        for (int t = 0; t < tree->topLevelItem(m)->childCount() && chosen == nullptr; ++t) {
            QTreeWidgetItem* type = tree->topLevelItem(m)->child(t);
            for (int s = 0; s < type->childCount() && chosen == nullptr; ++s) {
                if (InSight(type->child(s))) {
                    chosen = type->child(s);
                }
            }
        }
    }
    ASSERT_NE(chosen, nullptr);
    tree->setCurrentItem(chosen);
    const int maker = doc.m_nManufacturer;
    ASSERT_GE(maker, 7);
    Type(QString());
    EXPECT_EQ(tree->currentItem(), chosen);
    EXPECT_TRUE(InSight(chosen));
    EXPECT_EQ(doc.m_nManufacturer, maker);
    EXPECT_TRUE(tree->topLevelItem(4)->isExpanded());
}

// Down (or Enter) leaves the field for the tree, onto the first match when the chosen item is
// filtered out, and choosing it there drives the document.
TEST_F(TreeFilterTest, DownMovesIntoTheTreeOntoTheFirstMatch) {
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Return}) {
        tree->setCurrentItem(SizeItem(0, 0, 0));
        pane->FocusFilter();
        Type(QStringLiteral("dn65"));
        QTreeWidgetItem* first = pane->Filter().FirstMatch();
        ASSERT_NE(first, nullptr);
        // The selected size stays in sight without matching; Down and Enter pass it by.
        ASSERT_TRUE(InSight(SizeItem(0, 0, 0)));
        ASSERT_EQ(pane->Filter().KeptCurrent(), SizeItem(0, 0, 0));
        QTest::keyClick(pane->FilterField(), key);
        EXPECT_TRUE(tree->hasFocus());
        EXPECT_EQ(tree->currentItem(), first);
        EXPECT_TRUE(first->text(0).startsWith(QStringLiteral("DN65")));
        const std::uint32_t data = first->data(0, CValveTree::kDataRole).toUInt();
        EXPECT_EQ(doc.m_nManufacturer, static_cast<int>(data >> 20));
        EXPECT_EQ(doc.m_nSize, static_cast<int>(data & 1023));
    }
}

// Words match across the levels of the tree: a maker, a type and a size each name a level,
// and what they name together is found; typed keys and Enter choose it.
TEST_F(TreeFilterTest, WordsMatchAcrossLevels) {
    struct Case {
        const char* text;
        const char* maker;
        const char* type;
        const char* size;  // the first match, a size
    };
    const Case cases[] = {
        {"ta stad 15", "TA", "STAD", "DN15"},
        {"stad dn15", "TA", "STAD", "DN15"},
        {"STAD DN 20", "TA", "STAD", "DN20"},
        {"astra 250", "ARI", "Astra", "DN250"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        pane->FocusFilter();
        Type(QString::fromLatin1(c.text));
        QTest::keyClick(pane->FilterField(), Qt::Key_Return);
        QTreeWidgetItem* chosen = tree->currentItem();
        ASSERT_NE(chosen, nullptr);
        ASSERT_NE(chosen->parent(), nullptr);
        EXPECT_EQ(chosen->text(0), QString::fromLatin1(c.size));
        EXPECT_EQ(chosen->parent()->text(0), QString::fromLatin1(c.type));
        EXPECT_EQ(chosen->parent()->parent()->text(0), QString::fromLatin1(c.maker));
        EXPECT_TRUE(pane->NoMatchLine()->isHidden());
        EXPECT_EQ(doc.m_pSize->name, chosen->text(0).mid(2).toStdString());
    }
    // A word that names no level of a size leaves it out: no TA type is called "astra".
    Type(QStringLiteral("ta astra"));
    EXPECT_EQ(pane->Filter().FirstMatch(), nullptr);
    EXPECT_FALSE(pane->NoMatchLine()->isHidden());
}

// The matched part of a shown name carries the highlight; without a filter nothing does.
TEST_F(TreeFilterTest, TheMatchedPartIsHighlighted) {
    Type(QStringLiteral("dn65"));
    QTreeWidgetItem* item = pane->Filter().FirstMatch();
    ASSERT_NE(item, nullptr);
    tree->scrollToItem(item);
    QApplication::processEvents();
    auto* delegate = dynamic_cast<FilterHighlightDelegate*>(tree->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    const QModelIndex index = tree->indexFromItem(item);
    QStyleOptionViewItem option;
    option.initFrom(tree->viewport());
    option.rect = tree->visualRect(index);
    option.widget = tree;
    const QRect match = delegate->MatchRect(option, index);
    ASSERT_FALSE(match.isEmpty());
    EXPECT_TRUE(option.rect.contains(match));

    const QImage image = tree->viewport()->grab().toImage();
    int tinted = 0;
    for (int x = match.left(); x <= match.right(); ++x) {
        const QRgb p = image.pixel(x, match.center().y() - match.height() / 4);
        tinted += qRed(p) > 200 && qBlue(p) < qGreen(p) - 50 ? 1 : 0;
    }
    EXPECT_GT(tinted, 0);

    Type(QString());
    EXPECT_TRUE(delegate->MatchRect(option, index).isEmpty());
}

// A tree rebuilt for another catalogue is filtered by the text still in the field.
TEST_F(TreeFilterTest, ARebuiltTreeFollowsTheFieldsText) {
    Type(QStringLiteral("dn65"));
    tree->OnInitialUpdate();
    ASSERT_NE(pane->Filter().FirstMatch(), nullptr);
    EXPECT_TRUE(InSight(pane->Filter().FirstMatch()));
    EXPECT_TRUE(tree->topLevelItem(0)->isHidden() || !InSight(SizeItem(0, 0, 0)));
    Type(QString());
    EXPECT_FALSE(tree->topLevelItem(0)->isHidden());
}

}  // namespace
