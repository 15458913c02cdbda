#pragma once

#include <QHash>
#include <QList>
#include <QStringList>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

class IPictureOpener;
class MyMenu;
class QAction;
class QMovie;
class QTextDocumentFragment;
struct ChatFolders;

/** @brief Times of TextGif; the defaults are the client's. */
struct TextGifTiming
{
    /** @brief Delay before a picture that was still missing is looked for again. */
    int loadCheckMs = 5000;
};

/**
 * @brief The rich-text box of every conversation surface: input boxes,
 * message displays, the history view and the room announcement. It
 * animates GIF faces and pictures, keeps the conversation's picture list
 * for the viewer, opens file links (only inside the user's folders) and web
 * links, has its own right-click menu, hands pasted and dropped data to its
 * window and gives an empty input box the user's chat font.
 */
class TextGif : public QTextBrowser
{
    Q_OBJECT

public:
    /** @brief Browser kinds as the windows set them. */
    enum Kind : char
    {
        KindChatInput = 0,
        KindChatDisplay = 1,
        KindHistory = 2,
        KindRoomInput = 3,
        KindOtherDisplay = 4,
        KindAnnouncement = 5,
        KindDefault = 6
    };

    explicit TextGif(QWidget *parent = nullptr, IPictureOpener *opener = nullptr);
    ~TextGif() override;

    void SetBrowserType(char kind) { m_kind = kind; }
    char GetBrowserType() const { return m_kind; }
    /** @brief Lets a kind-5 box become editable on a left double click. */
    void SetEditable(bool editable) { m_editable = editable; }
    /** @brief Who opens pictures; nullptr: link clicks and picture double clicks do nothing. */
    void SetPictureOpener(IPictureOpener *opener) { m_opener = opener; }
    IPictureOpener *PictureOpener() const { return m_opener; }
    /** @brief ZqBrimle's name of SetPictureOpener: the room chat panel owns its boxes. */
    void SetMainWindow(IPictureOpener *owner) { SetPictureOpener(owner); }
    /**
     * @brief How clicked links open. KitLinks: the kit's rule. BrimleLinks
     * (ZqBrimle's boxes): a link whose text contains "Images" does nothing,
     * a "SEND_MAGIC" link replays its magic face through the opener, any
     * other link follows the kit's rule.
     */
    enum LinkRule
    {
        KitLinks,
        BrimleLinks
    };
    void SetLinkRule(LinkRule rule) { m_linkRule = rule; }
    /** @brief Parts of a magic-face link a replay needs. */
    static constexpr int kMagicLinkParts = 5;
    void SetTiming(const TextGifTiming &timing);

    /** @brief Takes the focus again when the box is writable. */
    void FocusInput();
    /** @brief Sets the text cursor's own char format on it again. */
    void ResetCharFormat();
    /** @brief Applies the user's chat font (from the kit owner) to the text cursor and the box. */
    void SetUserFont();
    /**
     * @brief Starts the animation of one GIF image shown under @p url, read
     * from @p path. false (with a log line) when either is no GIF, the file
     * cannot be read, or the URL already runs.
     */
    bool addAnimation(const QUrl &url, const QString &path);
    /** @brief Animates every GIF face and GIF picture of a piece of message HTML. */
    void AnimateFaces(QString html);
    /** @brief Animates the GIF named by the format's anchor target. */
    void AnimateAnchorFormat(QTextCharFormat format);
    /** @brief Adds a picture to the viewer's list, as its full-size copy; no duplicates. */
    void AddPictruePath(QString path);
    const QStringList &PictureList() const { return m_pictureList; }
    /**
     * @brief Appends a head line (@p head) or a message body, 10 px further
     * right. A head line starts a message: the box keeps the newest messages
     * up to its message limit.
     */
    void AppendChatHtml(QString html, bool head);
    /**
     * @brief Keeps at most @p messages messages (head lines and what follows
     * each); older ones leave the box from the top. 0 (the default) keeps all.
     */
    void SetMessageLimit(int messages);
    int MessageLimit() const { return m_messageLimit; }
    /** @brief Messages in the box (head lines appended and still there). */
    int MessageCount() const { return m_messages; }
    /** @brief Inserts HTML in front of the document, shifting the blocks before the caret. */
    void PrependChatHtml(QString html);
    /**
     * @brief Appends @p html as QTextEdit::append does (a new block in the
     * formats of the text cursor, the view kept at the bottom), with its
     * pictures as plain inline images.
     */
    void AppendHtmlBlock(const QString &html);
    /**
     * @brief The fragment QTextCursor::insertHtml inserts for @p html, with its
     * pictures as plain inline images: the same document and the same HTML
     * out, but no picture frame that every later edit walks over.
     */
    static QTextDocumentFragment InlineImageFragment(const QString &html);

    /** @brief The right-click menu for the caret's place; the caller owns it. */
    MyMenu *BuildRightMenu();
    /** @brief The src of the last picture element of @p html; empty when none. */
    static QString FindImageSrc(const QString &html);
    /** @brief The save-as name: @p chosen with the filter's extension unless it has it. */
    static QString SaveAsFileName(const QString &chosen, const QString &filter);
    /** @brief Number of movies running. */
    int MovieCount() const { return m_movies.size(); }
    /** @brief Filters of the save-as dialog. */
    static const char *const kSaveFilters;
    /** @brief Opens a picture from a double click: the viewer, or a loading picture while it is missing. */
    void OpenPictureLink(QString path);

signals:
    /** @brief Pasted or dropped data, for the window to insert. */
    void insertData(const QMimeData *source);
    void TextBroserRightMenu(QPoint pos);

public slots:
    void animate(int frame);
    void insertFromMimeData(const QMimeData *source) override;
    void rightMouseMenu(QPoint pos);
    void paintEvent(QPaintEvent *event) override;
    void OpenUrlContent(const QUrl &url);
    void ShowImageLoadState();
    void initInputText();
    void CopyBrower();
    void PicAnotherSave();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    /** @brief A picture that cannot be loaded shows the error placeholder. */
    QVariant loadResource(int type, const QUrl &name) override;

    /** @brief Shows a notice to the user; the standard system notice. */
    virtual void ShowNotice(const QString &text);
    /**
     * @brief Asks where to save a picture: the save dialog. false when
     * cancelled; @p file and @p filter get the choice.
     */
    virtual bool ChooseSaveTarget(QString *file, QString *filter);

private:
    void TrimToMessageLimit();
    void OpenLocalFile(const QString &path, const ChatFolders &folders);
    void OpenFileFolder(const QString &path, const ChatFolders &folders);
    void OpenNonPicture(const QString &path, const ChatFolders &folders);
    QString ImageSrcUnderCaret() const;
    void ReplayMagicLink(const QUrl &url);

    QList<QUrl> m_animatedUrls;
    QList<QMovie *> m_movies;
    QHash<QMovie *, QUrl> m_movieUrls;
    QStringList m_pictureList;
    QTimer m_loadTimer;
    QString m_pendingPicture;
    IPictureOpener *m_opener = nullptr;
    QString m_saveAsPicture;
    QAction *m_actCopy = nullptr;
    QAction *m_actPaste = nullptr;
    QAction *m_actClear = nullptr;
    QAction *m_actSelectAll = nullptr;
    QAction *m_actCut = nullptr;
    QAction *m_actSaveAs = nullptr;
    char m_kind = KindDefault;
    LinkRule m_linkRule = KitLinks;
    bool m_editable = false;
    int m_messageLimit = 0;
    int m_messages = 0;
};
