// The room picture and room edit dialogs inside a room client over recording
// links: the picture folder's walk and grid, which click OK sends, the edit
// fields' byte limits (one measuring per user change), the save request and
// its escaping, the borders, and the answers the room window passes on.
#include "ui/cchangeroompicdlg.h"
#include "ui/cmylabeltype.h"
#include "ui/cmodroominfodlg.h"
#include "ui/croomupgradedlg.h"
#include "ui/csetroominfodlg.h"
#include "ui/csetroommanagerlimitsdlg.h"
#include "ui/czqbrimle.h"
#include "ui/ipromptrunner.h"
#include "ui/mainwindow.h"

#include "core/cchangeroompicbll.h"
#include "core/csetroominfobll.h"
#include "core/zqroombaseinfo.h"

#include "BaseClass/sqliteoper.h"
#include "lereader.h"
#include "pbwire.h"
#include "recordingdesktopplatform.h"
#include "recordingroomlink.h"
#include "recordingwinmsgendpoint.h"
#include "udtroompeer.h"
#include "utility.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using ZqBrimle::MainWindow;

namespace {

// The account id appears in three roles: start argument 0, the folder name under "ZqClient Files",
// and the user id expected in requests. Changing it here changes all of them together.
const QString kOwn = QStringLiteral("100200300");
// Must equal start argument 1, which is written there as the text "8001". Request bodies and
// prepared answers use this numeric form.
constexpr quint32 kRoom = 8001;
constexpr int kRoomPicture = 7; // start argument 5

// The list is positional, counted from 0: index 4 is the room name the edit cases expect, index 5
// the picture number kRoomPicture. Inserting an entry shifts the later ones and breaks those
// expectations.
QStringList StartArguments()
{
    return {kOwn, "8001", "10.0.0.5", "9000", "彩票之家", "7",        "公告", "2",        "0",    "0", "0",
            "12", "小明", "0",        "3",    "0",        "10.0.0.6", "9100", "10.0.0.7", "9200", "0"};
}

// Replaces modal interaction with a script. RunDialog() hands the dialog to onDialog and returns
// when the callback does, with no event loop of its own. If the callback clicks a button that
// opens another dialog, RunDialog() is entered again and the same callback runs nested, so
// callbacks for such paths first tell the dialogs apart by type.
class ScriptedRunner : public IPromptRunner
{
public:
    // Prompt texts in the order shown. Cases compare the whole list, so an unexpected extra prompt
    // fails them as well as an absent one.
    QStringList prompts;
    // May be running in several nested calls at once. Assigning a new function from inside the
    // callback would destroy the one being executed.
    std::function<void(QDialog &)> onDialog;
    int ShowPrompt(const QString &, const QString &text, int) override
    {
        prompts << text;
        return 1;
    }
    int RunDialog(QDialog &dialog) override
    {
        if (onDialog)
            onDialog(dialog);
        // The callback may have caused the dialog's deletion, as editAnswersThroughTheRoomWindow
        // does, so the reference must not be used after the call. The result is 0 whatever the
        // callback did; cases observe outcomes through the dialog, the room record and the links.
        return 0;
    }
    // Reports that no menu entry was chosen. Cases that need a menu entry trigger its action
    // through MenuAction() instead.
    QAction *RunMenu(QMenu &, const QPoint &) override { return nullptr; }
};

/** One room client over recording links; the user is the room's host. */
struct Room
{
    // Declared first so that it is destroyed last: the folder still exists while the room client
    // shuts down.
    QTemporaryDir docs;
    RecordingDesktopPlatform desktop;
    RecordingTarnelLink *tarnel = nullptr;
    // The factory receives this pointer's address in the constructor. Sent() and Answer() use it
    // without a null check, so they may be called only after the room client has created its link.
    RecordingBrimleLink *brimle = nullptr;
    RecordingWinMsgEndpoint endpoint;
    // The one room record shared by the client and the dialogs. Cases pass it to dialogs directly
    // and read the effect of server answers back from it.
    ZqRoomBaseInfo info;
    ScriptedRunner runner;
    std::unique_ptr<CZqBrimle> outer;
    // Belongs to outer and dangles once outer is reset.
    MainWindow *window = nullptr;

    Room()
    {
        // The platform and the documents location are process-wide settings, so both must be in
        // place before the client is built further down. The destructor takes them back, otherwise
        // the next case would see pointers and paths of a finished one.
        DesktopPlatform::SetCurrent(&desktop);
        const QString path = docs.path();
        // The lambda holds its own copy of the path, so it does not depend on the local variable
        // after the constructor returns.
        Utility::SetDocumentsLocationsForTest([path] { return QStringList{path}; });
        const QString user = path + QStringLiteral("/ZqClient Files/") + kOwn;
        // Opening a file for writing does not create its parent folders, so the whole path is made
        // first.
        QDir().mkpath(user);
        // Opening for writing is enough to create an empty file; the temporary QFile closes it at
        // the end of the statement.
        QFile(user + QStringLiteral("/RoomHelp.txt")).open(QIODevice::WriteOnly);
        BrimleBllLinks links;
        links.tarnel = RecordingTarnelLink::Factory(&tarnel);
        links.brimle = RecordingBrimleLink::Factory(&brimle);
        links.clientEndpoint = &endpoint;
        endpoint.SetAccountAlive(kOwn); // ZqClient is there to hear the room's changes
        outer = std::make_unique<CZqBrimle>(StartArguments(), info, runner, links);
        // Set after the client is built, which is when the start arguments have reached the
        // record. The room name and picture number come from those arguments and are not set here.
        // Role 0 is the host, see the rows of ordinaryMembersGetNoEditButtons.
        info.SetUserRole(0);
        info.SetRoomIntro(QStringLiteral("简介"));
        info.SetRoomPubNote(QStringLiteral("群介绍"));
        info.SetRoomType(2);
        window = outer->GetMainWindow();
    }
    ~Room()
    {
        // The client goes first, while the record, the runner, the endpoint and both process-wide
        // settings it was built with are still there. Leaving it to member destruction would run
        // its shutdown after the settings were cleared.
        outer.reset();
        Utility::SetDocumentsLocationsForTest({});
        DesktopPlatform::SetCurrent(nullptr);
    }
    // Returns a snapshot in sending order. Requests sent later are not in it, so call it again
    // after each action.
    QList<RoomMessageView> Sent(quint32 msgId) const
    {
        QList<RoomMessageView> out;
        for (const RoomMessageView &m : brimle->Requests())
            if (m.MsgId() == msgId)
                out << m;
        return out;
    }
    // The message id is read as a little-endian 32-bit number at byte 7 of each message to
    // ZqClient, and ids are listed in sending order.
    QList<quint32> ClientIds() const
    {
        QList<quint32> ids;
        for (const RecordingWinMsgEndpoint::Sent &s : endpoint.SentMessages())
            ids << LeReader(s.message, 7).u32();
        return ids;
    }
    // Returns what follows the first 28 bytes of the first message with this id, or an empty array
    // if there is none. Because the first match wins, cases call ClearSent() beforehand to keep
    // start-up messages out.
    QByteArray ClientBody(quint32 msgId) const
    {
        for (const RecordingWinMsgEndpoint::Sent &s : endpoint.SentMessages())
            if (LeReader(s.message, 7).u32() == msgId)
                return s.message.mid(28);
        return QByteArray();
    }
    /** Answers the last request @p requestId with @p msgId and waits until the room logic took it. */
    void Answer(quint32 requestId, quint32 msgId, const QByteArray &body, const std::function<bool()> &done)
    {
        // The answer carries the sequence number of the newest matching request, so that the two
        // can be paired. With no such request the number is 0.
        const quint32 seq = Sent(requestId).isEmpty() ? 0 : Sent(requestId).last().SeqId();
        brimle->Deliver(seq, RoomAnswer(msgId, seq, body));
        // Keeps processing events until the condition holds. On a timeout the macro marks the case
        // as failed but returns only from this function, so the caller's following lines still
        // run. A condition that is already true gives hardly any waiting.
        QTRY_VERIFY_WITH_TIMEOUT(done(), 5000);
    }
};

void WritePicture(const QString &path)
{
    // QImage::save() does not create folders. For "sub/21.png" this step makes the sub-folder.
    QDir().mkpath(QFileInfo(path).path());
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(path, "PNG"));
}

/** The picture folder of the walk cases: a sub-folder, odd names, a hidden file and a link back up. */
QString OddFolder(const QTemporaryDir &dir)
{
    const QString root = dir.filePath(QStringLiteral("roomIcon"));
    // Each name covers one situation: a plain number, a number inside a sub-folder, a number
    // followed by more text, no number at all, and a hidden file.
    for (const QString &name : {"1.png", "sub/21.png", "7.big.png", "abc.png", ".9.png"})
        WritePicture(root + QLatin1Char('/') + name);
    // The link points at the folder that contains it, so a walk that followed it would find
    // loop/1.png, loop/loop/1.png and so on.
    QFile::link(root, root + QStringLiteral("/loop"));
    return root;
}

} // namespace

// Qt Test runs the private slots as cases, and a slot ending in _data supplies the rows for the
// slot of the same name. Some cases build a dialog themselves beside a Room; others open it
// through the room window and act inside runner.onDialog. The dialogs are not given the link, yet
// their requests show up on it, so a Room must exist before the dialog and outlive it.
class TestRoomAdminDialogs : public QObject
{
    Q_OBJECT

private slots:
    void twelvePicturesFillRowsOfFive()
    {
        Room room;
        QTemporaryDir dir;
        for (int i = 1; i <= 12; ++i)
            WritePicture(dir.filePath(QStringLiteral("%1.png").arg(i)));
        CChangeRoomPicDlg dialog(room.info, nullptr, dir.path());
        // Listing order need not be numeric order, so the expected cells are computed from this
        // list and not from the numbers in the file names.
        const QStringList pictures = dialog.GetBll()->Pictures();
        QCOMPARE(pictures.size(), 12);
        QGridLayout *grid = dialog.PictureGrid();
        QCOMPARE(grid->count(), 12);
        // Twelve pictures in rows of five need three rows. The row is compared with index / 5
        // before it is used as a subscript; the index is at most 11, so it stays within 0 to 2.
        QList<int> perRow{0, 0, 0};
        for (int i = 0; i < grid->count(); ++i) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            auto *label = qobject_cast<CMyLabelType *>(grid->itemAt(i)->widget());
            QVERIFY(label);
            // In listing order: the i-th picture at row i / 5, column i % 5.
            const int index = pictures.indexOf(dialog.LabelPath(label));
            // For example, index 7 belongs at row 1, column 2. A label whose path is not in the
            // list gives index -1, which yields column -1 and fails the next comparison.
            QCOMPARE(row, index / 5);
            QCOMPARE(column, index % 5);
            ++perRow[row];
        }
        QCOMPARE(perRow, (QList<int>{5, 5, 2}));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("更换群头像"));
    }

    void walkTakesSubFoldersAndNeverEntersALink()
    {
        QTemporaryDir dir;
        const QString root = OddFolder(dir);
        QStringList found = CChangeRoomPicBll::CollectPictures(root);
        // Paths are made relative to the root so that the expected list does not depend on the
        // temporary folder's name.
        for (QString &path : found)
            path = QDir(root).relativeFilePath(path);
        // The order in which the walk finds files is not part of this check. After sorting, the
        // hidden file comes first because a dot sorts before digits.
        found.sort();
        QCOMPARE(found, (QStringList{".9.png", "1.png", "7.big.png", "abc.png", "sub/21.png"}));
    }

    void okSendsTheClickedPictureNumber_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<int>("sent"); // -1: nothing
        QTest::newRow("sub-folder picture") << QStringList{"sub/21.png"} << 21;
        // Only the leading 7 counts, although the base name continues with more text.
        QTest::newRow("7.big.png") << QStringList{"7.big.png"} << 7;
        QTest::newRow("two clicks send the second") << QStringList{"1.png", "7.big.png"} << 7;
        QTest::newRow("no click") << QStringList() << -1;
        // The name holds no number, so the click selects a picture but OK has nothing to send.
        QTest::newRow("abc.png") << QStringList{"abc.png"} << -1;
    }
    void okSendsTheClickedPictureNumber()
    {
        QFETCH(QStringList, clicks);
        QFETCH(int, sent);
        Room room;
        QTemporaryDir dir;
        const QString root = OddFolder(dir);
        CChangeRoomPicDlg dialog(room.info, nullptr, root);
        const QList<CMyLabelType *> labels = dialog.findChildren<CMyLabelType *>();
        // Finds each label by its full path, since child order says nothing about the file. The
        // check after the inner loop stops the case if the walk did not produce that picture;
        // otherwise a null widget would be clicked.
        for (const QString &name : clicks) {
            CMyLabelType *clicked = nullptr;
            for (CMyLabelType *label : labels)
                if (dialog.LabelPath(label) == QDir(root).absoluteFilePath(name))
                    clicked = label;
            QVERIFY(clicked);
            QTest::mouseClick(clicked, Qt::LeftButton);
        }
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        const QList<RoomMessageView> requests = room.Sent(79);
        // Also protects the line below: first() is reached only when exactly one request was
        // recorded.
        QCOMPARE(requests.size(), sent < 0 ? 0 : 1);
        // Compares the complete encoded body, so field order matters and the empty field 4 has to
        // be present in the request.
        if (sent >= 0)
            QCOMPARE(requests.first().Body(), PbWriter()
                                                  .bytes(1, kOwn.toUtf8())
                                                  .varint(2, kRoom)
                                                  .varint(3, quint64(sent))
                                                  .bytes(4, QByteArray())
                                                  .data());
    }

    // Through the system menu: the answer 4175 the room window passes on.
    void pictureAnswersThroughTheRoomWindow_data()
    {
        QTest::addColumn<quint32>("msgId");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("picture");
        QTest::addColumn<QStringList>("prompts");
        // Picture 5 comes from the path /pictures/5.png chosen in the case, and the room record
        // takes it over only after the server's success answer.
        QTest::newRow("success") << 4175u << UdtRoomPeer::CommonAnswer(0, kRoom, kOwn.toUtf8()) << true << 5
                                 << QStringList();
        QTest::newRow("refusal") << 4175u << UdtRoomPeer::CommonAnswer(1, kRoom, kOwn.toUtf8()) << false
                                 << kRoomPicture << QStringList{"修改头像失败"};
        // This message repeats the number the room already has. It must neither close the dialog
        // nor raise a prompt, even though a picture request is still waiting.
        QTest::newRow("65615 with the current number")
            << 65615u
            << PbWriter().bytes(1, "300").varint(2, kRoom).varint(3, kRoomPicture).bytes(4, "").data()
            << false << kRoomPicture << QStringList();
    }
    void pictureAnswersThroughTheRoomWindow()
    {
        QFETCH(quint32, msgId);
        QFETCH(QByteArray, body);
        QFETCH(bool, closed);
        QFETCH(int, picture);
        QFETCH(QStringList, prompts);
        Room room;
        QCOMPARE(room.info.GetRoomHeadPic(), kRoomPicture);
        // Drops what the client sent to ZqClient while starting, so that the later check for
        // 0x100005 sees only this case's messages.
        room.endpoint.ClearSent();
        // A failed check inside the callback leaves only the callback. The flag is set at its very
        // end, so the outer check catches both an early exit and a dialog that never opened.
        bool ran = false;
        room.runner.onDialog = [&](QDialog &shown) {
            QPointer<CChangeRoomPicDlg> dialog = qobject_cast<CChangeRoomPicDlg *>(&shown);
            QVERIFY(dialog);
            QCOMPARE(room.window->OpenDlg(MainWindow::kDlgChangeRoomPic), dialog.data());
            // Chooses the picture without a label click, so the case does not depend on which
            // pictures are installed. The file need not exist; the number is taken from its name.
            dialog->GetBll()->SetSelIconPath(QStringLiteral("/pictures/5.png"));
            QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
            QCOMPARE(room.Sent(79).size(), 1);
            const QString handled = QStringLiteral("MsgId= %1").arg(msgId);
            // In the two rows that keep picture 7 this condition is true before the answer has
            // been handled, which is why a fixed wait follows. Without it those rows could pass
            // without having tested anything.
            room.Answer(79, msgId, body, [&] { return room.info.GetRoomHeadPic() == picture; });
            QTest::qWait(300); // several queue periods for anything else the answer causes
            // The case runs inside a callback with no surrounding event loop, so pending
            // deleteLater() calls are delivered explicitly. A closed dialog is gone afterwards and
            // its QPointer is null.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(dialog.isNull(), closed);
            QCOMPARE(room.window->OpenDlg(MainWindow::kDlgChangeRoomPic) == nullptr, closed);
            ran = true;
        };
        // The callback runs inside trigger(), so the locals it captured by reference are still
        // alive.
        room.window->MenuAction(MainWindow::kChangeIcon)->trigger();
        QVERIFY(ran);
        QCOMPARE(room.runner.prompts, prompts);
        // ZqClient is told about the picture only when the server accepted it.
        QCOMPARE(room.ClientIds().contains(0x100005), closed);
        if (closed) {
            // Room number, picture number, then the user's id.
            const QByteArray sent = room.ClientBody(0x100005);
            QCOMPARE(LeReader(sent, 0).u32(), kRoom);
            QCOMPARE(LeReader(sent, 4).u32(), 5u);
            // The id starts at byte 8, after two numbers of four bytes each.
            QCOMPARE(sent.mid(8, kOwn.size()), kOwn.toUtf8());
            QCOMPARE(room.window->windowIcon().isNull(), false);
        }
        // Holds for the refusal too, where the dialog was still registered during the callback:
        // the window forgets it once the runner has returned.
        QVERIFY(!room.window->OpenDlg(MainWindow::kDlgChangeRoomPic));
    }

    void editStartsFromTheRoomRecord()
    {
        Room room;
        CModRoomInfoDlg dialog(room.info, room.runner);
        QCOMPARE(dialog.NameEdit()->text(), QStringLiteral("彩票之家"));
        QStringList types;
        for (int i = 0; i < dialog.TypeBox()->count(); ++i)
            types << dialog.TypeBox()->itemText(i);
        QCOMPARE(types, (QStringList{" 彩票", " 朋友·同事", " 游戏", " 兴趣爱好"}));
        // Room sets type 2, and the type serves directly as the box's index, here " 游戏".
        QCOMPARE(dialog.TypeBox()->currentIndex(), 2);
        QCOMPARE(dialog.IntroEdit()->text(), QStringLiteral("简介"));
        QCOMPARE(dialog.DescriptionEdit()->toPlainText(), QStringLiteral("群介绍"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("修改群资料"));
    }

    // Each row: the field, the text before, what the user types (one change per character)
    // or pastes (one change), the text after, and the handlings expected.
    void lengthLimits_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        // Each of these characters takes three bytes in UTF-8, so ten take 30 and fit. An eleventh
        // would make 33 and is removed.
        const QString ten = QString(10, QChar(0x4E2D));
        QTest::newRow("name: 10 Chinese kept") << "name" << QString() << ten << QString() << ten;
        QTest::newRow("name: an eleventh removed") << "name" << QString() << ten + "中" << QString() << ten;
        QTest::newRow("intro: an eleventh removed") << "intro" << QString() << ten + "中" << QString() << ten;
        // 253 bytes plus "b" and "c" reach exactly 255, so the "d" is the character that gets
        // removed.
        QTest::newRow("description typed past 255 bytes")
            << "description" << QString(253, 'a') << QStringLiteral("bcd") << QString()
            << QString(253, 'a') + "bc";
        QTest::newRow("description: 700-byte paste")
            << "description" << QString() << QString() << QString(700, 'x') << QString(255, 'x');
        QTest::newRow("description: exactly 640 bytes")
            << "description" << QString() << QString() << QString(640, 'y') << QString(255, 'y');
        // The limit counts bytes, not characters: 255 characters are 765 bytes, and the 85 that
        // remain are 255 bytes.
        QTest::newRow("description: 255 three-byte characters")
            << "description" << QString() << QString() << QString(255, QChar(0x4E2D))
            << QString(85, QChar(0x4E2D));
    }
    void lengthLimits()
    {
        QFETCH(QString, field);
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        Room room;
        CModRoomInfoDlg dialog(room.info, room.runner);
        // The conditional operator needs one common type for the line edits and the text edit,
        // hence the casts to QWidget.
        QWidget *edit = field == "name"    ? static_cast<QWidget *>(dialog.NameEdit())
                        : field == "intro" ? static_cast<QWidget *>(dialog.IntroEdit())
                                           : static_cast<QWidget *>(dialog.DescriptionEdit());
        auto text = [&] {
            return field == "description" ? dialog.DescriptionEdit()->toPlainText()
                                          : static_cast<QLineEdit *>(edit)->text();
        };
        if (field == "description") {
            dialog.DescriptionEdit()->setPlainText(before);
            // setPlainText() leaves the cursor at the start, so typed text would land before the
            // existing text. QLineEdit::setText() already puts it at the end.
            dialog.DescriptionEdit()->moveCursor(QTextCursor::End);
        } else {
            static_cast<QLineEdit *>(edit)->setText(before);
        }
        // Filling the field may itself be measured, so the case counts from here and looks only at
        // the difference.
        const int checks = dialog.LengthChecks();
        for (const QChar c : typed) {
            // One key press per character, as an input method hands Chinese text over.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(edit, &press);
        }
        if (!pasted.isEmpty())
            dialog.DescriptionEdit()->insertPlainText(pasted);
        QCOMPARE(text(), after);
        // Eleven typed characters give eleven measurings and a paste gives one. When the dialog
        // cuts the text it changes the field itself, and that change must not be counted again.
        QCOMPARE(dialog.LengthChecks() - checks, pasted.isEmpty() ? typed.size() : 1);
        // Cutting the text must leave the cursor at the end, so that the user can go on typing
        // there.
        if (field == "description")
            QCOMPARE(dialog.DescriptionEdit()->textCursor().position(), after.size());
    }

    void saveSendsTheChangedRoom_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("sentName");
        QTest::newRow("only the type")
            << QStringLiteral("彩票之家") << 1 << QStringLiteral("彩票之家").toUtf8();
        // Type 2 is what the room already has, so in this row the name alone makes the difference
        // that causes a request.
        QTest::newRow("a&b escaped") << QStringLiteral("a&b") << 2 << QByteArray("a&amp;b");
        // Outer blanks are dropped and inner runs become one blank: "  a   b " turns into "a b".
        QTest::newRow("blanks simplified") << QStringLiteral("  a   b ") << 2 << QByteArray("a b");
    }
    void saveSendsTheChangedRoom()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(QByteArray, sentName);
        Room room;
        CModRoomInfoDlg dialog(room.info, room.runner);
        dialog.NameEdit()->setText(name);
        dialog.TypeBox()->setCurrentIndex(type);
        QTest::mouseClick(dialog.SaveButton(), Qt::LeftButton);
        QCOMPARE(room.Sent(51).size(), 1);
        const PbReader request(room.Sent(51).first().Body());
        QCOMPARE(request.text(1), kOwn.toUtf8());
        // Field 2 of the request is itself an encoded message holding the room's data. It carries
        // the unchanged values as well, so picture, introduction and description are checked
        // although the case edits only name and type.
        const PbReader info(request.text(2));
        QCOMPARE(info.number(1), quint64(kRoom));
        QCOMPARE(info.text(2), sentName);
        QCOMPARE(info.number(3), quint64(kRoomPicture));
        QCOMPARE(info.number(5), quint64(type));
        QCOMPARE(info.text(7), QStringLiteral("简介").toUtf8());
        QCOMPARE(info.text(8), QStringLiteral("群介绍").toUtf8());
        QVERIFY(!dialog.SaveButton()->isEnabled()); // waiting for the answer
    }

    void noChangeClosesWithoutSending()
    {
        Room room;
        CModRoomInfoDlg dialog(room.info, room.runner);
        QTest::mouseClick(dialog.SaveButton(), Qt::LeftButton);
        // Saving compares the fields with the room record, and an unchanged room causes no
        // request.
        QVERIFY(room.Sent(51).isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void emptyNameGetsARedBorder()
    {
        Room room;
        CModRoomInfoDlg dialog(room.info, room.runner);
        dialog.NameEdit()->clear();
        QTest::mouseClick(dialog.SaveButton(), Qt::LeftButton);
        QVERIFY(room.Sent(51).isEmpty());
        // The selector uses the field's object name, which limits the border to this widget. The
        // name must stay in step with the one given in the dialog.
        QCOMPARE(dialog.NameEdit()->styleSheet(), QStringLiteral("#lERoomNameText{border-color:red;}"));
    }

    void borders_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("event");
        QTest::addColumn<bool>("focused"); // blue, else grey; an event without a border keeps none
        QTest::addColumn<bool>("changes");
        // The number beside each event is 1 for the blue border, 0 for the grey one and -1 for no
        // change. The type box reacts to hovering and ignores FocusIn, unlike the other fields.
        const QList<QPair<QString, QList<QPair<int, int>>>> table{
            {"lERoomNameText",
             {{QEvent::Enter, 1}, {QEvent::FocusIn, 1}, {QEvent::Leave, 0}, {QEvent::FocusOut, 0}}},
            {"cBLotteryType",
             {{QEvent::HoverEnter, 1}, {QEvent::Leave, 0}, {QEvent::FocusOut, 0}, {QEvent::FocusIn, -1}}},
            {"lEIntroText",
             {{QEvent::HoverEnter, 1}, {QEvent::FocusIn, 1}, {QEvent::HoverLeave, 0}, {QEvent::FocusOut, 0}}},
            {"pTEAnno",
             {{QEvent::Enter, 1}, {QEvent::FocusIn, 1}, {QEvent::Leave, 0}, {QEvent::FocusOut, 0}}}};
        for (const auto &row : table)
            for (const auto &e : row.second)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(row.first).arg(e.first)))
                    << row.first << e.first << (e.second == 1) << (e.second >= 0);
    }
    void borders()
    {
        QFETCH(QString, field);
        QFETCH(int, event);
        QFETCH(bool, focused);
        QFETCH(bool, changes);
        Room room;
        CModRoomInfoDlg dialog(room.info, room.runner);
        auto *widget = dialog.findChild<QWidget *>(field);
        QVERIFY(widget);
        // Starts without a style, so that a row expecting no change can compare with an empty
        // string and a border set while building the dialog cannot satisfy the others.
        widget->setStyleSheet(QString());
        QEvent e(static_cast<QEvent::Type>(event));
        QCoreApplication::sendEvent(widget, &e);
        const QString expected = !changes  ? QString()
                                 : focused ? QStringLiteral("#%1{border:2px solid #4599d9;}").arg(field)
                                           : QStringLiteral("#%1{border:1px solid #aeb1b4;}").arg(field);
        QCOMPARE(widget->styleSheet(), expected);
    }

    // From the room information dialog's button, as a user reaches it; the answer 4147 through the
    // room window.
    void editAnswersThroughTheRoomWindow_data()
    {
        QTest::addColumn<quint32>("result");
        QTest::addColumn<QString>("roomName");
        QTest::addColumn<QStringList>("prompts");
        QTest::newRow("success") << 0u << QStringLiteral("新群名") << QStringList();
        QTest::newRow("refusal") << 1u << QStringLiteral("彩票之家") << QStringList{"修改资料失败"};
    }
    void editAnswersThroughTheRoomWindow()
    {
        QFETCH(quint32, result);
        QFETCH(QString, roomName);
        QFETCH(QStringList, prompts);
        Room room;
        room.endpoint.ClearSent();
        bool edited = false;
        // Called twice, the second time nested: clicking the button in the information dialog
        // opens the edit dialog through the same runner before the click returns.
        room.runner.onDialog = [&](QDialog &shown) {
            if (auto *info = qobject_cast<CSetRoomInfoDlg *>(&shown)) {
                // The script never shows the dialog, so isVisible() would be false for any child.
                // isHidden() tells whether the button itself was hidden explicitly.
                QVERIFY(!info->AlterRoomInfoButton()->isHidden());
                QTest::mouseClick(info->AlterRoomInfoButton(), Qt::LeftButton);
                return;
            }
            QPointer<CModRoomInfoDlg> dialog = qobject_cast<CModRoomInfoDlg *>(&shown);
            QVERIFY(dialog);
            QCOMPARE(room.window->OpenDlg(MainWindow::kDlgModRoomInfo), dialog.data());
            dialog->NameEdit()->setText(QStringLiteral("新群名"));
            QTest::mouseClick(dialog->SaveButton(), Qt::LeftButton);
            QVERIFY(!dialog->WaitLabel()->isHidden());
            // The dialog may be deleted while the answer is being handled, so the condition tests
            // the QPointer before reading the result.
            room.Answer(51, 4147, UdtRoomPeer::CommonAnswer(result, kRoom, kOwn.toUtf8()),
                        [&] { return dialog.isNull() || dialog->result() == QDialog::Accepted; });
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(dialog.isNull()); // closed whatever the server said
            edited = true;
        };
        room.window->LookAndAlterRoomInfo();
        QVERIFY(edited);
        // The new name enters the record only with result 0; after a refusal the record keeps
        // "彩票之家".
        QCOMPARE(room.info.GetRoomName(), roomName);
        QCOMPARE(room.runner.prompts, prompts);
        QCOMPARE(room.ClientIds().contains(0x10000A), result == 0);
        if (result == 0)
            QVERIFY(room.ClientBody(0x10000A).contains(QStringLiteral("新群名").toUtf8()));
        QVERIFY(!room.window->OpenDlg(MainWindow::kDlgModRoomInfo));
    }

    // The save's answer closes the edit dialog (it deletes itself on close); when it comes while the
    // dialog's picture chooser is open, the dialog stays until the chooser has returned.
    void aSaveAnswerDuringThePictureChooserClosesTheEditAfterIt()
    {
        Room room;
        // Set in one callback call and read in a deeper one. It turns null when the dialog is
        // deleted, which is how the case observes its lifetime.
        QPointer<CModRoomInfoDlg> edit;
        bool chooserRan = false;
        bool aliveUnderChooser = false;
        room.runner.onDialog = [&](QDialog &shown) {
            if (auto *info = qobject_cast<CSetRoomInfoDlg *>(&shown)) {
                QTest::mouseClick(info->AlterRoomInfoButton(), Qt::LeftButton);
                return;
            }
            if (auto *dialog = qobject_cast<CModRoomInfoDlg *>(&shown)) {
                edit = dialog;
                dialog->NameEdit()->setText(QStringLiteral("新群名"));
                // The order creates the situation: the save request goes out first, then the
                // chooser opens inside the second click, so the answer arrives while that click is
                // still being handled.
                QTest::mouseClick(dialog->SaveButton(), Qt::LeftButton);
                QTest::mouseClick(dialog->PictureButton(), Qt::LeftButton);
                return;
            }
            QVERIFY(qobject_cast<CChangeRoomPicDlg *>(&shown));
            chooserRan = true;
            room.Answer(51, 4147, UdtRoomPeer::CommonAnswer(0, kRoom, kOwn.toUtf8()),
                        [&] { return edit.isNull() || edit->result() == QDialog::Accepted; });
            // Forces pending deletions while the chooser's caller is still on the stack. Deleting
            // the edit dialog at this point would make the returning click handler run on a
            // destroyed object, so the dialog must survive it.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            aliveUnderChooser = !edit.isNull();
        };
        room.window->LookAndAlterRoomInfo();
        QVERIFY(chooserRan);
        QVERIFY(aliveUnderChooser);
        // The chooser has returned by now, so the deletion that was held back may take place.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(edit.isNull());
        QCOMPARE(room.info.GetRoomName(), QStringLiteral("新群名"));
        QVERIFY(!room.window->OpenDlg(MainWindow::kDlgModRoomInfo));
    }

    // The room information dialog keeps the settings logic: the answer refreshes its page, and
    // closing sends the working values only when they changed.
    void roomInfoDialogSendsItsSettingsOnClose()
    {
        Room room;
        QPointer<CSetRoomInfoDlg> dialog = new CSetRoomInfoDlg(2);
        CSetRoomInfoBll *bll = dialog->GetBll();
        QVERIFY(bll);
        // Building the dialog already asks the server for the settings, without any further call.
        QCOMPARE(room.Sent(54).size(), 1);
        // Fields 4 to 6 are all answered with 1. Waiting for the radio button ensures that the
        // answer has become the page's starting values before the case changes one.
        room.Answer(54, 4150,
                    PbWriter()
                        .varint(1, 0)
                        .varint(2, kRoom)
                        .bytes(3, kOwn.toUtf8())
                        .varint(4, 1)
                        .varint(5, 1)
                        .varint(6, 1)
                        .data(),
                    [&] { return dialog->findChild<QRadioButton *>("rabBtnChecked")->isChecked(); });
        bll->SetVisit(2);
        // The answer set this value to 1, so going 1, 2, 1 ends where it began. What counts at
        // closing is the final value, not whether a setter was called.
        bll->SetVisit(1); // changed and changed back
        dialog->SetUIClose();
        QVERIFY(room.Sent(55).isEmpty());
        // No answer is delivered for this dialog; one changed value is enough to make closing send
        // the settings.
        QPointer<CSetRoomInfoDlg> second = new CSetRoomInfoDlg(2);
        second->GetBll()->SetIdentity(2);
        second->SetUIClose();
        // The count covers both dialogs, so it also confirms that the first one added nothing
        // later.
        QCOMPARE(room.Sent(55).size(), 1);
        QCOMPARE(room.Sent(55).first().Body(), PbWriter()
                                                   .varint(1, kRoom)
                                                   .bytes(2, kOwn.toUtf8())
                                                   .varint(3, 2)
                                                   .varint(4, 2)
                                                   .varint(5, 0)
                                                   .data());
        // Dialogs that scheduled their own deletion go here and their QPointers become null.
        // Deleting null does nothing, so the two lines below remove whatever is left without a
        // double delete.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete dialog.data();
        delete second.data();
    }

    void ordinaryMembersGetNoEditButtons_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("shown");
        QTest::newRow("host") << 0 << true;
        QTest::newRow("manager") << 1 << true;
        QTest::newRow("member") << 2 << false;
    }
    void ordinaryMembersGetNoEditButtons()
    {
        QFETCH(int, role);
        QFETCH(bool, shown);
        Room room;
        // The role must be in the record before the dialog is built. Room starts as host, so each
        // row replaces that role first.
        room.info.SetUserRole(role);
        CSetRoomInfoDlg dialog(2);
        QCOMPARE(!dialog.AlterRoomInfoButton()->isHidden(), shown);
        QCOMPARE(!dialog.PeopleLimitsSetButton()->isHidden(), shown);
    }

    // The permissions button as a user reaches it: the dialog is the window's kind 4 while it runs.
    void permissionsFromTheRoomInformationDialog()
    {
        Room room;
        bool opened = false;
        room.runner.onDialog = [&](QDialog &shown) {
            if (auto *info = qobject_cast<CSetRoomInfoDlg *>(&shown)) {
                QTest::mouseClick(info->PeopleLimitsSetButton(), Qt::LeftButton);
                return;
            }
            auto *limits = qobject_cast<CSetRoomManagerLimitsDlg *>(&shown);
            QVERIFY(limits);
            QCOMPARE(room.window->OpenDlg(MainWindow::kDlgManagerLimits), limits);
            QCOMPARE(room.Sent(63).size(), 1);
            // Role 1 is answered with the value 15. The list's current row becoming 0 shows that
            // the answer has been filled in, and the permission boxes can be read from then on.
            room.Answer(63, 4159, UdtRoomPeer::RoleLimitsAnswer(kRoom, kOwn.toUtf8(), {{1, 15}}),
                        [&] { return limits->RoleList()->currentRow() == 0; });
            QVERIFY(limits->PermissionBox(QStringLiteral("踢人"))->isChecked());
            // Clearing this box removes 8 from 15 and leaves 7, the value expected in the request.
            limits->PermissionBox(QStringLiteral("踢人"))->click();
            QTest::mouseClick(limits->OkButton(), Qt::LeftButton);
            opened = true;
        };
        room.window->LookAndAlterRoomInfo();
        QVERIFY(opened);
        QCOMPARE(room.Sent(64).size(), 1);
        const PbReader request(room.Sent(64).first().Body());
        // value(0) yields empty bytes when the field is absent, so a request without roles fails
        // the comparisons below and does not stop on an index error.
        const PbReader manager(request.texts(3).value(0));
        QCOMPARE(manager.number(1), quint64(1));
        QCOMPARE(manager.text(2), QStringLiteral("管理员").toUtf8());
        QCOMPARE(manager.number(3), quint64(7)); // without the removal bit
        QVERIFY(!room.window->OpenDlg(MainWindow::kDlgManagerLimits));
    }

    // The upgrade dialog as the room window opens it: the room's level and its rows; without a level
    // table beside the program the list stays empty and no data.db appears.
    void upgradeDialogShowsTheLevelsAbove()
    {
        Room room;
        room.info.SetRoomLevel(0);
        QTemporaryDir dir;
        {
            SQLiteOper db(QStringLiteral("make-upgrade-rows"));
            QVERIFY(db.SqlConnect(dir.filePath(QStringLiteral("data.db"))));
            QVERIFY(db.Sqlite_exec(QStringLiteral("CREATE TABLE BrimmleUpgrade(RoomLevel, NumberOfPeoele, "
                                                  "TipsAirNum, PersonalMsgNum, UpdateMoney, LevelName);")));
            QVERIFY(
                db.Sqlite_exec(QStringLiteral("INSERT INTO BrimmleUpgrade VALUES(1, 500, -1, 0, 1000, 'a'),"
                                              "(2, 1000, 20, 5, 2000, 'b'), (3, 1500, 30, 10, 3000, 'c');")));
            // Closes the database before the dialog opens the same file.
            db.SqlDisconnect();
        }
        CRoomUpgradeDlg dialog(nullptr, dir.path());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("升级该群"));
        QCOMPARE(dialog.RoomLevelLabel()->text(), QStringLiteral("普通"));
        QCOMPARE(dialog.LevelList()->count(), 3);
        auto *first =
            static_cast<CRoomUpdateItem *>(dialog.LevelList()->itemWidget(dialog.LevelList()->item(0)));
        // The row turns plain numbers into text: 500 becomes "500人", -1 means no limit and becomes
        // "  无限", 0 becomes "每天0条". The level name shown is "青铜" and not the 'a' stored in the
        // table.
        QCOMPARE(first->Texts(), (QStringList{"青铜", "500人", "  无限", "每天0条", "1000元"}));
        QVERIFY(!first->isEnabled());

        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/data.db");
        // Must be read before the window opens the dialog. Opening an SQLite database can create
        // the file, and a data.db that was there already must not be taken for such a side effect.
        const bool existed = QFileInfo::exists(beside);
        // Starts at -1 so that a dialog that never opened differs from one with an empty list.
        int rows = -1;
        room.runner.onDialog = [&](QDialog &shown) {
            auto *upgrade = qobject_cast<CRoomUpgradeDlg *>(&shown);
            QVERIFY(upgrade);
            rows = upgrade->LevelList()->count();
        };
        room.window->UpgradeRoom();
        if (!existed) {
            QCOMPARE(rows, 0);
            QVERIFY(!QFileInfo::exists(beside));
        } else {
            // A table that was already beside the program has unknown contents, so the case only
            // confirms that the dialog opened.
            QVERIFY(rows >= 0);
        }
    }
};

// Provides main() with the application object that widgets need. The moc include after it is
// required because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestRoomAdminDialogs)
#include "tst_roomadmindialogs.moc"
