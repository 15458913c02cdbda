/*
 * Lets a test drive a chat box with nobody at the screen: notices, save dialogs and requests to
 * open a picture are recorded instead of shown.
 */
#pragma once

// A chat box with its notices and save dialog recorded, and a recording
// picture opener.

#include "ipictureopener.h"
#include "textgif.h"

#include <QStringList>

class RecordingOpener : public IPictureOpener
{
public:
    QStringList shown;
    QList<QStringList> lists;
    void ShowPictrueDlg(const QString &path, const QStringList &pictures) override
    {
        // Both lists grow together, so one index describes one call.
        shown << path;
        lists << pictures;
    }
};

class TestBox : public TextGif
{
public:
    using TextGif::loadResource;
    using TextGif::TextGif;
    QStringList notices;
    QString saveFile;
    QString saveFilter;
    int dialogs = 0;

protected:
    void ShowNotice(const QString &text) override { notices << text; }
    bool ChooseSaveTarget(QString *file, QString *filter) override
    {
        // Counted even when saveFile is empty, which plays a cancelled dialog.
        ++dialogs;
        *file = saveFile;
        *filter = saveFilter;
        return !saveFile.isEmpty();
    }
};
