// The contents of the playlist window: the list area (the table under the
// layer view that shows the sliding snapshot, inside the list view that
// recognises swipes) and a bottom bar with the playlist-change button, the
// item count and the reset button; and their wiring.
#include "playlist/ui/playlist_window.h"

#include "platform/ui/layer_view.h"
#include "controller/ui/icon_button.h"
#include "platform/localized.h"
#include "platform/ui/command_table.h"
#include "playlist/playlist_model.h"
#include "playlist/playlist_reorder.h"
#include "playlist/playlist_row_layout.h"
#include "playlist/ui/my_cell.h"
#include "playlist/ui/my_list_view.h"
#include "playlist/ui/my_table_view.h"
#include "playlist/ui/playlist_controller.h"
#include "playlist/ui/playlist_slide_motion.h"
#include "playlist/ui/playlist_slide_script.h"
#include "playlist/ui/playlist_view_model.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The dark panel the rows are drawn on (white text, translucent boxes).
const QColor kPanelColor(50, 50, 54);
const QColor kBarColor(40, 40, 44);
const QColor kCountTextColor(255, 255, 255, 170);
constexpr int kBarHeight = 28;
constexpr int kBarMargin = 6;
constexpr int kButtonIconExtent = 16;
constexpr int kCountFontPixels = 11;
// A first size for the window before its stored frame is restored.
constexpr int kInitialWidth = 380;
constexpr int kInitialHeight = 460;
constexpr int kMinimumWidth = 300;
constexpr int kMinimumHeight = 160;

// Works on a copy of the palette, so nothing changes until setPalette. Window and Base get the
// same colour because a plain widget fills itself with the first and an item view's viewport with
// the second; autoFillBackground makes Qt paint that fill before the widget's own drawing.
void paintBackground(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    palette.setColor(QPalette::Base, color);
    // Selected rows are drawn by the cell; the style's own highlight stays out.
    palette.setColor(QPalette::Highlight, Qt::transparent);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// Builds the bar and leaves its two buttons and the label in c, where connectControls picks them
// up; it must therefore run before the wiring. The widgets are children of the bar and go when it
// goes.
QWidget* buildBottomBar(PlaylistWindow& c, QWidget* parent) {
    auto* bar = new QWidget(parent);
    paintBackground(bar, kBarColor);
    bar->setFixedHeight(kBarHeight);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(kBarMargin, 0, kBarMargin, 0);

    auto* change = new IconButton(QStringLiteral("changePlaylistButton"), QStringLiteral(":/images/x_playlist.svg"),
                                  bar, QStringLiteral(":/images/folder.svg"));
    change->setIconExtent(kButtonIconExtent);
    change->setCheckable(true);
    // Checked stands for the file list, the state the window starts in. setChecked does not emit
    // clicked, so setting it in code never starts a slide.
    change->setChecked(true);
    change->setToolTip(QObject::tr("Switch between the files and the groups"));
    c.changePlaylistButton = change;

    auto* count = new QLabel(bar);
    count->setObjectName(QStringLiteral("itemCountField"));
    count->setAlignment(Qt::AlignCenter);
    QFont font = count->font();
    font.setPixelSize(kCountFontPixels);
    count->setFont(font);
    QPalette palette = count->palette();
    palette.setColor(QPalette::WindowText, kCountTextColor);
    count->setPalette(palette);
    // The localized text holds a place for the number; 0 stands there until a real count is set.
    count->setText(localized(QStringLiteral("ITEMS")).arg(0));
    c.itemCountField = count;

    auto* reset = new IconButton(QStringLiteral("resetPlayedStateButton"), QStringLiteral(":/images/checkboxalt.svg"),
                                 bar);
    reset->setIconExtent(kButtonIconExtent);
    reset->setToolTip(QObject::tr("Mark the selected videos played, or not played"));
    reset->setEnabled(false);
    c.resetPlayedStateButton = reset;

    layout->addWidget(change);
    // The stretch of 1 gives the label the spare width, which holds the two buttons at the ends of
    // the bar and the count between them.
    layout->addWidget(count, 1);
    layout->addWidget(reset);
    return bar;
}

// Needs c.rootPlayListLayer to be set already, since the layer view is built on it. The table, its
// model and the layer view are stored in c here, but c.chooseListView is assigned by install from
// the return value and is still null while this runs.
MyListView* buildListArea(PlaylistWindow& c, QWidget* parent) {
    auto* area = new MyListView(parent);
    area->setObjectName(QStringLiteral("chooseListView"));
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);

    auto* table = new MyTableView(area);
    table->setObjectName(QStringLiteral("listTV"));
    // The colour goes on the viewport, not the table: the viewport is the widget the rows are
    // drawn on.
    paintBackground(table->viewport(), kPanelColor);
    // setModel and setItemDelegate take no ownership, so the table is made the parent of both
    // objects and they are deleted with it. Both also get the window, from which they take what to
    // show.
    c.listTVModel = new PlaylistViewModel(&c, table);
    table->setModel(c.listTVModel);
    table->setItemDelegate(new MyCell(&c, table));
    // The cast cuts off any fraction of the row height, as header sections are whole pixels.
    table->verticalHeader()->setDefaultSectionSize(static_cast<int>(kFileRowHeight));
    // Wheel events reach the table first because it lies inside the area; the handler passes them
    // up so that the area can recognise swipes. The captured pointer stays usable because the
    // table is the area's child.
    table->setWheelHandler([area](QWheelEvent* event) { area->handleWheel(event); });
    c.listTV = table;

    // Over the table, in the same cell: the snapshot's layer tree.
    c.playListLayerView = new LayerView(c.rootPlayListLayer, area);
    c.playListLayerView->setObjectName(QStringLiteral("playListLayerView"));
    grid->addWidget(table, 0, 0);
    grid->addWidget(c.playListLayerView, 0, 0);
    // Both widgets fill grid cell 0,0, so stacking order decides which is seen. Under the table,
    // the sliding snapshot would be hidden.
    c.playListLayerView->raise();
    return area;
}

// Qt drops these connections when c is destroyed, because c is their context object; that is what
// allows the lambdas to hold it by reference.
void connectControls(PlaylistWindow& c) {
    // The selection model is the one setModel created. Giving the table another model later would
    // replace it, and this connection would have to be made again.
    QObject::connect(c.listTV->selectionModel(), &QItemSelectionModel::selectionChanged, &c,
                     [&c] { c.tableViewSelectionDidChange(); });
    QObject::connect(c.listTV, &QAbstractItemView::doubleClicked, &c, [&c] { c.playlist.doubleClickedAtTableView(); });
    QObject::connect(c.changePlaylistButton, &QAbstractButton::clicked, &c, [&c] { c.clickChangePlaylistButton(); });
    QObject::connect(c.resetPlayedStateButton, &QAbstractButton::clicked, &c,
                     [&c] { c.clickResetPlayedStateButton(); });
    // Delete (and Backspace, the key laptops have) takes the selected entries
    // out of the list; the table never has the focus, so the window holds it.
    auto* remove = new QAction(c.listWindow);
    remove->setObjectName(QStringLiteral("removeFromPlaylistAction"));
    remove->setShortcuts({QKeySequence(QKeySequence::Delete), QKeySequence(Qt::Key_Backspace)});
    remove->setShortcutContext(Qt::WindowShortcut);
    c.listWindow->addAction(remove);
    QObject::connect(remove, &QAction::triggered, &c, [&c] { c.removeSelectedEntriesFromPlaylist(); });
    // Enabled by the concerns that mark entries played.
    c.needs().setCommandHandler(QStringLiteral("moveToTrashMenuItem"), [&c](QAction*) { c.clickMoveToTrashMenu(); });
}

// Each observer is tied to one sender, so the views must exist before this runs. Swipes to the
// right and to the left share one handler, which gets the notification itself. Registering under
// &c lets the destructor take them out with a single call.
void observeViews(PlaylistWindow& c) {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    const auto step = [&c](const Notification& n) { c.myListViewScrollGestureRightLeft(n); };
    center.addObserver(&c, kListViewScrollGestureRight, c.chooseListView, step);
    center.addObserver(&c, kListViewScrollGestureLeft, c.chooseListView, step);
    center.addObserver(&c, kListViewScrollGestureRightLeftEnd, c.chooseListView,
                       [&c](const Notification& n) { c.myListViewScrollGestureRightLeftEnd(n); });
    center.addObserver(&c, kListViewScrollWheel, c.chooseListView,
                       [&c](const Notification& n) { c.myListViewScrollWheel(n); });
    center.addObserver(&c, kTableViewOriginYNotification, c.listTV,
                       [&c](const Notification& n) { c.myTableViewOriginY(n); });
    // The handler hangs on the resize notification of listWindow, not on the start of a resize as
    // its name suggests.
    center.addObserver(&c, QStringLiteral("NSWindowDidResizeNotification"), c.listWindow,
                       [&c](const Notification& n) { c.listWindowWillStartLiveResize(n); });
}

}  // namespace

// Only stores what it is given; the widgets are made in install. The controller and the three
// mutexes are kept as references and must outlive this object.
PlaylistWindow::PlaylistWindow(PlaylistController& playlist, QWidget* listWindow, std::shared_ptr<Layer> rootPlayListLayer,
                               NamedMutex& modeMutex, NamedMutex& resetMutex, NamedMutex& movieMutex, Needs needs)
    : playlist(playlist),
      listWindow(listWindow),
      rootPlayListLayer(std::move(rootPlayListLayer)),
      modeMutex_(modeMutex),
      resetMutex_(resetMutex),
      movieMutex_(movieMutex),
      needs_(std::move(needs)) {}

// The observers hold this object by reference, so a notification posted after its end would call
// into freed memory if they stayed registered. The widgets belong to listWindow and are not
// deleted here.
PlaylistWindow::~PlaylistWindow() { NotificationCenter::defaultCenter().removeObserver(this); }

// The order matters: the list area and the bar come first because the slide motion,
// connectControls and observeViews use the pointers that building them fills in.
void PlaylistWindow::install() {
    // listTV doubles as the built flag, since buildListArea sets it. A second call, or one without
    // a window, changes nothing.
    if (listTV || !listWindow) return;  // built once
    // A layer passed in is shared with its giver; an own one is made only when none came. It has
    // to happen before buildListArea hands the layer to the view.
    if (!rootPlayListLayer) rootPlayListLayer = Layer::make();
    auto* layout = new QVBoxLayout(listWindow);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    paintBackground(listWindow, kPanelColor);
    chooseListView = buildListArea(*this, listWindow);
    layout->addWidget(chooseListView, 1);
    layout->addWidget(buildBottomBar(*this, listWindow));
    listWindow->setMinimumSize(kMinimumWidth, kMinimumHeight);
    // Qt sets WA_Resized once a widget has been given an explicit size, so a size chosen earlier
    // is not overwritten.
    if (!listWindow->testAttribute(Qt::WA_Resized)) listWindow->resize(kInitialWidth, kInitialHeight);

    playListLayerMotion = std::make_shared<SnapshotMotion>(playListLayerView);
    slideScript = std::make_shared<PlaylistSlideScript>();
    listTV->showAll();
    connectControls(*this);
    observeViews(*this);
}
