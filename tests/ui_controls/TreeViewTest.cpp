// The tree view: the change event on every change of the selected node, tree order, byte
// texts and pictures.
#include <gtest/gtest.h>
#include <QPixmap>
#include <QTest>

#include "platform/ui/QtText.h"
#include "platform/ui/TreeView.h"

namespace {

// Holds a shown tree and records the node passed to each change event. Tests build the nodes,
// clear the record, act, and then compare both the selection and the recorded events, so an extra
// event fails as surely as a missing one.
class TreeViewTest : public ::testing::Test {
protected:
    TreeViewTest()
    {
        // The tree needs a size and must be shown, because the mouse tests take their positions
        // from the rectangles of laid-out rows.
        tree.resize(200, 400);
        tree.show();
        tree.OnChange = [this](TTreeNode* node) { changes.push_back(node); };
    }

    // All Files, Playlists (Rock, Slow), Abba (Gold, Arrival), Beck (Odelay).
    void BuildArtistTree()
    {
        // The number after each text is the node's picture index. It is stored even though no
        // pictures are set yet.
        allFiles = tree.AddRoot("All Files", 0);
        playlists = tree.AddRoot("Playlists", 3);
        tree.AddChild(playlists, "Rock", 3);
        tree.AddChild(playlists, "Slow", 3);
        abba = tree.AddRoot("Abba", 1);
        gold = tree.AddChild(abba, "Gold", 2);
        tree.AddChild(abba, "Arrival", 2);
        beck = tree.AddRoot("Beck", 1);
        tree.AddChild(beck, "Odelay", 2);
        // Drops whatever events the building raised, so that a test counts its own changes only.
        changes.clear();
    }

    void Click(TTreeNode* node, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Item views take mouse events in their viewport, and visualItemRect() uses the same
        // coordinates. The node must be visible: one below a collapsed parent has no row to click.
        QTest::mouseClick(tree.viewport(), button, modifiers, tree.visualItemRect(node).center());
    }

    TTreeView tree;
    // In order of arrival; a null entry reports that nothing is selected any more.
    std::vector<TTreeNode*> changes;
    // These stay null until BuildArtistTree() runs. The tree owns the nodes, so a pointer must not
    // be followed once its node, its parent or the whole tree has been deleted or cleared.
    TTreeNode* allFiles = nullptr;
    TTreeNode* playlists = nullptr;
    TTreeNode* abba = nullptr;
    TTreeNode* gold = nullptr;
    TTreeNode* beck = nullptr;
};

TEST_F(TreeViewTest, EveryProgramChangeOfTheSelectionRaisesOneChange)
{
    BuildArtistTree();
    // The children are looked up now because later steps delete their parents or siblings, after
    // which child() could not be asked or would count differently.
    TTreeNode* odelay = beck->child(0);
    TTreeNode* rock = playlists->child(0);
    TTreeNode* slow = playlists->child(1);
    struct Step {
        const char* what;
        std::function<void()> act;
        TTreeNode* selected;
        int changes;
    };
    // Each step starts from the selection that the one before it left, so their order matters.
    // Deleting Abba leaves Odelay selected and raises nothing, while deleting Beck takes Odelay
    // with it and so reports null once.
    const Step steps[] = {
        {"select a root", [&] { tree.SetSelected(allFiles); }, allFiles, 1},
        {"select it again", [&] { tree.SetSelected(allFiles); }, allFiles, 0},
        {"select a child of a collapsed node", [&] { tree.SetSelected(odelay); }, odelay, 1},
        {"delete another node", [&] { tree.Delete(abba); }, odelay, 0},
        {"delete the parent of the selected node", [&] { tree.Delete(beck); }, nullptr, 1},
        {"select nothing while nothing is selected", [&] { tree.SetSelected(nullptr); }, nullptr,
         0},
        {"select again", [&] { tree.SetSelected(playlists); }, playlists, 1},
        {"select a playlist", [&] { tree.SetSelected(rock); }, rock, 1},
        {"delete the selected node", [&] { tree.Delete(rock); }, nullptr, 1},
        {"select the other playlist", [&] { tree.SetSelected(slow); }, slow, 1},
        // Qt itself moves the selection to the parent; that change is reported too.
        {"delete the selected node the Qt way", [&] { delete slow; }, playlists, 1},
        {"select nothing", [&] { tree.SetSelected(nullptr); }, nullptr, 1},
        {"select before clearing", [&] { tree.SetSelected(allFiles); }, allFiles, 1},
        {"clear the tree", [&] { tree.Clear(); }, nullptr, 1},
        {"clear an empty tree", [&] { tree.Clear(); }, nullptr, 0},
    };
    for (const Step& step : steps) {
        changes.clear();
        step.act();
        SCOPED_TRACE(step.what);
        EXPECT_EQ(tree.Selected(), step.selected);
        // A wrong count ends the test here, so back() below is never called on an empty list.
        ASSERT_EQ(static_cast<int>(changes.size()), step.changes);
        if (step.changes > 0) {
            EXPECT_EQ(changes.back(), step.selected);
        }
    }
    EXPECT_EQ(tree.Count(), 0);
}

TEST_F(TreeViewTest, SelectingAHiddenNodeShowsIt)
{
    BuildArtistTree();
    // Gold lies below Abba, which has not been expanded; selecting the child has to open its
    // parent.
    tree.SetSelected(gold);
    EXPECT_TRUE(abba->isExpanded());
}

TEST_F(TreeViewTest, UserChangesRaiseOneChangeAndCannotEmptyTheSelection)
{
    BuildArtistTree();
    tree.SetSelected(allFiles);
    struct Step {
        const char* what;
        std::function<void()> act;
        TTreeNode* selected;
        int changes;
    };
    // The steps build on each other. Ctrl+click would normally deselect a selected row in Qt, but
    // here the node must stay selected. Key down goes from Abba straight to Beck because Abba is
    // collapsed and its albums are skipped.
    const Step steps[] = {
        {"click another node", [&] { Click(abba); }, abba, 1},
        {"click the selected node", [&] { Click(abba); }, abba, 0},
        {"ctrl+click the selected node", [&] { Click(abba, Qt::LeftButton, Qt::ControlModifier); },
         abba, 0},
        {"right click another node", [&] { Click(playlists, Qt::RightButton); }, abba, 0},
        {"key down", [&] { QTest::keyClick(&tree, Qt::Key_Down); }, beck, 1},
        {"key up", [&] { QTest::keyClick(&tree, Qt::Key_Up); }, abba, 1},
    };
    for (const Step& step : steps) {
        changes.clear();
        step.act();
        SCOPED_TRACE(step.what);
        EXPECT_EQ(tree.Selected(), step.selected);
        ASSERT_EQ(static_cast<int>(changes.size()), step.changes);
        if (step.changes > 0) {
            EXPECT_EQ(changes.back(), step.selected);
        }
    }
}

TEST_F(TreeViewTest, CollapsingTheParentOfTheSelectedNodeSelectsTheParent)
{
    BuildArtistTree();
    // Everything is opened first, so that collapsing Beck is a real change and Gold is visible
    // below Abba.
    tree.FullExpand();
    tree.SetSelected(gold);
    changes.clear();

    tree.collapseItem(beck);  // the selection is not below it
    EXPECT_EQ(tree.Selected(), gold);
    EXPECT_TRUE(changes.empty());

    // By the user, with the arrow of the branch.
    const QRect row = tree.visualItemRect(abba);
    // The arrow lies in the indentation to the left of the row's rectangle, so the click goes half
    // an indentation before its left edge. With an indentation of 20, that is 10 pixels to the
    // left.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(row.left() - tree.indentation() / 2, row.center().y()));
    // Proves that the click hit the arrow; had it missed, the checks of the selection would say
    // nothing about collapsing.
    ASSERT_FALSE(abba->isExpanded());
    EXPECT_EQ(tree.Selected(), abba);
    EXPECT_EQ(changes, std::vector<TTreeNode*>{abba});

    // Collapsing the selected node itself changes nothing.
    tree.expandItem(abba);
    // Cleared after the expanding, so that only the collapse is measured.
    changes.clear();
    tree.collapseItem(abba);
    EXPECT_EQ(tree.Selected(), abba);
    EXPECT_TRUE(changes.empty());
}

TEST_F(TreeViewTest, AnUpdateReportsOnlyTheNetChange)
{
    BuildArtistTree();
    tree.SetSelected(allFiles);
    changes.clear();

    // Between BeginUpdate() and EndUpdate() the events are held back, and what counts is the
    // selection before and after. It goes from All Files to Abba and back, so there is nothing to
    // report.
    tree.BeginUpdate();
    tree.SetSelected(abba);
    tree.SetSelected(allFiles);
    tree.EndUpdate();
    EXPECT_TRUE(changes.empty());

    tree.BeginUpdate();
    tree.SetSelected(abba);
    tree.SetSelected(gold);
    for (int i = 0; i < 100; ++i) tree.AddRoot("Artist " + std::to_string(i), 1);
    // The selection has already moved twice and 100 roots were added, yet nothing may be reported
    // before EndUpdate(). Then Gold alone is reported; the stop at Abba is never seen.
    EXPECT_TRUE(changes.empty());
    tree.EndUpdate();
    EXPECT_EQ(changes, (std::vector<TTreeNode*>{gold}));
}

TEST_F(TreeViewTest, TreeOrderLevelsAndParents)
{
    BuildArtistTree();
    std::vector<std::string> texts;
    std::vector<int> levels;
    // Tree order puts a node before its children and these before its next sibling, whether or not
    // the parent is expanded. Roots are on level 0.
    for (TTreeNode* node : tree.NodesInTreeOrder()) {
        texts.push_back(TTreeView::Text(node));
        levels.push_back(TTreeView::Level(node));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"All Files", "Playlists", "Rock", "Slow", "Abba",
                                               "Gold", "Arrival", "Beck", "Odelay"}));
    EXPECT_EQ(levels, (std::vector<int>{0, 0, 1, 1, 0, 1, 1, 0, 1}));
    // Four roots and five children: the count covers nodes of both levels.
    EXPECT_EQ(tree.Count(), 9);
    EXPECT_EQ(tree.FirstNode(), allFiles);
    EXPECT_EQ(TTreeView::Parent(gold), abba);
    EXPECT_EQ(TTreeView::Parent(abba), nullptr);
    EXPECT_EQ(TTreeView::ImageIndex(gold), 2);
}

TEST_F(TreeViewTest, ABatchBuildsWhatNodeByNodeBuildsAndKeepsTheSelection)
{
    allFiles = tree.AddRoot("All Files", 0);
    tree.SetSelected(allFiles);
    changes.clear();
    // The last number is the parent's position within the batch, or -1 for a root. Gold and
    // Arrival name 2, which is Abba, and Odelay names 5, which is Beck; each parent stands before
    // its children. The nodes come back in the order of the batch, so made[4] is Arrival.
    const std::vector<TTreeNode*> made = tree.AddNodes({{"Playlists", 3, -1},
                                                        {"Rock", 3, 0},
                                                        {"Abba", 1, -1},
                                                        {"Gold", 2, 2},
                                                        {"Arrival", 2, 2},
                                                        {"Beck", 1, -1},
                                                        {"Odelay", 2, 5}});
    std::vector<std::string> texts;
    std::vector<int> levels, images;
    for (TTreeNode* node : tree.NodesInTreeOrder()) {
        texts.push_back(TTreeView::Text(node));
        levels.push_back(TTreeView::Level(node));
        images.push_back(TTreeView::ImageIndex(node));
    }
    // The roots of the batch follow the root that was already there.
    EXPECT_EQ(texts, (std::vector<std::string>{"All Files", "Playlists", "Rock", "Abba", "Gold",
                                               "Arrival", "Beck", "Odelay"}));
    EXPECT_EQ(levels, (std::vector<int>{0, 0, 1, 0, 1, 1, 0, 1}));
    EXPECT_EQ(images, (std::vector<int>{0, 3, 3, 1, 2, 2, 1, 2}));
    ASSERT_EQ(made.size(), 7u);
    EXPECT_EQ(TTreeView::Text(made[4]), "Arrival");
    EXPECT_EQ(TTreeView::Parent(made[4]), made[2]);
    // Adding is no change of the selection; choosing a new node is one.
    EXPECT_EQ(tree.Selected(), allFiles);
    EXPECT_TRUE(changes.empty());
    tree.SetSelected(made[6]);
    EXPECT_EQ(changes, (std::vector<TTreeNode*>{made[6]}));
    // An empty batch is allowed and gives an empty list.
    EXPECT_TRUE(tree.AddNodes({}).empty());
}

TEST_F(TreeViewTest, TextsAreBytesDisplayedAs1252)
{
    // Together with the loop, this covers all 128 byte values from 80 to FF, including the few to
    // which Windows-1252 assigns no character; Text() must still give every byte back. The counter
    // is an int because an unsigned char could never pass FF and end the loop.
    std::string bytes = "AC/DC & Co \x80";
    for (int b = 0x81; b <= 0xFF; ++b) bytes += static_cast<char>(b);
    TTreeNode* node = tree.AddRoot(bytes, 1);
    EXPECT_EQ(TTreeView::Text(node), bytes);
    EXPECT_EQ(node->text(0), ToQt(bytes));
    // Byte 80 is the euro sign in Windows-1252, which tells this reading apart from Latin-1.
    EXPECT_TRUE(node->text(0).startsWith(QString::fromUtf8("AC/DC & Co \u20AC")));
}

TEST_F(TreeViewTest, PicturesComeFromTheImageList)
{
    BuildArtistTree();
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QPixmap blue(16, 16);
    blue.fill(Qt::blue);
    // The nodes exist before the pictures do, so setting the list must also give icons to nodes
    // already in the tree. Its three pictures have the indexes 0 to 2; an index beyond them leaves
    // the node without an icon.
    tree.SetImages({QIcon(red), QIcon(blue), QIcon(red)});
    EXPECT_FALSE(abba->icon(0).isNull());      // 1
    EXPECT_TRUE(playlists->icon(0).isNull());  // 3: not in the list
    TTreeNode* added = tree.AddRoot("Cher", 1);
    EXPECT_FALSE(added->icon(0).isNull());
    // Moving from index 3 to 0 must bring up the icon at once, without setting the list again.
    tree.SetImageIndex(playlists, 0);
    EXPECT_EQ(TTreeView::ImageIndex(playlists), 0);
    EXPECT_FALSE(playlists->icon(0).isNull());
}

}  // namespace
