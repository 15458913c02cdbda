/*
 * Turns raw reply bodies into structs by reading fields at fixed byte offsets. Each reader first
 * checks that the fixed part is there, and the list readers then clamp the claimed count before
 * walking the records. A refused short body leaves the output untouched, but a failure further on
 * can leave it partly filled, so callers should use it only after true.
 */
#include "searchreplies.h"

#include "BaseClass/bytereader.h"

#include <QDebug>

namespace SearchReplies {

namespace {

bool LongEnough(const QByteArray &body, int fixed, const char *what)
{
    if (body.size() >= fixed)
        return true;
    qWarning().noquote() << QStringLiteral("SearchDialog: %1 of %2 bytes is shorter than its %3; dropped")
                                .arg(QLatin1String(what))
                                .arg(body.size())
                                .arg(fixed);
    return false;
}

// The count a list claims, cut to what the body holds.
int ClampedCount(qint32 claimed, int bodySize, int head, int entry, const char *what)
{
    // Needs bodySize of at least head, which LongEnough has ensured. Division drops a cut-off last
    // record: a 532-byte person list gives (532 - 24) / 204 = 2, so a claim of 5 becomes 2.
    const int present = (bodySize - head) / entry;
    if (claimed < 0) {
        qWarning().noquote() << QStringLiteral("SearchDialog: %1 claims %2 records; read as none")
                                    .arg(QLatin1String(what))
                                    .arg(claimed);
        return 0;
    }
    if (claimed > present) {
        qWarning().noquote() << QStringLiteral("SearchDialog: %1 claims %2 records but holds %3; cut to them")
                                    .arg(QLatin1String(what))
                                    .arg(claimed)
                                    .arg(present);
        return present;
    }
    return claimed;
}

} // namespace

bool ReadLookup(const QByteArray &body, Lookup &out)
{
    if (!LongEnough(body, kLookupSize, "lookup reply"))
        return false;
    ByteReader r(body);
    out.result = r.I16(12);
    out.account = r.Utf8Field(14, 12);
    out.sex = r.I32(27);
    out.age = r.I32(31);
    out.headPic = r.I16(35);
    out.name = r.Utf8Field(39, 32);
    // The last field ends at 71 + 128 = 199, which is kLookupSize; a longer field needs that
    // constant raised too.
    out.signature = r.Utf8Field(71, 128);
    return r.Ok();
}

bool ReadPersonList(const QByteArray &body, PersonList &out)
{
    if (!LongEnough(body, kPersonListHead, "person list"))
        return false;
    ByteReader r(body);
    out.result = r.I32(0);
    out.count = ClampedCount(r.I32(20), body.size(), kPersonListHead, kPersonSize, "person list");
    out.people.clear();
    for (int i = 0; i < out.count; ++i) {
        _st_LikeMenInfo person;
        // Records lie back to back after the head, so the third person (i = 2) starts at 24 + 2 *
        // 204 = 432.
        if (!r.Record(kPersonListHead + i * kPersonSize, person))
            return false;
        out.people.append(person);
    }
    return true;
}

bool ReadRoomList(const QByteArray &body, RoomList &out)
{
    if (!LongEnough(body, kRoomListHead, "room list"))
        return false;
    ByteReader r(body);
    out.result = r.U32(12);
    out.count = ClampedCount(r.I32(16), body.size(), kRoomListHead, kRoomSize, "room list");
    out.rooms.clear();
    for (int i = 0; i < out.count; ++i) {
        _st_RoomInfo room;
        if (!r.Record(kRoomListHead + i * kRoomSize, room))
            return false;
        out.rooms.append(room);
    }
    return true;
}

} // namespace SearchReplies
