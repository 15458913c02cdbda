// Picture files named by chat text are opened only when they are regular
// files within the bound: a named pipe, a device link or a huge file under
// Images/ or Temp/ neither blocks nor is read whole, in the chat box, the
// viewer or the thumbnail step; a large copy runs off the caller's thread.

#include "chatkitfixtures.h"
#include "chattextconvert.h"
#include "picturefile.h"
#include "showpictruedialog.h"
#include "textgiftesting.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/**
 * Frees whoever still waits in a blocking open of the named pipe after a
 * generous grace, and counts it: code that opens the pipe properly is long
 * done by then, code that blocks would otherwise hang the test for good.
 */
class PipeWatch
{
public:
    explicit PipeWatch(const QString &pipe) : m_pipe(QFile::encodeName(pipe))
    {
        if (!m_pipe.isEmpty())
            m_thread = std::thread([this] { Run(); });
    }
    ~PipeWatch() { Stop(); }
    /** @brief Stops watching; the number of blocked readers it had to free. */
    int Stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        return m_freed;
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_wake.wait_for(lock, std::chrono::seconds(20), [this] { return m_stop; }))
            return;
        while (!m_stop) {
            const int fd = ::open(m_pipe.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ++m_freed;
                ::close(fd);
            }
            m_wake.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_stop; });
        }
    }

    QByteArray m_pipe;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::atomic<int> m_freed{0};
};

QByteArray Pattern(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + i / 7) & 0xff);
    return bytes;
}

} // namespace

class TestPictureFile : public QObject
{
    Q_OBJECT

private:
    ChatOwner m_owner;
    std::unique_ptr<UserRoot> m_root;

    // Makes the hostile file @p kind named @p name in @p folder; the pipe's
    // path when it is one.
    QString Make(const QString &kind, const QString &folder, const QString &name)
    {
        const QString path = folder + '/' + name;
        if (kind == "named pipe")
            return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
        if (kind == "device link")
            return QFile::link("/dev/null", path) ? path : QString();
        if (kind == "directory")
            return QDir().mkpath(path) ? path : QString();
        QFile sparse(path);
        return sparse.open(QIODevice::WriteOnly) && sparse.resize(PictureFile::kMaxBytes + 1) ? path
                                                                                              : QString();
    }

private slots:
    void init()
    {
        m_root = std::make_unique<UserRoot>();
        m_owner.folders = m_root->folders;
        WidgetKit::SetOwner(&m_owner);
    }
    void cleanup() { WidgetKit::SetOwner(nullptr); }

    void hostileFilesAreNotOpened_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << "named pipe";
        QTest::newRow("device link") << "device link";
        QTest::newRow("oversized sparse file") << "oversized sparse file";
        QTest::newRow("directory") << "directory";
    }
    void hostileFilesAreNotOpened()
    {
        QFETCH(QString, kind);
        const bool pipe = kind == "named pipe";
        const QString gif = Make(kind, m_root->folders.imagesPath, "a.gif");
        const QString png = Make(kind, m_root->folders.imagesPath, "b.png");
        // The viewer shows a picture's full-size copy in Temp.
        const QString tempPng = Make(kind, m_root->folders.tempPath, "b.png");
        const QString temp = Make(kind, m_root->folders.tempPath, "c.gif");
        QVERIFY(!gif.isEmpty() && !png.isEmpty() && !tempPng.isEmpty() && !temp.isEmpty());

        {
            PipeWatch watch(pipe ? gif : QString());
            QVERIFY(!PictureFile::Open(gif));
            TestBox box;
            QVERIFY(!box.addAnimation(QUrl(gif), gif));
            QCOMPARE(box.MovieCount(), 0);
            QCOMPARE(watch.Stop(), 0);
        }
        {
            // The chat box's own loading shows the error placeholder.
            PipeWatch watch(pipe ? png : QString());
            TestBox box;
            const QVariant resource =
                box.loadResource(QTextDocument::ImageResource, QUrl::fromLocalFile(png));
            QCOMPARE(resource.userType(), int(QMetaType::QImage));
            QVERIFY(!resource.value<QImage>().isNull());
            QCOMPARE(watch.Stop(), 0);
        }
        for (const QString &shown : {tempPng, temp}) {
            const QString path = m_root->folders.imagesPath + '/' + QFileInfo(shown).fileName();
            PipeWatch watch(pipe ? shown : QString());
            ShowPictrueDialog viewer;
            viewer.SetPictrue(path, {path});
            QCOMPARE(viewer.PictrueSize(), QSize(0, 0));
            QCOMPARE(watch.Stop(), 0);
        }
        {
            PipeWatch watch(pipe ? temp : QString());
            QVERIFY(!MakePictrueThumbnail("c.gif", m_root->folders));
            QCOMPARE(watch.Stop(), 0);
            QVERIFY(!QFileInfo::exists(m_root->folders.imagesPath + "/c.gif"));
        }
    }

    // A copy within the caller's bound happens at once; a larger one is
    // handed to a worker and reported back on the GUI thread, whole.
    void largeCopyRunsOnAWorker()
    {
        const QByteArray small = Pattern(int(PictureFile::kMaxInlineCopyBytes));
        const QByteArray large = Pattern(int(PictureFile::kMaxInlineCopyBytes) * 3);
        const QString from = m_root->folders.tempPath;
        const QString to = m_root->folders.imagesPath;
        for (const auto &file :
             {qMakePair(QStringLiteral("small.gif"), small), qMakePair(QStringLiteral("large.gif"), large)}) {
            QFile out(from + '/' + file.first);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(file.second);
        }

        QCOMPARE(PictureFile::Copy(from + "/small.gif", to + "/small.gif"), PictureFile::CopyResult::Copied);
        QFile smallCopy(to + "/small.gif");
        QVERIFY(smallCopy.open(QIODevice::ReadOnly));
        QCOMPARE(smallCopy.readAll(), small);

        QObject context;
        QList<bool> outcomes;
        QThread *doneOn = nullptr;
        const PictureFile::CopyResult result =
            PictureFile::Copy(from + "/large.gif", to + "/large.gif", &context, [&](bool ok) {
                outcomes << ok;
                doneOn = QThread::currentThread();
            });
        QCOMPARE(result, PictureFile::CopyResult::Pending);
        QTRY_COMPARE_WITH_TIMEOUT(outcomes, QList<bool>{true}, 30000);
        QCOMPARE(doneOn, QThread::currentThread());
        QFile largeCopy(to + "/large.gif");
        QVERIFY(largeCopy.open(QIODevice::ReadOnly));
        QCOMPARE(largeCopy.readAll(), large);

        // The thumbnail step hands a large received GIF over the same way.
        QFile::rename(to + "/large.gif", from + "/second.gif");
        QVERIFY(MakePictrueThumbnail("second.gif", m_root->folders));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(to + "/second.gif").size() == large.size(), 30000);
    }
};

QTEST_MAIN(TestPictureFile)
#include "tst_picturefile.moc"
