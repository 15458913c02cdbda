/*
 * Builds the overlay and runs package fetches through one CFtpFlashDown, one at a time.
 * StartDownLoad records the running package in m_downloadingId and the newest request in
 * m_wantedId, where -1 means none. Both ways a fetch can end, FileDownFinish and the queued error
 * handler, lead to OnPackageEnded, which compares the two ids and reports the end, drops it or
 * starts the next fetch. SetBarPosValue moves the marker meanwhile.
 */
#include "cflashfwonlaodui.h"

#include "core/cftpflashdown.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

CFlashFwonLaodUI::CFlashFwonLaodUI(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CFlashFwonLaodUI"));
    setFixedSize(kWidth, kHeight);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_labBackground = new QLabel(this);
    m_labBackground->setObjectName(QStringLiteral("labBackground"));
    m_labBackground->setPixmap(QPixmap(QStringLiteral(":/image/FlashWinVideoWidgetImage/download.png")));
    outer->addWidget(m_labBackground);

    auto *inner = new QVBoxLayout(m_labBackground);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    inner->addSpacing(kBarY);
    auto *row = new QHBoxLayout;
    row->setSpacing(9);
    row->setContentsMargins(0, 0, 0, 0);
    row->addSpacing(kBarX);
    m_downLoadBar = new QProgressBar(m_labBackground);
    m_downLoadBar->setObjectName(QStringLiteral("downLoadBar"));
    m_downLoadBar->setFixedSize(256, 3);
    m_downLoadBar->setTextVisible(false);
    m_downLoadBar->setMaximum(100);
    m_downLoadBar->setStyleSheet(QStringLiteral(
        "QProgressBar{border:none;background:#c0cfdd;}"
        "QProgressBar::chunk{border-image:url(:/image/FlashWinVideoWidgetImage/ProgressBar.png);}"));
    row->addWidget(m_downLoadBar);
    m_labProText = new QLabel(QStringLiteral("0%"), m_labBackground);
    m_labProText->setObjectName(QStringLiteral("labProText"));
    m_labProText->setStyleSheet(QStringLiteral("color:#5da4db;font:14px \"Arial\";"));
    row->addWidget(m_labProText);
    row->addStretch();
    inner->addLayout(row);
    inner->addStretch();

    m_labBar = new QLabel(this);
    m_labBar->setObjectName(QStringLiteral("labBar"));
    m_labBar->setPixmap(QPixmap(QStringLiteral(":/image/FlashWinVideoWidgetImage/bar.png")));
    m_labBar->setGeometry(kBarX, kBarY, 14, 13);
    m_labBar->raise();

    // Created without a parent, so the destructor has to release it.
    m_down = new CFtpFlashDown;
    connect(m_down, &CFtpFlashDown::FileDownFinish, this, &CFlashFwonLaodUI::FileDownFinish);
    connect(m_down, &CFtpFlashDown::FileDownCurSize, this, &CFlashFwonLaodUI::SetBarPosValue);
    // Queued, so an error raised inside SetDownFlashId is handled after StartDownLoad has returned
    // and recorded its ids.
    connect(
        m_down, &CFtpFlashDown::FileDownError, this,
        [this](FTP_RESULT result) { OnPackageEnded(false, result); }, Qt::QueuedConnection);
    // The login is tried once, and not at all if the server information could not be had;
    // StartDownLoad refuses a new fetch while this is false.
    m_ftpReady = m_down->GetFtpSeverInfo() && m_down->LoginFtp();
}

CFlashFwonLaodUI::~CFlashFwonLaodUI()
{
    if (m_down) {
        // Cut first, because the downloader outlives this widget until the event loop deletes it.
        m_down->disconnect(this);
        m_down->deleteLater();
    }
}

bool CFlashFwonLaodUI::CheckFlash(int flashId)
{
    return m_down && m_down->CheckFlashFiles(flashId);
}

bool CFlashFwonLaodUI::StartDownLoad(int flashId)
{
    m_labBackground->show();
    if (m_downloadingId >= 0) {
        // One package at a time: the running fetch goes on and shows its own progress; a newer
        // choice is taken up when it ends.
        m_wantedId = flashId;
        return true;
    }
    SetBarPosValue(0);
    if (!m_down || !m_ftpReady || !m_down->SetDownFlashId(flashId)) {
        m_wantedId = -1;
        return false;
    }
    m_downloadingId = flashId;
    m_wantedId = flashId;
    return true;
}

void CFlashFwonLaodUI::StopWaiting()
{
    m_wantedId = -1;
}

void CFlashFwonLaodUI::OnPackageEnded(bool complete, FTP_RESULT result)
{
    // The ids are copied and cleared before anything else: with m_downloadingId still set, the
    // StartDownLoad below would merely queue the package again.
    const int ended = m_downloadingId;
    const int wanted = m_wantedId;
    m_downloadingId = -1;
    m_wantedId = -1;
    if (ended >= 0 && wanted < 0)
        return; // the panel went on to another package, or to none
    // With package 2 running and 3 wanted, the end of 2 leads here whether it succeeded or failed;
    // its result is dropped and 3 is checked, then fetched if incomplete.
    if (ended >= 0 && wanted != ended) {
        // The choice changed while the fetch ran: the newest one shows once it is whole.
        if (CheckFlash(wanted)) {
            m_labBackground->hide();
            emit FileDownLoadFinished();
        } else if (!StartDownLoad(wanted)) {
            emit FileDownErrod(FTP_NOT_READY);
        }
        return;
    }
    if (!complete) {
        emit FileDownErrod(result);
        return;
    }
    m_labBackground->hide();
    emit FileDownLoadFinished();
}

void CFlashFwonLaodUI::SetBarPosValue(int percent)
{
    if (percent > 100)
        return;
    // Multiplying before dividing keeps the integer steps: 50 gives 50 * 256 / 100 + 140 = 268,
    // while 50 / 100 would be 0.
    m_labBar->setGeometry(percent * kPixelsPerHundred / 100 + kBarX, kBarY, 14, 13);
    m_labProText->setText(QStringLiteral("%1%").arg(percent));
}

void CFlashFwonLaodUI::FileDownFinish()
{
    OnPackageEnded(true, FTP_READY);
}
