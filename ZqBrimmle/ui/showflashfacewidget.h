#pragma once

#include <QWidget>

class QLabel;
class QMovie;

/**
 * @brief The player of a magic face: a frameless, translucent window on top
 * of everything over the primary screen's work area, showing the face's
 * animated picture in its middle. Keys are swallowed.
 *
 * There is no Flash plug-in for the web engine on Linux, so the clip is not
 * played: the page that would embed it is built from its template and kept
 * (PageText()), and no page is loaded.
 *
 * The window is shaped to the picture, so the room stays visible around the
 * face where no compositor draws the translucent rest.
 */
class ShowFlashFaceWidget : public QWidget
{
    Q_OBJECT
public:
    /** @brief The page template of a clip. */
    static constexpr const char *kPageTemplate = ":/jsloadflash/jsLoadFalsh.html";
    /** @brief The shape's side while the picture's size is unknown. */
    static constexpr int kMaskSide = 64;

    /**
     * @param file the clip's address, placed into the page
     * @param picture the face's animated picture, shown
     */
    ShowFlashFaceWidget(const QString &file, const QString &picture, QWidget *parent = nullptr);
    ~ShowFlashFaceWidget() override;

    QString FlashFile() const { return m_file; }
    QString PageText() const { return m_page; }
    QLabel *Picture() const { return m_picture; }
    QMovie *Movie() const { return m_movie; }

    /** @brief The page of @p file: the template with the escaped address at every "%1". */
    static QString BuildPage(const QString &file);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    /** Shapes the window to the picture in its middle. */
    void Shape();

    QString m_file;
    QString m_page;
    QLabel *m_picture = nullptr;
    QMovie *m_movie = nullptr;
};
