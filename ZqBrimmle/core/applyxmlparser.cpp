#include "applyxmlparser.h"

#include "resourcefile.h"

#include <QDomDocument>
#include <QDomElement>

void ApplyXmlParser::LoadFile(const QString &file)
{
    m_appMap.clear();
    QDomDocument document;
    if (!document.setContent(ResourceFile::ReadListFile(file)))
        return;

    for (QDomElement group = document.documentElement().firstChildElement(); !group.isNull();
         group = group.nextSiblingElement()) {
        QMap<QString, QStringList> items;
        for (QDomElement item = group.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
            const QString checksum = item.attribute(QStringLiteral("checksum"));
            items.insert(checksum, QStringList{item.attribute(QStringLiteral("fileId")),
                                               item.attribute(QStringLiteral("filename")),
                                               item.attribute(QStringLiteral("path")),
                                               item.attribute(QStringLiteral("time")), checksum,
                                               item.attribute(QStringLiteral("size"))});
        }
        if (!items.isEmpty())
            m_appMap.insert(group.tagName(), items);
    }
}
