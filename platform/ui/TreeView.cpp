/*
 * Shows a tree of texts with images and reports changes of the selected node through OnChange.
 * Qt's signals for a changed selection, removed rows and a reset model lead to CheckSelection,
 * which compares the selection with the one last reported and calls the handler if they differ.
 * BeginUpdate and EndUpdate nest around larger changes: CheckSelection does nothing while a pair
 * is open and runs when the outermost one closes, so a batch ends in one report at most. Nodes
 * made here carry their bytes and image number as members; for other nodes these come from the
 * displayed text and a data role.
 */
#include "platform/ui/TreeView.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeWidgetItemIterator>

#include "platform/ui/Dispatch.h"
#include "platform/ui/QtText.h"

namespace {

constexpr int kImageRole = Qt::UserRole + 1;  // the image number of a node made elsewhere

// A node made by this class: its text as bytes and its image number are plain members beside
// the displayed text, so making one costs no more than a bare item.
class TByteNode final : public QTreeWidgetItem {
public:
    // Marks the nodes of this class, which lets AsByteNode cast them by type number alone.
    static constexpr int kType = QTreeWidgetItem::UserType + 1;
    TByteNode(const std::string& text, int imageIndex)
        : QTreeWidgetItem(QStringList(ToQt(text)), kType), Bytes(text), ImageIndex(imageIndex)
    {
    }
    // Stays as given when ShowAsPath changes the displayed text.
    std::string Bytes;
    int ImageIndex;
};

// Gives nullptr for a node made elsewhere; the node itself must not be null. The const is cast
// away because SetImageIndex writes through the result.
TByteNode* AsByteNode(const TTreeNode* node)
{
    return node->type() == TByteNode::kType ? static_cast<TByteNode*>(const_cast<TTreeNode*>(node))
                                            : nullptr;
}

}  // namespace

TTreeView::TTreeView(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(16, 16));

    // The selection stays visible when the tree loses the focus.
    QPalette pal = palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight,
                 pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(pal);

    // The connections are kept so that the destructor can cut them before the base classes delete
    // the nodes.
    m_watch = {
        connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this] { CheckSelection(); }),
        connect(model(), &QAbstractItemModel::rowsRemoved, this, [this] { CheckSelection(); }),
        connect(model(), &QAbstractItemModel::modelReset, this, [this] { CheckSelection(); }),
        connect(this, &QTreeView::collapsed, this,
                [this](const QModelIndex& node) { SelectCollapsedAncestor(itemFromIndex(node)); }),
    };
}

// The base classes delete the nodes after this object is gone: that is no change of the
// selection anybody may hear of.
TTreeView::~TTreeView()
{
    for (const QMetaObject::Connection& connection : m_watch) disconnect(connection);
}

// The node belongs to no tree yet; the caller must add it. An image number outside the present
// list is kept without an icon, and SetImages applies it once the list is long enough.
TTreeNode* TTreeView::NewNode(const std::string& text, int imageIndex) const
{
    auto* node = new TByteNode(text, imageIndex);
    if (imageIndex >= 0 && imageIndex < m_images.size()) ApplyImage(node);
    return node;
}

TTreeNode* TTreeView::AddRoot(const std::string& text, int imageIndex)
{
    TTreeNode* node = NewNode(text, imageIndex);
    addTopLevelItem(node);
    return node;
}

TTreeNode* TTreeView::AddChild(TTreeNode* parent, const std::string& text, int imageIndex)
{
    if (!parent) return AddRoot(text, imageIndex);
    TTreeNode* node = NewNode(text, imageIndex);
    parent->addChild(node);
    return node;
}

// Parent is the position of an earlier entry in the same list; any other value makes a root.
// Parents of -1, 0, 0 and 5 give a root, its two children and a second root. Subtrees are built
// before they join the view, which then takes all roots in one insertion. The result has the order
// of the input.
std::vector<TTreeNode*> TTreeView::AddNodes(const std::vector<TNewNode>& nodes)
{
    std::vector<TTreeNode*> made;
    made.reserve(nodes.size());
    QList<QTreeWidgetItem*> roots;
    for (const TNewNode& node : nodes) {
        TTreeNode* item = NewNode(node.Text, node.ImageIndex);
        if (node.Parent >= 0 && static_cast<size_t>(node.Parent) < made.size()) {
            made[static_cast<size_t>(node.Parent)]->addChild(item);  // not in the view yet
        } else {
            roots.push_back(item);
        }
        made.push_back(item);
    }
    BeginUpdate();
    addTopLevelItems(roots);
    EndUpdate();
    return made;
}

void TTreeView::Delete(TTreeNode* node)
{
    if (!node) return;
    BeginUpdate();
    // Qt would move a lost selection to a neighbour of the node; here it is simply gone.
    for (TTreeNode* selected = Selected(); selected; selected = selected->parent()) {
        if (selected == node) {
            selectionModel()->clear();
            break;
        }
    }
    // Takes the node out of the tree and deletes its children too, so pointers to any of them are
    // invalid afterwards.
    delete node;
    EndUpdate();
}

void TTreeView::Clear()
{
    BeginUpdate();
    clear();
    EndUpdate();
}

void TTreeView::BeginUpdate()
{
    if (m_updateDepth++ == 0) setUpdatesEnabled(false);
}

void TTreeView::EndUpdate()
{
    // A call without an open BeginUpdate is ignored, so the depth never becomes negative.
    if (m_updateDepth == 0) return;
    if (--m_updateDepth == 0) {
        // Painting is on again and the depth is 0 before the check, so the handler finds the tree
        // in its normal state and may start an update of its own.
        setUpdatesEnabled(true);
        CheckSelection();
    }
}

TTreeNode* TTreeView::FirstNode() const
{
    return topLevelItem(0);
}

TTreeNode* TTreeView::Selected() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? nullptr : itemFromIndex(selected.first());
}

void TTreeView::SetSelected(TTreeNode* node)
{
    BeginUpdate();
    if (node) {
        const QModelIndex index = indexFromItem(node);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        // Also expands collapsed ancestors, so the node really comes into view. The open update
        // holds the report back until this is done.
        scrollTo(index);
    } else {
        selectionModel()->clear();
    }
    EndUpdate();
}

std::string TTreeView::Text(const TTreeNode* node)
{
    // A node made outside this class has only its displayed text.
    const TByteNode* own = AsByteNode(node);
    return own ? own->Bytes : FromQt(node->text(0));
}

// Changes the display alone for nodes made here: Text still returns their bytes. For a node made
// elsewhere the displayed text is all there is, so Text follows the change.
void TTreeView::ShowAsPath(TTreeNode* node)
{
    node->setText(0, ShownPath(Text(node)));
}

int TTreeView::ImageIndex(const TTreeNode* node)
{
    if (const TByteNode* own = AsByteNode(node)) return own->ImageIndex;
    const QVariant image = node->data(0, kImageRole);
    return image.isValid() ? image.toInt() : -1;
}

void TTreeView::SetImageIndex(TTreeNode* node, int imageIndex)
{
    if (TByteNode* own = AsByteNode(node)) {
        own->ImageIndex = imageIndex;
    } else {
        node->setData(0, kImageRole, imageIndex);
    }
    ApplyImage(node);
}

void TTreeView::ApplyImage(TTreeNode* node) const
{
    const int image = ImageIndex(node);
    // A number outside the list sets an empty icon, which also removes an earlier one.
    node->setIcon(0, image >= 0 && image < m_images.size() ? m_images[image] : QIcon());
}

// A root has level 0, its children 1.
int TTreeView::Level(const TTreeNode* node)
{
    int level = 0;
    for (const TTreeNode* p = node->parent(); p; p = p->parent()) ++level;
    return level;
}

TTreeNode* TTreeView::Parent(const TTreeNode* node)
{
    return node->parent();
}

std::vector<TTreeNode*> TTreeView::NodesInTreeOrder() const
{
    std::vector<TTreeNode*> nodes;
    // QTreeWidgetItemIterator walks depth first, children before the next sibling.
    for (QTreeWidgetItemIterator it(const_cast<TTreeView*>(this)); *it; ++it) nodes.push_back(*it);
    return nodes;
}

int TTreeView::Count() const
{
    int count = 0;
    for (QTreeWidgetItemIterator it(const_cast<TTreeView*>(this)); *it; ++it) ++count;
    return count;
}

// Nodes keep their image numbers, so each gets its icon from the new list, or none if that list is
// too short.
void TTreeView::SetImages(const QList<QIcon>& images)
{
    m_images = images;
    for (TTreeNode* node : NodesInTreeOrder()) ApplyImage(node);
}

void TTreeView::FullExpand()
{
    expandAll();
}

void TTreeView::SetPopupMenu(QMenu* menu)
{
    m_popup = menu;
}

QMenu* TTreeView::PopupMenu() const
{
    return m_popup;
}

void TTreeView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        QTreeWidget::mousePressEvent(event);
    } else {
        event->accept();  // other buttons leave the selection alone
    }
}

void TTreeView::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_popup) m_popup->popup(event->globalPos());
    event->accept();
}

QItemSelectionModel::SelectionFlags TTreeView::selectionCommand(const QModelIndex& index,
                                                                const QEvent* event) const
{
    // The user moves the selection but cannot take it away (Ctrl+click on the selected node
    // would deselect it in Qt).
    const QItemSelectionModel::SelectionFlags flags = QTreeWidget::selectionCommand(index, event);
    if (flags & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)) {
        return QItemSelectionModel::NoUpdate;
    }
    return flags;
}

// With C selected inside B inside A, collapsing A or B selects the collapsed node. Collapsing C
// itself or a node on another branch changes nothing.
void TTreeView::SelectCollapsedAncestor(TTreeNode* collapsed)
{
    // The selection, or the current node where a collapse took the selection away.
    TTreeNode* inside = Selected();
    if (!inside) inside = currentItem();
    if (!collapsed || !inside || inside == collapsed) return;
    for (TTreeNode* p = inside->parent(); p; p = p->parent()) {
        if (p == collapsed) {
            SetSelected(collapsed);
            return;
        }
    }
}

void TTreeView::CheckSelection()
{
    if (m_updateDepth > 0) return;
    TTreeNode* node = Selected();
    const QModelIndex index = node ? indexFromItem(node) : QModelIndex();
    const bool any = node != nullptr;
    // Nothing to report if there is still no selection or still the same node. Several signals for
    // one change therefore give one event.
    if (any == m_reportedAny && (!any || m_reported == index)) return;
    // Stored before the handler runs: if it moves the selection, the nested check compares with
    // this node and reports the new one.
    m_reportedAny = any;
    m_reported = index;
    if (OnChange) {
        auto handler = OnChange;
        // The node is nullptr when the selection is gone, so handlers must expect that. They run
        // from a copy and may replace OnChange.
        CallHandler([&] { handler(node); });
    }
}
