#pragma once

#include "core/myftpnetwork.h"

#include <QWidget>

class CFtpFlashDown;
class QLabel;
class QProgressBar;

/**
 * @brief The download overlay of the Flash video panel: a picture with a
 * track, a moving marker and the percentage while a Flash package is fetched.
 * It owns the package downloader, which it logs in to the update server as
 * soon as it is made, and relays the downloader's end and failure for the
 * newest package asked for: a package asked for while another one downloads
 * is fetched when that one ends, and only its own end is reported.
 */
class CFlashFwonLaodUI : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 563;
    static constexpr int kHeight = 370;
    /** @brief Where the marker starts, and how far one percent moves it. */
    static constexpr int kBarX = 140;
    static constexpr int kBarY = 213;
    static constexpr int kPixelsPerHundred = 256; ///< 2.56 pixels a percent

    explicit CFlashFwonLaodUI(QWidget *parent = nullptr);
    ~CFlashFwonLaodUI() override;

    /** @brief Whether package @p flashId is complete; false without a downloader. */
    bool CheckFlash(int flashId);
    /**
     * @brief Shows the picture and fetches @p flashId, the newest package
     * wanted; false when it cannot. While another package downloads, @p flashId
     * waits for its end; while @p flashId itself downloads, its progress
     * stays. Otherwise marker and percentage start again from 0.
     */
    bool StartDownLoad(int flashId);
    /** @brief Nothing is waited for any more: the running fetch goes on, and its end is not reported. */
    void StopWaiting();

    CFtpFlashDown *Downloader() const { return m_down; }
    bool FtpReady() const { return m_ftpReady; }
    QLabel *Marker() const { return m_labBar; }
    QLabel *PercentText() const { return m_labProText; }

signals:
    void FileDownLoadFinished();
    void FileDownErrod(FTP_RESULT result);

public slots:
    /** @brief Moves the marker to @p percent; above 100 is ignored. */
    void SetBarPosValue(int percent);
    void FileDownFinish();

private:
    /** @brief The running package ended: report it, or take up the newer package wanted meanwhile. */
    void OnPackageEnded(bool complete, FTP_RESULT result);

    QLabel *m_labBackground = nullptr;
    QProgressBar *m_downLoadBar = nullptr;
    QLabel *m_labProText = nullptr;
    QLabel *m_labBar = nullptr;
    CFtpFlashDown *m_down = nullptr; // owned; deleted later, after its queued reports
    bool m_ftpReady = false;
    int m_downloadingId = -1; // the package whose fetch was started and has not ended
    int m_wantedId = -1;      // the newest package asked for and not yet reported
};
