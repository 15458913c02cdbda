#include "mainwindow.h"

#include "noticestartup.h"
#include "ui_mainwindow.h"

#include "webviewsafety.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>
#include <QWebFrame>
#include <QWebPage>

namespace {
const QColor kFrameColour(0x2e, 0x81, 0xc1);
} // namespace

MainWindow::MainWindow(const QSize &size, QWidget *parent, std::function<QRect()> availableArea)
    : QMainWindow(parent), m_form(new Ui::MainWindow), m_place(std::move(availableArea))
{
    m_form->setupUi(this);
    setFixedSize(size);
    initWindow();
}

MainWindow::~MainWindow()
{
    delete m_timer;
    delete m_animation;
    delete m_form;
}

QPoint MainWindow::StartPosition() const
{
    return m_place.Start(size());
}

QPoint MainWindow::ShownPosition() const
{
    return m_place.Shown(size());
}

QPoint MainWindow::GonePosition() const
{
    return m_place.Gone(size());
}

void MainWindow::initWindow()
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    loadStyleSheet(QStringLiteral(":/ZqNotify.qss"));
    m_animation = nullptr;
    m_timer = nullptr;
    move(StartPosition());

    QWebView *view = m_form->webView;
    view->setAcceptDrops(false);
    QWebFrame *frame = view->page()->mainFrame();
    frame->setScrollBarPolicy(Qt::Vertical, Qt::ScrollBarAlwaysOff);
    frame->setScrollBarPolicy(Qt::Horizontal, Qt::ScrollBarAlwaysOff);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    // The room's name comes from the server. It enters the page escaped, and
    // the page has no script, no plug-in and no way to the network besides:
    // the notice needs nothing that is not written into it.
    WebViewSafety::Restrict(view);
    WebViewSafety::KeepOffNetwork(view->page());
    // Links are handed out and nobody takes them, so the notice never navigates away.
    view->page()->setLinkDelegationPolicy(QWebPage::DelegateExternalLinks);
    view->page()->setContentEditable(false);

    connect(m_form->pushButton, &QPushButton::clicked, this, &MainWindow::CloseByUser);
    connect(m_form->pushButton_2, &QPushButton::clicked, this, &MainWindow::CloseByUser);
}

void MainWindow::loadStyleSheet(const QString &path)
{
    if (path.isEmpty())
        return;
    QFile file(path);
    // A file that does not open reads as empty: the window gets an empty sheet.
    file.open(QIODevice::ReadOnly);
    setStyleSheet(QString::fromUtf8(file.readAll()));
    file.close();
}

void MainWindow::showMessage(const QString &userName, const QString &groupText)
{
    m_form->webView->setHtml(Notice::PageHtml(userName, groupText), QUrl());
    showAnimation();
}

void MainWindow::showAnimation()
{
    if (!m_animation)
        m_animation = new QPropertyAnimation(this, QByteArrayLiteral("pos"), nullptr);
    m_animation->setDuration(kSlideMs);
    m_animation->setStartValue(pos());
    m_animation->setEndValue(ShownPosition());
    m_animation->start();

    // Only one auto-close timer at a time.
    delete m_timer;
    m_timer = new QTimer;
    connect(m_timer, &QTimer::timeout, this, &MainWindow::closeAnimation);
    m_timer->start(kShowMs);
}

void MainWindow::closeAnimation()
{
    if (m_timer) {
        // The first slide-out wins: a later timeout or click finds nothing to start.
        disconnect(m_timer, &QTimer::timeout, this, &MainWindow::closeAnimation);
        m_timer->stop();
    }
    if (!m_animation)
        return;
    // A running slide takes the new values and keeps its elapsed time.
    m_animation->setStartValue(pos());
    m_animation->setEndValue(GonePosition());
    m_animation->start();
    connect(m_animation, &QAbstractAnimation::finished, this, &MainWindow::clearAll, Qt::UniqueConnection);
}

void MainWindow::CloseByUser()
{
    closeAnimation();
}

void MainWindow::clearAll()
{
    delete m_timer;
    m_timer = nullptr;
    if (m_animation) {
        disconnect(m_animation, &QAbstractAnimation::finished, this, &MainWindow::clearAll);
        m_released.reset(m_animation);
        m_animation = nullptr;
    }
    m_place.EndEventLoop();
}

void MainWindow::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.save();
    painter.setPen(kFrameColour);
    painter.setBrush(QBrush(kFrameColour, Qt::SolidPattern));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawRoundedRect(rect().adjusted(0, 1, 0, 0), 3.0, 3.0, Qt::AbsoluteSize);
    painter.restore();
}
