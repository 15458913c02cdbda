/*
 * Shows one hot key as a row of name, key and state, registers it as a global shortcut and carries
 * out its action. InitHotKey sets the first key, and the key field's NewHotKey signal brings later
 * ones to SetHotKey; both write the key to the database and go through ApplyHotKey, which
 * registers it. A press comes back through ActivatedHotKey, where the row number picks the action:
 * 0 acts like a double click on the tray icon, 1 takes a screenshot, 2 passes the key to the
 * focused window. Without a main window no shortcut exists and nothing is registered.
 */
#include "hotkeymanagetablerow.h"
#include "myglobalshortcut.h"
#include "myhotkeylineedit.h"

#include "WidgetKit/screenshot.h"
#include "WidgetKit/widgethelpers.h"
#include "core/dbsqlitelogin.h"
#include "core/loginuserconfig.h"
#include "mainwindow/mainwindow.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

namespace {

const char kEditingStyle[] = "QLabel#lineEditKeyRow{background:#ffffff;font:14px \"微软雅黑\";color:#5d5d5d;"
                             "border:1px solid #d3d2d2;}";
const char kIdleStyle[] = "QLabel#lineEditKeyRow{background:transparent;font:14px \"微软雅黑\";color:#5d5d5d;"
                          "border:0px solid #d3d2d2;}";

} // namespace

HotkeyManageTableRow::HotkeyManageTableRow(int number, MainWindow *mainWindow, QWidget *parent)
    : QWidget(parent), m_mainWindow(mainWindow), m_number(number)
{
    setObjectName(QStringLiteral("hotkeyManageTableRow"));
    installEventFilter(this);
    // The parent is watched too, so that a loss of focus there also ends the editing look in
    // eventFilter.
    if (parent)
        parent->installEventFilter(this);
    CreateRowWidgets();
    InitRowLayout();
}

HotkeyManageTableRow::~HotkeyManageTableRow()
{
    // Ends the dialog's exec() loop if a capture is still running. CaptureScreen then returns from
    // it and finds through its guard pointer that the row is gone.
    if (m_capture)
        m_capture->reject();
}

void HotkeyManageTableRow::CreateRowWidgets()
{
    m_keyField = new MyHotKeyLineEdit(this);
    m_keyField->setObjectName(QStringLiteral("lineEditKeyRow"));
    m_keyField->setFixedSize(118, 19);
    // A disabled field takes no keyboard focus. The row takes the focus instead on a double click
    // and forwards its key events to the field.
    m_keyField->setEnabled(false);
    m_keyField->installEventFilter(this);
    m_keyField->setStyleSheet(QString::fromUtf8(kIdleStyle));
    m_nameLabel = new QLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("labelTitleRow"));
    m_nameLabel->setFixedWidth(119);
    m_stateLabel = new QLabel(this);
    m_stateLabel->setObjectName(QStringLiteral("labelStateRow"));
    m_stateLabel->setFixedWidth(119);
    connect(m_keyField, &MyHotKeyLineEdit::NewHotKey, this, &HotkeyManageTableRow::SetHotKey);
    m_isPrompt = false;
    m_capture = nullptr;
    if (m_mainWindow) {
        m_shortCut = std::make_unique<MyGlobalShortCut>(m_mainWindow);
        // Queued: a press arrives inside the native event handling, and the
        // capture runs a dialog of its own.
        connect(m_shortCut.get(), &MyGlobalShortCut::activated, this, &HotkeyManageTableRow::ActivatedHotKey,
                Qt::QueuedConnection);
    }
}

void HotkeyManageTableRow::InitRowLayout()
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 3, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_nameLabel, 0, Qt::AlignCenter);
    layout->addWidget(m_keyField, 0, Qt::AlignCenter);
    layout->addWidget(m_stateLabel, 0, Qt::AlignCenter);
}

void HotkeyManageTableRow::InitHotKey(const QString &name, const QString &key, bool showState)
{
    m_nameLabel->setText(name);
    m_keyField->SetHotKeyText(key);
    if (DBSqliteLogin *db = GetDBSqliteLogin())
        db->UpdateHotKey(m_number, key);
    ApplyHotKey(key, showState);
}

void HotkeyManageTableRow::ApplyHotKey(const QString &key, bool showState)
{
    if (!m_shortCut)
        return;
    m_shortCut->SetShortCut(key);
    m_shortCut->UnregisterShortCut();
    int qtKey = 0;
    unsigned winModifiers = 0;
    const bool registered = m_shortCut->RegisterShortCut(&qtKey, &winModifiers);
    // Only row 2 publishes its pair, which the chat windows compare with their key presses. It is
    // stored whether or not the registration worked, and is 0 and 0 where RegisterShortCut fills
    // in nothing.
    if (m_number == 2 && g_LoginUserConfig)
        g_LoginUserConfig->SetHotKeyPair(qtKey, winModifiers);
    if (showState)
        ShowHotKeyState(registered);
    else
        m_stateLabel->setText(QStringLiteral("正常"));
}

void HotkeyManageTableRow::ShowHotKeyState(bool registered)
{
    m_stateLabel->setText(registered ? QStringLiteral("正常") : QStringLiteral("冲突"));
    // The notice needs m_isPrompt as well, which starts as false; otherwise a conflict shows only
    // in the state label.
    if (!registered && m_isPrompt)
        ShowSystemNotice(QStringLiteral("%1热键冲突！").arg(m_nameLabel->text()), QString(), true);
}

void HotkeyManageTableRow::SetHotKey(QString newKey, QString oldKey)
{
    // An unchanged key costs neither a database write nor a new registration.
    if (newKey == oldKey)
        return;
    if (!m_mainWindow) {
        qWarning() << "mainWindow point is null";
        return;
    }
    if (DBSqliteLogin *db = GetDBSqliteLogin())
        db->UpdateHotKey(m_number, newKey);
    ApplyHotKey(newKey, true);
}

void HotkeyManageTableRow::ActivatedHotKey()
{
    switch (m_number) {
    case 0:
        HandleRecMessage();
        break;
    case 1:
        CaptureScreen();
        break;
    case 2:
        PassToFocusedWindow();
        break;
    default:
        qWarning() << QStringLiteral("热键类型%1不存在").arg(m_number);
        break;
    }
}

void HotkeyManageTableRow::PassToFocusedWindow()
{
    // A grabbed combination reaches this program as a hot key and never as a
    // key press of the window that has the focus. The chat windows compare
    // their own key presses with this row's pair, so the press is handed to
    // the focused window of this program, as if it had been typed there. A
    // press made while another program has the focus reaches no window.
    if (!m_shortCut || m_shortCut->Key() == 0 || QApplication::activePopupWidget())
        return;
    // Both lookups give null while another program has the focus, and the press is then dropped.
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (!target)
        return;
    // A window under a modal one takes no keys, as with a real press.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && target->window() != modal)
        return;
    // Only a press is sent, no release. sendEvent delivers it before returning, so the event can
    // live on the stack.
    QKeyEvent press(QEvent::KeyPress, m_shortCut->Key(), m_shortCut->Modifiers());
    QCoreApplication::sendEvent(target, &press);
}

void HotkeyManageTableRow::HandleRecMessage()
{
    if (!m_mainWindow) {
        qWarning() << "mainWindow point is null";
        return;
    }
    m_mainWindow->iconActivated(QSystemTrayIcon::DoubleClick);
}

ScreenShot *HotkeyManageTableRow::CaptureDialog() const
{
    return m_capture.data();
}

void HotkeyManageTableRow::CaptureScreen()
{
    // exec() below keeps handling events, so the hot key can fire again while a capture is open;
    // that press is ignored.
    if (m_capture)
        return;
    // Becomes null if the row is deleted during exec(). No member may be touched after that call
    // until this has been checked.
    QPointer<HotkeyManageTableRow> self(this);
    auto *shot = new ScreenShot(nullptr, this);
    m_capture = shot;
    shot->setModal(false);
    shot->exec();
    // The row (and the dialog with it) may have gone with a log-out meanwhile.
    if (!self)
        return;
    // m_capture is null by now if the dialog has already been deleted, and deleting null does
    // nothing.
    delete m_capture.data();
    m_capture = nullptr;
}

bool HotkeyManageTableRow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_keyField) {
        activateWindow();
        setFocus(Qt::OtherFocusReason);
        // Set after setFocus, because the change of focus can itself send a FocusOut to a watched
        // widget, and the branch below would put the idle look back.
        m_keyField->setStyleSheet(QString::fromUtf8(kEditingStyle));
    } else if (event->type() == QEvent::FocusOut) {
        // Applies to a FocusOut of the row, its parent or the key field, whichever comes first.
        m_keyField->setStyleSheet(QString::fromUtf8(kIdleStyle));
    }
    return QWidget::eventFilter(watched, event);
}

void HotkeyManageTableRow::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
}

void HotkeyManageTableRow::keyPressEvent(QKeyEvent *event)
{
    // The field gets the key first; the base class then leaves the event ignored, so it also goes
    // on to the parent widget.
    m_keyField->HandleKeyPress(event);
    QWidget::keyPressEvent(event);
}

void HotkeyManageTableRow::keyReleaseEvent(QKeyEvent *event)
{
    m_keyField->HandleKeyRelease(event);
    QWidget::keyReleaseEvent(event);
}
