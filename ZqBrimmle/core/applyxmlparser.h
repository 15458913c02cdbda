#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

/**
 * @brief Reader of "apply.xml", the catalogue of applications: a root
 * element whose child elements are groups (named by their tag) of items
 * with the attributes fileId, filename, path, version, time, checksum and
 * size.
 */
class ApplyXmlParser
{
public:
    /** @brief group tag -> (item checksum -> [fileId, filename, path, time, checksum, size]). */
    using AppMap = QMap<QString, QMap<QString, QStringList>>;

    ApplyXmlParser() = default;

    /**
     * @brief Replaces the map with the catalogue in @p file. A group without
     * items is not stored; a later item with the same checksum, and a later
     * group with the same tag, replace earlier ones. A missing or broken file
     * leaves the map empty.
     */
    void LoadFile(const QString &file);
    /** @brief A copy of the map. */
    AppMap GetAppMap() const { return m_appMap; }

private:
    AppMap m_appMap;
};
