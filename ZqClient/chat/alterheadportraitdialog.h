#pragma once

#include "WidgetKit/basedialog.h"

#include <QStringList>

class HeadPicLabel;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

/**
 * @brief The head-picture chooser: the classic pictures of images/headpic
 * below the program folder, with previews at 40, 60 and 100 px. Run modally;
 * when accepted, GetSelectedPic gives the chosen number (the current one
 * when nothing was clicked).
 */
class AlterHeadPortraitDialog : public BaseDialog
{
    Q_OBJECT

public:
    explicit AlterHeadPortraitDialog(int currentNumber, QWidget *parent = nullptr);
    ~AlterHeadPortraitDialog() override;

    int GetSelectedPic() const { return m_selected; }
    const QStringList &PicturePaths() const { return m_paths; }
    const QStringList &PictureNames() const { return m_names; }
    QListWidget *PictureList() const { return m_list; }
    QLabel *CountLabel() const { return m_count; }
    /** @brief The previews at 40, 60 and 100 px. */
    QList<HeadPicLabel *> Previews() const { return {m_preview40, m_preview60, m_preview100}; }

signals:
    void deleteDlg();

public slots:
    void on_alterbtMin_clicked();
    void on_alterbtClose_clicked();
    void on_alterbtOK_clicked();
    void on_alterbtCancle_clicked();
    void SetSelectedPic(int, QString path, QString);
    void listWidgetClicked(QListWidgetItem *item);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void BuildForm();
    void CollectPictures();
    void ShowPreview(int number);

    int m_selected = 0;
    QStringList m_paths;
    QStringList m_names;
    QListWidget *m_list = nullptr;
    HeadPicLabel *m_preview40 = nullptr;
    HeadPicLabel *m_preview60 = nullptr;
    HeadPicLabel *m_preview100 = nullptr;
    QLabel *m_count = nullptr;
    QWidget *m_listArea = nullptr;
};
