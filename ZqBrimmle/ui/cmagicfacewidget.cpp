/*
 * Offers a scrolling table of magic faces and plays one face's clip at a time in a separate
 * player. LoadFaces fills both the table and m_faces, the catalogue that ShowFaceFlash checks each
 * requested name against. Playback runs in a cycle: ShowFaceFlash creates the player and starts
 * m_stopTimer, StopFaceFlash deletes the player and starts m_waitTimer, and JustStartFaceFlash
 * lets the user send again. m_player being non-null means a clip is on screen, and m_maySend
 * covers the pause after it.
 */
#include "cmagicfacewidget.h"

#include "croomchatwidget.h"
#include "ipromptrunner.h"
#include "mainwindow.h"
#include "showfacewidget.h"
#include "showflashfacewidget.h"

#include "BaseClass/utility.h"
#include "core/brimlemsghandle.h"
#include "core/croomchatbll.h"
#include "core/zqroombaseinfo.h"

#include <QDebug>
#include <QDirIterator>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kPromptWarning = 5;
const char *const kBusyText = "小牛忙不过来啦，休息10分钟！";

} // namespace

CMagicFaceWidget::CMagicFaceWidget(const ZqRoomBaseInfo &info, IPromptRunner &prompts, QWidget *parent,
                                   ZqBrimle::MainWindow *mainWindow, const QList<CModuleRouter *> &routers,
                                   const MagicFaceTimings &timings)
    : CBaseWidget(parent), m_info(info), m_prompts(prompts), m_mainWindow(mainWindow), m_timings(timings)
{
    // Creates the table that LoadFaces fills, so it comes first. m_bll must exist by then as well,
    // since LoadFaces returns at once without it.
    SetupForm();
    connect(&m_stopTimer, &QTimer::timeout, this, &CMagicFaceWidget::StopFaceFlash);
    connect(&m_waitTimer, &QTimer::timeout, this, &CMagicFaceWidget::JustStartFaceFlash);

    // InitAllVariable.
    const QList<CModuleRouter *> links =
        routers.isEmpty() ? QList<CModuleRouter *>{BrimleMsgHandle::Instance()} : routers;
    m_bll = new CMagicFaceBll(m_info, this, links, m_timings.bll, this);

    LoadStyleSheet(QStringLiteral(":/qss/cmagicfacewidget.qss"));
    LoadFaces(Utility::GetAppImagesPath() + QStringLiteral("/magicface"));
    setFixedSize(kWidth, kHeight);
}

CMagicFaceWidget::~CMagicFaceWidget()
{
    m_stopTimer.stop();
    m_waitTimer.stop();
    // The player is not handed to a Qt parent here, so a clip still on screen must be deleted by
    // hand. Deleting null is harmless.
    delete m_player;
}

void CMagicFaceWidget::SetupForm()
{
    setObjectName(QStringLiteral("CMagicFaceWidget"));
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *title = new QWidget(this);
    title->setObjectName(QStringLiteral("widgetTitle"));
    auto *top = new QHBoxLayout(title);
    top->setObjectName(QStringLiteral("hTopLay"));
    top->setContentsMargins(19, 27, 0, 0);
    auto *label = new QLabel(QStringLiteral("魔法表情"), title);
    label->setObjectName(QStringLiteral("labelFaceTitle"));
    top->addWidget(label);
    outer->addWidget(title);

    auto *body = new QVBoxLayout;
    body->setObjectName(QStringLiteral("verticalLayout"));
    body->setContentsMargins(19, 0, 0, 2);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFixedSize(222, 84);
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto *faceLayout = new QVBoxLayout(contents);
    faceLayout->setObjectName(QStringLiteral("vFaceLay"));
    faceLayout->setContentsMargins(0, 0, 0, 0);
    m_table = new QTableWidget(contents);
    m_table->setObjectName(QStringLiteral("tableWidgetContentFirst"));
    faceLayout->addWidget(m_table);
    // The stretch takes up spare height, so a short table stays at the top of the scroll area.
    faceLayout->addStretch();
    m_scrollArea->setWidget(contents);
    body->addWidget(m_scrollArea);
    outer->addLayout(body);

    // A provisional size of two visible rows; LoadFaces sets the final one. The table has a fixed
    // size and no scroll bars of its own, so the surrounding scroll area does the scrolling.
    m_table->setFixedSize(kColumns * kCellSide, 2 * kCellSide);
    m_table->setColumnCount(kColumns);
    m_table->setRowCount(kColumns);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (QHeaderView *header : {m_table->horizontalHeader(), m_table->verticalHeader()}) {
        header->setVisible(false);
        header->setMinimumSectionSize(kCellSide);
        header->setDefaultSectionSize(kCellSide);
    }
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setFocusPolicy(Qt::NoFocus);
}

// Searches the folder and its subfolders and returns file name to absolute path, sorted by name,
// which becomes the order in the table. The key has no folder part, so of two files with the same
// name the one visited later replaces the other.
QMap<QString, QString> CMagicFaceWidget::CollectFaces(const QString &folder)
{
    QMap<QString, QString> faces;
    QDirIterator walk(folder,
                      QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        walk.next();
        const QFileInfo entry = walk.fileInfo();
        // The walk also yields folders, which are dropped here along with links.
        if (!entry.isFile() || entry.isSymLink())
            continue;
        const QString name = entry.fileName();
        // The still pictures are the faces; the animated ones beside them count for the rows.
        if (name.contains(QStringLiteral("@X")) || name.contains(QStringLiteral("@M")))
            faces.insert(name, entry.absoluteFilePath());
    }
    return faces;
}

void CMagicFaceWidget::LoadFaces(const QString &folder)
{
    if (!m_bll)
        return;
    m_table->clearContents();
    // Emptied together with the table, so that a face gone from the folder can no longer be played
    // by name.
    m_faces.clear();
    const QMap<QString, QString> faces = CollectFaces(folder);
    SetListWidgetContent(m_table, faces);
    // Counts the "@M" pictures too, although they get no cell, and adds one, so the rows cover at
    // least all filled cells. An empty folder gives one row, and an exact multiple of kColumns
    // still gets an extra one.
    const int rows = faces.size() / kColumns + 1;
    m_table->setRowCount(rows);
    m_table->setFixedSize(kColumns * kCellSide, rows * kCellSide);
    qInfo().noquote() << "Magic faces:" << m_faces.size() << "faces shown";
}

void CMagicFaceWidget::SetListWidgetContent(QTableWidget *table, const QMap<QString, QString> &faces)
{
    int cell = 0;
    for (auto face = faces.constBegin(); face != faces.constEnd(); ++face) {
        // The file may have gone since the folder was read. A skipped entry does not advance the
        // cell counter, so the table has no gaps.
        if (!QFileInfo::exists(face.value())) {
            qWarning().noquote() << QStringLiteral("%1 Not Exit!!!").arg(face.value());
            continue;
        }
        // A name that contains both "@X" and "@M" is skipped as well.
        if (face.key().contains(QStringLiteral("@M")))
            continue;
        auto *widget = new ShowFaceWidget(cell, face.key(), face.value(), 30, 30, table);
        connect(widget, &ShowFaceWidget::SignalClicked, this, &CMagicFaceWidget::ShowFaceFlashSlot);
        // Grows the table just before a new row is needed: at cell == kColumns the target is row
        // 1, so two rows are required.
        if (table->rowCount() <= cell / kColumns)
            table->setRowCount(cell / kColumns + 1);
        table->setCellWidget(cell / kColumns, cell % kColumns, widget);
        // The key is the widget's own Name(), and ShowFaceFlash must be given that same name to
        // find the file.
        m_faces.insert(widget->Name(), widget->File());
        ++cell;
    }
}

void CMagicFaceWidget::ShowFaceFlashSlot(QString name, QString path)
{
    // A click plays when no clip is on screen, the pause after the last one is over and faces are
    // not forbidden. Failing any of these shows the same busy warning. Mode 1 marks the face as
    // the user's own.
    if (!m_player && m_maySend && m_enabled) {
        ShowFaceFlash(m_info.GetUserZqId(), name, path, 1);
        return;
    }
    // The player stays on top of every window; the warning must show above it.
    m_prompts.ShowTopPrompt(QStringLiteral("提示"), QString::fromUtf8(kBusyText), kPromptWarning);
}

bool CMagicFaceWidget::HasFace(const QString &name) const
{
    return m_faces.contains(name);
}

QString CMagicFaceWidget::ClipOf(const QString &name) const
{
    QString clip = name;
    clip.replace(QStringLiteral("gif"), QStringLiteral("swf"), Qt::CaseInsensitive);
    const QString path = Utility::GetAppImagesPath() + QStringLiteral("/magicflash/") + clip;
    return QFileInfo::exists(path) ? QUrl::fromLocalFile(path).toString()
                                   : QString::fromLatin1(kFallbackClip);
}

void CMagicFaceWidget::ShowFaceFlash(const QString &userId, const QString &name, const QString &path,
                                     int mode)
{
    // Only a face of the catalogue plays: its picture and clip come from here, never from the caller.
    if (!HasFace(name)) {
        qWarning().noquote() << "magic face not in the catalogue:" << name.left(64);
        return;
    }
    // Blocks the user's own sending from here until JustStartFaceFlash. It is safe to set this
    // before the test below, because a running player already has its stop timer, which leads on
    // to the pause and the release.
    m_maySend = false;
    // One clip at a time: a face that arrives now is dropped, not queued, and gets no chat line
    // either.
    if (m_player) {
        qWarning().noquote() << "point is null!!!";
        return;
    }
    m_player = new ShowFlashFaceWidget(ClipOf(name), m_faces.value(name));
    const QString shortName = name.left(name.size() - 4);
    CRoomChatWidget *chat = m_mainWindow ? m_mainWindow->RoomChat() : nullptr;
    // Mode 1 sends the face to the room and adds a chat line with its picture path. Mode 2 adds
    // the chat line with an empty path and sends nothing. Any other mode, such as the 0 from
    // ReplayMagicFace, just plays.
    if (mode == 1) {
        m_bll->SendMagicFaceMsg(name);
        if (chat)
            chat->SendMagicFace(userId, name, shortName, 0, path, 0);
    } else if (mode == 2) {
        if (chat)
            chat->SendMagicFace(userId, name, shortName, 0, QString(), 0);
    }
    m_player->show();
    // The clip's end is set by this timer, whatever the clip's own length.
    m_stopTimer.start(m_timings.playMs);
    qInfo().noquote() << "Magic face" << name << "plays, mode" << mode;
}

void CMagicFaceWidget::ReplayMagicFace(const QString &userId, const QString &name, const QStringList &rest)
{
    Q_UNUSED(rest)
    ShowFaceFlash(userId, name, QString(), 0);
}

void CMagicFaceWidget::StopFaceFlash()
{
    // A QTimer repeats by default; stopping it here makes it act once per clip. JustStartFaceFlash
    // does the same with the wait timer.
    m_stopTimer.stop();
    if (m_player) {
        m_player->hide();
        delete m_player;
        m_player = nullptr;
    }
    // Begins the pause before the user may send again. It holds back clicks, not ShowFaceFlash
    // itself, which tests m_player alone, so a replay can start during the pause.
    m_waitTimer.start(Utility::GetMagicFaceStartTime());
}

void CMagicFaceWidget::JustStartFaceFlash()
{
    m_waitTimer.stop();
    m_maySend = true;
}

// Tells whether a clip could start now. It ignores the pause and the forbidden state, which
// concern the user's clicks.
bool CMagicFaceWidget::CheckMagicFlash() const
{
    return !m_player;
}

void CMagicFaceWidget::SetMagicFaceForbidden(bool forbidden)
{
    // Read when a face is clicked: a clip already playing goes on, and ReplayMagicFace still works
    // while faces are forbidden.
    m_enabled = !forbidden;
}

bool CMagicFaceWidget::IsMyRoomChatMsg(int roomId, const QString &sender) const
{
    CRoomChatWidget *chat = m_mainWindow ? m_mainWindow->RoomChat() : nullptr;
    // Answers false when the main window, its chat or the chat's module is absent, so the message
    // then counts as not belonging to this room.
    return chat && chat->Bll() && chat->Bll()->IsMyRoomChatMsgBll(roomId, sender);
}
