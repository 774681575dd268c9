#pragma once
// The tree view of the windows (the artist tree) over QTreeWidget: one column, no header,
// node texts kept as Windows-1252 byte strings and displayed decoded, pictures from an image
// list by number.
//
// The change event is raised on every change of the selected node, whoever makes it: the
// user, SetSelected, Delete or Clear (the node is then nullptr). Between BeginUpdate and
// EndUpdate the tree neither repaints nor raises it; EndUpdate raises it once when the
// selection differs from before. Collapsing a node that holds the selected node below it
// selects the collapsed node, which raises the event. Events run through CallHandler. UI thread
// only.
#include <QIcon>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

class QMenu;

using TTreeNode = QTreeWidgetItem;

class TTreeView : public QTreeWidget {
    Q_OBJECT

public:
    explicit TTreeView(QWidget* parent = nullptr);
    ~TTreeView() override;

    // A new root after all others / a new last child of parent.
    TTreeNode* AddRoot(const std::string& text, int imageIndex);
    TTreeNode* AddChild(TTreeNode* parent, const std::string& text, int imageIndex);

    // One node of a batch: a new root (Parent -1, or any index that is not of an earlier
    // node) or the last child of an earlier node of the same batch (Parent its index there).
    struct TNewNode {
        std::string Text;
        int ImageIndex = -1;
        int Parent = -1;
    };
    // Adds the nodes as AddRoot and AddChild would one by one, in their order, with the same
    // result, but built apart and handed to the tree at once, so the view takes in all the new
    // roots in one insertion. Returns the nodes in the batch's order.
    std::vector<TTreeNode*> AddNodes(const std::vector<TNewNode>& nodes);
    // Removes the node with all its children; when the selected node was among them, no
    // node is selected afterwards.
    void Delete(TTreeNode* node);
    void Clear();
    void BeginUpdate();
    void EndUpdate();

    TTreeNode* FirstNode() const;
    // The selected node, or nullptr.
    TTreeNode* Selected() const;
    // Selects the node (expanding its parents and scrolling it into view); nullptr clears.
    void SetSelected(TTreeNode* node);

    static std::string Text(const TTreeNode* node);
    // Shows the node's text as the file system spells it (a name taken from a file's name);
    // Text() stays the bytes it was made with.
    static void ShowAsPath(TTreeNode* node);
    static int ImageIndex(const TTreeNode* node);
    void SetImageIndex(TTreeNode* node, int imageIndex);
    // 0 for a root.
    static int Level(const TTreeNode* node);
    // nullptr for a root.
    static TTreeNode* Parent(const TTreeNode* node);

    // Every node in the order the fully expanded tree shows them: a node, its children in
    // order (each followed by its own), then its next sibling.
    std::vector<TTreeNode*> NodesInTreeOrder() const;
    int Count() const;

    // The pictures the nodes' image numbers refer to (16 x 16); a number outside the list
    // shows no picture.
    void SetImages(const QList<QIcon>& images);
    void FullExpand();

    // The menu opened by the right mouse button (not owned; nullptr for none). The right
    // button does not change the selection.
    void SetPopupMenu(QMenu* menu);
    QMenu* PopupMenu() const;

    std::function<void(TTreeNode*)> OnChange;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    TTreeNode* NewNode(const std::string& text, int imageIndex) const;
    void ApplyImage(TTreeNode* node) const;
    // A collapse that hides the selected node moves the selection to the collapsed node.
    void SelectCollapsedAncestor(TTreeNode* collapsed);
    // Raises the change event when the selection differs from the one last reported.
    void CheckSelection();

    std::vector<QMetaObject::Connection> m_watch;  // cut before Qt dismantles the model
    QList<QIcon> m_images;
    QPersistentModelIndex m_reported;  // the node last reported (invalid once deleted)
    bool m_reportedAny = false;        // whether a node was selected at the last report
    int m_updateDepth = 0;
    QPointer<QMenu> m_popup;
};
