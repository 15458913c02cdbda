/*
 * Turns a manifest's XML into fixed-size records and adds up their sizes. The bytes come through
 * ResourceFile::ReadListFile, whose empty answer for a missing or refused file fails to parse and
 * so ends in 0. Entries are added to whatever the caller's map already holds.
 */
#include "parseflashlistxml.h"

#include "resourcefile.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/utf8text.h"

#include <QDomDocument>
#include <QDomElement>

#include <cstring>

quint32 ParseFlashListXml(const QString &file, QMap<QString, FlashFileRecord> &records)
{
    if (file.isEmpty())
        return 0;
    QDomDocument document;
    if (!document.setContent(ResourceFile::ReadListFile(file)))
        return 0;

    quint32 sum = 0;
    const QDomNodeList nodes = document.documentElement().childNodes();
    for (int i = 0; i < nodes.count(); ++i) {
        const QDomElement element = nodes.at(i).toElement();
        if (element.isNull())
            continue; // text and comments describe no file
        FlashFileRecord record;
        std::memset(&record, 0, sizeof record);
        // The first 9 characters are cut without being compared: "resource/a/b.swf" is stored as
        // "a/b.swf", and a path of 9 characters or fewer as an empty text.
        Utf8Text::PutField(record.path, int(sizeof record.path),
                           element.attribute(QStringLiteral("path")).mid(kFlashListPathPrefix),
                           int(sizeof record.path) - 1);
        Utf8Text::PutField(record.checksum, int(sizeof record.checksum),
                           element.attribute(QStringLiteral("checksum")));
        Utf8Text::PutField(record.version, int(sizeof record.version),
                           element.attribute(QStringLiteral("version")));
        Utf8Text::PutField(record.time, int(sizeof record.time), element.attribute(QStringLiteral("time")));
        // The decimal value cut to 32 bits, as the manifest's writers expect.
        record.size = quint32(element.attribute(QStringLiteral("size")).trimmed().toULongLong());
        // Wraps at 32 bits: sizes 4294967295 and 2 sum to 1.
        sum += record.size;
        records.insert(fixedfield::Utf8(record.path), record);
    }
    return sum;
}
