/*
 * Shows recommended rooms as clickable rows and opens the windows a click asks for. Records come
 * in through SetRecommendRooms, are kept in m_recommendRooms by room id, and RebuildRows makes one
 * row widget for each. A row's signals carry the id back to ApplayIntoRoom or SeeTheRoomInfo,
 * which look the record up again and block until their window has closed. While m_applyDialog or
 * m_memberManager is set, a new map is put aside. Each handler therefore has to clear its pointer
 * before it calls ApplyDeferredRooms.
 */
#include "myfirstroomtab.h"

#include "WidgetKit/mylistviewitem.h"
#include "WidgetKit/widgethelpers.h"
#include "core/cbuildmessage.h"
#include "core/loginuserconfig.h"
#include "creatroomdlg.h"
#include "mainwindow/mainwindow.h"
#include "roommemmanage.h"
#include "search/addfriendandroomdialog.h"
#include "search/isearchmainwindow.h"

#include <QDebug>
#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cstring>
#include <utility>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitRoomsResources()
{
    // Registers the compiled-in rooms resources explicitly, which Qt requires when they are linked
    // from a static library. The constructor does this before it opens the style sheet.
    Q_INIT_RESOURCE(rooms);
}

namespace {

// Reads a fixed-size char field that may lack a closing zero. In a field of 8 bytes holding
// "Chess" the zero is found at index 5, so 5 bytes are decoded. Without a zero all 8 are taken and
// nothing beyond the field is read. The field must not be null and must have width readable bytes.
QString FieldText(const char *field, int width)
{
    const void *zero = std::memchr(field, 0, size_t(width));
    const int length = zero ? int(static_cast<const char *>(zero) - field) : width;
    return QString::fromUtf8(field, length);
}

// The member manager's window for one run from a row: the window is the
// tab's child and goes with this object once its run ended.
class RoomMemManageRun : public IFirstRoomMemberManager
{
public:
    explicit RoomMemManageRun(QWidget *parent) : m_window(new RoomMemManage(parent)) {}
    ~RoomMemManageRun() override { delete m_window.data(); }

    void InitRoomHomePage(const HomePage &page, MainWindow *mainWindow) override
    {
        // The names change on the way: brimlePicture becomes headPic, and picture becomes
        // roomType. The structure lives only for the duration of this call.
        RoomManageParam param;
        param.roomId = page.roomId;
        param.roomNumber = page.roomNumber;
        param.headPic = page.brimlePicture;
        param.role = page.role;
        param.roomType = page.picture;
        param.roomName = page.name;
        param.page = 0;
        param.level = page.level;
        if (m_window)
            m_window->InitRoomHomePage(&param, mainWindow);
    }
    void SetMemberCount(int count, int limit) override
    {
        if (m_window)
            m_window->SetMemberCount(count, limit);
    }
    void SetRoomIntroduce(const QString &text) override
    {
        if (m_window)
            m_window->SetRoomIntroduce(text);
    }
    void SetRoomInfo(const _st_RoomInfo &room, const QMap<int, _st_RoomInfo> &rooms) override
    {
        if (m_window)
            m_window->SetRoomInfo(room, rooms);
    }
    void SetUserRole(int role, int flag) override
    {
        if (m_window)
            m_window->SetUserRole(role, flag);
    }
    // Returns -1 without running when the window is already gone.
    int Exec() override { return m_window ? m_window->Exec() : -1; }

private:
    // The tab, as parent, can delete the window before this object does. The pointer then turns
    // null by itself, so the calls above do nothing and the destructor deletes null, which is
    // harmless.
    QPointer<RoomMemManage> m_window;
};

} // namespace

// Plain pointers to the widgets made in BuildForm. The Qt parents own the widgets, so destroying
// this structure deletes none of them.
struct MyFirstRoomTab::Form
{
    QVBoxLayout *verticalLayout_2 = nullptr;
    QScrollArea *ScrollArea = nullptr;
    QWidget *scrollAreaWidgetContents = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;
    QWidget *widget = nullptr;
    QVBoxLayout *verticalLayout_4 = nullptr;
    QPushButton *pushButtonEnterTarnel = nullptr;
    QLabel *labelPromptText = nullptr;
    QPushButton *btnFind = nullptr;
    QPushButton *btnCreateRoom = nullptr;
    QLabel *labeltag = nullptr;
    QListWidget *lstWgtHobby = nullptr;
};

// m_loadingLabel is both a member and a child of the tab. Members are destroyed before the QWidget
// base deletes its children, and the label leaves the child list as it goes, so it is not deleted
// twice.
MyFirstRoomTab::MyFirstRoomTab(MainWindow *mainWindow, QWidget *parent)
    : QWidget(parent), m_form(std::make_unique<Form>()), m_mainWindow(mainWindow), m_loadingLabel(this),
      m_loadingMovie(QStringLiteral(":/images/public/wait16.png"))
{
    InitRoomsResources();
    // The sheet comes before the form: inside the main window the tab shares
    // its windows' style-sheet style, and a sheet set once the form's widgets
    // are polished would not reach them.
    setObjectName(QStringLiteral("FirstRoom"));
    QFile style(QStringLiteral(":/qss/myfirstroom.qss"));
    if (style.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(style.readAll()));
    BuildForm();
    m_recommendRooms.clear();
    m_loadingLabel.setMovie(&m_loadingMovie);
    m_loadingLabel.hide();
    // The buttons exist only once BuildForm has run, so the connections have to follow it.
    connect(m_form->btnFind, &QPushButton::clicked, this, &MyFirstRoomTab::OnBtnFind);
    connect(m_form->btnCreateRoom, &QPushButton::clicked, this, &MyFirstRoomTab::OnBtnCreateRoom);
    connect(m_form->pushButtonEnterTarnel, &QPushButton::clicked, this, &MyFirstRoomTab::OnEnterTarnel);
}

// Defined here and not in the header, because the unique_ptr to Form can only be destroyed where
// Form is a complete type.
MyFirstRoomTab::~MyFirstRoomTab() = default;

// Creates the widgets from the outside in. The object names are more than labels: style sheet
// selectors find the widgets by them, so renaming one can lose its styling.
void MyFirstRoomTab::BuildForm()
{
    Form &f = *m_form;
    resize(423, 673);
    setWindowTitle(QStringLiteral("Form"));

    f.verticalLayout_2 = new QVBoxLayout(this);
    f.verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    f.verticalLayout_2->setSpacing(0);
    f.verticalLayout_2->setContentsMargins(0, 17, 0, 0);

    f.ScrollArea = new QScrollArea(this);
    f.ScrollArea->setObjectName(QStringLiteral("ScrollArea"));
    f.ScrollArea->setFrameShape(QFrame::NoFrame);
    f.ScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    f.ScrollArea->setWidgetResizable(true);
    // Made without a parent; the scroll area becomes its owner at setWidget below.
    f.scrollAreaWidgetContents = new QWidget;
    f.scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    // The start height is the tab's 673 less the top margin of 17, which gives 656.
    f.scrollAreaWidgetContents->setGeometry(0, 0, 423, 656);
    // The selector names this one widget, so the colour does not pass down to the widgets inside
    // it.
    f.scrollAreaWidgetContents->setStyleSheet(
        QStringLiteral("#scrollAreaWidgetContents{background-color:#fafafa;}"));

    f.verticalLayout_3 = new QVBoxLayout(f.scrollAreaWidgetContents);
    f.verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    f.verticalLayout_3->setContentsMargins(0, 0, 0, 0);
    f.widget = new QWidget(f.scrollAreaWidgetContents);
    f.widget->setObjectName(QStringLiteral("widget"));
    f.verticalLayout_3->addWidget(f.widget);

    f.verticalLayout_4 = new QVBoxLayout(f.widget);
    f.verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    f.verticalLayout_4->setContentsMargins(0, 0, 0, 0);

    auto *logoRow = new QHBoxLayout;
    logoRow->setObjectName(QStringLiteral("Hboxlablogo"));
    f.pushButtonEnterTarnel = new QPushButton(f.widget);
    f.pushButtonEnterTarnel->setObjectName(QStringLiteral("pushButtonEnterTarnel"));
    f.pushButtonEnterTarnel->setFixedSize(239, 38);
    f.pushButtonEnterTarnel->setFlat(true);
    logoRow->addStretch();
    logoRow->addWidget(f.pushButtonEnterTarnel);
    logoRow->addStretch();
    f.verticalLayout_4->addLayout(logoRow);

    auto *promptBox = new QVBoxLayout;
    promptBox->setObjectName(QStringLiteral("verticalLayout"));
    // Only the top and bottom margins are to change, so the left and right ones are read back and
    // set again.
    const QMargins defaults = promptBox->contentsMargins();
    promptBox->setContentsMargins(defaults.left(), 30, defaults.right(), 15);
    f.labelPromptText = new QLabel(QStringLiteral("您还没有加入或者创建群"), f.widget);
    f.labelPromptText->setObjectName(QStringLiteral("labelPromptText"));
    f.labelPromptText->setAlignment(Qt::AlignCenter);
    promptBox->addWidget(f.labelPromptText);
    f.verticalLayout_4->addLayout(promptBox);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setObjectName(QStringLiteral("HBoxSearchlEdit"));
    buttonRow->setSpacing(10);
    f.btnFind = new QPushButton(f.widget);
    f.btnFind->setObjectName(QStringLiteral("btnFind"));
    f.btnFind->setFixedSize(82, 27);
    f.btnCreateRoom = new QPushButton(f.widget);
    f.btnCreateRoom->setObjectName(QStringLiteral("btnCreateRoom"));
    f.btnCreateRoom->setFixedSize(82, 27);
    buttonRow->addStretch();
    buttonRow->addWidget(f.btnFind);
    buttonRow->addWidget(f.btnCreateRoom);
    buttonRow->addStretch();
    f.verticalLayout_4->addLayout(buttonRow);

    auto *tagRow = new QHBoxLayout;
    tagRow->setObjectName(QStringLiteral("HboxlabWord"));
    tagRow->setContentsMargins(25, 0, 0, 0);
    f.labeltag = new QLabel(QStringLiteral(" 您可能感兴趣的群"), f.widget);
    f.labeltag->setObjectName(QStringLiteral("labeltag"));
    tagRow->addWidget(f.labeltag);
    tagRow->addStretch();
    f.verticalLayout_4->addLayout(tagRow);

    f.lstWgtHobby = new QListWidget(f.widget);
    f.lstWgtHobby->setObjectName(QStringLiteral("lstWgtHobby"));
    f.lstWgtHobby->setFrameShape(QFrame::NoFrame);
    // The list is made as tall as its rows in RebuildRows, so scrolling is left to the outer
    // scroll area.
    f.lstWgtHobby->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    f.lstWgtHobby->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    f.lstWgtHobby->setMovement(QListView::Static);
    f.lstWgtHobby->setResizeMode(QListView::Fixed);
    f.lstWgtHobby->setBatchSize(1000);
    f.verticalLayout_4->addWidget(f.lstWgtHobby);
    // Takes up the spare height below the list, which keeps the content at the top when there are
    // few rooms.
    f.verticalLayout_4->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    f.ScrollArea->setWidget(f.scrollAreaWidgetContents);
    f.verticalLayout_2->addWidget(f.ScrollArea);
}

QListWidget *MyFirstRoomTab::RoomList() const
{
    return m_form->lstWgtHobby;
}

// With nPicture 7 and nRoomType 3, a room of level 2 shows 7 and a room of level 0 shows 3.
int MyFirstRoomTab::RowPicture(const _st_RoomInfo &room)
{
    return room.nRoomLevel != 0 ? room.nPicture : room.nRoomType;
}

QString MyFirstRoomTab::RoomName(const _st_RoomInfo &room)
{
    return FieldText(room.szRoomName, int(sizeof(room.szRoomName)));
}

// Either replaces the map and its rows at once or, while a window opened from a row is running,
// keeps the map for later. Several maps arriving in that time overwrite each other, so the newest
// one is applied.
void MyFirstRoomTab::SetRecommendRooms(QMap<int, _st_RoomInfo> rooms)
{
    if (m_applyDialog || m_memberManager) {
        // A row started the open dialog; its rows stay until the dialog closed.
        m_deferredRooms = rooms;
        // A flag of its own is needed because an empty map is a valid value too: it has to clear
        // the list later, and could not be told from "nothing waiting".
        m_hasDeferredRooms = true;
        return;
    }
    m_recommendRooms = rooms;
    RebuildRows();
}

void MyFirstRoomTab::RebuildRows()
{
    QListWidget *list = m_form->lstWgtHobby;
    while (list->count() > 0) {
        // The row widget is found through its item only while the item is in the list.
        QWidget *row = list->itemWidget(list->item(0));
        // takeItem removes the item from the list without deleting it, so that is done here.
        // Taking item 0 each time ends when the count reaches 0.
        delete list->takeItem(0);
        delete row;
    }
    // Five rooms give 5 * 34 = 170 pixels, and an empty map shrinks the list to nothing.
    list->setFixedHeight(kRowHeight * m_recommendRooms.size());
    for (auto it = m_recommendRooms.cbegin(); it != m_recommendRooms.cend(); ++it) {
        const int picture = RowPicture(it.value());
        const QString name = RoomName(it.value());
        // The map key serves as the room id, here and in the item data, and it is the same key the
        // handlers look up when a signal brings the id back.
        auto *row = new MyListViewItem(picture, name, it.key(), this);
        connect(row, &MyListViewItem::AddRoom, this, &MyFirstRoomTab::ApplayIntoRoom);
        connect(row, &MyListViewItem::SeeRoomInfo, this, &MyFirstRoomTab::SeeTheRoomInfo);
        row->InitRecommendRoomItem(picture, name, it.key());
        // Giving the list as parent appends the item to it, which has to happen before
        // setItemWidget.
        auto *item = new QListWidgetItem(QString(), list);
        list->setItemWidget(item, row);
        item->setData(kRoomIdRole, it.key());
    }
}

// Called after each of the two windows has closed. While the other one is still open it does
// nothing, and the map waits for that one to close.
void MyFirstRoomTab::ApplyDeferredRooms()
{
    if (!m_hasDeferredRooms || m_applyDialog || m_memberManager)
        return;
    m_hasDeferredRooms = false;
    // The exchange empties the waiting map as it hands it over, so no second copy of the records
    // is kept.
    SetRecommendRooms(std::exchange(m_deferredRooms, {}));
}

_st_RoomInfo MyFirstRoomTab::GetRoomInfo(int roomId) const
{
    return m_recommendRooms.value(roomId, _st_RoomInfo());
}

// Opens the apply dialog for one kept room and returns when it has closed. An id that is not
// positive or not in the map is logged and dropped, and so is any id while the map is empty. A
// call during an open apply dialog is ignored.
void MyFirstRoomTab::ApplayIntoRoom(int roomId)
{
    if (m_recommendRooms.isEmpty() || roomId <= 0) {
        qWarning().noquote() << QStringLiteral("Add Room Fail, iRoomId = %1").arg(roomId);
        return;
    }
    if (!m_recommendRooms.contains(roomId)) {
        qWarning() << "RoomId is NOExist";
        return;
    }
    if (m_applyDialog)
        return;
    const _st_RoomInfo room = m_recommendRooms.value(roomId);
    // A cast across to the search interface; it gives null when there is no main window or the
    // window does not implement the interface.
    auto *searchOwner = dynamic_cast<ISearchMainWindow *>(m_mainWindow);
    // The dialog has no parent, so this method has to delete it. Storing the pointer before the
    // dialog runs is what makes SetRecommendRooms hold back new maps.
    m_applyDialog = new AddFriendAndRoomDialog(room, searchOwner, nullptr);
    m_applyDialog->SetRecommendRoomMap(m_recommendRooms);
    m_applyDialog->setWindowModality(Qt::WindowModal);
    ExecApplyDialog(m_applyDialog);
    delete m_applyDialog;
    // Must come before ApplyDeferredRooms, which would otherwise take the dialog as still open and
    // return, leaving the waiting map unused.
    m_applyDialog = nullptr;
    ApplyDeferredRooms();
}

// Opens the member manager for one kept room and returns when it has closed. It goes on only when
// the online check succeeds, the id is positive and the record is found.
void MyFirstRoomTab::SeeTheRoomInfo(int roomId)
{
    if (!IsOnLineOrNotify(QStringLiteral("成员管理"), QString()))
        return;
    if (roomId <= 0) {
        qWarning().noquote() << QStringLiteral("SeeTheRoomInfo Fail, iRoomId = %1").arg(roomId);
        return;
    }
    // A copy: the kept map may be replaced while the manager runs.
    const _st_RoomInfo room = GetRoomInfo(roomId);
    // GetRoomInfo answers an unknown id with a zeroed record, so room id 0 here means "not kept".
    if (room.nRoomId <= 0) {
        qWarning() << "RoomInfo is noExist";
        return;
    }
    // This call is made even when a manager is already open; the check after it only prevents a
    // second window.
    CBuildMessage::BuildGetRoomManager(LoginUserConfig::CurrentAccountId(), quint32(roomId));
    if (m_memberManager)
        return;
    std::unique_ptr<IFirstRoomMemberManager> manager = CreateMemberManager();
    if (!manager)
        return;
    // Does not own the manager; the local unique_ptr does. The member is only tested for null, as
    // the sign that a manager is running.
    m_memberManager = manager.get();
    IFirstRoomMemberManager::HomePage page;
    page.roomId = roomId;
    page.roomNumber = room.nRoomNum;
    page.brimlePicture = room.nPicture;
    // The same role is passed again through SetUserRole below, so the two values have to be
    // changed together.
    page.role = 2;
    page.picture = room.nRoomType;
    page.name = RoomName(room);
    page.level = room.nRoomLevel;
    manager->InitRoomHomePage(page, m_mainWindow);
    manager->SetMemberCount(room.nMemberCount, room.nMaxMember);
    manager->SetRoomIntroduce(FieldText(room.szIntroduce, int(sizeof(room.szIntroduce))));
    manager->SetRoomInfo(room, m_recommendRooms);
    manager->SetUserRole(2, 0);
    // Blocks until the window has closed, so everything it shows has to be set before this line.
    manager->Exec();
    manager.reset();
    // Cleared after the manager is destroyed and before ApplyDeferredRooms, so a map arriving
    // during the destruction is still put aside and then applied.
    m_memberManager = nullptr;
    ApplyDeferredRooms();
}

void MyFirstRoomTab::OnBtnFind()
{
    // Asks for the search window with an empty search text; without a main window the click does
    // nothing.
    if (m_mainWindow)
        m_mainWindow->RequestSearchWindow(QString());
}

void MyFirstRoomTab::OnBtnCreateRoom()
{
    if (m_mainWindow)
        ExecCreateRoomWizard();
}

void MyFirstRoomTab::OnEnterTarnel()
{
    // The button opens nothing yet and only shows a notice that the feature is still being worked
    // on.
    ShowSystemNotice(QStringLiteral("该功能正在完善中！"), QStringLiteral("系统提示"), false);
}

bool MyFirstRoomTab::eventFilter(QObject *watched, QEvent *event)
{
    return QWidget::eventFilter(watched, event);
}

void MyFirstRoomTab::ExecApplyDialog(AddFriendAndRoomDialog *dialog)
{
    dialog->exec();
}

std::unique_ptr<IFirstRoomMemberManager> MyFirstRoomTab::CreateMemberManager()
{
    // With the tab as parent, the window is also deleted if the tab is destroyed first;
    // RoomMemManageRun allows for that.
    return std::make_unique<RoomMemManageRun>(this);
}

void MyFirstRoomTab::ExecCreateRoomWizard()
{
    // Neither m_applyDialog nor m_memberManager is set for this wizard, so a map arriving while it
    // is open replaces the rows at once.
    CreatRoomDlg::RunModal(m_mainWindow);
}
